#pragma once
// What the topography page hands the first-fit page for one eye: the texts of its flat and
// steep radius, mean eccentricity and flat-meridian axis, as it shows them.

#include <QString>

struct TKeratometry {
  QString rfl;
  QString rst;
  QString exz;
  QString aflm;
};

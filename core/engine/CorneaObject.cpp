#include "engine/CorneaObject.h"

#include <algorithm>
#include <cmath>

#include "engine/Hundredths.h"
#include "engine/Optics.h"

namespace {

// The mean of a pair of sagittal radii leans towards the steeper one as the pair differs
// more (mm, as typed): the plain mean up to the first limit, two to one below the second,
// else three to one.
constexpr long double kPlainMeanUpTo = 0.3L;
constexpr long double kTwoToOneBelow = 0.7L;

double rad(double degrees) { return optics::Rad(degrees); }

double Square(double x) { return x * x; }

// Sagittal radius corrected by the central toricity d (added on the flat meridian,
// subtracted on the steep one), or the raw radius when no correction applies. Summed in
// whole hundredths, as the radii were typed, so that a correction that cancels the radius
// gives exactly 0 (the sum of the stored numbers would leave a residue of either sign).
double Corrected(double raw, double r0fl, double r0st, bool flatMeridian) {
  double value = raw;
  if (r0fl > 0.0 && r0st > 0.0 && raw > 0.0) {
    const long double d = hundredths::Difference(r0fl, r0st);
    const long double rs = hundredths::Of(raw);
    value = hundredths::ToDouble(flatMeridian ? rs + d : rs - d);
  }
  return std::isfinite(value) ? value : 0.0;
}

// The same correction summed from the stored numbers, which the peripheral toricity is
// formed from: its shown value, which may lie on a half hundredth, stays that of the
// stored radii.
double CorrectedStored(double raw, double r0fl, double r0st, bool flatMeridian) {
  double value = raw;
  if (r0fl > 0.0 && r0st > 0.0 && raw > 0.0) {
    const double d = r0fl - r0st;
    value = flatMeridian ? raw + d : raw - d;
  }
  return std::isfinite(value) ? value : 0.0;
}

}  // namespace

double TCornea::CentralAstig() const {
  const double value = hundredths::ToDouble(hundredths::Difference(fR0fl, fR0st));
  return std::isfinite(value) ? value : 0.0;
}

double TCornea::HHAstig() const {
  if (fR0fl == 0.0 || fR0st == 0.0) return 0.0;
  const double value = optics::CornealAstigmatism(fR0fl, fR0st);
  return std::isfinite(value) ? value : 0.0;
}

double TCornea::Rk1() const { return Corrected(fRS1, fR0fl, fR0st, true); }
double TCornea::Rk2() const { return Corrected(fRS2, fR0fl, fR0st, false); }
double TCornea::Rk3() const { return Corrected(fRS3, fR0fl, fR0st, true); }
double TCornea::Rk4() const { return Corrected(fRS4, fR0fl, fR0st, false); }

double TCornea::PeripherAstig() const {
  // Whether every corrected radius is positive, on the radii as typed.
  if (!(Rk1() > 0.0 && Rk2() > 0.0 && Rk3() > 0.0 && Rk4() > 0.0)) return 0.0;
  const double k1 = CorrectedStored(fRS1, fR0fl, fR0st, true);
  const double k2 = CorrectedStored(fRS2, fR0fl, fR0st, false);
  const double k3 = CorrectedStored(fRS3, fR0fl, fR0st, true);
  const double k4 = CorrectedStored(fRS4, fR0fl, fR0st, false);
  const double value = (k1 + k3) / 2.0 - (k2 + k4) / 2.0;
  return std::isfinite(value) ? value : 0.0;
}

double TCornea::GewRadius(double a, double b) {
  const double hi = std::max(a, b);
  const double lo = std::min(a, b);
  // The bands decide on the decimal difference of the two radii.
  const long double diff = hundredths::Apart(hi, lo);
  double value = 0.0;
  if (diff <= hundredths::Limit(kPlainMeanUpTo))
    value = (hi + lo) / 2.0;
  else if (diff < hundredths::Limit(kTwoToOneBelow))
    value = (hi + 2.0 * lo) / 3.0;
  else
    value = (hi + 3.0 * lo) / 4.0;
  return std::isfinite(value) ? value : 0.0;
}

double TCornea::RSM() const {
  const double value = (GewRadius(fRS1, fRS3) + GewRadius(fRS2, fRS4)) / 2.0;
  return std::isfinite(value) ? value : 0.0;
}

double TCornea::Exzentricity(double r, double s, double ang) {
  double value = -1.0;
  if (s == 0.0) return 0.0;
  if (r > s) {
    const double sine = std::sin(rad(ang));
    if (sine == 0.0) return -1.0;
    value = -std::sqrt(std::fabs(1.0 - Square(r / s))) / sine;
  } else if (r == s) {
    return 0.0;
  } else if (r < s) {
    if (ang == 0.0) return -1.0;
    const double sine = std::sin(rad(ang));
    const double radicand = 1.0 - Square(r / s);
    if (sine == 0.0 || radicand < 0.0) return -1.0;
    value = std::sqrt(radicand) / sine;
  }
  // Unordered (non-finite) inputs fall through with -1.
  return std::isfinite(value) ? value : -1.0;
}

double TCornea::epsMittel() const {
  const double rsm = RSM();
  if (!(rsm > 0.0 && fR0fl > 0.0 && fR0st > 0.0)) return 0.0;
  const double mean = (fR0fl + fR0st) / 2.0;
  if (!std::isfinite(mean)) return 0.0;
  return Exzentricity(mean, rsm, fMW);
}

// The front surfaces: the trial lens's (its power with its back's astigmatism removed), that
// surface carried over to the final lens (the change of back radius and induced
// astigmatism), then the final lens's with the over-refraction; a small front cylinder is
// dropped.

#include <cmath>
#include <string>

#include "engine/toric/Steps.h"

namespace toric::detail {

namespace {

using trace::Degrees;
using trace::Dpt;

// A front cylinder below this (D) is dropped, without asking.
constexpr double kSmallFrontCylinder = 0.13;

}  // namespace

// The second sphero-cylinder has power -astigTrial in the 90° meridian and 0 in the 0° meridian.
// When astigTrial is 0, it adds nothing to the trial lens's power.
TrialFront FrontOfTrialLens(const TrialPower& trial, double astigTrial) {
  return TrialFront{astigTrial, Combine(trial.s1, trial.c1, trial.a1, -astigTrial, astigTrial, 90.0)};
}

void RecordTrialFront(TTrace& trace, const TrialPower& p, const TrialFront& f) {
  trace.Value(
      "Vorderfläche der Messlinse: ihre Stärke (sph {}, zyl {}, Achse {}) gekreuzt addiert mit "
      "(sph {}, zyl {}, Achse 90°), das nimmt ihren Rückflächenastigmatismus heraus: sph {}, "
      "zyl {}, Achse {}",
      {Dpt(p.s1), Dpt(p.c1, {}, 3), Degrees(p.a1, {}, 1), Dpt(-f.astigTrial, {}, 3), Dpt(f.astigTrial, {}, 3),
       Dpt(f.front.Sph, "trialFrontSph", 3), Dpt(f.front.Cyl, "trialFrontCyl", 3),
       Degrees(f.front.Axis, "trialFrontAxis", 1)});
}

// The correction puts deltaInd + sphDiff in the 90° meridian and only sphDiff in the 0° meridian.
// For example, with equal induced astigmatisms and equal flat radii, deltaInd and sph are both 0
// and nothing is added.
Carried CarriedToFinalLens(double indAstigTrial, double indAstigFinal, double sphDiff, const Power& frontTrial) {
  Carried c;
  c.indAstigTrial = indAstigTrial;
  c.indAstigFinal = indAstigFinal;
  c.deltaInd = Checked(indAstigTrial - indAstigFinal);
  c.sph = Checked(c.deltaInd + sphDiff);
  c.carried = Combine(c.sph, -c.deltaInd, 90.0, frontTrial.Sph, frontTrial.Cyl, frontTrial.Axis);
  return c;
}

void RecordCarried(TTrace& trace, const Carried& c) {
  trace.Value(
      "Übertrag auf die Rezeptlinse: ΔInd = induzierter Astigmatismus Messlinse - Rezeptlinse "
      "= {} - ({}) = {}; (sph ΔInd + Tränenlinsenänderung = {}, zyl -ΔInd = {}, Achse 90°) "
      "gekreuzt addiert mit der Vorderfläche der Messlinse: sph {}, zyl {}, Achse {}",
      {Dpt(c.indAstigTrial, {}, 3), Dpt(c.indAstigFinal, {}, 3), Dpt(c.deltaInd, "deltaInd", 3), Dpt(c.sph, {}, 3),
       Dpt(-c.deltaInd, {}, 3), Dpt(c.carried.Sph, "carriedSph", 3), Dpt(c.carried.Cyl, "carriedCyl", 3),
       Degrees(c.carried.Axis, "carriedAxis", 1)});
}

// The rotation-corrected axisOver replaces the axis of uref0, while the sphere and cylinder of
// uref0 are taken at vertex distance 0.
FinalFront FrontOfFinalLens(const TRefraction& uref0, double axisOver, const Power& carried) {
  return FinalFront{uref0, axisOver, Combine(uref0.Sph, uref0.Cyl, axisOver, carried.Sph, carried.Cyl, carried.Axis)};
}

void RecordFinalFront(TTrace& trace, const FinalFront& f) {
  trace.Value(
      "Vorderfläche der Rezeptlinse = Überrefraktion bei HSA 0 (sph {}, zyl {}, Achse {}) "
      "gekreuzt addiert mit dem Übertrag: sph {}, zyl {}, Achse {}",
      {Dpt(f.zero.Sph, {}, 3), Dpt(f.zero.Cyl, {}, 3), Degrees(f.axisOver, {}, 1), Dpt(f.front.Sph, "frontSph", 3),
       Dpt(f.front.Cyl, "frontCyl", 3), Degrees(f.front.Axis, "frontAxis", 1)});
}

// The test is strictly below the limit: |cyl| 0.12 is dropped, while 0.13 is kept. The axis is
// zeroed along with the cylinder, so the following BTX step finds no deviation.
SmallCylinder DropSmallCylinder(Power& front) {
  const SmallCylinder s{std::fabs(front.Cyl), std::fabs(front.Cyl) < kSmallFrontCylinder};
  if (s.dropped) {
    front.Cyl = 0.0;
    front.Axis = 0.0;
  }
  return s;
}

void RecordSmallCylinder(TTrace& trace, const SmallCylinder& s) {
  // The edge comes from the same constant as the test in DropSmallCylinder, so the account states
  // the limit that decided the case.
  const bound::Edge small = bound::EdgeOf(kSmallFrontCylinder, bound::Compare::Below, bound::kShownPowerStep);
  const TTraceNumber cylinder = Dpt(s.cylAbs, {}, 3);
  bound::Words w{"|zyl| der Vorderfläche "};
  if (s.dropped) {
    w += bound::Within(cylinder, nullptr, &small);
    w += ": der Zylinder entfällt, zyl und Achse werden 0";
  } else {
    w += bound::Within(cylinder, &small, nullptr);
    w += ": der Zylinder bleibt";
  }
  // The outcome key matches s.dropped, the flag that DropSmallCylinder used to zero the front.
  trace.Decision("smallFrontCylinder", s.dropped ? "dropped" : "kept", w.text, w.numbers);
}

}  // namespace toric::detail

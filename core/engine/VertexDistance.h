#pragma once
// Plausibility of a power carried from the spectacle plane to the cornea,
// F0 = F / (1 - d * F) with d the vertex distance in metres. Both calculation objects
// convert with their own arithmetic (the fitting engine in extended precision, the
// prescription-lens calculation in double) and ask these two questions of every meridian;
// a conversion that fails either is a failure, never a value.
//
// The limits, and why:
// - The divisor 1 - d * F must be at least 0.25. At 0 the meridian's focal point lies
//   in the corneal plane (the pole: the power is infinite); below 0 it lies between the
//   spectacles and the cornea and the converted power changes sign (a plus prescription
//   would become a minus lens). Just above 0 the result no longer depends on the
//   refraction in any useful way: dF0/dF = 1 / (1 - d * F)^2, so below 0.25 the
//   quarter-dioptre step of the refraction moves the converted power by more than 4 D.
// - The converted power may be at most 60 D in magnitude. The program orders lenses of at
//   most 30 D (the result fields' range). A converted meridian is the power the lens must
//   supply at the cornea up to the tear lens (about 2 D for the proposed back radii), and
//   on the prescription-lens page it is added to a trial lens of at most 30 D of the other
//   sign; beyond 60 D no orderable lens can follow from it. Minus powers only shrink under
//   the conversion, so no minus meridian the fields accept (down to -45 D) is touched.
// For every value the fields accept (powers up to 45 D per meridian, vertex distances up to
// 25 mm) the power limit is the one that decides: a divisor below 0.25 there always comes
// with a converted power far beyond 60 D. The divisor limit states the pole and the sign
// change outright, also for callers that pass other values. The guard only refuses: a
// conversion that passes is the plain formula.

#include <cmath>

namespace vertex {

inline constexpr double kMinDivisor = 0.25;
inline constexpr double kMaxPower = 60.0;
// The two calculation objects round differently; a power of exactly 60 D passes in both.
inline constexpr double kPowerTolerance = 1e-9;

// A meridian the guard refused, with what an account of it names: its power (D), the
// vertex distance (in the unit its conversion uses), the divisor and, when the divisor
// passed, the converted power.
struct Refusal {
  const char* meridian = "";
  double power = 0;
  double distance = 0;
  double divisor = 0;
  double converted = 0;
  bool byDivisor = false;  // refused by the divisor, else by the converted power
};

// What the user is told when a refraction fails the guard.
inline constexpr const char* kMsgNotConvertible =
    "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden.";

// The divisor 1 - d * F of a conversion; false also for a value that is not a number.
inline bool DivisorPlausible(long double divisor) { return divisor >= kMinDivisor; }

// The converted power F0; false also for a value that is not finite.
inline bool PowerPlausible(long double converted) {
  return std::fabs(converted) <= kMaxPower + kPowerTolerance;
}

}  // namespace vertex

#pragma once
// Typed values as the decimals they are. Every radius the pages read lies on the 0.01 mm
// grid of its field, but its stored binary number lies a hair above or below the decimal,
// so the difference of two stored radii lands a hair beside a decimal limit such as 0.45,
// on a side that changes with the radii themselves. Counted in whole hundredths the
// difference is exact: 7.85 - 7.40 and 8.00 - 7.55 are both 45 hundredths, and a decision
// on it decides the same for the same decimal difference wherever the radii lie.
//
// A value is taken at its nearest hundredth, the grid its field holds it on. One that is
// not finite, or too large to count in whole hundredths, keeps its own value (times 100):
// a non-finite value stays non-finite.

#include <cmath>

namespace hundredths {

// Beyond this many hundredths a value is no radius; it is left unrounded.
inline constexpr long double kLargest = 1e15L;

// A value in whole hundredths: 7.85 gives 785.
inline long double Of(double value) {
  const long double h = static_cast<long double>(value) * 100.0L;
  if (!std::isfinite(h) || std::fabs(h) > kLargest) return h;
  // Half away from zero, as std::round does, but through the processor's own rounding to
  // nearest (std::round on long double is a slow library call): below kLargest, h and
  // h ± 0.5 are exact in long double, so only an exact tie needs moving.
  const long double r = std::rint(h);
  return std::fabs(h - r) == 0.5L ? h + std::copysign(0.5L, h) : r;
}

// a - b in whole hundredths, each taken at its hundredth.
inline long double Difference(double a, double b) { return Of(a) - Of(b); }

// |a - b| in whole hundredths: how far apart two typed values lie.
inline long double Apart(double a, double b) { return std::fabs(Difference(a, b)); }

// A decimal limit in hundredths, for comparing with the above: Limit(0.45L) is 45.
constexpr long double Limit(long double value) {
  const long double h = value * 100.0L;
  return static_cast<long double>(static_cast<long long>(h < 0 ? h - 0.5L : h + 0.5L));
}

// The number a count of hundredths stands for, as the double that its decimal reads as:
// ToDouble(45) is the same number as a typed 0.45.
inline double ToDouble(long double count) {
  // Whole counts up to kLargest are exact in a double; the one division rounds correctly.
  return static_cast<double>(count) / 100.0;
}

}  // namespace hundredths

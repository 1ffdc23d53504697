#pragma once
// Quantities several calculations share: π with the degree/radian conversions, the
// keratometric and tear-film indices, and the corneal astigmatism from the two central
// radii. Each is a template on the number type because the fitting engine and its page
// evaluate in extended precision (long double) while the cornea model and the refit engine
// work in double: the value or formula is written once, and each caller computes in its
// own precision.

#include <numbers>

namespace optics {

template <typename T>
constexpr T Rad(T degrees) {
  return degrees * std::numbers::pi_v<T> / T(180);
}

template <typename T>
constexpr T Deg(T radians) {
  return radians * T(180) / std::numbers::pi_v<T>;
}

// π / 180 as a decimal, for the calculations that convert degrees with a written factor.
template <typename T>
inline constexpr T kRadiansPerDegree = T(0.017453292519943295769L);
static_assert(kRadiansPerDegree<double> == 0.017453292519943295);

// Keratometric factor: (n − 1) of the keratometer index 1.376, per millimetre.
template <typename T>
inline constexpr T kKeratometricIndex = T(0.376L);
static_assert(kKeratometricIndex<double> == 0.376);

// Refractive index of the tear film.
template <typename T>
inline constexpr T kTearFilmIndex = T(1.336L);
static_assert(kTearFilmIndex<double> == 1.336);

// Corneal astigmatism in dioptres from the flat and steep central radii in millimetres:
// zero or negative.
template <typename T>
constexpr T CornealAstigmatism(T rfl, T rst) {
  return (T(1) / rfl - T(1) / rst) * kKeratometricIndex<T> * T(1000);
}

}  // namespace optics

// The crossed-cylinder addition of two sphero-cylinders, which the steps share.

#include <cmath>
#include <numbers>

#include "engine/Optics.h"
#include "engine/toric/Steps.h"

namespace toric::detail {

namespace {

// Crossed-cylinder addition: a first component this close to 0 is replaced by a tiny one,
// so that the angle stays defined.
constexpr double kVanishingComponent = 0.0001;
constexpr double kReplacedComponent = 1e-6;

// cos and sin of twice an axis in degrees. Axes that are multiples of 45 degrees give
// exact values, so that cylinders at 0 and 90 degrees add up without a stray sine term
// and the resulting axes compare equal to exactly 0 and 90.
void CosSin2(double axisDeg, double& c, double& s) {
  Checked(axisDeg);
  const double twice = std::fmod(2.0 * axisDeg, 360.0);
  const double turn = twice < 0.0 ? twice + 360.0 : twice;
  if (turn == 0.0 || turn == 360.0) {
    c = 1.0;
    s = 0.0;
  } else if (turn == 90.0) {
    c = 0.0;
    s = 1.0;
  } else if (turn == 180.0) {
    c = -1.0;
    s = 0.0;
  } else if (turn == 270.0) {
    c = 0.0;
    s = -1.0;
  } else {
    const double r = optics::Rad(turn);
    c = std::cos(r);
    s = std::sin(r);
  }
}

}  // namespace

Power Combine(double s1, double c1, double a1, double s2, double c2, double a2) {
  double cos1 = 0.0, sin1 = 0.0, cos2 = 0.0, sin2 = 0.0;
  CosSin2(a1, cos1, sin1);
  CosSin2(a2, cos2, sin2);
  double x = Checked(Checked(c1 * cos1) + Checked(c2 * cos2));
  const double y = Checked(Checked(c1 * sin1) + Checked(c2 * sin2));
  if (std::fabs(x) < kVanishingComponent) x = kReplacedComponent;
  const double cr = Checked(std::sqrt(Checked(Checked(x * x) + Checked(y * y))));
  Power p;
  p.Sph = Checked(s1 + s2 + Checked(Checked(c1 + c2 + cr) / 2.0));
  p.Cyl = -cr;
  if (y == 0.0) {
    // The angle is exactly 0 or pi: the axis is exactly 90 or 0.
    p.Axis = x > 0.0 ? 90.0 : 0.0;
    return p;
  }
  double phi = std::atan(Div(y, x));
  if (x < 0.0) phi -= std::numbers::pi;
  if (phi < 0.0) phi += 2.0 * std::numbers::pi;
  double axis = optics::Deg(phi / 2.0) + 90.0;
  if (axis >= 180.0) axis -= 180.0;
  p.Axis = Checked(axis);
  return p;
}

}  // namespace toric::detail

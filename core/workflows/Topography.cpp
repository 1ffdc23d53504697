/*
 * Turns one eye's topography readings into the page's texts. The central radii and axes go into
 * the shared cornea object, which gives central and HH astigmatism; the four sagittal radii give
 * peripheral astigmatism; each sagittal radius gives a meridional eccentricity computed here.
 * UpdateEye runs these steps in order, and it reads the mean eccentricity from the cornea only
 * after both setters succeeded. Each helper returns empty when a value it needs is missing.
 */
#include "workflows/Topography.h"

#include <cmath>

#include "engine/Hundredths.h"
#include "engine/Optics.h"
#include "workflows/Common.h"

namespace workflows::topo {

std::optional<CentralTexts> SetR0Values(TCornea& cornea, const TopoEye& eye, char separator) {
  // All four central values must hold values before any setter runs, so an incomplete eye leaves
  // the cornea as it was and yields no texts.
  if (!(HoldsValue(eye.rfl) && HoldsValue(eye.rst) && HoldsValue(eye.aflm) &&
        HoldsValue(eye.mw)))
    return std::nullopt;
  cornea.SetR0fl(eye.rfl);
  cornea.SetR0st(eye.rst);
  cornea.SetAflm(eye.aflm);
  cornea.SetMW(eye.mw);
  CentralTexts t;
  t.axis1 = SteepAxisText(eye.aflm, separator);
  t.toriCentr = orvek::FormatFixed(cornea.CentralAstig(), 2, separator);
  t.hhAstigCentr = orvek::FormatFixed(cornea.HHAstig(), 2, separator);
  t.labels = DirectionLabels(eye.aflm);
  return t;
}

std::optional<std::string> SetRsValues(TCornea& cornea, const TopoEye& eye, char separator) {
  // A single missing sagittal radius returns before any setter runs, so the cornea keeps its
  // previous sagittal radii.
  for (double r : eye.rs)
    if (!HoldsValue(r)) return std::nullopt;
  cornea.SetRS1(eye.rs[0]);
  cornea.SetRS2(eye.rs[1]);
  cornea.SetRS3(eye.rs[2]);
  cornea.SetRS4(eye.rs[3]);
  return orvek::FormatFixed(cornea.PeripherAstig(), 2, separator);
}

std::string SteepAxisText(double aflm, char separator) {
  if (!HoldsValue(aflm)) return {};
  // The steep axis is the flat axis plus 90, with no wrap: 120 gives "210".
  return orvek::FormatFixed(aflm + 90.0, 0, separator);
}

bool IsHorizontal(double aflm) {
  // Axes outside 0 to 180, or in the band between the two limits, count as vertical.
  return (0.0 <= aflm && aflm <= kFlatVerticalFrom) || (kFlatVerticalTo < aflm && aflm <= 180.0);
}

// The page's eccentricity of one meridian, in extended precision with the sine's absolute
// value. TCornea::Exzentricity serves the mean eccentricity in double and with its own
// failure values; the two are kept apart so that neither result changes. The corrected
// sagittal radius (sagittal radius plus or minus the central toricity) is summed in whole
// hundredths, as the radii were typed: one that comes to 0 is exactly 0 and has no
// eccentricity.
std::optional<double> MeridionalEccentricity(double r0, double r0st, double rs, double aflm,
                                             double mw, bool horicontal) {
  if (!(HoldsValue(r0) && HoldsValue(rs) && HoldsValue(r0st) && HoldsValue(aflm) &&
        HoldsValue(mw)))
    return std::nullopt;
  const long double w = mw * optics::kRadiansPerDegree<long double>;
  double rh = r0, rv = r0st;
  // Inside the open band the flat axis lies vertically, so the flat radius belongs to the vertical
  // meridian and the two radii swap.
  if (kFlatVerticalFrom < aflm && aflm < kFlatVerticalTo) {
    rh = r0st;
    rv = r0;
  }
  const long double dR = hundredths::Difference(rh, rv);
  const long double rSag =
      hundredths::ToDouble(horicontal ? hundredths::Of(rs) + dR : hundredths::Of(rs) - dR);
  const long double r = horicontal ? rh : rv;
  const long double sine = std::fabs(std::sin(w));
  // A sine of 0 (angle 0 or 180) or a corrected radius of 0 would divide by zero, so it gives no
  // eccentricity.
  if (rSag == 0.0L || sine == 0.0L) return std::nullopt;
  const long double zw = 1.0L - r * r / (rSag * rSag);
  // A negative zw (central radius above the sagittal one) keeps its sign as a negative
  // eccentricity. For example, r 7.8 and rSag 8.0 give zw 0.049375 and sqrt 0.2222; at an angle of
  // 30° that is 0.2222 / 0.5 ≈ 0.44.
  const long double v = zw > 0.0L ? std::sqrt(zw) / sine : -std::sqrt(-zw) / sine;
  const double result = static_cast<double>(v);
  if (!std::isfinite(result)) return std::nullopt;
  return result;
}

std::string CalculateExz(double r0, double r0st, double rs, double aflm, double mw,
                         bool horicontal, char separator) {
  const auto e = MeridionalEccentricity(r0, r0st, rs, aflm, mw, horicontal);
  return e ? orvek::FormatFixed(*e, 2, separator) : std::string();
}

std::array<std::optional<double>, 4> MeridionalEccentricityValues(const TopoEye& eye) {
  const bool horicontal = IsHorizontal(eye.aflm);
  const bool vertical = !horicontal;
  std::array<std::optional<double>, 4> e;
  for (size_t i = 0; i < 4; ++i)
    e[i] = MeridionalEccentricity(eye.rfl, eye.rst, eye.rs[i], eye.aflm, eye.mw,
                                  i % 2 == 0 ? horicontal : vertical);
  return e;
}

std::array<std::string, 4> MeridionalEccentricities(const TopoEye& eye, char separator) {
  const auto values = MeridionalEccentricityValues(eye);
  std::array<std::string, 4> e;
  for (size_t i = 0; i < 4; ++i)
    if (values[i]) e[i] = orvek::FormatFixed(*values[i], 2, separator);
  return e;
}

std::array<std::string, 4> SetLabels(int axis) {
  std::array<std::string, 4> labels;
  long long value = axis;
  for (size_t i = 0; i < 4; ++i) {
    if (i > 0) {
      value += 90;
      // Each label lies 90° past the previous one and is reduced once when above 360: axis 300
      // gives 300°, 30°, 120°, 210°.
      if (value > 360) value -= 360;
    }
    labels[i] = std::to_string(value) + "°";
  }
  return labels;
}

std::array<std::string, 4> DirectionLabels(double aflm) {
  if (!HoldsValue(aflm)) return {"Achse", "Achse+90°", "Achse+180°", "Achse+270°"};
  // The axis field holds a whole number within its range; anything else gives 0.
  const double axis = std::trunc(aflm);
  return SetLabels(std::fabs(axis) < 1e6 ? static_cast<int>(axis) : 0);
}

std::optional<std::string> SetAvgExz(const TCornea& cornea, bool centralOk, bool sagittalOk,
                                     char separator) {
  if (!(centralOk && sagittalOk)) return std::nullopt;
  return orvek::FormatFixed(cornea.epsMittel(), 2, separator);
}

bool TransferOffered(const TopoEye& eye) {
  bool complete = HoldsValue(eye.rfl) && HoldsValue(eye.rst) && HoldsValue(eye.aflm) && HoldsValue(eye.mw);
  // Same completeness test as the two setters together, without touching the cornea.
  for (double r : eye.rs) complete = complete && HoldsValue(r);
  return complete;
}

TopoEyeResult UpdateEye(TCornea& cornea, const TopoEye& eye, char separator) {
  TopoEyeResult r;
  r.central = SetR0Values(cornea, eye, separator);
  r.toriPeri = SetRsValues(cornea, eye, separator);
  r.eccentricities = MeridionalEccentricities(eye, separator);
  r.em = SetAvgExz(cornea, r.central.has_value(), r.toriPeri.has_value(), separator);
  // Transfer is offered only when the mean eccentricity could be shown.
  r.showTransfer = r.em.has_value();
  return r;
}

}  // namespace workflows::topo

// The lens geometry: the total diameter by the corneal diameter, the back surface by the
// corneal toricity, and the back optic zone radii.

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Bound.h"
#include "engine/Hundredths.h"
#include "engine/kiro/Steps.h"

namespace kiro::detail {

namespace {

using trace::Mm;
using trace::Plain;

// Total diameter by the corneal diameter: the first band whose limit the corneal diameter
// lies below gives the lens's diameter, none the largest.
struct DiameterBand {
  Extended hhdBelow;  // mm
  double dg;          // mm
};
constexpr DiameterBand kDiameterBands[] = {{11.191L, 9.2}, {12.201L, 9.6}, {12.601L, 10.0}};
constexpr double kLargestDiameter = 10.4;

// Back-surface eccentricity of a QUON, and the same in tenths.
constexpr double kQuonBackEccentricity = 0.3;
constexpr std::int32_t kQuonBackEccentricityTenths = 3;

// Back surface by the corneal toricity dR (mm). Flat meridian horizontal (Rh > Rv):
// spherical below the first limit, MAC below the second, else toric. Otherwise: spherical
// up to the first limit (included), MAC below the second, else toric.
constexpr Extended kHorizontalSphericalBelow = 0.45L;
constexpr Extended kHorizontalMacBelow = 0.6L;
constexpr Extended kOtherSphericalUpTo = 0.25L;
constexpr Extended kOtherMacBelow = 0.35L;

// Back optic zone radii: a flattening added to the corneal radius, then rounded to the
// radius step. Flat meridian horizontal: the flat radius of a QUON and of a QUON-F; the
// steep radius of a toric lens, the larger one when dR lies above the limit.
constexpr Extended kQuonFlattening = 0.05L;
constexpr Extended kQuonFFlattening = 0.0L;
constexpr Extended kToricSteepFlattening = 0.1L;
constexpr Extended kToricSteepFlatteningLarge = 0.15L;
constexpr Extended kToricSteepLargeAbove = 0.45L;
// Otherwise: the flat radius of a spherical, a MAC and a toric lens; the toric steep radius.
constexpr Extended kOtherSphericalFlattening = 0.05L;
constexpr Extended kOtherMacFlattening = 0.15L;
constexpr Extended kOtherToricFlattening = 0.1L;
constexpr Extended kOtherToricSteepFlattening = 0.05L;
// The steep radius of a MAC lens lies this far below its flat radius (not rounded again).
constexpr Extended kMacStep = 0.35L;
// Radii are rounded to this step (kRadiusStepsPerMm).
constexpr double kRadiusStep = 1.0 / static_cast<double>(kRadiusStepsPerMm);
// The steps at which the account states the limits: the corneal diameter typed in tenths of
// a millimetre, the toricity (a difference of radii typed to 0.01 mm) in whole hundredths.
constexpr double kCornealDiameterStep = 0.1;
constexpr double kToricityStep = 0.01;

RadiusStep Rounded(const char* which, const char* from, double radius, Extended add, const char* name,
                   std::optional<bool> largeToricity = std::nullopt) {
  RadiusStep s;
  s.which = which;
  s.from = from;
  s.name = name;
  s.radius = radius;
  s.add = add;
  s.largeToricity = largeToricity;
  s.sum = Store(radius + add);
  s.result = RoundRadius(s.sum);
  return s;
}

RadiusStep MacSteep(double r0fl) {
  RadiusStep s;
  s.kind = RadiusStep::Kind::Mac;
  s.radius = r0fl;
  s.result = Store(r0fl - kMacStep);
  return s;
}

RadiusStep SphericalSteep(double r0fl) {
  RadiusStep s;
  s.kind = RadiusStep::Kind::Spherical;
  s.radius = r0fl;
  s.result = r0fl;
  return s;
}

void RecordRadius(TTrace& trace, const RadiusStep& s, double dR) {
  switch (s.kind) {
    case RadiusStep::Kind::Rounded: {
      std::vector<TTraceNumber> numbers{Mm(static_cast<double>(s.add)),
                                        Mm(s.radius),
                                        Mm(static_cast<double>(s.add)),
                                        Mm(s.sum),
                                        Mm(kRadiusStep),
                                        Mm(s.result, s.name)};
      bound::Words w{std::string(s.which) + " = " + s.from + " + {} = {} + {} = {}, auf {} gerundet {}",
                     std::move(numbers)};
      if (s.largeToricity) {
        const bound::Edge large =
            bound::EdgeOf(kToricSteepLargeAbove, bound::Compare::Above, kToricityStep, bound::Count::Hundredths);
        w += " (dR ";
        w += *s.largeToricity ? bound::Within(Mm(dR), &large, nullptr) : bound::Within(Mm(dR), nullptr, &large);
        w += ")";
      }
      trace.Value(w.text, w.numbers);
      break;
    }
    case RadiusStep::Kind::Mac:
      trace.Value(
          "R0 steil = R0 flach - {} = {} - {} = {} (MAC)",
          {Mm(static_cast<double>(kMacStep)), Mm(s.radius), Mm(static_cast<double>(kMacStep)), Mm(s.result, "r0st")});
      break;
    case RadiusStep::Kind::Spherical:
      trace.Value("R0 steil = R0 flach = {} (sphärisch)", {Mm(s.radius, "r0st")});
      break;
  }
}

}  // namespace

void ComputeGeometry(const TKiroCorneaData& c, TKiroContactLensData& lens, Geometry& g) {
  lens.r0fl = 0;
  lens.r0st = 0;
  RequireFinite({c.Rh, c.Rv, c.HHd});
  // The toricity as the typed decimals give it, in whole hundredths: every rule below
  // decides on it, so the same decimal toricity gives the same lens wherever the radii lie.
  const Extended dRHundredths = hundredths::Apart(c.Rv, c.Rh);
  g.dR = Store(hundredths::ToDouble(dRHundredths));
  g.Rh = c.Rh;
  g.Rv = c.Rv;
  g.hhd = c.HHd;
  g.design = lens.clDesign;
  g.computed = true;
  const double Rfl = c.Rh >= c.Rv ? c.Rh : c.Rv;
  const double Rst = c.Rh >= c.Rv ? c.Rv : c.Rh;
  const bool horizontalFlat = c.Rh > c.Rv;
  g.horizontalFlat = horizontalFlat;

  g.designHandled = lens.clDesign == CLD_QUON || lens.clDesign == CLD_QUONF;
  if (!g.designHandled) return;

  double dg = kLargestDiameter;
  g.diameterBand = static_cast<int>(std::size(kDiameterBands));
  for (int i = 0; i < static_cast<int>(std::size(kDiameterBands)); ++i)
    if (c.HHd < kDiameterBands[i].hhdBelow) {
      dg = kDiameterBands[i].dg;
      g.diameterBand = i;
      break;
    }
  lens.dg = dg;
  g.dg = dg;

  if (lens.clDesign == CLD_QUON) {
    lens.eps = kQuonBackEccentricity;
    lens.asw = kQuonBackEccentricityTenths;
    g.eps = lens.eps;
  }

  TKiroContactLensType type;
  using hundredths::Limit;
  if (horizontalFlat)
    type = dRHundredths < Limit(kHorizontalSphericalBelow)
               ? CLT_SPH
               : (dRHundredths < Limit(kHorizontalMacBelow) ? CLT_MAC : CLT_TORIC);
  else
    type = dRHundredths <= Limit(kOtherSphericalUpTo) ? CLT_SPH
                                                      : (dRHundredths < Limit(kOtherMacBelow) ? CLT_MAC : CLT_TORIC);
  lens.clTyp = type;
  g.type = type;

  if (horizontalFlat) {
    g.flat = lens.clDesign == CLD_QUON ? Rounded("R0 flach", "Rfl", Rfl, kQuonFlattening, "r0fl")
                                       : Rounded("R0 flach", "Rfl", Rfl, kQuonFFlattening, "r0fl");
    lens.r0fl = g.flat->result;
    if (type == CLT_MAC)
      g.steep = MacSteep(lens.r0fl);
    else if (type == CLT_TORIC)
      g.steep = dRHundredths > Limit(kToricSteepLargeAbove)
                    ? Rounded("R0 steil", "Rst", Rst, kToricSteepFlatteningLarge, "r0st", true)
                    : Rounded("R0 steil", "Rst", Rst, kToricSteepFlattening, "r0st", false);
    else
      g.steep = SphericalSteep(lens.r0fl);
    lens.r0st = g.steep->result;
  } else {
    if (type == CLT_SPH) {
      g.flat = Rounded("R0 flach", "Rfl", Rfl, kOtherSphericalFlattening, "r0fl");
      lens.r0fl = g.flat->result;
      g.steep = SphericalSteep(lens.r0fl);
    } else if (type == CLT_MAC) {
      g.flat = Rounded("R0 flach", "Rfl", Rfl, kOtherMacFlattening, "r0fl");
      lens.r0fl = g.flat->result;
      g.steep = MacSteep(lens.r0fl);
    } else {
      g.flat = Rounded("R0 flach", "Rfl", Rfl, kOtherToricFlattening, "r0fl");
      lens.r0fl = g.flat->result;
      g.steep = Rounded("R0 steil", "Rst", Rst, kOtherToricSteepFlattening, "r0st");
    }
    lens.r0st = g.steep->result;
  }
}

void RecordGeometry(TTrace& trace, const Geometry& g, const std::string& errMsg) {
  if (g.computed)
    trace.Value("Hornhauttorizität dR = |Rh - Rv| = |{} - {}| = {}", {Mm(g.Rh), Mm(g.Rv), Mm(g.dR, "dR")});
  if (g.computed && !g.designHandled) {
    trace.Value(std::string(g.design == CLD_NONE ? "Geometrie: ohne Design"
                                                 : "Geometrie: für das Design " + DesignName(g.design)) +
                " gibt es keine Linsengeometrie (Fehler 2: " + errMsg + ")");
    return;
  }
  using bound::Compare;
  if (g.dg) {
    // The band the corneal diameter fell into, then every band.
    constexpr int kBands = static_cast<int>(std::size(kDiameterBands));
    bound::Edge edges[kBands];
    for (int i = 0; i < kBands; ++i)
      edges[i] = bound::EdgeOf(kDiameterBands[i].hhdBelow, Compare::Below, kCornealDiameterStep);
    auto below = [&edges](int band) { return band == 0 ? nullptr : &edges[band - 1]; };
    auto above = [&edges](int band) { return band == kBands ? nullptr : &edges[band]; };
    bound::Words w{"Gesamtdurchmesser dg {}: HH-Durchmesser ", {Mm(*g.dg, "dg", 1)}};
    w += bound::Within(Mm(g.hhd, {}, 1), below(g.diameterBand), above(g.diameterBand));
    w += " (HH-Durchmesser ";
    for (int band = 0; band <= kBands; ++band) {
      w += bound::Band(below(band), above(band), "mm");
      const double dg = band == kBands ? kLargestDiameter : kDiameterBands[band].dg;
      w += bound::Words{band == kBands ? ": {})" : ": {}, ", {Mm(dg, {}, 1)}};
    }
    trace.Decision("diameter", "", w.text, w.numbers);
  }
  if (g.eps) trace.Value("Exzentrizität der Rückfläche {} (QUON)", {Plain(*g.eps, 1, "eps")});
  if (g.type) {
    // The band of the toricity that gave the type, then every band.
    const TKiroContactLensType type = *g.type;
    const bound::Edge spherical =
        g.horizontalFlat
            ? bound::EdgeOf(kHorizontalSphericalBelow, Compare::Below, kToricityStep, bound::Count::Hundredths)
            : bound::EdgeOf(kOtherSphericalUpTo, Compare::UpTo, kToricityStep, bound::Count::Hundredths);
    const bound::Edge mac = bound::EdgeOf(g.horizontalFlat ? kHorizontalMacBelow : kOtherMacBelow, Compare::Below,
                                          kToricityStep, bound::Count::Hundredths);
    bound::Words w;
    switch (type) {
      case CLT_SPH:
        w = {"Sphärische Rückfläche: dR "};
        w += bound::Within(Mm(g.dR), nullptr, &spherical);
        break;
      case CLT_MAC:
        w = {"MAC-Rückfläche: dR "};
        w += bound::Within(Mm(g.dR), &spherical, &mac);
        break;
      default:
        w = {"Torische Rückfläche: dR "};
        w += bound::Within(Mm(g.dR), &mac, nullptr);
        break;
    }
    w += g.horizontalFlat ? " (flacher Meridian horizontal, Rh > Rv: sphärisch "
                          : " (flacher Meridian nicht horizontal, Rh ≤ Rv: sphärisch ";
    w += bound::Band(nullptr, &spherical, "mm");
    w += ", MAC ";
    w += bound::Band(&spherical, &mac, "mm");
    w += ", torisch ";
    w += bound::Band(&mac, nullptr, "mm");
    w += ")";
    trace.Decision("backSurface", ToString(type), w.text, w.numbers);
  }
  if (g.flat) RecordRadius(trace, *g.flat, g.dR);
  if (g.steep) RecordRadius(trace, *g.steep, g.dR);
  if (g.fault) trace.Value("Geometrie: Rechenfehler (Fehler 1: " + errMsg + ")");
}

}  // namespace kiro::detail

// The front surface and powers: the corneal astigmatism, the tear lens under the flat
// meridian, the flat power from the sphere at vertex distance 0, the residual refraction
// expected over the lens, and for a spherical lens whether a prism may be ordered; a MAC or
// toric back goes on to the toric choice (ToricChoice.cpp).

#include <cmath>
#include <string>

#include "engine/Bound.h"
#include "engine/Optics.h"
#include "engine/kiro/Steps.h"

namespace kiro::detail {

namespace {

using trace::Degrees;
using trace::Dpt;
using trace::Mm;
using trace::Plain;

// A spherical lens whose residual cylinder reaches this (D) may be ordered with a
// stabilising prism.
constexpr Extended kPrismHintFrom = 0.75L;

}  // namespace

// lens.r0fl must already hold the flat back radius, which ComputeGeometry sets, because the tear
// lens divides by it. The step writes the flat power into lens.fv and the expected refraction into
// lens.S, lens.C and lens.A. Each optional of f is filled only once its value exists, so
// RecordFrontSurface can tell how far the step got.
void ComputeFrontSurface(const TKiroCorneaData& cornea, const TKiroRefractionData& refraction,
                         TKiroContactLensData& lens, FrontSurface& f) {
  RequireFinite({cornea.Rh, cornea.Rv, cornea.Aflm, lens.r0fl, lens.r0st});
  // The flat meridian is the one with the larger radius; with equal radii both take the same
  // value.
  f.rfl = cornea.Rh > cornea.Rv ? cornea.Rh : cornea.Rv;
  f.rst = cornea.Rh > cornea.Rv ? cornea.Rv : cornea.Rh;
  f.aflm = cornea.Aflm;
  // The engine's own form (0.376 / R, each division guarded): not optics::CornealAstigmatism,
  // whose different order of operations could round the last bit otherwise.
  const Extended keratometric = optics::kKeratometricIndex<Extended>;
  // Since rfl is at least rst, the first quotient is never the larger for positive radii, so the
  // corneal astigmatism comes out zero or negative.
  const double CorneaCyl = Store((Div(keratometric, f.rfl) - Div(keratometric, f.rst)) * 1000.0L);
  f.cornealAstigmatism = CorneaCyl;
  f.r0fl = lens.r0fl;
  const double ptf = Store(
      Div((static_cast<Extended>(f.rfl) - lens.r0fl) * kTearLensFactor, static_cast<Extended>(f.rfl) * lens.r0fl));
  f.tearLens = ptf;

  f.distance = refraction.HSA;
  f.sphere = SphereAtZeroOf(refraction);
  const double sph0 = f.sphere->s0;
  FlatPower flat;
  flat.sph0 = sph0;
  // The tear lens is subtracted first and the result is rounded to kPowerStep only afterwards; the
  // unrounded value is kept for the account.
  flat.unrounded = Store(sph0 - static_cast<Extended>(ptf));
  lens.fv = RoundDpt(flat.unrounded, kPowerStep);
  flat.fv = lens.fv;
  f.flat = flat;

  // Passing the sphere already computed makes the residual use the same s0 as the flat power. A
  // failed residual step leaves residual empty, and value_or then takes a default-built
  // refraction, which the account's fault line states as zeros.
  f.residual = ResidualAstigmatismOf(refraction, cornea, *f.sphere);
  const TKiroRefractionData Res = f.residual->residual.value_or(TKiroRefractionData{});
  ExpectedRefraction e;
  e.residualCyl = Res.cyl;
  e.residualSph = Res.sph;
  lens.C = -Res.cyl;
  // Example: residual cylinder 1.00, residual sphere -0.50, F´ flat -3.25 and tear lens 0.05 give
  // S = 1.00 - 0.50 + 3.25 - 0.05 = 3.70.
  lens.S = Store(static_cast<Extended>(Res.cyl) + Res.sph - lens.fv - ptf);
  e.axisAbove90 = Res.Axis > 90;
  // The residual axis lies in [0, 180), so turning it by 90° stays within (0, 180]: 120 becomes
  // 30, 90 becomes 180, and 0 becomes 90.
  lens.A = e.axisAbove90 ? Store(Res.Axis - 90.0L) : Store(Res.Axis + 90.0L);
  e.C = lens.C;
  e.S = lens.S;
  e.A = lens.A;
  f.expected = e;

  switch (lens.clTyp) {
    case CLT_SPH:
      // Example: C = -0.75 gives |C| = 0.75, which reaches the limit, so the prism may be ordered.
      lens.OptionalPrs = std::fabs(lens.C) >= kPrismHintFrom;
      f.prism = PrismHint{std::fabs(lens.C), lens.OptionalPrs};
      break;
    case CLT_MAC:
    case CLT_TORIC: {
      f.toric.emplace();
      ToricChoice& t = *f.toric;
      t.from = lens.clTyp;
      // The axis and the cylinder at vertex distance 0 come from the residual step, so the toric
      // choice works on the same converted cylinder.
      ComputeToricChoice(t, f.residual->axis0, f.residual->cyl0.c0, sph0, ptf, cornea.Aflm, CorneaCyl, lens);
      break;
    }
    default: break;
  }
}

// One entry is written per part that was computed, in the order of ComputeFrontSurface. f.flat is
// set only after f.tearLens, f.expected only after f.flat, and f.toric only after
// f.cornealAstigmatism, so the values these lines dereference exist.
void RecordFrontSurface(TTrace& trace, const FrontSurface& f, const std::string& errMsg) {
  if (f.cornealAstigmatism) {
    const TTraceNumber factor = Plain(optics::kKeratometricIndex<double>, 3);
    trace.Value(
        "Hornhautastigmatismus ({} / Rfl - {} / Rst) · 1000 = ({} / {} - {} / {}) · 1000 = {}",
        {factor, factor, factor, Mm(f.rfl), factor, Mm(f.rst), Dpt(*f.cornealAstigmatism, "cornealAstigmatism", 3)});
  }
  if (f.tearLens) {
    const TTraceNumber factor = Plain(static_cast<double>(kTearLensFactor), 0);
    trace.Value(
        "Tränenlinse unter dem flachen Meridian (Rfl - R0 flach) · {} / (Rfl · R0 flach) "
        "= ({} - {}) · {} / ({} · {}) = {}",
        {factor, Mm(f.rfl), Mm(f.r0fl), factor, Mm(f.rfl), Mm(f.r0fl), Dpt(*f.tearLens, "tearLens", 3)});
  }
  if (f.sphere) RecordSphereAtZero(trace, *f.sphere, f.distance);
  if (f.flat)
    trace.Value("F´ flach = Sphäre bei HSA 0 - Tränenlinse = {} - ({}) = {}, auf {} gerundet {}",
                {Dpt(f.flat->sph0, {}, 3), Dpt(*f.tearLens, {}, 3), Dpt(f.flat->unrounded, {}, 3), Dpt(kPowerStep),
                 Dpt(f.flat->fv, "fv")});
  if (f.residual) RecordResidualAstigmatism(trace, *f.residual, f.aflm);
  if (f.expected) {
    const ExpectedRefraction& e = *f.expected;
    trace.Value(std::string("Erwartete Restrefraktion über der Linse (Minuszylinder): "
                            "zyl = -Restzylinder = {}, sph = Restzylinder + Restsphäre - F´ flach "
                            "- Tränenlinse = {} + ({}) - ({}) - ({}) = {}, Achse = Restachse ") +
                    (e.axisAbove90 ? "- 90° = {}" : "+ 90° = {}"),
                {Dpt(e.C, "C"), Dpt(e.residualCyl, {}, 3), Dpt(e.residualSph, {}, 3), Dpt(f.flat->fv),
                 Dpt(*f.tearLens, {}, 3), Dpt(e.S, "S"), Degrees(e.A, "A")});
  }
  if (f.prism) {
    const bound::Edge hint = bound::EdgeOf(kPrismHintFrom, bound::Compare::From, bound::kShownPowerStep);
    bound::Words w{"Sphärische Linse: |Restzylinder| "};
    if (f.prism->optional) {
      w += bound::Within(Dpt(f.prism->residual), &hint, nullptr);
      w += ": ein Prisma zur Stabilisierung kann mitbestellt werden (Hinweis)";
    } else {
      w += bound::Within(Dpt(f.prism->residual), nullptr, &hint);
      w += ": kein Hinweis auf ein Prisma";
    }
    trace.Decision("prismOption", f.prism->optional ? "optional" : "none", w.text, w.numbers);
  }
  if (f.toric) RecordToricChoice(trace, *f.toric, *f.cornealAstigmatism, f.aflm);
  if (f.fault) trace.Value("Vorderfläche: Rechenfehler (Fehler 2: " + errMsg + ")");
}

}  // namespace kiro::detail

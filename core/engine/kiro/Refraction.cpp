// The refraction carried to the cornea: its minus-cylinder form, the plausibility guard of
// the conversion, the sphere and the cylinder at vertex distance 0, and the residual
// astigmatism of the eye over a lens that neutralises the corneal astigmatism.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/Bound.h"
#include "engine/kiro/Steps.h"

namespace kiro::detail {

namespace {

using trace::Degrees;
using trace::Dpt;
using trace::Mm;
using trace::Plain;

// A sphere is carried to vertex distance 0 from this magnitude on (D); the account states
// the limit at the sphere field's quarter dioptres.
constexpr double kSphereConvertedFrom = 1.0;
constexpr double kSphereStep = 0.25;
// The corneal cylinder of the residual astigmatism: (1.3375 - 1) · 1000, for radii in mm;
// the cylinder when a radius is 0.
constexpr Extended kResidualKeratometricFactor = 337.5L;
constexpr double kNoCornealCylinder = -999;

// The transposition note is added only when the typed refraction had a plus cylinder, as
// SphereAtZeroOf records in transposed.
void RecordMinusCylinder(TTrace& trace, const TKiroRefractionData& minus, bool transposed) {
  const std::string how = transposed ? " (Pluszylinder umgesetzt: sph + zyl, zyl mit umgekehrtem "
                                       "Vorzeichen, Achse + 90°, ab 180° abzüglich 180°)"
                                     : "";
  trace.Value("Refraktion in Minuszylinderform: sph {}, zyl {}, Achse {}" + how,
              {Dpt(minus.sph, "sphMinusCyl"), Dpt(minus.cyl, "cylMinusCyl"), Degrees(minus.Axis, "axisMinusCyl")});
}

}  // namespace

// Each step derives the minus-cylinder form afresh from the typed refraction, so all of them start
// from the same sphere, cylinder and axis.
TKiroRefractionData MinusCylinderOf(const TKiroRefractionData& refraction) {
  TKiroRefractionData r;
  TKiroCalculate::TransformToMinusCylinder(refraction, r);
  return r;
}

// Both principal meridians are converted here as CylinderAtZeroOf converts them; a vertex distance
// of 0 or less converts nothing. Example: sphere +40 at 12 mm gives the divisor 1 - 0.012 · 40 =
// 0.52, which passes, but 40 / 0.52 ≈ 76.9 D exceeds 60 D, so the check fails.
VertexCheck CheckVertexConversion(const TKiroRefractionData& refraction) {
  const TKiroRefractionData m = MinusCylinderOf(refraction);
  VertexCheck check;
  try {
    RequireFinite({refraction.HSA});
    if (refraction.HSA > 0) {
      // Both meridians, as the cylinder at vertex distance 0 converts them.
      VertexPower(m.sph, refraction.HSA, "Sphäre der Minuszylinderform");
      // The sum is formed in extended precision and stored, exactly as CylinderAtZeroOf forms it,
      // so the guard judges the same double.
      VertexPower(Store(static_cast<Extended>(m.sph) + m.cyl), refraction.HSA, "Sphäre + Zylinder");
    }
  } catch (const VertexFault& fault) {
    check.valid = false;
    check.refusal = fault.refusal;
  } catch (const Fault&) {
    check.valid = false;
  }
  return check;
}

void RecordVertexCheck(TTrace& trace, const VertexCheck& check) {
  if (check.valid) return;
  if (!check.refusal) {
    trace.Value("Umrechnung auf HSA 0 nicht möglich: ein Wert ist keine Zahl");
    return;
  }
  const vertex::Refusal& r = *check.refusal;
  const std::string head = std::string("Umrechnung auf HSA 0 nicht möglich: ") + r.meridian;
  // The divisor is placed with {<} below its partner, the limit that follows it. Where the divisor
  // would round to 0.25 at three decimals, the account writes more decimals rather than saying
  // that 0,250 lies below 0,25.
  if (r.byDivisor)
    trace.Value(head + " {} bei HSA {}: 1 - d · F = {<} liegt unter {}",
                {Dpt(r.power), Mm(r.distance, {}, 0), Plain(r.divisor, 3), Plain(vertex::kMinDivisor, 2)});
  else
    trace.Value(head + " {} bei HSA {} ergäbe {}, mehr als {}",
                {Dpt(r.power), Mm(r.distance, {}, 0), Dpt(r.converted, {}, 3), Dpt(vertex::kMaxPower)});
}

// Only a sphere of at least 1 D in magnitude is converted. Example: -4.00 at 12 mm gives -4 / (1 +
// 0.048) ≈ -3.817, while -0.75 stays -0.75. A vertex distance of 0 or less leaves how as
// initialised.
SphereAtZero SphereAtZeroOf(const TKiroRefractionData& refraction) {
  SphereAtZero z;
  z.minus = MinusCylinderOf(refraction);
  z.transposed = refraction.cyl > 0;
  const double s = z.minus.sph;
  z.s0 = s;
  try {
    RequireFinite({refraction.HSA});
    if (refraction.HSA > 0) {
      if (std::fabs(s) >= kSphereConvertedFrom) {
        z.s0 = Store(VertexPower(s, refraction.HSA));
        z.how = SphereAtZero::How::Converted;
      } else {
        z.how = SphereAtZero::How::Small;
      }
    }
  } catch (const Fault&) {
    z.s0 = s;
    z.how = SphereAtZero::How::NotConvertible;
  }
  return z;
}

void RecordSphereAtZero(TTrace& trace, const SphereAtZero& z, double distance) {
  RecordMinusCylinder(trace, z.minus, z.transposed);
  const double s = z.minus.sph;
  const bound::Edge converted = bound::EdgeOf(kSphereConvertedFrom, bound::Compare::From, kSphereStep);
  switch (z.how) {
    case SphereAtZero::How::Converted: {
      bound::Words w{"Sphäre bei HSA 0: ihr Betrag "};
      w += bound::Within(Dpt(std::fabs(s)), &converted, nullptr);
      w += bound::Words{", also sph / (1 - d · sph) mit d = HSA / 1000 = {}: {} wird {}",
                        {{distance / 1000.0, 3, "m", {}}, Dpt(s), Dpt(z.s0, "sph0", 3)}};
      trace.Value(w.text, w.numbers);
      break;
    }
    case SphereAtZero::How::Small: {
      bound::Words w{"Sphäre bei HSA 0: {} bleibt, ihr Betrag ", {Dpt(s, "sph0", 3)}};
      w += bound::Within(Dpt(std::fabs(s)), nullptr, &converted);
      trace.Value(w.text, w.numbers);
      break;
    }
    case SphereAtZero::How::NoDistance:
      trace.Value("Sphäre bei HSA 0: {} bleibt, kein HSA", {Dpt(s, "sph0", 3)});
      break;
    case SphereAtZero::How::NotConvertible:
      trace.Value("Sphäre bei HSA 0: nicht umzurechnen, es gilt {}", {Dpt(s, "sph0", 3)});
      break;
  }
}

// The cylinder at vertex distance 0 is the difference of the two converted meridians, not the
// cylinder converted alone. Unlike in SphereAtZeroOf, the sphere meridian is converted at any
// magnitude. Example: sph -4.00 and cyl -1.00 at 12 mm give -4 / 1.048 ≈ -3.817 and -5 / 1.06 ≈
// -4.717, so c0 ≈ -0.900.
CylinderAtZero CylinderAtZeroOf(const TKiroRefractionData& refraction) {
  const TKiroRefractionData m = MinusCylinderOf(refraction);
  CylinderAtZero z;
  z.sph = m.sph;
  z.cyl = m.cyl;
  z.c0 = m.cyl;
  try {
    RequireFinite({refraction.HSA});
    if (refraction.HSA > 0) {
      const double h = refraction.HSA;
      const double p1 = Store(VertexPower(z.sph, h));
      const double sc = Store(static_cast<Extended>(z.sph) + z.cyl);
      const double p2 = Store(VertexPower(sc, h));
      z.c0 = Store(static_cast<Extended>(p2) - p1);
      z.sum = sc;
      z.sphAtZero = p1;
      z.sumAtZero = p2;
      z.how = CylinderAtZero::How::Converted;
    }
  } catch (const Fault&) {
    // On failure the cylinder of the minus form stands, and sum and the converted meridians stay
    // as initialised.
    z.c0 = z.cyl;
    z.how = CylinderAtZero::How::NotConvertible;
  }
  return z;
}

void RecordCylinderAtZero(TTrace& trace, const CylinderAtZero& z) {
  switch (z.how) {
    case CylinderAtZero::How::Converted:
      trace.Value(
          "Zylinder bei HSA 0: beide Meridiane umgerechnet, sph + zyl {} wird {}, "
          "sph {} wird {}, Differenz {}",
          {Dpt(z.sum), Dpt(z.sumAtZero, {}, 3), Dpt(z.sph), Dpt(z.sphAtZero, {}, 3), Dpt(z.c0, "cyl0", 3)});
      break;
    case CylinderAtZero::How::NoDistance:
      trace.Value("Zylinder bei HSA 0: {} bleibt, kein HSA", {Dpt(z.cyl, "cyl0", 3)});
      break;
    case CylinderAtZero::How::NotConvertible:
      trace.Value("Zylinder bei HSA 0: nicht umzurechnen, es gilt {}", {Dpt(z.cyl, "cyl0", 3)});
      break;
  }
}

// The cornea is subtracted from the refraction at vertex distance 0 as power vectors (J0, J45,
// SEq), and the difference is turned back into a plus-cylinder sphere, cylinder and axis. Any
// Fault stops the step with fault set and residual unassigned.
ResidualAstigmatism ResidualAstigmatismOf(const TKiroRefractionData& refraction, const TKiroCorneaData& cornea,
                                          const SphereAtZero& sphere) {
  ResidualAstigmatism g;
  try {
    g.axis0 = MinusCylinderOf(refraction).Axis;
    const double a = rad(g.axis0);
    g.cyl0 = CylinderAtZeroOf(refraction);
    const double c0 = g.cyl0.c0;
    const double s0 = sphere.s0;
    TKiroResidualAstig R = PowerVector(a, c0);
    R.SEq = Store(c0 / 2.0L + s0);
    g.refraction = R;

    RequireFinite({cornea.Rh, cornea.Rv, cornea.Aflm});
    g.rfl = std::max(cornea.Rh, cornea.Rv);
    g.rst = std::min(cornea.Rh, cornea.Rv);
    // With a radius of 0 the corneal cylinder takes the fixed kNoCornealCylinder, so no division
    // by zero happens. Example of the computed value: Rfl 7.8 and Rst 7.6 mm give 337.5 / 7.8 -
    // 337.5 / 7.6 ≈ 43.269 - 44.408 = -1.139 D.
    double Kc = kNoCornealCylinder;
    if (g.rfl != 0 && g.rst != 0)
      Kc = Store(Div(kResidualKeratometricFactor, g.rfl) - Div(kResidualKeratometricFactor, g.rst));
    g.cornealCylinder = Kc;

    const double k = rad(cornea.Aflm);
    TKiroResidualAstig K = PowerVector(k, Kc);
    K.SEq = Store(Kc / 2.0L);
    TKiroResidualAstig F;
    F.J0 = Store(static_cast<Extended>(R.J0) - K.J0);
    F.J45 = Store(static_cast<Extended>(R.J45) - K.J45);
    F.SEq = Store(static_cast<Extended>(R.SEq) - K.SEq);
    g.cornea = K;
    g.difference = F;

    // Half of atan2 lies in (-90°, 90°]; adding 180° to a negative angle brings the axis into [0°,
    // 180°).
    double axis = deg(Store(0.5L * std::atan2(static_cast<Extended>(F.J45), static_cast<Extended>(F.J0))));
    if (axis < 0) axis = Store(axis + 180.0L);
    // The cylinder is twice the vector's length, so it is never negative: the residual is in
    // plus-cylinder form, and sph = SEq - cyl / 2 keeps the spherical equivalent.
    const double cyl = Store(2.0L * Sqrt(static_cast<Extended>(F.J0) * F.J0 + static_cast<Extended>(F.J45) * F.J45));
    const double sph = Store(F.SEq - cyl / 2.0L);
    TKiroRefractionData residual;
    residual.sph = sph;
    residual.cyl = cyl;
    residual.Axis = axis;
    g.residual = residual;
  } catch (const Fault&) {
    g.fault = true;
  }
  return g;
}

// This overload serves callers that have no sphere at vertex distance 0. It computes one from the
// same refraction, so the result equals that of passing SphereAtZeroOf's result.
ResidualAstigmatism ResidualAstigmatismOf(const TKiroRefractionData& refraction, const TKiroCorneaData& cornea) {
  return ResidualAstigmatismOf(refraction, cornea, SphereAtZeroOf(refraction));
}

// The cylinder at vertex distance 0 is recorded first, then each vector stage that was reached.
// The corneal cylinder's line checks the radii again to tell the fallback value from a computed
// one.
void RecordResidualAstigmatism(TTrace& trace, const ResidualAstigmatism& g, double aflm) {
  RecordCylinderAtZero(trace, g.cyl0);
  if (g.refraction)
    trace.Value(
        "Refraktion bei HSA 0 als Vektor (zyl {} bei {}): J0 = cos(2A) · zyl / 2 = {}, "
        "J45 = sin(2A) · zyl / 2 = {}, SEq = zyl / 2 + sph = {}",
        {Dpt(g.cyl0.c0, {}, 3), Degrees(g.axis0), Dpt(g.refraction->J0, "refractionJ0", 3),
         Dpt(g.refraction->J45, "refractionJ45", 3), Dpt(g.refraction->SEq, "refractionSEq", 3)});
  if (g.cornealCylinder) {
    const TTraceNumber factor = Plain(static_cast<double>(kResidualKeratometricFactor), 1);
    if (g.rfl != 0 && g.rst != 0)
      trace.Value(
          "Hornhautzylinder für den Restastigmatismus: {} / Rfl - {} / Rst = "
          "{} / {} - {} / {} = {}",
          {factor, factor, factor, Mm(g.rfl), factor, Mm(g.rst), Dpt(*g.cornealCylinder, "cornealCylinder", 3)});
    else
      trace.Value("Hornhautzylinder für den Restastigmatismus: ein Radius ist 0, es gilt {}",
                  {Dpt(*g.cornealCylinder, "cornealCylinder", 0)});
  }
  if (g.difference)
    trace.Value(
        "Hornhaut als Vektor (flacher Meridian bei {}): J0 {}, J45 {}, SEq {}; "
        "Refraktion minus Hornhaut: J0 {}, J45 {}, SEq {}",
        {Degrees(aflm), Dpt(g.cornea->J0, {}, 3), Dpt(g.cornea->J45, {}, 3), Dpt(g.cornea->SEq, {}, 3),
         Dpt(g.difference->J0, {}, 3), Dpt(g.difference->J45, {}, 3), Dpt(g.difference->SEq, {}, 3)});
  if (g.residual)
    trace.Value(
        "Restastigmatismus des Auges: zyl = 2 · √(J0² + J45²) = {} (Pluszylinder), "
        "Achse = atan2(J45, J0) / 2 = {}, sph = SEq - zyl / 2 = {}",
        {Dpt(g.residual->cyl, "residualCyl", 3), Degrees(g.residual->Axis, "residualAxis"),
         Dpt(g.residual->sph, "residualSph", 3)});
  if (g.fault) trace.Value("Restastigmatismus des Auges: Rechenfehler, sph, zyl und Achse gelten als 0");
}

}  // namespace kiro::detail

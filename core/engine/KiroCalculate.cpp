#include "engine/KiroCalculate.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Bound.h"
#include "engine/Hundredths.h"
#include "engine/Optics.h"
#include "engine/Trace.h"
#include "engine/VertexDistance.h"

namespace {

using Extended = long double;
using trace::Degrees;
using trace::Dpt;
using trace::Mm;
using trace::Plain;

// ---------------------------------------------------------------------------------------
// The rules of the first fit. Each is read by the calculation that decides with it and by
// the account that names it. Long double where the engine compares or computes in
// extended precision, double where it works on a stored value.
// ---------------------------------------------------------------------------------------

// Design by the mean corneal eccentricity: QUON-F below the first limit, QUON below the
// second; from the first on, the caller's default design.
constexpr Extended kQuonFBelow = 0.6499L;
constexpr Extended kQuonBelow = 0.4799L;

// Total diameter by the corneal diameter: the first band whose limit the corneal diameter
// lies below gives the lens's diameter, none the largest.
struct DiameterBand {
  Extended hhdBelow;  // mm
  double dg;    // mm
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
// Radii are rounded to 1 / kRadiusStepsPerMm = 0.05 mm.
constexpr Extended kRadiusStepsPerMm = 20.0L;
constexpr double kRadiusStep = 1.0 / static_cast<double>(kRadiusStepsPerMm);

// Powers are rounded to quarter dioptres.
constexpr double kPowerStep = 0.25;
// A sphere is carried to vertex distance 0 from this magnitude on (D).
constexpr double kSphereConvertedFrom = 1.0;

// Front surface and powers. The lens material's refractive index; the tear lens's index
// difference (tear film 1.336 - 1) times 1000, for radii in mm; the same for the corneal
// cylinder of the residual astigmatism (1.3375 - 1); that cylinder when a radius is 0.
constexpr double kLensIndex = 1.427;
constexpr Extended kTearLensFactor = 336.0L;
constexpr Extended kResidualKeratometricFactor = 337.5L;
constexpr double kNoCornealCylinder = -999;
// The flat power of both toric candidates lies this much below the spherical lens's (D).
constexpr Extended kToricPowerReduction = 0.15L;

// A spherical lens whose residual cylinder reaches this (D) may be ordered with a
// stabilising prism.
constexpr Extended kPrismHintFrom = 0.75L;
// A toric choice accepts a type whose test leaves at most this much astigmatism (D).
constexpr Extended kAstigmatismTolerance = 0.5L;

// A meridional eccentricity (e1..e4) at or below this is not given.
constexpr double kMeridionalEccentricityNotGiven = -10.0;

// The steps of the values the rules compare, as the page's fields hold them or the result
// shows them; the account states each limit at its value's step (engine/Bound.h). The
// eccentricity in hundredths, the corneal diameter in tenths of a millimetre, the toricity
// (a difference of radii typed to 0.01 mm) in whole hundredths, the sphere in quarter
// dioptres, the residual cylinder and the astigmatisms of the toric choice in hundredths of
// a dioptre.
constexpr double kEccentricityStep = 0.01;
constexpr double kCornealDiameterStep = 0.1;
constexpr double kToricityStep = 0.01;
constexpr double kSphereStep = 0.25;
constexpr double kShownPowerStep = 0.01;

// ---------------------------------------------------------------------------------------

// Internal signal of a calculation fault; each routine's guard turns it into its fallback.
struct Fault {};

// A power the plausibility guard of the conversion to the cornea refused; its distance in mm.
struct VertexFault : Fault {
  vertex::Refusal refusal;
};

void Require(bool ok) {
  if (!ok) throw Fault{};
}

void RequireFinite(std::initializer_list<double> values) {
  for (double v : values) Require(std::isfinite(v));
}

// Division that faults on a zero divisor or a non-finite result.
Extended Div(Extended a, Extended b) {
  Require(b != 0.0L);
  const Extended r = a / b;
  Require(std::isfinite(r));
  return r;
}

// Power p carried from vertex distance h (mm) to the cornea, through the one plausibility
// guard of this engine's conversion: a pole, a change of sign or a power that no orderable
// lens can follow from is a VertexFault.
Extended VertexPower(Extended p, Extended h, const char* meridian = "") {
  const Extended divisor = 1.0L - 0.001L * h * p;
  if (!vertex::DivisorPlausible(divisor))
    throw VertexFault{{},
                      {meridian, static_cast<double>(p), static_cast<double>(h), static_cast<double>(divisor),
                       0.0, true}};
  const Extended converted = Div(p, divisor);
  if (!vertex::PowerPlausible(converted))
    throw VertexFault{{},
                      {meridian, static_cast<double>(p), static_cast<double>(h), static_cast<double>(divisor),
                       static_cast<double>(converted), false}};
  return converted;
}

Extended Sqrt(Extended x) {
  Require(x >= 0.0L && std::isfinite(x));
  return std::sqrt(x);
}

// Stores an extended result as double; overflow or a non-finite value is a fault.
double Store(Extended x) {
  const double d = static_cast<double>(x);
  Require(std::isfinite(d));
  return d;
}

// Power vector (J0, J45) of a cylinder at an axis given in radians; SEq is left to the caller.
TKiroResidualAstig PowerVector(double axis, double cyl) {
  TKiroResidualAstig v;
  v.J0 = Store(std::cos(2.0L * axis) * cyl / 2.0L);
  v.J45 = Store(std::sin(2.0L * axis) * cyl / 2.0L);
  return v;
}

// Design as the lens-type text names it; the designs the page does not offer by their
// names without the enumerator's prefix.
std::string DesignName(TKiroContactLensDesign design) {
  switch (design) {
    case CLD_QUON: return "QUON";
    case CLD_QUONF: return "QUON-F";
    case CLD_VELTA: return "VELTA";
    case CLD_RN3: return "RN3";
    case CLD_RNREV: return "RNREV";
    case CLD_RNKCN: return "RNKCN";
    case CLD_RNKCF: return "RNKCF";
    case CLD_RN: return "RN";
    case CLD_NONE: return "kein Design";
    case CLD_UNKNOWN: break;
  }
  return "unbekanntes Design";
}

// The head of an account line about a design: "Design QUON", "Kein Design".
std::string DesignHead(TKiroContactLensDesign design) {
  return design == CLD_NONE ? "Kein Design" : "Design " + DesignName(design);
}

// ---------------------------------------------------------------------------------------
// The refraction carried to the cornea. Each step returns its record; the Record…
// functions write a record's account.
// ---------------------------------------------------------------------------------------

TKiroRefractionData MinusCylinderOf(const TKiroRefractionData& refraction) {
  TKiroRefractionData r;
  TKiroCalculate::TransformToMinusCylinder(refraction, r);
  return r;
}

// Whether both meridians of a refraction pass the plausibility guard.
struct VertexCheck {
  bool valid = true;
  std::optional<vertex::Refusal> refusal;  // empty when invalid: a value is no number
};

VertexCheck CheckVertexConversion(const TKiroRefractionData& refraction) {
  const TKiroRefractionData m = MinusCylinderOf(refraction);
  VertexCheck check;
  try {
    RequireFinite({refraction.HSA});
    if (refraction.HSA > 0) {
      // Both meridians, as the cylinder at vertex distance 0 converts them.
      VertexPower(m.sph, refraction.HSA, "Sphäre der Minuszylinderform");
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
  if (r.byDivisor)
    trace.Value(head + " {} bei HSA {}: 1 - d · F = {<} liegt unter {}",
                {Dpt(r.power), Mm(r.distance, {}, 0), Plain(r.divisor, 3), Plain(vertex::kMinDivisor, 2)});
  else
    trace.Value(head + " {} bei HSA {} ergäbe {}, mehr als {}",
                {Dpt(r.power), Mm(r.distance, {}, 0), Dpt(r.converted, {}, 3), Dpt(vertex::kMaxPower)});
}

void RecordMinusCylinder(TTrace& trace, const TKiroRefractionData& minus, bool transposed) {
  const std::string how = transposed ? " (Pluszylinder umgesetzt: sph + zyl, zyl mit umgekehrtem "
                                       "Vorzeichen, Achse + 90°, ab 180° abzüglich 180°)"
                                     : "";
  trace.Value("Refraktion in Minuszylinderform: sph {}, zyl {}, Achse {}" + how,
              {Dpt(minus.sph, "sphMinusCyl"), Dpt(minus.cyl, "cylMinusCyl"),
               Degrees(minus.Axis, "axisMinusCyl")});
}

// The sphere at vertex distance 0 (GetSph0).
struct SphereAtZero {
  enum class How { Converted, Small, NoDistance, NotConvertible };
  TKiroRefractionData minus;  // the refraction in minus-cylinder form
  bool transposed = false;    // it was given with a plus cylinder
  How how = How::NoDistance;
  double s0 = 0;
};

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

// The cylinder at vertex distance 0 (GetCyl0): both meridians converted.
struct CylinderAtZero {
  enum class How { Converted, NoDistance, NotConvertible };
  double sph = 0;  // minus-cylinder form
  double cyl = 0;
  How how = How::NoDistance;
  double sum = 0;        // sph + zyl
  double sphAtZero = 0;  // the two meridians converted
  double sumAtZero = 0;
  double c0 = 0;
};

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
    z.c0 = z.cyl;
    z.how = CylinderAtZero::How::NotConvertible;
  }
  return z;
}

void RecordCylinderAtZero(TTrace& trace, const CylinderAtZero& z) {
  switch (z.how) {
    case CylinderAtZero::How::Converted:
      trace.Value("Zylinder bei HSA 0: beide Meridiane umgerechnet, sph + zyl {} wird {}, "
                  "sph {} wird {}, Differenz {}",
                  {Dpt(z.sum), Dpt(z.sumAtZero, {}, 3), Dpt(z.sph), Dpt(z.sphAtZero, {}, 3),
                   Dpt(z.c0, "cyl0", 3)});
      break;
    case CylinderAtZero::How::NoDistance:
      trace.Value("Zylinder bei HSA 0: {} bleibt, kein HSA", {Dpt(z.cyl, "cyl0", 3)});
      break;
    case CylinderAtZero::How::NotConvertible:
      trace.Value("Zylinder bei HSA 0: nicht umzurechnen, es gilt {}", {Dpt(z.cyl, "cyl0", 3)});
      break;
  }
}

// The residual astigmatism of the eye over a lens that neutralises the corneal
// astigmatism (GetGA). Each part is present once computed; fault: a part failed.
struct ResidualAstigmatism {
  double axis0 = 0;
  CylinderAtZero cyl0;
  std::optional<TKiroResidualAstig> refraction;  // with SEq
  double rfl = 0;
  double rst = 0;
  std::optional<double> cornealCylinder;
  std::optional<TKiroResidualAstig> cornea;      // with SEq
  std::optional<TKiroResidualAstig> difference;  // refraction minus cornea
  std::optional<TKiroRefractionData> residual;   // sph, cyl (plus form), Axis
  bool fault = false;
};

ResidualAstigmatism ResidualAstigmatismOf(const TKiroRefractionData& refraction,
                                          const TKiroCorneaData& cornea) {
  ResidualAstigmatism g;
  try {
    g.axis0 = MinusCylinderOf(refraction).Axis;
    const double a = rad(g.axis0);
    g.cyl0 = CylinderAtZeroOf(refraction);
    const double c0 = g.cyl0.c0;
    const double s0 = SphereAtZeroOf(refraction).s0;
    TKiroResidualAstig R = PowerVector(a, c0);
    R.SEq = Store(c0 / 2.0L + s0);
    g.refraction = R;

    RequireFinite({cornea.Rh, cornea.Rv, cornea.Aflm});
    g.rfl = std::max(cornea.Rh, cornea.Rv);
    g.rst = std::min(cornea.Rh, cornea.Rv);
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

    double axis = deg(Store(0.5L * std::atan2(static_cast<Extended>(F.J45), static_cast<Extended>(F.J0))));
    if (axis < 0) axis = Store(axis + 180.0L);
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

void RecordResidualAstigmatism(TTrace& trace, const ResidualAstigmatism& g, double aflm) {
  RecordCylinderAtZero(trace, g.cyl0);
  if (g.refraction)
    trace.Value("Refraktion bei HSA 0 als Vektor (zyl {} bei {}): J0 = cos(2A) · zyl / 2 = {}, "
                "J45 = sin(2A) · zyl / 2 = {}, SEq = zyl / 2 + sph = {}",
                {Dpt(g.cyl0.c0, {}, 3), Degrees(g.axis0), Dpt(g.refraction->J0, "refractionJ0", 3),
                 Dpt(g.refraction->J45, "refractionJ45", 3), Dpt(g.refraction->SEq, "refractionSEq", 3)});
  if (g.cornealCylinder) {
    const TTraceNumber factor = Plain(static_cast<double>(kResidualKeratometricFactor), 1);
    if (g.rfl != 0 && g.rst != 0)
      trace.Value("Hornhautzylinder für den Restastigmatismus: {} / Rfl - {} / Rst = "
                  "{} / {} - {} / {} = {}",
                  {factor, factor, factor, Mm(g.rfl), factor, Mm(g.rst),
                   Dpt(*g.cornealCylinder, "cornealCylinder", 3)});
    else
      trace.Value("Hornhautzylinder für den Restastigmatismus: ein Radius ist 0, es gilt {}",
                  {Dpt(*g.cornealCylinder, "cornealCylinder", 0)});
  }
  if (g.difference)
    trace.Value("Hornhaut als Vektor (flacher Meridian bei {}): J0 {}, J45 {}, SEq {}; "
                "Refraktion minus Hornhaut: J0 {}, J45 {}, SEq {}",
                {Degrees(aflm), Dpt(g.cornea->J0, {}, 3), Dpt(g.cornea->J45, {}, 3),
                 Dpt(g.cornea->SEq, {}, 3), Dpt(g.difference->J0, {}, 3), Dpt(g.difference->J45, {}, 3),
                 Dpt(g.difference->SEq, {}, 3)});
  if (g.residual)
    trace.Value("Restastigmatismus des Auges: zyl = 2 · √(J0² + J45²) = {} (Pluszylinder), "
                "Achse = atan2(J45, J0) / 2 = {}, sph = SEq - zyl / 2 = {}",
                {Dpt(g.residual->cyl, "residualCyl", 3), Degrees(g.residual->Axis, "residualAxis"),
                 Dpt(g.residual->sph, "residualSph", 3)});
  if (g.fault) trace.Value("Restastigmatismus des Auges: Rechenfehler, sph, zyl und Achse gelten als 0");
}

// ---------------------------------------------------------------------------------------
// The lens geometry (CalculateLensParams).
// ---------------------------------------------------------------------------------------

// A back radius from a corneal radius: the flattening added, rounded to the radius step;
// or the MAC step below the flat radius; or the flat radius itself (spherical).
struct RadiusStep {
  enum class Kind { Rounded, Mac, Spherical };
  Kind kind = Kind::Rounded;
  const char* which = "";   // "R0 flach", "R0 steil"
  const char* from = "";    // "Rfl", "Rst"
  const char* name = "";    // the named value
  double radius = 0;        // the corneal radius, or the flat back radius
  Extended add = 0;               // the flattening
  double sum = 0;
  double result = 0;
  // Why this flattening applies, when dR decides it: dR above kToricSteepLargeAbove (true) or not.
  std::optional<bool> largeToricity;
};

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

struct Geometry {
  double Rh = 0;
  double Rv = 0;
  double dR = 0;
  bool horizontalFlat = false;
  bool designHandled = false;
  TKiroContactLensDesign design = CLD_NONE;
  double hhd = 0;
  std::optional<double> dg;
  int diameterBand = 0;  // index into kDiameterBands, or its size: none
  std::optional<double> eps;
  std::optional<TKiroContactLensType> type;
  std::optional<RadiusStep> flat;
  std::optional<RadiusStep> steep;
  bool computed = false;  // the toricity was taken: the inputs were numbers
  bool fault = false;
};

// Fills geometry and the lens as far as it gets; throws on a calculation fault.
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
    type = dRHundredths <= Limit(kOtherSphericalUpTo)
               ? CLT_SPH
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

void RecordRadius(TTrace& trace, const RadiusStep& s, double dR) {
  switch (s.kind) {
    case RadiusStep::Kind::Rounded: {
      std::vector<TTraceNumber> numbers{Mm(static_cast<double>(s.add)), Mm(s.radius),
                                        Mm(static_cast<double>(s.add)), Mm(s.sum),
                                        Mm(kRadiusStep), Mm(s.result, s.name)};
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
      trace.Value("R0 steil = R0 flach - {} = {} - {} = {} (MAC)",
                  {Mm(static_cast<double>(kMacStep)), Mm(s.radius), Mm(static_cast<double>(kMacStep)),
                   Mm(s.result, "r0st")});
      break;
    case RadiusStep::Kind::Spherical:
      trace.Value("R0 steil = R0 flach = {} (sphärisch)", {Mm(s.radius, "r0st")});
      break;
  }
}

void RecordGeometry(TTrace& trace, const Geometry& g, const std::string& errMsg) {
  if (g.computed)
    trace.Value("Hornhauttorizität dR = |Rh - Rv| = |{} - {}| = {}",
                {Mm(g.Rh), Mm(g.Rv), Mm(g.dR, "dR")});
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

// ---------------------------------------------------------------------------------------
// The front surface and powers (CalculateFrontParams).
// ---------------------------------------------------------------------------------------

// The flat power of the lens from the sphere at vertex distance 0 and the tear lens.
struct FlatPower {
  double sph0 = 0;
  double unrounded = 0;
  double fv = 0;
};

// The residual refraction expected over the lens, in minus-cylinder form.
struct ExpectedRefraction {
  double residualCyl = 0;  // of GetGA
  double residualSph = 0;
  bool axisAbove90 = false;
  double C = 0;
  double S = 0;
  double A = 0;
};

// CLT_SPH: whether a stabilising prism may be ordered.
struct PrismHint {
  double residual = 0;  // |C|
  bool optional = false;
};

// The nested steps of the toric choice; each keeps what it computed before a fault.
struct ToricVectors {  // PreCalculation
  TKiroResidualAstig refraction;
  TKiroResidualAstig keratometry;
  bool ok = false;
};
struct BtcCandidate {  // CalculateBTCPower
  double r01 = 0;  // the back radii, flat and steep
  double r02 = 0;
  double unrounded = 0;
  double fv = 0;
  double X = 0;
  double fvstUnrounded = 0;
  double fvst = 0;
  double J0 = 0;  // refraction minus keratometry, which the RT candidate goes on from
  double J45 = 0;
  double C = 0;
  bool ok = false;
};
struct RtCandidate {  // CalculateRTPower
  double fv = 0;
  double inducedAstigmatism = 0;
  double j0 = 0;
  double j45 = 0;
  double C = 0;
  bool ok = false;
};
// The choice between the candidates.
struct ToricDecision {
  double cyl0 = 0;
  double d = 0;        // |CorneaCyl| - |cyl0|
  Extended btcTest = 0;      // CLT_TORIC: |d|
  Extended rtTest = 0;       // CLT_MAC: d + |IndAst|; CLT_TORIC: |d + |IndAst||
  int rule = 0;        // CLT_TORIC: 1 |d|, 2 |d + |IndAst||, 3 and 4 the smaller residual cylinder
  TKiroContactLensType type = CLT_NONE;
  double fv = 0;
  double fvst = 0;
};
struct ToricChoice {
  TKiroContactLensType from = CLT_MAC;  // CLT_MAC or CLT_TORIC
  ToricVectors vectors;
  BtcCandidate btc;
  RtCandidate rt;
  std::optional<ToricDecision> decision;
};

struct FrontSurface {
  double rfl = 0;
  double rst = 0;
  double aflm = 0;
  std::optional<double> cornealAstigmatism;
  double r0fl = 0;
  std::optional<double> tearLens;
  std::optional<SphereAtZero> sphere;
  double distance = 0;
  std::optional<FlatPower> flat;
  std::optional<ResidualAstigmatism> residual;
  std::optional<ExpectedRefraction> expected;
  std::optional<PrismHint> prism;
  std::optional<ToricChoice> toric;
  bool fault = false;
};

// The flat power of both toric candidates: kToricPowerReduction below the spherical lens's.
double ToricFlatPower(double sph0, double ptf, double& unrounded) {
  unrounded = Store(sph0 - static_cast<Extended>(ptf) - kToricPowerReduction);
  return RoundDpt(unrounded, kPowerStep);
}

ToricVectors PreCalculation(double axis0, double cyl0, double aflm, double cornealAstigmatism) {
  ToricVectors v;
  try {
    const double a = rad(axis0);
    const double k = rad(aflm);
    v.refraction = PowerVector(a, cyl0);
    v.keratometry = PowerVector(k, cornealAstigmatism);
    v.ok = true;
  } catch (...) {
  }
  return v;
}

BtcCandidate CalculateBTCPower(const ToricVectors& v, double sph0, double ptf, double r01, double r02) {
  BtcCandidate b;
  b.r01 = r01;
  b.r02 = r02;
  try {
    b.fv = ToricFlatPower(sph0, ptf, b.unrounded);
    b.X = Store(Div(1.0L, r02) - Div(1.0L, r01));
    b.fvstUnrounded = Store(b.X * 1000.0L + b.fv - b.X * (1000.0L + kTearLensFactor));
    b.fvst = RoundDpt(b.fvstUnrounded, kPowerStep);
    b.J0 = Store(static_cast<Extended>(v.refraction.J0) - v.keratometry.J0);
    b.J45 = Store(static_cast<Extended>(v.refraction.J45) - v.keratometry.J45);
    b.C = Store(-2.0L * Sqrt(static_cast<Extended>(b.J0) * b.J0 + static_cast<Extended>(b.J45) * b.J45));
    b.ok = true;
  } catch (...) {
  }
  return b;
}

RtCandidate CalculateRTPower(const BtcCandidate& btc, double sph0, double ptf, double r01, double r02,
                             double aflm) {
  RtCandidate r;
  try {
    double unrounded = 0;
    r.fv = ToricFlatPower(sph0, ptf, unrounded);
    const Extended tearFilm = optics::kTearFilmIndex<Extended>;
    r.inducedAstigmatism = Store((Div(kLensIndex - tearFilm, r01) - Div(kLensIndex - tearFilm, r02)) * 1000.0L);
    const double k = rad(aflm);
    const TKiroResidualAstig I = PowerVector(k, r.inducedAstigmatism);
    r.j0 = Store(static_cast<Extended>(btc.J0) - I.J0);
    r.j45 = Store(static_cast<Extended>(btc.J45) - I.J45);
    r.C = Store(-2.0L * Sqrt(static_cast<Extended>(r.j0) * r.j0 + static_cast<Extended>(r.j45) * r.j45));
    r.ok = true;
  } catch (...) {
  }
  return r;
}

// The lens type from the toric candidates; changes the lens as the rule says.
ToricDecision ChooseToric(TKiroContactLensType from, double cornealAstigmatism, double cyl0,
                          const BtcCandidate& btc, const RtCandidate& rt, TKiroContactLensData& lens) {
  ToricDecision t;
  t.cyl0 = cyl0;
  // d: how much of the corneal astigmatism the refraction does not show.
  t.d = Store(std::fabs(static_cast<Extended>(cornealAstigmatism)) - std::fabs(cyl0));
  const Extended inducedAbs = std::fabs(static_cast<Extended>(rt.inducedAstigmatism));
  if (from == CLT_MAC) {
    t.rtTest = t.d + inducedAbs;
    if (t.rtTest <= kAstigmatismTolerance) {
      lens.clTyp = CLT_RT;
      lens.fv = rt.fv;
    }
  } else {
    t.btcTest = std::fabs(static_cast<Extended>(t.d));
    t.rtTest = std::fabs(t.d + inducedAbs);
    if (t.btcTest <= kAstigmatismTolerance) {
      t.rule = 1;
      lens.clTyp = CLT_BTC;
      lens.fv = btc.fv;
      lens.fvst = btc.fvst;
    } else if (t.rtTest <= kAstigmatismTolerance) {
      t.rule = 2;
      lens.clTyp = CLT_RT;
      lens.fv = rt.fv;
    } else if (std::fabs(rt.C) < std::fabs(btc.C)) {
      t.rule = 3;
      lens.clTyp = CLT_RT;
      lens.fv = rt.fv;
    } else {
      t.rule = 4;
      lens.clTyp = CLT_BTC;
      lens.fv = btc.fv;
      lens.fvst = btc.fvst;
    }
  }
  t.type = lens.clTyp;
  t.fv = lens.fv;
  t.fvst = lens.fvst;
  return t;
}

// Fills the front surface and the lens as far as it gets; throws on a calculation fault.
void ComputeFrontSurface(const TKiroCorneaData& cornea, const TKiroRefractionData& refraction,
                         TKiroContactLensData& lens, FrontSurface& f) {
  RequireFinite({cornea.Rh, cornea.Rv, cornea.Aflm, lens.r0fl, lens.r0st});
  f.rfl = cornea.Rh > cornea.Rv ? cornea.Rh : cornea.Rv;
  f.rst = cornea.Rh > cornea.Rv ? cornea.Rv : cornea.Rh;
  f.aflm = cornea.Aflm;
  // The engine's own form (0.376 / R, each division guarded): not optics::CornealAstigmatism,
  // whose different order of operations could round the last bit otherwise.
  const Extended keratometric = optics::kKeratometricIndex<Extended>;
  const double CorneaCyl = Store((Div(keratometric, f.rfl) - Div(keratometric, f.rst)) * 1000.0L);
  f.cornealAstigmatism = CorneaCyl;
  f.r0fl = lens.r0fl;
  const double ptf = Store(Div((static_cast<Extended>(f.rfl) - lens.r0fl) * kTearLensFactor,
                               static_cast<Extended>(f.rfl) * lens.r0fl));
  f.tearLens = ptf;

  f.distance = refraction.HSA;
  f.sphere = SphereAtZeroOf(refraction);
  const double sph0 = f.sphere->s0;
  FlatPower flat;
  flat.sph0 = sph0;
  flat.unrounded = Store(sph0 - static_cast<Extended>(ptf));
  lens.fv = RoundDpt(flat.unrounded, kPowerStep);
  flat.fv = lens.fv;
  f.flat = flat;

  f.residual = ResidualAstigmatismOf(refraction, cornea);
  const TKiroRefractionData Res = f.residual->residual.value_or(TKiroRefractionData{});
  ExpectedRefraction e;
  e.residualCyl = Res.cyl;
  e.residualSph = Res.sph;
  lens.C = -Res.cyl;
  lens.S = Store(static_cast<Extended>(Res.cyl) + Res.sph - lens.fv - ptf);
  e.axisAbove90 = Res.Axis > 90;
  lens.A = e.axisAbove90 ? Store(Res.Axis - 90.0L) : Store(Res.Axis + 90.0L);
  e.C = lens.C;
  e.S = lens.S;
  e.A = lens.A;
  f.expected = e;

  switch (lens.clTyp) {
    case CLT_SPH:
      lens.OptionalPrs = std::fabs(lens.C) >= kPrismHintFrom;
      f.prism = PrismHint{std::fabs(lens.C), lens.OptionalPrs};
      break;
    case CLT_MAC:
    case CLT_TORIC: {
      f.toric.emplace();
      ToricChoice& t = *f.toric;
      t.from = lens.clTyp;
      const double axis0 = f.residual->axis0;
      const double cyl0 = f.residual->cyl0.c0;
      t.vectors = PreCalculation(axis0, cyl0, cornea.Aflm, CorneaCyl);
      t.btc = CalculateBTCPower(t.vectors, sph0, ptf, lens.r0fl, lens.r0st);
      t.rt = CalculateRTPower(t.btc, sph0, ptf, lens.r0fl, lens.r0st, cornea.Aflm);
      t.decision = ChooseToric(t.from, CorneaCyl, cyl0, t.btc, t.rt, lens);
      break;
    }
    default:
      break;
  }
}

void RecordToricChoice(TTrace& trace, const ToricChoice& t, double cornealAstigmatism, double aflm) {
  auto failed = [&trace](const char* step) {
    trace.Value(std::string(step) + ": Rechenfehler, die Werte dieses Schritts bleiben 0");
  };
  if (t.vectors.ok)
    trace.Value("Torische Wahl, Vektoren: Refraktion bei HSA 0 J0 {}, J45 {}; "
                "Hornhautastigmatismus {} bei {}: J0 {}, J45 {}",
                {Dpt(t.vectors.refraction.J0, {}, 3), Dpt(t.vectors.refraction.J45, {}, 3),
                 Dpt(cornealAstigmatism, {}, 3), Degrees(aflm),
                 Dpt(t.vectors.keratometry.J0, "keratometryJ0", 3),
                 Dpt(t.vectors.keratometry.J45, "keratometryJ45", 3)});
  else
    failed("Torische Wahl, Vektoren");

  const BtcCandidate& b = t.btc;
  if (b.ok) {
    trace.Value("BTC: F´ flach = Sphäre bei HSA 0 - Tränenlinse - {} = {}, auf {} gerundet {}; "
                "X = 1 / R0 steil - 1 / R0 flach = 1 / {} - 1 / {} = {}; "
                "F´ steil = F´ flach - {} · X = {}, auf {} gerundet {}",
                {Dpt(static_cast<double>(kToricPowerReduction)), Dpt(b.unrounded, {}, 3), Dpt(kPowerStep),
                 Dpt(b.fv, "btcFv"), Mm(b.r02), Mm(b.r01), TTraceNumber{b.X, 6, "1/mm", {}},
                 Plain(static_cast<double>(kTearLensFactor), 0), Dpt(b.fvstUnrounded, {}, 3), Dpt(kPowerStep),
                 Dpt(b.fvst, "btcFvst")});
    trace.Value("BTC: Refraktion minus Hornhautastigmatismus J0 {}, J45 {}, "
                "Restzylinder -2 · √(J0² + J45²) = {}",
                {Dpt(b.J0, {}, 3), Dpt(b.J45, {}, 3), Dpt(b.C, "btcC", 3)});
  } else {
    failed("BTC");
  }

  const RtCandidate& r = t.rt;
  if (r.ok) {
    const TTraceNumber tearFilm = Plain(optics::kTearFilmIndex<double>, 3);
    trace.Value("RT: F´ flach {}; induzierter Astigmatismus ((n - {}) / R0 flach - (n - {}) / R0 steil) "
                "· 1000 mit n = {}: {}; der BTC-Rest abzüglich dieses Astigmatismus bei {}: "
                "J0 {}, J45 {}, Restzylinder {}",
                {Dpt(r.fv, "rtFv"), tearFilm, tearFilm, Plain(kLensIndex, 3),
                 Dpt(r.inducedAstigmatism, "inducedAstigmatism", 3), Degrees(aflm), Dpt(r.j0, {}, 3),
                 Dpt(r.j45, {}, 3), Dpt(r.C, "rtC", 3)});
  } else {
    failed("RT");
  }

  if (!t.decision) return;
  const ToricDecision& c = *t.decision;
  trace.Value("d = |Hornhautastigmatismus| - |Zylinder bei HSA 0| = {} - {} = {}",
              {Dpt(std::fabs(cornealAstigmatism), {}, 3), Dpt(std::fabs(c.cyl0), {}, 3), Dpt(c.d, "d", 3)});
  // The tolerance at the step of the shown powers: up to its upTo a type is accepted.
  const bound::Edge tolerance = bound::EdgeOf(kAstigmatismTolerance, bound::Compare::UpTo, kShownPowerStep);
  if (t.from == CLT_MAC) {
    const bool toRT = c.type == CLT_RT;
    bound::Words w{"MAC oder RT: d + |induzierter Astigmatismus| = {} + {} = ",
                   {Dpt(c.d, {}, 3), Dpt(std::fabs(r.inducedAstigmatism), {}, 3)}};
    const TTraceNumber test = Dpt(static_cast<double>(c.rtTest), {}, 3);
    w += toRT ? bound::Within(test, nullptr, &tolerance) : bound::Over(test, tolerance);
    w += bound::Words{toRT ? ": RT mit F´ flach {}" : ": bleibt MAC mit F´ flach {}", {Dpt(c.fv, "fv")}};
    trace.Decision("lensType", ToString(c.type), w.text, w.numbers);
    return;
  }
  const TTraceNumber dAbs = Dpt(static_cast<double>(c.btcTest), {}, 3);
  const TTraceNumber rtAbs = Dpt(static_cast<double>(c.rtTest), {}, 3);
  bound::Words w{"Torische Wahl: |d| = "};
  switch (c.rule) {
    case 1:
      w += bound::Within(dAbs, nullptr, &tolerance);
      w += ": BTC";
      break;
    case 2:
      w += bound::Over(dAbs, tolerance);
      w += "; |d + |induzierter Astigmatismus|| = ";
      w += bound::Within(rtAbs, nullptr, &tolerance);
      w += ": RT";
      break;
    default:
      // Both |d| and |d + |IndAst|| lie above the tolerance that follows them.
      w += bound::Words{
          std::string("{>2} und |d + |induzierter Astigmatismus|| = {>} liegen über {}; "
                      "|Restzylinder RT| ") +
              (c.rule == 3 ? "{<} kleiner als |Restzylinder BTC| {}: RT"
                           : "{} nicht kleiner als |Restzylinder BTC| {}: BTC"),
          {dAbs, rtAbs, bound::UpTo(tolerance, "dpt"), Dpt(std::fabs(r.C), {}, 3), Dpt(std::fabs(b.C), {}, 3)}};
      break;
  }
  w += bound::Words{c.type == CLT_BTC ? ", F´ flach {}, F´ steil {}" : ", F´ flach {}", {Dpt(c.fv, "fv")}};
  if (c.type == CLT_BTC) w.numbers.push_back(Dpt(c.fvst, "fvst"));
  trace.Decision("lensType", ToString(c.type), w.text, w.numbers);
}

void RecordFrontSurface(TTrace& trace, const FrontSurface& f, const std::string& errMsg) {
  if (f.cornealAstigmatism) {
    const TTraceNumber factor = Plain(optics::kKeratometricIndex<double>, 3);
    trace.Value("Hornhautastigmatismus ({} / Rfl - {} / Rst) · 1000 = ({} / {} - {} / {}) · 1000 = {}",
                {factor, factor, factor, Mm(f.rfl), factor, Mm(f.rst),
                 Dpt(*f.cornealAstigmatism, "cornealAstigmatism", 3)});
  }
  if (f.tearLens) {
    const TTraceNumber factor = Plain(static_cast<double>(kTearLensFactor), 0);
    trace.Value("Tränenlinse unter dem flachen Meridian (Rfl - R0 flach) · {} / (Rfl · R0 flach) "
                "= ({} - {}) · {} / ({} · {}) = {}",
                {factor, Mm(f.rfl), Mm(f.r0fl), factor, Mm(f.rfl), Mm(f.r0fl), Dpt(*f.tearLens, "tearLens", 3)});
  }
  if (f.sphere) RecordSphereAtZero(trace, *f.sphere, f.distance);
  if (f.flat)
    trace.Value("F´ flach = Sphäre bei HSA 0 - Tränenlinse = {} - ({}) = {}, auf {} gerundet {}",
                {Dpt(f.flat->sph0, {}, 3), Dpt(*f.tearLens, {}, 3), Dpt(f.flat->unrounded, {}, 3),
                 Dpt(kPowerStep), Dpt(f.flat->fv, "fv")});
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
    const bound::Edge hint = bound::EdgeOf(kPrismHintFrom, bound::Compare::From, kShownPowerStep);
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

}  // namespace

const char* ToString(TKiroContactLensDesign design) {
  switch (design) {
    case CLD_VELTA: return "CLD_VELTA";
    case CLD_RN3: return "CLD_RN3";
    case CLD_QUON: return "CLD_QUON";
    case CLD_QUONF: return "CLD_QUONF";
    case CLD_RNREV: return "CLD_RNREV";
    case CLD_RNKCN: return "CLD_RNKCN";
    case CLD_RNKCF: return "CLD_RNKCF";
    case CLD_RN: return "CLD_RN";
    case CLD_NONE: return "CLD_NONE";
    case CLD_UNKNOWN: return "CLD_UNKNOWN";
  }
  return "CLD_UNKNOWN";
}

const char* ToString(TKiroContactLensType type) {
  switch (type) {
    case CLT_NONE: return "CLT_NONE";
    case CLT_SPH: return "CLT_SPH";
    case CLT_MAC: return "CLT_MAC";
    case CLT_TORIC: return "CLT_TORIC";
    case CLT_VPT: return "CLT_VPT";
    case CLT_RT: return "CLT_RT";
    case CLT_BTC: return "CLT_BTC";
    case CLT_BT: return "CLT_BT";
  }
  return "CLT_NONE";
}

// In extended precision, as every expression of the engine.
double rad(double Winkel) { return static_cast<double>(optics::Rad<Extended>(Winkel)); }
double deg(double Winkel) { return static_cast<double>(optics::Deg<Extended>(Winkel)); }

double RoundRadius(double value) {
  try {
    return Store(std::trunc(value * kRadiusStepsPerMm + 0.5L) / kRadiusStepsPerMm);
  } catch (const Fault&) {
    throw EKiroCalcFault();
  }
}

double RoundDpt(double value, double roundTo) {
  try {
    const Extended q = Div(value, roundTo);
    // The whole number of steps must fit a 64-bit integer.
    Require(std::fabs(q) < 9.2e18L);
    // Nearest, exact halves to the even neighbour. rint rounds as nearbyint does and only
    // may raise the inexact flag, which nothing reads; nearbyint on long double saves and
    // restores the whole floating-point environment, which costs more than the rounding.
    const Extended n = std::rint(q);
    const double rest = Store(value - n * roundTo);
    Extended result = n * roundTo;
    if (rest >= roundTo / 2.0L) result += roundTo;
    return Store(result);
  } catch (const Fault&) {
    throw EKiroCalcFault();
  }
}

TKiroCalculate::TKiroCalculate() = default;

void TKiroCalculate::SetErrMsg(const std::string& Value) {
  fErrMsg = Value;
  if (Value.empty()) fErrCode = 0;
}

void TKiroCalculate::InitObj() {
  SetErrMsg("");
  TKiroCorneaData empty;
  empty.HHe = -1;
  empty.dHX = -1;
  empty.KC = -1;
  empty.Z22 = -1;
  SetCornea(empty);

  Lens.clDesign = CLD_NONE;
  Lens.clTyp = CLT_SPH;
  Lens.r0fl = Lens.r0st = 0;
  Lens.d0 = Lens.d1 = Lens.d2 = 0;
  Lens.r1 = Lens.r2 = Lens.r3 = 0;
  Lens.eps = 0;
  Lens.asw = 0;
  Lens.dg = 0;
  Lens.oval = 0;
  Lens.d0st = Lens.d1st = Lens.d2st = 0;
  Lens.fv = 0;
  Lens.S = Lens.C = Lens.A = 0;
  Lens.OptionalPrs = false;
}

void TKiroCalculate::SetAvailableDesigns(std::initializer_list<TKiroContactLensDesign> Designs) {
  fAvailableDesigns.assign(Designs.begin(), Designs.end());
}

void TKiroCalculate::SetAvailableDesigns(const std::vector<TKiroContactLensDesign>& Designs) {
  fAvailableDesigns = Designs;
}

void TKiroCalculate::SetCornea(const TKiroCorneaData& Value) {
  fCornea = Value;
  if (!(fCornea.HHe > kEccentricityNotGiven)) fCornea.HHe = AverageEccentricity();
  fCornea.dR = hundredths::ToDouble(hundredths::Apart(fCornea.Rh, fCornea.Rv));
}

double TKiroCalculate::AverageEccentricity() const {
  const TKiroCorneaData& c = fCornea;
  const double e[4] = {c.e1, c.e2, c.e3, c.e4};
  const double rs[4] = {c.Rs1, c.Rs2, c.Rs3, c.Rs4};
  try {
    double ci[4];
    int negatives = 0;
    for (int i = 0; i < 4; ++i) {
      if (e[i] > kMeridionalEccentricityNotGiven) {
        ci[i] = e[i];
      } else {
        const double r0 = (i % 2 == 0) ? c.Rh : c.Rv;
        const Extended ratio = Div(r0, rs[i]);
        const double z = Store(1.0L - ratio * ratio);
        ci[i] = z > 0 ? Store(2.0L * Sqrt(z)) : Store(-2.0L * Sqrt(-static_cast<Extended>(z)));
      }
      if (ci[i] < 0) ++negatives;
    }
    if (negatives <= 2)
      for (double& v : ci)
        if (v < 0) v = 0;
    return Store((static_cast<Extended>(ci[0]) + ci[1] + ci[2] + ci[3]) / 4.0L);
  } catch (const Fault&) {
    throw EKiroCalcFault();
  }
}

void TKiroCalculate::TransformToMinusCylinder(const TKiroRefractionData& refraction,
                                              TKiroRefractionData& Result) {
  Result = refraction;
  try {
    RequireFinite({refraction.sph, refraction.cyl, refraction.Axis});
    if (refraction.cyl > 0) {
      Result.sph = Store(static_cast<Extended>(refraction.sph) + refraction.cyl);
      Result.cyl = -refraction.cyl;
      Result.Axis = Store(refraction.Axis + 90.0L);
      if (Result.Axis >= 180) Result.Axis = Store(Result.Axis - 180.0L);
    }
  } catch (const Fault&) {
    Result.sph = Result.cyl = Result.Axis = 0;
  }
}

double TKiroCalculate::GetSph0() const { return SphereAtZeroOf(fRefraction).s0; }

double TKiroCalculate::GetCyl0() const { return CylinderAtZeroOf(fRefraction).c0; }

double TKiroCalculate::GetAxis0() const { return MinusCylinderOf(fRefraction).Axis; }

bool TKiroCalculate::VertexConversionValid() const {
  return CheckVertexConversion(fRefraction).valid;
}

void TKiroCalculate::GetGA(TKiroRefractionData& Result) const {
  const ResidualAstigmatism g = ResidualAstigmatismOf(fRefraction, fCornea);
  if (g.residual) {
    Result.Axis = g.residual->Axis;
    Result.cyl = g.residual->cyl;
    Result.sph = g.residual->sph;
  } else {
    Result.sph = Result.cyl = Result.Axis = 0;
  }
}

void TKiroCalculate::CalculateLensParams(TKiroContactLensData& lens) {
  Geometry g;
  try {
    ComputeGeometry(fCornea, lens, g);
    if (g.computed && !g.designHandled) {
      // No geometry for the other designs.
      fErrCode = 2;
      fErrMsg = "Allgemeiner Berechnungsfehler!";
    }
  } catch (const Fault&) {
    g.fault = true;
  } catch (const EKiroCalcFault&) {
    g.fault = true;
  }
  if (g.fault) {
    fErrCode = 1;
    fErrMsg = "Allgemeiner Berechnungsfehler!";
  }
  if (fTrace) RecordGeometry(*fTrace, g, fErrMsg);
}

void TKiroCalculate::CalculateFrontParams(TKiroContactLensData& lens) {
  // The powers below rest on the refraction at the cornea; without it there is no lens.
  const VertexCheck vertexCheck = CheckVertexConversion(fRefraction);
  if (!vertexCheck.valid) {
    if (fTrace) RecordVertexCheck(*fTrace, vertexCheck);
    fErrCode = kErrVertexConversion;
    fErrMsg = vertex::kMsgNotConvertible;
    return;
  }
  FrontSurface front;
  try {
    ComputeFrontSurface(fCornea, fRefraction, lens, front);
  } catch (...) {
    front.fault = true;
  }
  if (front.prism && front.prism->optional)
    fInfoMsg =
        "ACHTUNG! Die Berechnung ergibt eine VPT. Bei ZYQ-Bestellung bitte Prisma über "
        "Optionen mit bestellen.";
  if (front.fault) {
    fErrCode = 2;
    fErrMsg = "Fehler bei der Berechnung der Vorderfläche!";
  }
  if (fTrace) RecordFrontSurface(*fTrace, front, fErrMsg);
}

TKiroContactLensDesign TKiroCalculate::ProposeLensDesignNew() const {
  auto HasDesign = [this](TKiroContactLensDesign Design) {
    return std::find(fAvailableDesigns.begin(), fAvailableDesigns.end(), Design) !=
           fAvailableDesigns.end();
  };
  const double e = fCornea.HHe;
  if (!std::isfinite(e)) {
    if (fTrace) fTrace->Decision("design", ToString(CLD_NONE), "Design: die Exzentrizität ist keine Zahl, kein Design");
    return CLD_NONE;
  }
  TKiroContactLensDesign result = fDefLensDesign;
  // The band that decided: 0 QUON-F not on offer, 1 default, 2 QUON-F, 3 QUON.
  int band = 0;
  if (HasDesign(CLD_QUONF)) {
    band = 1;
    if (e < kQuonFBelow) {
      result = CLD_QUONF;
      band = 2;
    }
    if (e < kQuonBelow) {
      result = CLD_QUON;
      band = 3;
    }
  }
  if (fTrace) {
    // The band the eccentricity lies in, then every band.
    const bound::Edge quon = bound::EdgeOf(kQuonBelow, bound::Compare::Below, kEccentricityStep);
    const bound::Edge quonF = bound::EdgeOf(kQuonFBelow, bound::Compare::Below, kEccentricityStep);
    const TTraceNumber eccentricity = Plain(e, 2);
    bound::Words w{DesignHead(result)};
    switch (band) {
      case 0:
        w += bound::Words{", das vorgegebene: QUON-F ist nicht im Angebot (Exzentrizität {})", {eccentricity}};
        break;
      case 1:
        w += ", das vorgegebene: Exzentrizität ";
        w += bound::Within(eccentricity, &quonF, nullptr);
        break;
      case 2:
        w += ": Exzentrizität ";
        w += bound::Within(eccentricity, &quon, &quonF);
        break;
      default:
        w += ": Exzentrizität ";
        w += bound::Within(eccentricity, nullptr, &quon);
        break;
    }
    if (band != 0) {
      w += " (";
      w += bound::Band(nullptr, &quon);
      w += ": QUON, ";
      w += bound::Band(&quon, &quonF);
      w += ": QUON-F, ";
      w += bound::Band(&quonF, nullptr);
      w += ": " + DesignName(fDefLensDesign) + ")";
    }
    fTrace->Decision("design", ToString(result), w.text, w.numbers);
  }
  return result;
}

std::int32_t TKiroCalculate::Propose() {
  fInfoMsg.clear();
  try {
    Lens.clTyp = CLT_SPH;
    Lens.clDesign = CLD_NONE;
    Lens.r0fl = Lens.r0st = 0;
    Lens.d0 = Lens.d1 = Lens.d2 = 0;
    Lens.r1 = Lens.r2 = Lens.r3 = 0;
    Lens.eps = 0;
    Lens.dg = 0;
    Lens.S = Lens.C = Lens.A = 0;
    Lens.asw = 0;
    Lens.OptionalPrs = false;
    Lens.clDesign = ProposeLensDesignNew();
    CalculateLensParams(Lens);
    CalculateFrontParams(Lens);
    fLensDesign = Lens.clDesign;
    fLensType = Lens.clTyp;
    // A refraction that cannot be carried to the cornea gives no proposal at all.
    return VertexConversionValid() ? 0 : -1;
  } catch (...) {
    if (fTrace) fTrace->Value("Vorschlag: unerwarteter Fehler, kein Ergebnis");
    return -1;
  }
}

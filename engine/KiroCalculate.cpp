/*
 * Proposes a contact lens from corneal and refraction data: a design from the corneal
 * eccentricity, back radii and a back-surface type from the corneal toricity, a diameter from the
 * corneal diameter, and front powers from the refraction carried to the cornea, each step
 * optionally explained in a trace. Intermediate values are long double, and the guarded helpers
 * below throw the internal Fault, which each public routine catches and turns into a fallback
 * value, an error code or KiroCalcFault. Propose resets Lens and then runs ProposeLensDesignNew,
 * CalculateLensParams and CalculateFrontParams in that order, because each later step reads what
 * the earlier one wrote: clDesign, clTyp, r0fl and r0st. SetCornea must run before these, since it
 * fills HHe and dR.
 */
#include "engine/KiroCalculate.h"

#include <algorithm>
#include <cmath>

#include "engine/Hundredths.h"
#include "engine/Optics.h"
#include "engine/Trace.h"
#include "engine/VertexDistance.h"

namespace {

using ld = long double;
using trace::Degrees;
using trace::Dpt;
using trace::Mm;
using trace::Plain;

// Internal signal of a calculation fault; each routine's guard turns it into its fallback.
struct Fault {};
// A refraction that cannot be carried to the cornea (see engine/VertexDistance.h).
struct VertexFault : Fault {};

// Every guarded helper reports through this throw, so a single catch of Fault in a routine covers
// all of its checks.
void Require(bool ok) {
  if (!ok) throw Fault{};
}

// Faults on the first NaN or infinity in the list. An empty list passes.
void RequireFinite(std::initializer_list<double> values) {
  for (double v : values) Require(std::isfinite(v));
}

// Division that faults on a zero divisor or a non-finite result.
ld Div(ld a, ld b) {
  // The zero check comes before the division. The finite check after it catches overflow, such as
  // a large a divided by a tiny b.
  Require(b != 0.0L);
  const ld r = a / b;
  Require(std::isfinite(r));
  return r;
}

// Power p carried from vertex distance h (mm) to the cornea. The one plausibility guard of
// this engine's conversion: a pole, a change of sign or a power that no orderable lens can
// follow from is a VertexFault, which is recorded with the meridian's name when a trace is
// given.
ld VertexPower(ld p, ld h, TTrace* trace = nullptr, const char* meridian = "") {
  // The factor 0.001 turns h from millimetres into metres, so this is 1 - d·F. Example: p = -8 D
  // at h = 12 mm gives 1 + 0.096 = 1.096, and the converted power is -8 / 1.096 ≈ -7.299 D.
  const ld divisor = 1.0L - 0.001L * h * p;
  // The limit is vertex::DivisorPlausible's. The trace reports the divisor against
  // vertex::kMinDivisor.
  if (!vertex::DivisorPlausible(divisor)) {
    if (trace)
      trace->Value(std::string("Umrechnung auf HSA 0 nicht möglich: ") + meridian +
                       " {} bei HSA {}: 1 - d · F = {<} liegt unter {}",
                   {Dpt(static_cast<double>(p)), Mm(static_cast<double>(h), {}, 0),
                    Plain(static_cast<double>(divisor), 3), Plain(vertex::kMinDivisor, 2)});
    // VertexFault derives from Fault, so any catch of Fault also takes it. VertexConversionValid
    // catches it first, to tell this case apart from other faults.
    throw VertexFault{};
  }
  // Div still guards the zero divisor and overflow, even once the divisor has passed the
  // plausibility check.
  const ld converted = Div(p, divisor);
  // The converted power is checked on its own as well, and the trace compares it with
  // vertex::kMaxPower.
  if (!vertex::PowerPlausible(converted)) {
    if (trace)
      trace->Value(std::string("Umrechnung auf HSA 0 nicht möglich: ") + meridian +
                       " {} bei HSA {} ergäbe {}, mehr als {}",
                   {Dpt(static_cast<double>(p)), Mm(static_cast<double>(h), {}, 0),
                    Dpt(static_cast<double>(converted), {}, 3), Dpt(vertex::kMaxPower)});
    throw VertexFault{};
  }
  return converted;
}

// A negative or non-finite argument faults here instead of producing NaN.
ld Sqrt(ld x) {
  Require(x >= 0.0L && std::isfinite(x));
  return std::sqrt(x);
}

// Stores an extended result as double; overflow or a non-finite value is a fault.
double Store(ld x) {
  // The finite check after narrowing to double rejects NaN and infinity, so no such value leaves
  // the engine as a result.
  const double d = static_cast<double>(x);
  Require(std::isfinite(d));
  return d;
}

// Power vector (J0, J45) of a cylinder at an axis given in radians; SEq is left to the caller.
TKiroResidualAstig PowerVector(double axis, double cyl) {
  TKiroResidualAstig v;
  // J0 = cos(2A)·C/2 and J45 = sin(2A)·C/2. Example: cyl -2 at axis 0 gives J0 = -1 and J45 = 0.
  // At π/2 the same cylinder gives J0 = +1.
  v.J0 = Store(std::cos(2.0L * axis) * cyl / 2.0L);
  v.J45 = Store(std::sin(2.0L * axis) * cyl / 2.0L);
  return v;
}

// Design as the lens-type text names it.
std::string DesignName(TKiroContactLensDesign design) {
  // Only the two QUON designs get their hyphenated names. Every other design falls back to its
  // enum identifier.
  switch (design) {
    case CLD_QUON: return "QUON";
    case CLD_QUONF: return "QUON-F";
    default: return ToString(design);
  }
}

}  // namespace

// A value outside the listed enumerators falls through the switch and is reported as CLD_UNKNOWN.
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

// A value outside the listed enumerators is reported as CLT_NONE.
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
double rad(double Winkel) { return static_cast<double>(optics::Rad<ld>(Winkel)); }
// Like rad, it converts in long double through optics::Deg and narrows only the result.
double deg(double Winkel) { return static_cast<double>(optics::Deg<ld>(Winkel)); }

// Rounds to the nearest 0.05 mm by truncating value·20 + 0.5. Example: 7.83 gives 156.6 + 0.5 =
// 157.1, which truncates to 157, so 7.85. A fault leaves as KiroCalcFault so callers outside this
// file can catch it.
double RoundRadius(double value) {
  try {
    return Store(std::trunc(value * 20.0L + 0.5L) / 20.0L);
  } catch (const Fault&) {
    throw KiroCalcFault();
  }
}

// Rounds to a multiple of roundTo, and a zero roundTo faults in Div. rint picks the nearest step,
// so rest can only reach +roundTo/2 when an exact half went down to the even step; one step is
// then added, and halves end upward. Example with 0.25: 1.125 gives q = 4.5, n = 4, rest 0.125,
// result 1.25. For -1.125, n = -4 and rest = -0.125, so the result is -1.00.
double RoundDpt(double value, double roundTo) {
  try {
    const ld q = Div(value, roundTo);
    // The whole number of steps must fit a 64-bit integer.
    Require(std::fabs(q) < 9.2e18L);
    // Nearest, exact halves to the even neighbour. rint rounds as nearbyint does and only
    // may raise the inexact flag, which nothing reads; nearbyint on long double saves and
    // restores the whole floating-point environment, which costs more than the rounding.
    const ld n = std::rint(q);
    // The rest is stored as double before the comparison, so the half test below is made at double
    // precision.
    const double rest = Store(value - n * roundTo);
    ld result = n * roundTo;
    if (rest >= roundTo / 2.0L) result += roundTo;
    return Store(result);
  } catch (const Fault&) {
    throw KiroCalcFault();
  }
}

TKiroCalculate::TKiroCalculate() = default;

// Only an empty message clears fErrCode. A non-empty one leaves the code as it was.
void TKiroCalculate::SetErrMsg(const std::string& Value) {
  fErrMsg = Value;
  if (Value.empty()) fErrCode = 0;
}

// Clears the error, the cornea and the lens fields. It does not touch the refraction or the
// available designs.
void TKiroCalculate::InitObj() {
  SetErrMsg("");
  TKiroCorneaData empty;
  // -1 marks a value as missing. HHe = -1 is not above -1, so SetCornea replaces it with the mean
  // eccentricity from the other fields.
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

// Replaces the list that ProposeLensDesignNew searches for QUON-F.
void TKiroCalculate::SetAvailableDesigns(std::initializer_list<TKiroContactLensDesign> Designs) {
  fAvailableDesigns.assign(Designs.begin(), Designs.end());
}

void TKiroCalculate::SetAvailableDesigns(const std::vector<TKiroContactLensDesign>& Designs) {
  fAvailableDesigns = Designs;
}

// Keeps the corneal data and derives HHe when it is missing, and dR as the toricity in whole
// hundredths.
void TKiroCalculate::SetCornea(const TKiroCorneaData& Value) {
  fCornea = Value;
  // A NaN also fails the test, so a NaN eccentricity is recomputed too.
  if (!(fCornea.HHe > -1.0)) fCornea.HHe = AverageEccentricity();
  fCornea.dR = hundredths::ToDouble(hundredths::Apart(fCornea.Rh, fCornea.Rv));
}

// Mean of four eccentricity values. Each one comes from e1–e4 when that value is above -10;
// otherwise it is derived from the central radius (Rh for even indices, Rv for odd) and Rs as
// 2·√(1 - (r0/Rs)²). Example: Rh 7.8 and Rs1 8.0 give ratio 0.975 and z ≈ 0.0494, so about 0.444.
double TKiroCalculate::AverageEccentricity() const {
  const TKiroCorneaData& c = fCornea;
  const double e[4] = {c.e1, c.e2, c.e3, c.e4};
  const double rs[4] = {c.Rs1, c.Rs2, c.Rs3, c.Rs4};
  try {
    double ci[4];
    int negatives = 0;
    for (int i = 0; i < 4; ++i) {
      if (e[i] > -10.0) {
        ci[i] = e[i];
      } else {
        const double r0 = (i % 2 == 0) ? c.Rh : c.Rv;
        const ld ratio = Div(r0, rs[i]);
        const double z = Store(1.0L - ratio * ratio);
        // When z is negative, the root of -z is taken with a minus sign, so the value keeps the
        // sign of z.
        ci[i] = z > 0 ? Store(2.0L * Sqrt(z)) : Store(-2.0L * Sqrt(-static_cast<ld>(z)));
      }
      if (ci[i] < 0) ++negatives;
    }
    // With at most two negative values, the negatives count as 0. With three or four, they are
    // averaged with their sign.
    if (negatives <= 2)
      for (double& v : ci)
        if (v < 0) v = 0;
    return Store((static_cast<ld>(ci[0]) + ci[1] + ci[2] + ci[3]) / 4.0L);
  } catch (const Fault&) {
    throw KiroCalcFault();
  }
}

// Transposes a plus cylinder. Example: +1.00 / +2.00 × 30 becomes +3.00 / -2.00 × 120, and an axis
// of 100 becomes 190 - 180 = 10. A zero or minus cylinder is copied unchanged.
void TKiroCalculate::TransformToMinusCylinder(const TKiroRefractionData& refraction,
                                              TKiroRefractionData& Result) {
  Result = refraction;
  try {
    RequireFinite({refraction.sph, refraction.cyl, refraction.Axis});
    if (refraction.cyl > 0) {
      Result.sph = Store(static_cast<ld>(refraction.sph) + refraction.cyl);
      Result.cyl = -refraction.cyl;
      Result.Axis = Store(refraction.Axis + 90.0L);
      if (Result.Axis >= 180) Result.Axis = Store(Result.Axis - 180.0L);
    }
  } catch (const Fault&) {
    // A non-finite input zeroes only sph, cyl and Axis. HSA and the other fields keep the copied
    // values.
    Result.sph = Result.cyl = Result.Axis = 0;
  }
}

// Same as TransformToMinusCylinder on fRefraction, with the result and how it was reached written
// to the trace.
TKiroRefractionData TKiroCalculate::MinusCylinder(TTrace* trace) const {
  TKiroRefractionData r;
  TransformToMinusCylinder(fRefraction, r);
  if (trace) {
    const std::string how = fRefraction.cyl > 0 ? " (Pluszylinder umgesetzt: sph + zyl, zyl mit "
                                                  "umgekehrtem Vorzeichen, Achse + 90°, ab 180° "
                                                  "abzüglich 180°)"
                                                : "";
    trace->Value("Refraktion in Minuszylinderform: sph {}, zyl {}, Achse {}" + how,
                 {Dpt(r.sph, "sphMinusCyl"), Dpt(r.cyl, "cylMinusCyl"),
                  Degrees(r.Axis, "axisMinusCyl")});
  }
  return r;
}

double TKiroCalculate::GetSph0() const { return Sph0(nullptr); }

// Carries the minus-cylinder sphere to vertex distance 0, but only when HSA > 0 and |sph| ≥ 1 D.
// Example: -5 D at HSA 12 gives -5 / 1.06 ≈ -4.717. VertexPower gets no trace here, so its faults
// land in the catch, which returns the unconverted sphere.
double TKiroCalculate::Sph0(TTrace* trace) const {
  const TKiroRefractionData m = MinusCylinder(trace);
  const double s = m.sph;
  try {
    RequireFinite({fRefraction.HSA});
    if (fRefraction.HSA > 0) {
      if (std::fabs(s) >= 1.0) {
        const double s0 = Store(VertexPower(s, fRefraction.HSA));
        if (trace)
          trace->Value("Sphäre bei HSA 0, da ihr Betrag nicht unter {} liegt: sph / (1 - d · sph) mit "
                       "d = HSA / 1000 = {}: {} wird {}",
                       {Dpt(1.0), {fRefraction.HSA / 1000.0, 3, "m", {}}, Dpt(s), Dpt(s0, "sph0", 3)});
        return s0;
      }
      if (trace)
        trace->Value("Sphäre bei HSA 0: {} bleibt, da ihr Betrag unter {} liegt",
                     {Dpt(s, "sph0", 3), Dpt(1.0)});
      return s;
    }
    if (trace) trace->Value("Sphäre bei HSA 0: {} bleibt, kein HSA", {Dpt(s, "sph0", 3)});
    return s;
  } catch (const Fault&) {
    if (trace)
      trace->Value("Sphäre bei HSA 0: nicht umzurechnen, es gilt {}", {Dpt(s, "sph0", 3)});
    return s;
  }
}

double TKiroCalculate::GetCyl0() const { return Cyl0(nullptr); }

// Converts both principal meridians and takes their difference, with no 1 D threshold. Example:
// -3.00 / -2.00 at HSA 12 gives -3 / 1.036 ≈ -2.896 and -5 / 1.06 ≈ -4.717, so cyl0 ≈ -1.821. A
// fault returns the unconverted cylinder.
double TKiroCalculate::Cyl0(TTrace* trace) const {
  const TKiroRefractionData m = MinusCylinder();
  const double s = m.sph;
  const double c = m.cyl;
  try {
    RequireFinite({fRefraction.HSA});
    if (fRefraction.HSA > 0) {
      const double h = fRefraction.HSA;
      const double p1 = Store(VertexPower(s, h));
      const double sc = Store(static_cast<ld>(s) + c);
      const double p2 = Store(VertexPower(sc, h));
      const double c0 = Store(static_cast<ld>(p2) - p1);
      if (trace)
        trace->Value("Zylinder bei HSA 0: beide Meridiane umgerechnet, sph + zyl {} wird {}, "
                     "sph {} wird {}, Differenz {}",
                     {Dpt(sc), Dpt(p2, {}, 3), Dpt(s), Dpt(p1, {}, 3), Dpt(c0, "cyl0", 3)});
      return c0;
    }
    if (trace) trace->Value("Zylinder bei HSA 0: {} bleibt, kein HSA", {Dpt(c, "cyl0", 3)});
    return c;
  } catch (const Fault&) {
    if (trace)
      trace->Value("Zylinder bei HSA 0: nicht umzurechnen, es gilt {}", {Dpt(c, "cyl0", 3)});
    return c;
  }
}

// The axis does not change with vertex distance, so this is the minus-cylinder axis alone.
double TKiroCalculate::GetAxis0() const { return MinusCylinder().Axis; }

bool TKiroCalculate::VertexConversionValid() const { return VertexConversionValid(nullptr); }

// True when HSA is not positive, since nothing is converted, or when both meridians pass
// VertexPower. Here VertexPower gets the trace, so a refusal is explained with the meridian's
// name.
bool TKiroCalculate::VertexConversionValid(TTrace* trace) const {
  const TKiroRefractionData m = MinusCylinder();
  try {
    RequireFinite({fRefraction.HSA});
    if (fRefraction.HSA > 0) {
      // Both meridians, as GetCyl0 converts them.
      VertexPower(m.sph, fRefraction.HSA, trace, "Sphäre der Minuszylinderform");
      VertexPower(Store(static_cast<ld>(m.sph) + m.cyl), fRefraction.HSA, trace,
                  "Sphäre + Zylinder");
    }
    return true;
  } catch (const VertexFault&) {
    return false;
  } catch (const Fault&) {
    // Any other fault, such as a non-finite HSA or an overflowing sum, gets a generic line,
    // because VertexPower wrote nothing.
    if (trace) trace->Value("Umrechnung auf HSA 0 nicht möglich: ein Wert ist keine Zahl");
    return false;
  }
}

void TKiroCalculate::GetGA(TKiroRefractionData& Result) const { GA(Result, nullptr); }

// Residual astigmatism: the refraction at the cornea as a power vector, minus the corneal
// astigmatism vector, turned back into sph, cyl and axis in plus-cylinder form. Only Cyl0 gets the
// trace, so the sphere's conversion is not repeated in the account.
void TKiroCalculate::GA(TKiroRefractionData& Result, TTrace* trace) const {
  try {
    const double axis0 = GetAxis0();
    const double a = rad(axis0);
    const double c0 = Cyl0(trace);
    const double s0 = GetSph0();
    TKiroResidualAstig R = PowerVector(a, c0);
    R.SEq = Store(c0 / 2.0L + s0);
    if (trace)
      trace->Value("Refraktion bei HSA 0 als Vektor (zyl {} bei {}): J0 = cos(2A) · zyl / 2 = {}, "
                   "J45 = sin(2A) · zyl / 2 = {}, SEq = zyl / 2 + sph = {}",
                   {Dpt(c0, {}, 3), Degrees(axis0), Dpt(R.J0, "refractionJ0", 3),
                    Dpt(R.J45, "refractionJ45", 3), Dpt(R.SEq, "refractionSEq", 3)});

    RequireFinite({fCornea.Rh, fCornea.Rv, fCornea.Aflm});
    // The flat meridian has the larger radius, so Kc below is zero or negative.
    const double Rfl = std::max(fCornea.Rh, fCornea.Rv);
    const double Rst = std::min(fCornea.Rh, fCornea.Rv);
    double Kc = -999;
    if (Rfl != 0 && Rst != 0) {
      // Example: radii 7.9 and 7.7 give 42.722 - 43.831 ≈ -1.110 D.
      Kc = Store(Div(337.5L, Rfl) - Div(337.5L, Rst));
      if (trace)
        trace->Value("Hornhautzylinder für den Restastigmatismus: {} / Rfl - {} / Rst = "
                     "{} / {} - {} / {} = {}",
                     {Plain(337.5, 1), Plain(337.5, 1), Plain(337.5, 1), Mm(Rfl), Plain(337.5, 1),
                      Mm(Rst), Dpt(Kc, "cornealCylinder", 3)});
    } else if (trace) {
      trace->Value("Hornhautzylinder für den Restastigmatismus: ein Radius ist 0, es gilt {}",
                   {Dpt(Kc, "cornealCylinder", 0)});
    }

    // The corneal cylinder lies along the flat meridian's axis Aflm.
    const double k = rad(fCornea.Aflm);
    TKiroResidualAstig K = PowerVector(k, Kc);
    K.SEq = Store(Kc / 2.0L);

    TKiroResidualAstig F;
    F.J0 = Store(static_cast<ld>(R.J0) - K.J0);
    F.J45 = Store(static_cast<ld>(R.J45) - K.J45);
    F.SEq = Store(static_cast<ld>(R.SEq) - K.SEq);
    if (trace)
      trace->Value("Hornhaut als Vektor (flacher Meridian bei {}): J0 {}, J45 {}, SEq {}; "
                   "Refraktion minus Hornhaut: J0 {}, J45 {}, SEq {}",
                   {Degrees(fCornea.Aflm), Dpt(K.J0, {}, 3), Dpt(K.J45, {}, 3), Dpt(K.SEq, {}, 3),
                    Dpt(F.J0, {}, 3), Dpt(F.J45, {}, 3), Dpt(F.SEq, {}, 3)});

    // atan2 halved gives -90°..90°, and negatives are moved into 0°..180°. Example: J0 = 0 and J45
    // = 0.5 give 90° / 2 = 45°.
    double axis = deg(Store(0.5L * std::atan2(static_cast<ld>(F.J45), static_cast<ld>(F.J0))));
    if (axis < 0) axis = Store(axis + 180.0L);
    // The magnitude doubled is never negative, so the result is a plus cylinder, and the sphere is
    // taken back from SEq.
    const double cyl = Store(2.0L * Sqrt(static_cast<ld>(F.J0) * F.J0 + static_cast<ld>(F.J45) * F.J45));
    const double sph = Store(F.SEq - cyl / 2.0L);
    Result.Axis = axis;
    Result.cyl = cyl;
    Result.sph = sph;
    if (trace)
      trace->Value("Restastigmatismus des Auges: zyl = 2 · √(J0² + J45²) = {} (Pluszylinder), "
                   "Achse = atan2(J45, J0) / 2 = {}, sph = SEq - zyl / 2 = {}",
                   {Dpt(cyl, "residualCyl", 3), Degrees(axis, "residualAxis"),
                    Dpt(sph, "residualSph", 3)});
  } catch (const Fault&) {
    // Any fault in the chain zeroes all three outputs rather than leaving some of them computed.
    Result.sph = Result.cyl = Result.Axis = 0;
    if (trace)
      trace->Value("Restastigmatismus des Auges: Rechenfehler, sph, zyl und Achse gelten als 0");
  }
}

// Sets the back radii, diameter, type and, for QUON, eps and asw. r0fl and r0st are zeroed first,
// so a lens whose radii cannot be computed keeps 0 in both. Error code 2 marks a design without
// geometry, and 1 marks a calculation fault.
void TKiroCalculate::CalculateLensParams(TKiroContactLensData& lens) {
  try {
    lens.r0fl = 0;
    lens.r0st = 0;
    const TKiroCorneaData& c = fCornea;
    RequireFinite({c.Rh, c.Rv, c.HHd});
    // The toricity as the typed decimals give it, in whole hundredths: every rule below
    // decides on it, so the same decimal toricity gives the same lens wherever the radii lie.
    const ld dRHundredths = hundredths::Apart(c.Rv, c.Rh);
    const double dR = Store(hundredths::ToDouble(dRHundredths));
    // Rfl is the larger radius. With equal radii both names hold the same value.
    const double Rfl = c.Rh >= c.Rv ? c.Rh : c.Rv;
    const double Rst = c.Rh >= c.Rv ? c.Rv : c.Rh;
    // Strictly greater: equal radii follow the rules for a flat meridian that is not horizontal.
    const bool horizontalFlat = c.Rh > c.Rv;
    if (fTrace)
      fTrace->Value("Hornhauttorizität dR = |Rh - Rv| = |{} - {}| = {}",
                    {Mm(c.Rh), Mm(c.Rv), Mm(dR, "dR")});

    if (lens.clDesign != CLD_QUON && lens.clDesign != CLD_QUONF) {
      // No geometry for the other designs.
      fErrCode = 2;
      fErrMsg = "Allgemeiner Berechnungsfehler!";
      if (fTrace)
        fTrace->Value("Geometrie: für das Design " + DesignName(lens.clDesign) +
                      " gibt es keine Linsengeometrie (Fehler 2: " + fErrMsg + ")");
      // Returns before the diameter and type are set, so those keep their earlier values.
      return;
    }

    // The diameter band: 0 from 12.601 mm on, 1 below 12.601, 2 below 12.201, 3 below 11.191.
    double dg = 10.4;
    int dgBand = 0;
    if (c.HHd < 12.601L) {
      dg = 10.0;
      dgBand = 1;
    }
    if (c.HHd < 12.201L) {
      dg = 9.6;
      dgBand = 2;
    }
    if (c.HHd < 11.191L) {
      dg = 9.2;
      dgBand = 3;
    }
    lens.dg = dg;
    if (fTrace) {
      // The limits of the band the corneal diameter fell into.
      static const double kLimits[] = {11.191, 12.201, 12.601};
      std::vector<TTraceNumber> numbers{Mm(dg, "dg", 1), Mm(c.HHd, {}, 1)};
      std::string band;
      if (dgBand == 0) {
        band = "nicht unter {}";
        numbers.push_back(Mm(kLimits[2], {}, 3));
      } else if (dgBand == 3) {
        band = "unter {}";
        numbers.push_back(Mm(kLimits[0], {}, 3));
      } else {
        band = "unter {}, aber nicht unter {}";
        numbers.push_back(Mm(kLimits[3 - dgBand], {}, 3));
        numbers.push_back(Mm(kLimits[2 - dgBand], {}, 3));
      }
      // The legend of every band follows the numbers of the band found, in the order of the
      // placeholders in the text below.
      numbers.insert(numbers.end(), {Mm(11.191, {}, 3), Mm(9.2, {}, 1), Mm(12.201, {}, 3),
                                     Mm(9.6, {}, 1), Mm(12.601, {}, 3), Mm(10.0, {}, 1),
                                     Mm(10.4, {}, 1)});
      fTrace->Decision("diameter", "",
                       "Gesamtdurchmesser dg {}: HH-Durchmesser {} " + band +
                           " (HH-Durchmesser unter {}: {}, unter {}: {}, unter {}: {}, sonst {})",
                       numbers);
    }

    // Only QUON sets eps and asw here. QUON-F keeps the values the lens came with, which Propose
    // sets to 0.
    if (lens.clDesign == CLD_QUON) {
      lens.eps = 0.3;
      lens.asw = 3;
      if (fTrace)
        fTrace->Value("Exzentrizität der Rückfläche {} (QUON)", {Plain(lens.eps, 1, "eps")});
    }

    TKiroContactLensType type;
    using hundredths::Limit;
    // The limits depend on which meridian is flat, and the comparison is made in hundredths
    // through Limit. With Rh > Rv, a dR below 0.45 is spherical, below 0.60 MAC, and toric
    // otherwise. Otherwise, dR up to 0.25 is spherical, below 0.35 MAC, and toric otherwise.
    // Example: dR 0.40 is spherical with Rh > Rv and toric without.
    if (horizontalFlat)
      type = dRHundredths < Limit(0.45L) ? CLT_SPH
                                          : (dRHundredths < Limit(0.6L) ? CLT_MAC : CLT_TORIC);
    else
      type = dRHundredths <= Limit(0.25L) ? CLT_SPH
                                           : (dRHundredths < Limit(0.35L) ? CLT_MAC : CLT_TORIC);
    lens.clTyp = type;
    if (fTrace) {
      // The rule that gave the type, in the words of its band.
      std::string text;
      std::vector<TTraceNumber> numbers{Mm(dR)};
      const double low = horizontalFlat ? 0.45 : 0.25;
      const double high = horizontalFlat ? 0.6 : 0.35;
      // The default case reports CLT_TORIC, the only other value the rule above yields.
      switch (type) {
        case CLT_SPH:
          text = std::string("Rückfläche sphärisch (CLT_SPH): dR {} ") +
                 (horizontalFlat ? "unter {}" : "höchstens {}");
          numbers.push_back(Mm(low));
          break;
        case CLT_MAC:
          text = std::string("Rückfläche MAC (CLT_MAC): dR {} ") +
                 (horizontalFlat ? "nicht unter {}" : "über {}") + ", aber unter {}";
          numbers.push_back(Mm(low));
          numbers.push_back(Mm(high));
          break;
        default:
          text = "Rückfläche torisch (CLT_TORIC): dR {} nicht unter {}";
          numbers.push_back(Mm(high));
          break;
      }
      if (horizontalFlat) {
        text += " (flacher Meridian horizontal, Rh > Rv: sphärisch unter {}, MAC unter {}, sonst torisch)";
      } else {
        text += " (flacher Meridian nicht horizontal, Rh ≤ Rv: sphärisch bis {}, MAC unter {}, sonst torisch)";
      }
      numbers.push_back(Mm(low));
      numbers.push_back(Mm(high));
      fTrace->Decision("backSurface", ToString(type), text, numbers);
    }

    // A back radius from a corneal radius: the flattening added, rounded to 0.05 mm.
    // rule, when given, says why this flattening applies; its "{}" is dR's limit.
    auto RR = [this, dR](const char* which, const char* from, double radius, ld add,
                         const char* name, const char* rule = nullptr) {
      const double sum = Store(radius + add);
      const double r = RoundRadius(sum);
      if (fTrace) {
        std::vector<TTraceNumber> numbers{Mm(static_cast<double>(add)), Mm(radius),
                                          Mm(static_cast<double>(add)), Mm(sum),
                                          Mm(0.05), Mm(r, name)};
        std::string text =
            std::string(which) + " = " + from + " + {} = {} + {} = {}, auf {} gerundet {}";
        if (rule) {
          text += rule;
          numbers.push_back(Mm(dR));
          numbers.push_back(Mm(0.45));
        }
        fTrace->Value(text, numbers);
      }
      return r;
    };
    // The steep radius of a MAC lens: a fixed step below the flat one.
    auto MacSteep = [this, &lens] {
      const double r = Store(lens.r0fl - 0.35L);
      if (fTrace)
        fTrace->Value("R0 steil = R0 flach - {} = {} - {} = {} (MAC)",
                      {Mm(0.35), Mm(lens.r0fl), Mm(0.35), Mm(r, "r0st")});
      return r;
    };
    auto SphericalSteep = [this, &lens] {
      if (fTrace) fTrace->Value("R0 steil = R0 flach = {} (sphärisch)", {Mm(lens.r0fl, "r0st")});
      return lens.r0fl;
    };
    // With the flat meridian horizontal, the flattening of R0 flat depends on the design (QUON
    // 0.05, QUON-F none). A toric steep radius gets 0.15 above a dR of 0.45, and 0.10 otherwise.
    if (horizontalFlat) {
      lens.r0fl = lens.clDesign == CLD_QUON ? RR("R0 flach", "Rfl", Rfl, 0.05L, "r0fl")
                                            : RR("R0 flach", "Rfl", Rfl, 0.0L, "r0fl");
      if (type == CLT_MAC)
        lens.r0st = MacSteep();
      else if (type == CLT_TORIC)
        lens.r0st = dRHundredths > Limit(0.45L)
                        ? RR("R0 steil", "Rst", Rst, 0.15L, "r0st", " (dR {} über {})")
                        : RR("R0 steil", "Rst", Rst, 0.1L, "r0st", " (dR {} höchstens {})");
      else
        lens.r0st = SphericalSteep();
    } else {
      // Otherwise the flattening depends on the type alone: spherical 0.05, MAC 0.15, and for
      // toric 0.10 flat with 0.05 steep.
      if (type == CLT_SPH) {
        lens.r0fl = RR("R0 flach", "Rfl", Rfl, 0.05L, "r0fl");
        lens.r0st = SphericalSteep();
      } else if (type == CLT_MAC) {
        lens.r0fl = RR("R0 flach", "Rfl", Rfl, 0.15L, "r0fl");
        lens.r0st = MacSteep();
      } else {
        lens.r0fl = RR("R0 flach", "Rfl", Rfl, 0.1L, "r0fl");
        lens.r0st = RR("R0 steil", "Rst", Rst, 0.05L, "r0st");
      }
    }
  } catch (const Fault&) {
    // Any radius assigned before the fault keeps its value. The error code and message are the
    // same for both kinds of fault.
    fErrCode = 1;
    fErrMsg = "Allgemeiner Berechnungsfehler!";
    if (fTrace) fTrace->Value("Geometrie: Rechenfehler (Fehler 1: " + fErrMsg + ")");
  } catch (const KiroCalcFault&) {
    fErrCode = 1;
    fErrMsg = "Allgemeiner Berechnungsfehler!";
    if (fTrace) fTrace->Value("Geometrie: Rechenfehler (Fehler 1: " + fErrMsg + ")");
  }
}

// Computes the front powers from the refraction at the cornea and the back radii. For MAC and
// toric backs it also picks the final type: RT or BTC. It relies on CalculateLensParams for clTyp,
// r0fl and r0st. A radius of 0 left by a failed geometry faults in the tear-lens division and
// gives error 2.
void TKiroCalculate::CalculateFrontParams(TKiroContactLensData& lens) {
  // The powers below rest on the refraction at the cornea; without it there is no lens.
  if (!VertexConversionValid(fTrace)) {
    fErrCode = kErrVertexConversion;
    fErrMsg = vertex::kMsgNotConvertible;
    return;
  }
  try {
    // Refractive index of the lens, used only for the induced astigmatism of the RT candidate.
    const double n = 1.427;
    RequireFinite({fCornea.Rh, fCornea.Rv, fCornea.Aflm, lens.r0fl, lens.r0st});
    const double Rfl = fCornea.Rh > fCornea.Rv ? fCornea.Rh : fCornea.Rv;
    const double Rst = fCornea.Rh > fCornea.Rv ? fCornea.Rv : fCornea.Rh;
    // The engine's own form (0.376 / R, each division guarded): not optics::CornealAstigmatism,
    // whose different order of operations could round the last bit otherwise.
    const double CorneaCyl = Store((Div(0.376L, Rfl) - Div(0.376L, Rst)) * 1000.0L);
    if (fTrace)
      fTrace->Value("Hornhautastigmatismus ({} / Rfl - {} / Rst) · 1000 = ({} / {} - {} / {}) · 1000 = {}",
                    {Plain(0.376, 3), Plain(0.376, 3), Plain(0.376, 3), Mm(Rfl), Plain(0.376, 3),
                     Mm(Rst), Dpt(CorneaCyl, "cornealAstigmatism", 3)});
    // A lens flatter than the cornea gives a negative tear lens. Example: Rfl 7.8 and R0 flat 7.85
    // give (-0.05)·336 / 61.23 ≈ -0.274 D.
    const double ptf = Store(Div((static_cast<ld>(Rfl) - lens.r0fl) * 336.0L,
                                 static_cast<ld>(Rfl) * lens.r0fl));
    if (fTrace)
      fTrace->Value("Tränenlinse unter dem flachen Meridian (Rfl - R0 flach) · 336 / (Rfl · R0 flach) "
                    "= ({} - {}) · 336 / ({} · {}) = {}",
                    {Mm(Rfl), Mm(lens.r0fl), Mm(Rfl), Mm(lens.r0fl), Dpt(ptf, "tearLens", 3)});
    const double sph0 = Sph0(fTrace);
    // Example: -4.717 - (-0.274) = -4.443, which RoundDpt takes to -4.50 (q ≈ -17.77, n = -18,
    // rest ≈ 0.057).
    const double fvUnrounded = Store(sph0 - static_cast<ld>(ptf));
    lens.fv = RoundDpt(fvUnrounded, 0.25);
    if (fTrace)
      fTrace->Value("F´ flach = Sphäre bei HSA 0 - Tränenlinse = {} - ({}) = {}, auf {} gerundet {}",
                    {Dpt(sph0, {}, 3), Dpt(ptf, {}, 3), Dpt(fvUnrounded, {}, 3), Dpt(0.25),
                     Dpt(lens.fv, "fv")});

    TKiroRefractionData Res;
    // GA catches its own faults and returns zeros, so a failed residual gives C = 0, A = 90 and S
    // = fv-based values instead of an error.
    GA(Res, fTrace);
    lens.C = -Res.cyl;
    lens.S = Store(static_cast<ld>(Res.cyl) + Res.sph - lens.fv - ptf);
    const bool axisAbove90 = Res.Axis > 90;
    // Turns the plus-cylinder axis into the minus-cylinder one. A residual axis of exactly 90 goes
    // up to 180, not down to 0.
    lens.A = axisAbove90 ? Store(Res.Axis - 90.0L) : Store(Res.Axis + 90.0L);
    if (fTrace)
      fTrace->Value(std::string("Erwartete Restrefraktion über der Linse (Minuszylinder): "
                                "zyl = -Restzylinder = {}, sph = Restzylinder + Restsphäre - F´ flach "
                                "- Tränenlinse = {} + ({}) - ({}) - ({}) = {}, Achse = Restachse ") +
                        (axisAbove90 ? "- 90° = {}" : "+ 90° = {}"),
                    {Dpt(lens.C, "C"), Dpt(Res.cyl, {}, 3), Dpt(Res.sph, {}, 3), Dpt(lens.fv),
                     Dpt(ptf, {}, 3), Dpt(lens.S, "S"), Degrees(lens.A, "A")});

    // Candidate values of the toric types; a nested step that fails leaves its values at 0.
    TKiroResidualAstig Refra;
    TKiroResidualAstig Keratometry;
    double J0Btc = 0;
    double J45Btc = 0;
    double IndAst = 0;
    TKiroContactLensData RT;
    TKiroContactLensData BTC;
    const double r01 = lens.r0fl;
    const double r02 = lens.r0st;

    // Flat power of both toric candidates: 0.15 D less than the spherical lens's.
    auto ToricFlatPower = [&](double& unrounded) {
      unrounded = Store(GetSph0() - static_cast<ld>(ptf) - 0.15L);
      return RoundDpt(unrounded, 0.25);
    };
    // A nested step that failed, in the account.
    auto Failed = [this](const char* step) {
      if (fTrace)
        fTrace->Value(std::string(step) + ": Rechenfehler, die Werte dieses Schritts bleiben 0");
      return false;
    };

    // Refra comes from the cylinder at HSA 0 and its axis, and Keratometry from CorneaCyl along
    // Aflm. catch (...) also takes KiroCalcFault.
    auto PreCalculation = [&]() -> bool {
      try {
        const double a = rad(GetAxis0());
        const double k = rad(fCornea.Aflm);
        Refra = PowerVector(a, GetCyl0());
        Keratometry = PowerVector(k, CorneaCyl);
        if (fTrace)
          fTrace->Value("Torische Wahl, Vektoren: Refraktion bei HSA 0 J0 {}, J45 {}; "
                        "Hornhautastigmatismus {} bei {}: J0 {}, J45 {}",
                        {Dpt(Refra.J0, {}, 3), Dpt(Refra.J45, {}, 3), Dpt(CorneaCyl, {}, 3),
                         Degrees(fCornea.Aflm), Dpt(Keratometry.J0, "keratometryJ0", 3),
                         Dpt(Keratometry.J45, "keratometryJ45", 3)});
        return true;
      } catch (...) {
        return Failed("Torische Wahl, Vektoren");
      }
    };

    // Needs Refra and Keratometry from PreCalculation. X·1000 - X·1336 is -336·X. Example: R0 flat
    // 7.85 and R0 steep 7.50 give X ≈ 0.005944 per mm, so the steep power lies about 1.997 D below
    // the flat one before rounding.
    auto CalculateBTCPower = [&]() -> bool {
      try {
        double unrounded = 0;
        BTC.fv = ToricFlatPower(unrounded);
        const double X = Store(Div(1.0L, r02) - Div(1.0L, r01));
        const double fvstUnrounded = Store(X * 1000.0L + BTC.fv - X * 1336.0L);
        BTC.fvst = RoundDpt(fvstUnrounded, 0.25);
        J0Btc = Store(static_cast<ld>(Refra.J0) - Keratometry.J0);
        J45Btc = Store(static_cast<ld>(Refra.J45) - Keratometry.J45);
        // The residual cylinder is the length of the refraction vector minus the corneal one,
        // doubled and given a minus sign.
        BTC.C = Store(-2.0L * Sqrt(static_cast<ld>(J0Btc) * J0Btc + static_cast<ld>(J45Btc) * J45Btc));
        if (fTrace) {
          fTrace->Value("BTC: F´ flach = Sphäre bei HSA 0 - Tränenlinse - {} = {}, auf {} gerundet {}; "
                        "X = 1 / R0 steil - 1 / R0 flach = 1 / {} - 1 / {} = {}; "
                        "F´ steil = F´ flach - 336 · X = {}, auf {} gerundet {}",
                        {Dpt(0.15), Dpt(unrounded, {}, 3), Dpt(0.25), Dpt(BTC.fv, "btcFv"), Mm(r02),
                         Mm(r01), TTraceNumber{X, 6, "1/mm", {}}, Dpt(fvstUnrounded, {}, 3),
                         Dpt(0.25), Dpt(BTC.fvst, "btcFvst")});
          fTrace->Value("BTC: Refraktion minus Hornhautastigmatismus J0 {}, J45 {}, "
                        "Restzylinder -2 · √(J0² + J45²) = {}",
                        {Dpt(J0Btc, {}, 3), Dpt(J45Btc, {}, 3), Dpt(BTC.C, "btcC", 3)});
        }
        return true;
      } catch (...) {
        return Failed("BTC");
      }
    };

    auto CalculateRTPower = [&]() -> bool {
      try {
        double unrounded = 0;
        RT.fv = ToricFlatPower(unrounded);
        // (n - 1.336)·(1/R0 flat - 1/R0 steep)·1000 = -91·X. Example: X ≈ 0.005944 gives about
        // -0.541 D.
        IndAst = Store((Div(n - 1.336L, r01) - Div(n - 1.336L, r02)) * 1000.0L);
        const double k = rad(fCornea.Aflm);
        const TKiroResidualAstig I = PowerVector(k, IndAst);
        // It starts from the BTC residual, so CalculateBTCPower must have run before; otherwise
        // J0Btc and J45Btc are still 0.
        const double j0 = Store(static_cast<ld>(J0Btc) - I.J0);
        const double j45 = Store(static_cast<ld>(J45Btc) - I.J45);
        RT.C = Store(-2.0L * Sqrt(static_cast<ld>(j0) * j0 + static_cast<ld>(j45) * j45));
        if (fTrace)
          fTrace->Value("RT: F´ flach {}; induzierter Astigmatismus ((n - {}) / R0 flach - (n - {}) / R0 steil) "
                        "· 1000 mit n = {}: {}; der BTC-Rest abzüglich dieses Astigmatismus bei {}: "
                        "J0 {}, J45 {}, Restzylinder {}",
                        {Dpt(RT.fv, "rtFv"), Plain(1.336, 3), Plain(1.336, 3), Plain(n, 3),
                         Dpt(IndAst, "inducedAstigmatism", 3), Degrees(fCornea.Aflm), Dpt(j0, {}, 3),
                         Dpt(j45, {}, 3), Dpt(RT.C, "rtC", 3)});
        return true;
      } catch (...) {
        return Failed("RT");
      }
    };

    // d: how much of the corneal astigmatism the refraction does not show.
    auto Difference = [&]() {
      const double cyl0 = GetCyl0();
      const double d = Store(std::fabs(static_cast<ld>(CorneaCyl)) - std::fabs(cyl0));
      if (fTrace)
        fTrace->Value("d = |Hornhautastigmatismus| - |Zylinder bei HSA 0| = {} - {} = {}",
                      {Dpt(std::fabs(CorneaCyl), {}, 3), Dpt(std::fabs(cyl0), {}, 3), Dpt(d, "d", 3)});
      return d;
    };

    switch (lens.clTyp) {
      case CLT_SPH:
        // A spherical back leaving 0.75 D or more of cylinder gets OptionalPrs and a note in
        // fInfoMsg, which Propose clears before each run.
        lens.OptionalPrs = std::fabs(lens.C) >= 0.75L;
        if (lens.OptionalPrs)
          fInfoMsg =
              "ACHTUNG! Die Berechnung ergibt eine VPT. Bei ZYQ-Bestellung bitte Prisma über "
              "Optionen mit bestellen.";
        if (fTrace)
          fTrace->Decision("prismOption", lens.OptionalPrs ? "optional" : "none",
                           lens.OptionalPrs
                               ? "Sphärische Linse: |Restzylinder| {} nicht unter {}: ein Prisma "
                                 "zur Stabilisierung kann mitbestellt werden (Hinweis)"
                               : "Sphärische Linse: |Restzylinder| {<} unter {}: kein Hinweis auf ein Prisma",
                           {Dpt(std::fabs(lens.C)), Dpt(0.75)});
        break;
      case CLT_MAC: {
        // The order is required: the RT step reads the BTC residual, and both read the vectors set
        // by PreCalculation.
        PreCalculation();
        CalculateBTCPower();
        CalculateRTPower();
        const double d = Difference();
        const ld rtTest = d + std::fabs(static_cast<ld>(IndAst));
        // Example: d = -0.585 and |IndAst| = 0.541 give -0.044, which is at most 0.5, so RT. A
        // lens that stays MAC keeps the spherical F´ flat computed above.
        const bool toRT = rtTest <= 0.5L;
        if (toRT) {
          lens.clTyp = CLT_RT;
          lens.fv = RT.fv;
        }
        if (fTrace)
          fTrace->Decision("lensType", ToString(lens.clTyp),
                           toRT ? "MAC oder RT: d + |induzierter Astigmatismus| = {} + {} = {} höchstens {}: "
                                  "RT (CLT_RT) mit F´ flach {}"
                                : "MAC oder RT: d + |induzierter Astigmatismus| = {} + {} = {>} über {}: "
                                  "bleibt MAC (CLT_MAC) mit F´ flach {}",
                           {Dpt(d, {}, 3), Dpt(std::fabs(IndAst), {}, 3),
                            Dpt(static_cast<double>(rtTest), {}, 3), Dpt(0.5), Dpt(lens.fv, "fv")});
        break;
      }
      case CLT_TORIC: {
        PreCalculation();
        CalculateBTCPower();
        CalculateRTPower();
        const double d = Difference();
        const ld btcTest = std::fabs(static_cast<ld>(d));
        const ld rtTest = std::fabs(d + std::fabs(static_cast<ld>(IndAst)));
        // Which rule decided: 1 |d|, 2 |d + |IndAst||, 3 and 4 the smaller residual cylinder.
        int rule = 0;
        // The rules are tried in order: |d| ≤ 0.5 gives BTC, |d + |IndAst|| ≤ 0.5 gives RT, and
        // otherwise the smaller residual cylinder wins. Equal residuals go to BTC. Only BTC sets
        // fvst.
        if (btcTest <= 0.5L) {
          rule = 1;
          lens.clTyp = CLT_BTC;
          lens.fv = BTC.fv;
          lens.fvst = BTC.fvst;
        } else if (rtTest <= 0.5L) {
          rule = 2;
          lens.clTyp = CLT_RT;
          lens.fv = RT.fv;
        } else if (std::fabs(RT.C) < std::fabs(BTC.C)) {
          rule = 3;
          lens.clTyp = CLT_RT;
          lens.fv = RT.fv;
        } else {
          rule = 4;
          lens.clTyp = CLT_BTC;
          lens.fv = BTC.fv;
          lens.fvst = BTC.fvst;
        }
        if (fTrace) {
          const TTraceNumber dAbs = Dpt(static_cast<double>(btcTest), {}, 3);
          const TTraceNumber rtAbs = Dpt(static_cast<double>(rtTest), {}, 3);
          const std::string powers = lens.clTyp == CLT_BTC ? ", F´ flach {}, F´ steil {}" : ", F´ flach {}";
          std::string text;
          std::vector<TTraceNumber> numbers;
          switch (rule) {
            case 1:
              text = "Torische Wahl: |d| = {} höchstens {}: BTC (CLT_BTC)";
              numbers = {dAbs, Dpt(0.5)};
              break;
            case 2:
              text = "Torische Wahl: |d| = {>} über {}; |d + |induzierter Astigmatismus|| = {} "
                     "höchstens {}: RT (CLT_RT)";
              numbers = {dAbs, Dpt(0.5), rtAbs, Dpt(0.5)};
              break;
            default:
              // Both |d| and |d + |IndAst|| lie above the 0.5 that follows them.
              text = std::string("Torische Wahl: |d| = {>2} und |d + |induzierter Astigmatismus|| = {>} "
                                 "über {}; |Restzylinder RT| ") +
                     (rule == 3 ? "{<} kleiner als |Restzylinder BTC| {}: RT (CLT_RT)"
                                : "{} nicht kleiner als |Restzylinder BTC| {}: BTC (CLT_BTC)");
              numbers = {dAbs, rtAbs, Dpt(0.5), Dpt(std::fabs(RT.C), {}, 3),
                         Dpt(std::fabs(BTC.C), {}, 3)};
              break;
          }
          numbers.push_back(Dpt(lens.fv, "fv"));
          if (lens.clTyp == CLT_BTC) numbers.push_back(Dpt(lens.fvst, "fvst"));
          fTrace->Decision("lensType", ToString(lens.clTyp), text + powers, numbers);
        }
        break;
      }
      default:
        break;
    }
  } catch (...) {
    // Fields assigned before the exception, such as fv, S, C and A, keep their values alongside
    // error 2.
    fErrCode = 2;
    fErrMsg = "Fehler bei der Berechnung der Vorderfläche!";
    if (fTrace) fTrace->Value("Vorderfläche: Rechenfehler (Fehler 2: " + fErrMsg + ")");
  }
}

// Chooses the design from the corneal eccentricity. With QUON-F among the available designs, e
// below 0.4799 gives QUON and below 0.6499 gives QUON-F. Example: 0.55 gives QUON-F and 0.40 gives
// QUON. Above that, or without QUON-F on offer, the result is fDefLensDesign; only QUON-F is
// looked up in the list.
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
    // The checks run in order and the second overrides the first, so a low eccentricity ends at
    // QUON.
    if (e < 0.6499L) {
      result = CLD_QUONF;
      band = 2;
    }
    if (e < 0.4799L) {
      result = CLD_QUON;
      band = 3;
    }
  }
  if (fTrace) {
    const std::string name = DesignName(result);
    std::string text;
    std::vector<TTraceNumber> numbers{Plain(e, 2)};
    switch (band) {
      case 0:
        text = "Design " + name + ", das vorgegebene: QUON-F ist nicht im Angebot (Exzentrizität {})";
        break;
      case 1:
        text = "Design " + name + ", das vorgegebene: Exzentrizität {} nicht unter {}";
        numbers.push_back(Plain(0.6499, 4));
        break;
      case 2:
        text = "Design " + name + ": Exzentrizität {<} unter {}, aber nicht unter {}";
        numbers.push_back(Plain(0.6499, 4));
        numbers.push_back(Plain(0.4799, 4));
        break;
      default:
        text = "Design " + name + ": Exzentrizität {<} unter {}";
        numbers.push_back(Plain(0.4799, 4));
        break;
    }
    if (band != 0) {
      text += " (unter {}: QUON, unter {}: QUON-F, sonst " + DesignName(fDefLensDesign) + ")";
      numbers.push_back(Plain(0.4799, 4));
      numbers.push_back(Plain(0.6499, 4));
    }
    fTrace->Decision("design", ToString(result), text, numbers);
  }
  return result;
}

// Returns 0 when a proposal was made and -1 otherwise. It does not clear fErrCode, so an error
// from an earlier run stays until SetErrMsg("") or InitObj.
std::int32_t TKiroCalculate::Propose() {
  fInfoMsg.clear();
  try {
    // Resets the fields the steps read or may leave untouched. fv, fvst and the d…st fields are
    // not reset here.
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
    // Copied after both steps, so fLensType reflects the RT or BTC choice made for MAC and toric
    // backs.
    fLensDesign = Lens.clDesign;
    fLensType = Lens.clTyp;
    // A refraction that cannot be carried to the cornea gives no proposal at all.
    return VertexConversionValid() ? 0 : -1;
  } catch (...) {
    if (fTrace) fTrace->Value("Vorschlag: unerwarteter Fehler, kein Ergebnis");
    return -1;
  }
}

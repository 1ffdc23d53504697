/*
 * Computes a contact lens prescription from a trial lens on the eye and the over-refraction
 * measured through it. Calculate takes the over-refraction into minus-cylinder form and carries it
 * to the cornea with HSA0. It then strips the trial lens's back-surface astigmatism from its power
 * and carries the tear-lens and induced-astigmatism changes over to the final radii. Combine adds
 * these crossed cylinders to the over-refraction; the result is rounded and sets the final lens
 * type. Any arithmetic fault inside is thrown as ArithmeticFault and turned into a return of -1,
 * or into an empty optional in the public rounding helpers. When fTrace is set, each step writes a
 * line to the account, and fBtxAnswer decides the axis question for a near-aligned cylinder.
 */
#include "engine/CalculationTORIC.h"

#include "engine/Hundredths.h"
#include "engine/Optics.h"
#include "engine/Trace.h"
#include "engine/VertexDistance.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

using trace::Degrees;
using trace::Dpt;
using trace::Mm;
using trace::Plain;

// Raised inside Calculate by any arithmetic fault; Calculate turns it into -1.
struct ArithmeticFault {};

// Returns its argument, so it can wrap any subexpression. NaN and ±infinity throw, which catches
// overflow as well as invalid operations.
double Checked(double value) {
  if (!std::isfinite(value)) throw ArithmeticFault{};
  return value;
}

// Only an exact zero denominator is caught before dividing. A tiny denominator that overflows the
// quotient to infinity is caught by Checked instead.
double Div(double numerator, double denominator) {
  if (denominator == 0.0) throw ArithmeticFault{};
  return Checked(numerator / denominator);
}

// Power carried from the spectacle plane (h: vertex distance in metres) to the cornea. The
// one plausibility guard of this object's conversion: a pole, a change of sign or a power
// that no orderable lens can follow from is a fault, recorded with the meridian's name when
// a trace is given.
double VertexPower(double power, double h, TTrace* trace = nullptr, const char* meridian = "") {
  // Computes F / (1 - h·F). For example, F = -5 D at h = 0.012 m gives a divisor of 1.06 and a
  // corneal power of -4.717 D. The divisor and the converted power are each vetted by the vertex::
  // checks before they are used.
  const double divisor = Checked(1.0 - Checked(h * power));
  if (!vertex::DivisorPlausible(divisor)) {
    if (trace)
      trace->Value(std::string("Umrechnung auf HSA 0 nicht möglich: ") + meridian +
                       " {} mit d = {}: 1 - d · F = {<} liegt unter {}",
                   {Dpt(power), {h, 3, "m", {}}, Plain(divisor, 3), Plain(vertex::kMinDivisor, 2)});
    throw ArithmeticFault{};
  }
  const double converted = Div(power, divisor);
  if (!vertex::PowerPlausible(converted)) {
    if (trace)
      trace->Value(std::string("Umrechnung auf HSA 0 nicht möglich: ") + meridian +
                       " {} mit d = {} ergäbe {}, mehr als {}",
                   {Dpt(power), {h, 3, "m", {}}, Dpt(converted, {}, 3), Dpt(vertex::kMaxPower)});
    throw ArithmeticFault{};
  }
  return converted;
}

// Plus cylinder to minus-cylinder form, in place; whether it was a plus cylinder.
bool ToMinusCylinder(TRefraction& param) {
  // The negated comparison also returns false for a NaN cylinder, leaving it untouched. Worked
  // example: sph -1, cyl +2, axis 100 becomes sph +1, cyl -2, axis 190 - 180 = 10.
  if (!(param.Cyl > 0.0)) return false;
  param.Sph = param.Sph + param.Cyl;
  param.Cyl = -param.Cyl;
  param.Axis = param.Axis + 90.0;
  if (param.Axis >= 180.0) param.Axis -= 180.0;
  return true;
}

// cos and sin of twice an axis in degrees. Axes that are multiples of 45 degrees give
// exact values, so that cylinders at 0 and 90 degrees add up without a stray sine term
// and the resulting axes compare equal to exactly 0 and 90.
void CosSin2(double axisDeg, double& c, double& s) {
  Checked(axisDeg);
  // std::fmod keeps the sign of its dividend, so negative axes give a negative remainder. The next
  // line shifts that into [0, 360). A tiny negative remainder plus 360 can round to exactly 360,
  // which is why 360 is tested with 0. Example: axis -45 gives twice = -90 and turn = 270, so c =
  // 0 and s = -1.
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

// A sphero-cylinder in minus-cylinder form.
struct Power {
  double Sph = 0.0;
  double Cyl = 0.0;
  double Axis = 0.0;
};

// Crossed-cylinder addition of two sphero-cylinders; the result is in minus-cylinder form.
Power Combine(double s1, double c1, double a1, double s2, double c2, double a2) {
  // The cylinders are added as vectors at twice their axes: x is the cosine part and y the sine
  // part, and cr is the length of the sum.
  double cos1 = 0.0, sin1 = 0.0, cos2 = 0.0, sin2 = 0.0;
  CosSin2(a1, cos1, sin1);
  CosSin2(a2, cos2, sin2);
  double x = Checked(Checked(c1 * cos1) + Checked(c2 * cos2));
  const double y = Checked(Checked(c1 * sin1) + Checked(c2 * sin2));
  // An x near zero is replaced by 1e-6, so Div(y, x) below never divides by zero. For example, -1
  // at 0 and -1 at 90 give x = 0 and y = 0. That becomes x = 1e-6, so the result is sph ≈ -1 and
  // cyl ≈ -1e-6 at axis 90.
  if (std::fabs(x) < 0.0001) x = 1e-6;
  const double cr = Checked(std::sqrt(Checked(Checked(x * x) + Checked(y * y))));
  Power p;
  // The magnitude cr is split between the two forms: the sphere takes (c1 + c2 + cr) / 2 and the
  // cylinder takes -cr. A single cylinder -1 at 30 therefore keeps its sphere, since (-1 + 1) / 2
  // = 0.
  p.Sph = Checked(s1 + s2 + Checked(Checked(c1 + c2 + cr) / 2.0));
  p.Cyl = -cr;
  if (y == 0.0) {
    // The angle is exactly 0 or pi: the axis is exactly 90 or 0.
    p.Axis = x > 0.0 ? 90.0 : 0.0;
    return p;
  }
  // The quadrant is corrected for a negative x, and phi is brought into [0, 2π). Half of phi plus
  // 90° is the minus-cylinder axis. Example: -1 at 30 gives x = -0.5 and y = -0.866, so atan = 60°
  // and phi = 60 - 180 + 360 = 240°. Then 120 + 90 = 210, reduced to 30.
  double phi = std::atan(Div(y, x));
  if (x < 0.0) phi -= std::numbers::pi;
  if (phi < 0.0) phi += 2.0 * std::numbers::pi;
  double axis = optics::Deg(phi / 2.0) + 90.0;
  if (axis >= 180.0) axis -= 180.0;
  p.Axis = Checked(axis);
  return p;
}

// Round to a multiple of digit, halves to the even multiple.
double RoundTo(double value, double digit) {
  // std::nearbyint follows the current rounding mode, which is round-to-nearest-even by default.
  // Example: RoundTo(0.125, 0.01) scales to 12.5, which rounds to 12, giving 0.12. A digit of 0
  // throws through Div.
  const double factor = Div(1.0, digit);
  return Checked(Div(std::nearbyint(Checked(value * factor)), factor));
}

// Quarter dioptres, halves away from zero.
double RoundDpt(double value) {
  Checked(value);
  // The whole part g is kept, and the fraction r picks a quarter step with cut points at 0.125,
  // 0.375, 0.625 and 0.875. At 0.875 and above the step is 1. Examples: -1.40 has r = 0.40, giving
  // -1.5; 2.9 has r = 0.9, giving 3.0; -0.1 comes out as 0.
  const double g = std::trunc(value);
  const double r = std::fabs(value - g);
  double step = 1.0;
  if (r < 0.125)
    step = 0.0;
  else if (r < 0.375)
    step = 0.25;
  else if (r < 0.625)
    step = 0.5;
  else if (r < 0.875)
    step = 0.75;
  return (value > 0.0 ? g + step : g - step) + 0.0;  // + 0.0 turns -0 into 0
}

// Back surface astigmatism in air. With a trace, recorded for the lens named by which.
double Astigmatism(const TContactLensParams& l, TTrace* trace = nullptr, const char* which = "",
                   const char* name = "") {
  // Radii that are equal, in the wrong order or NaN all give 0 here. A steep radius of 0 with a
  // positive flat radius reaches Div(1, 0) and faults.
  if (!(l.R0fl > l.R0st)) {
    if (trace)
      trace->Value(std::string("Rückflächenastigmatismus in Luft, ") + which +
                       ": R0 flach {} nicht größer als R0 steil {}, also {}",
                   {Mm(l.R0fl), Mm(l.R0st), Dpt(0.0, name)});
    return 0.0;
  }
  // With n = 1.49, R0 flat 7.8 and R0 steep 7.4, this gives (1 - 1.49)·(0.135135 - 0.128205)·1000
  // = -3.396 D. The value is negative for any n above 1.
  const double astig = Checked((1.0 - l.Nh) * Checked(Div(1.0, l.R0st) - Div(1.0, l.R0fl)) * 1000.0);
  if (trace)
    trace->Value(std::string("Rückflächenastigmatismus in Luft, ") + which +
                     ": (1 - n) · (1 / R0 steil - 1 / R0 flach) · 1000 = (1 - {}) · (1 / {} - 1 / {}) · 1000 = {}",
                 {Plain(l.Nh, 3), Mm(l.R0st), Mm(l.R0fl), Dpt(astig, name, 3)});
  return astig;
}

// Astigmatism induced on the eye by the toric back through the tear film.
double IndAstigmatism(const TContactLensParams& l, TTrace* trace = nullptr,
                      const char* which = "", const char* name = "") {
  if (!(l.R0fl > l.R0st)) {
    if (trace)
      trace->Value(std::string("Induzierter Astigmatismus, ") + which +
                       ": R0 flach {} nicht größer als R0 steil {}, also {}",
                   {Mm(l.R0fl), Mm(l.R0st), Dpt(0.0, name)});
    return 0.0;
  }
  // The same radius difference as Astigmatism, but with nt in place of 1.
  const double astig = Checked((nt - l.Nh) * Checked(Div(1.0, l.R0st) - Div(1.0, l.R0fl)) * 1000.0);
  if (trace)
    trace->Value(std::string("Induzierter Astigmatismus, ") + which +
                     ": ({} - n) · (1 / R0 steil - 1 / R0 flach) · 1000 = ({} - {}) · (1 / {} - 1 / {}) · 1000 = {}",
                 {Plain(nt, 3), Plain(nt, 3), Plain(l.Nh, 3), Mm(l.R0st), Mm(l.R0fl),
                  Dpt(astig, name, 3)});
  return astig;
}

// Change of tear-lens power when the flat back radius changes from trial to final lens.
double DeltaSph(double r0flTrial, double r0flFinal, TTrace* trace = nullptr) {
  // Equal radii return exactly 0 without forming 1/r, so two zero radii do not fault here.
  if (r0flTrial == r0flFinal) {
    if (trace)
      trace->Value("Tränenlinsenänderung: gleicher flacher Radius {} an Mess- und Rezeptlinse, also {}",
                   {Mm(r0flFinal), Dpt(0.0, "sphDiff")});
    return 0.0;
  }
  // Example: trial radius 7.8 and final radius 7.7 give (0.129870 - 0.128205)·(-336) = -0.559 D.
  const double diff = Checked(Checked(Div(1.0, r0flFinal) - Div(1.0, r0flTrial)) * (-0.336) * 1000.0);
  if (trace)
    trace->Value("Tränenlinsenänderung: (1 / R0 flach Rezeptlinse - 1 / R0 flach Messlinse) · ({}) · 1000 "
                 "= (1 / {} - 1 / {}) · ({}) · 1000 = {}",
                 {Plain(-0.336, 3), Mm(r0flFinal), Mm(r0flTrial), Plain(-0.336, 3),
                  Dpt(diff, "sphDiff", 3)});
  return diff;
}

// The compensated-bitoric test: the cylinder of the powers (dptst - dptfl) against the
// difference that compensates the induced astigmatism, -336 · (1 / r0st - 1 / r0fl).
struct BtcTest {
  double diff = 0.0;
  double cyl = 0.0;
  bool holds = false;
};
inline constexpr double kBtcBand = 0.125;

// IsBTC with faults raised.
BtcTest TestBTC(double r0fl, double r0st, double dptfl, double dptst) {
  // As written, dptfl cancels out, so diff = -336·δ. Example: radii 7.8 and 7.4 give δ = 0.006930
  // and diff = -2.328.
  const double delta = Checked(Div(1.0, r0st) - Div(1.0, r0fl));
  const double diff = Checked(dptfl + 1000.0 * delta - 1336.0 * delta - dptfl);
  const double cyl = Checked(dptst - dptfl);
  // The band is open at both ends. With dptfl -3.00 and dptst -5.25, cyl = -2.25 lies inside
  // (-2.453, -2.203), so the test holds.
  return {diff, cyl, diff - kBtcBand < cyl && cyl < diff + kBtcBand};
}

bool CheckedIsBTC(double r0fl, double r0st, double dptfl, double dptst) {
  return TestBTC(r0fl, r0st, dptfl, dptst).holds;
}

// A lens type as the account names it.
const char* TypeInWords(TContactLensTypes type) {
  switch (type) {
    case TContactLensTypes::sSPH: return "sphärisch";
    case TContactLensTypes::sRT: return "rücktorisch";
    case TContactLensTypes::sBT: return "bitorisch";
    case TContactLensTypes::sBTX: return "bitorisch, schiefgekreuzt";
    case TContactLensTypes::sVPT: return "vorderflächentorisch";
    case TContactLensTypes::sBTC: return "bitorisch, kompensiert";
    default: return "keiner";
  }
}

// The numbers of a BTC test as the account shows them: the cylinder, the compensated
// difference, the band and its two ends (where the cylinder lies inside, the two ends are
// placed as "{<-3}" and "{>-4}": below and above the cylinder).
std::vector<TTraceNumber> BtcNumbers(const BtcTest& t) {
  // The order matters: the Decision templates take these five numbers first and the values pushed
  // later after them.
  return {Dpt(t.cyl), Dpt(t.diff, {}, 3), Dpt(kBtcBand, {}, 3), Dpt(t.diff - kBtcBand, {}, 3),
          Dpt(t.diff + kBtcBand, {}, 3)};
}

}  // namespace

// Any fault becomes an empty result. Examples: a digit of 0, a NaN value, or a product that
// overflows.
std::optional<double> toric::RoundTo(double value, double digit) {
  try {
    return ::RoundTo(value, digit);
  } catch (const ArithmeticFault&) {
    return std::nullopt;
  }
}

// A NaN or infinite value gives an empty result instead of a number.
std::optional<double> toric::RoundDpt(double value) {
  try {
    return ::RoundDpt(value);
  } catch (const ArithmeticFault&) {
    return std::nullopt;
  }
}

const char* ToString(TContactLensTypes type) {
  switch (type) {
    case TContactLensTypes::sNone: return "sNone";
    case TContactLensTypes::sSPH: return "sSPH";
    case TContactLensTypes::sRT: return "sRT";
    case TContactLensTypes::sBT: return "sBT";
    case TContactLensTypes::sBTX: return "sBTX";
    case TContactLensTypes::sVPT: return "sVPT";
    case TContactLensTypes::sBTC: return "sBTC";
    case TContactLensTypes::sVPTinBT: return "sVPTinBT";
  }
  // Reached only for a value outside the listed enumerators.
  return "sNone";
}

TCalculationToric::TCalculationToric() = default;

// Resets the over-refraction to plano with HSA 14 and zeroes both lenses. The trial index Nh of 0
// makes Calculate fall back on the final lens's index.
void TCalculationToric::InitObj() {
  fUref.Sph = 0.0;
  fUref.Cyl = 0.0;
  fUref.Axis = 0.0;
  fUref.Visus = 1.0;
  fUref.HSA = 14.0;
  for (TContactLensParams* lens : {&TrialLens, &FinalLens}) {
    lens->typ = TContactLensTypes::sNone;
    lens->Nh = 0.0;
    lens->R0fl = 0.0;
    lens->R0st = 0.0;
    lens->Dptfl = 0.0;
    lens->Dptst = 0.0;
    lens->Cyl = 0.0;
    lens->AG = 0.0;
    lens->A = 0.0;
    lens->Stab = 0.0;
  }
}

void TCalculationToric::Transform2MinusCylinder(TRefraction& param) const {
  // The flag saying whether the cylinder was transposed is dropped.
  ToMinusCylinder(param);
}

TRefraction TCalculationToric::CalculateHSA0(const TRefraction& param) const {
  return HSA0(param, nullptr);
}

// HSA is in millimetres. Only the two principal meridians, sph and sph + cyl, are converted, and
// the cylinder is rebuilt as their difference; the axis is kept. Example: -5.00 / -2.00 at HSA 12
// gives sph -4.717 and sph + cyl -6.458, so cyl = -1.741. A NaN HSA skips the conversion but
// faults at the final checks. Every fault is rethrown as EHsaConversionError carrying the input.
TRefraction TCalculationToric::HSA0(const TRefraction& param, TTrace* trace) const {
  TRefraction result = param;
  try {
    if (param.HSA > 0.0) {
      const double h = Checked(0.001 * param.HSA);
      const double sph = Checked(param.Sph);
      const double total = Checked(param.Sph + param.Cyl);
      const double s0 = VertexPower(sph, h, trace, "Sphäre der Minuszylinderform");
      const double t0 = VertexPower(total, h, trace, "Sphäre + Zylinder");
      result.Sph = s0;
      result.Cyl = Checked(t0 - s0);
      if (trace)
        trace->Value("Überrefraktion bei HSA 0: F / (1 - d · F) mit d = HSA / 1000 = {}: "
                     "sph {} wird {}, sph + zyl {} wird {}, zyl = {} - ({}) = {}, Achse {}",
                     {{h, 3, "m", {}}, Dpt(sph), Dpt(s0, "overSph0", 3), Dpt(total), Dpt(t0, {}, 3),
                      Dpt(t0, {}, 3), Dpt(s0, {}, 3), Dpt(result.Cyl, "overCyl0", 3),
                      Degrees(result.Axis, "overAxis0", 1)});
    } else if (trace) {
      trace->Value("Überrefraktion bei HSA 0: kein HSA, sph {}, zyl {}, Achse {} bleiben",
                   {Dpt(result.Sph, "overSph0", 3), Dpt(result.Cyl, "overCyl0", 3),
                    Degrees(result.Axis, "overAxis0", 1)});
    }
    Checked(result.Sph);
    Checked(result.Cyl);
    Checked(result.Axis);
    Checked(result.HSA);
  } catch (const ArithmeticFault&) {
    throw EHsaConversionError(param);
  }
  return result;
}

// Radii that make the test fault, such as a zero radius, count as not compensated.
bool TCalculationToric::IsBTC(const TContactLensParams& param) const {
  try {
    return CheckedIsBTC(param.R0fl, param.R0st, param.Dptfl, param.Dptst);
  } catch (const ArithmeticFault&) {
    return false;
  }
}

// Rounds to the nearest quarter with halves away from zero. Example: -1.125 gives trunc(4.5 + 0.5)
// = 5 quarters, which is -1.25. Non-finite input gives 0.
double TCalculationToric::FormatDPT(double value) const {
  if (!std::isfinite(value)) return 0.0;
  // Beyond 2^50 every double is already a whole number of quarters (and x4 could overflow).
  if (std::fabs(value) > 0x1p50) return value;
  const double quarters = std::trunc(std::fabs(value) * 4.0 + 0.5);
  const double rounded = quarters / 4.0;
  return (value < 0.0 ? -rounded : rounded) + 0.0;
}

int TCalculationToric::Calculate() {
  using T = TContactLensTypes;
  TTrace* const trace = fTrace;
  fHint.clear();
  // Results is rebuilt on every run except AGCorr. A run that stops before the corrected angle is
  // computed therefore leaves the previous run's AGCorr in place.
  const double keptAGCorr = Results.AGCorr;
  Results = TCalculatedValues{};
  Results.AGCorr = keptAGCorr;

  double sphDiff = 0.0, astigTrial = 0.0, astigFinal = 0.0, indAstigTrial = 0.0,
         indAstigFinal = 0.0;
  // The type is read before any step changes the trial lens.
  const T trialType = TrialLens.typ;
  // Only these trial types describe a lens the calculation knows; the others
  // (none chosen, sVPTinBT, anything undefined) compute nothing.
  const bool known = trialType == T::sSPH || trialType == T::sRT || trialType == T::sBT ||
                     trialType == T::sBTC || trialType == T::sBTX || trialType == T::sVPT;
  // An arithmetic failure, in the account: after the last step recorded.
  auto RecordFault = [trace] {
    if (trace)
      trace->Value("Die Berechnung bricht an dieser Stelle ab (Rechenfehler)");
  };
  // These steps run for every trial type. A fault here gives -1 only for a known type; an unknown
  // type returns 0 even after a fault.
  try {
    TRefraction minus = fUref;
    // The conversion works on a copy, so fUref keeps the form it was entered in.
    const bool transposed = ToMinusCylinder(minus);
    if (trace)
      trace->Value(std::string("Überrefraktion in Minuszylinderform: sph {}, zyl {}, Achse {}") +
                       (transposed ? " (Pluszylinder umgesetzt: sph + zyl, zyl mit umgekehrtem "
                                     "Vorzeichen, Achse + 90°, ab 180° abzüglich 180°)"
                                   : ""),
                   {Dpt(minus.Sph), Dpt(minus.Cyl), Degrees(minus.Axis)});
    // The conversion error is mapped back to ArithmeticFault so that it leaves through the same
    // catch and return value.
    try {
      fUref0 = HSA0(minus, trace);
    } catch (const EHsaConversionError&) {
      throw ArithmeticFault{};
    }
    // These defaults are written into TrialLens itself and remain after the call. A trial lens
    // with no steep radius is then spherical in the back, and Astigmatism gives 0 for it.
    if (TrialLens.R0st <= 0.0) {
      TrialLens.R0st = TrialLens.R0fl;
      if (trace) trace->Value("Messlinse ohne steilen Radius: R0 steil = R0 flach {}", {Mm(TrialLens.R0st)});
    }
    if (TrialLens.Nh <= 1.0) {
      TrialLens.Nh = FinalLens.Nh;
      if (trace)
        trace->Value("Messlinse ohne Brechzahl: sie rechnet mit der der Rezeptlinse, n = {}",
                     {Plain(TrialLens.Nh, 3)});
    }
    // All four values are computed before the type is looked at. The spherical and compensated
    // cases zero the trial values again below.
    sphDiff = DeltaSph(TrialLens.R0fl, FinalLens.R0fl, trace);
    astigTrial = Astigmatism(TrialLens, trace, "Messlinse", "astigTrial");
    astigFinal = Astigmatism(FinalLens, trace, "Rezeptlinse", "astigFinal");
    indAstigTrial = IndAstigmatism(TrialLens, trace, "Messlinse", "indAstigTrial");
    indAstigFinal = IndAstigmatism(FinalLens, trace, "Rezeptlinse", "indAstigFinal");
  } catch (const ArithmeticFault&) {
    if (known) RecordFault();
    return known ? -1 : 0;
  }
  if (!known) {
    if (trace)
      trace->Value(std::string("Messlinsentyp ") + ToString(trialType) +
                   ": keine bekannte Messlinse, es wird nichts berechnet");
    return 0;
  }

  try {
    // Power of the trial lens.
    double s1 = TrialLens.Dptfl, c1 = 0.0, a1 = 0.0;
    switch (trialType) {
      case T::sSPH:
        astigTrial = 0.0;
        indAstigTrial = 0.0;
        if (trace)
          trace->Decision("trialLens", ToString(trialType),
                          "Messlinse sphärisch (sSPH): Stärke {} ohne Zylinder; ihr Rückflächen- und "
                          "induzierter Astigmatismus gelten als 0",
                          {Dpt(s1)});
        break;
      case T::sRT:
        c1 = astigTrial;
        if (trace)
          trace->Decision("trialLens", ToString(trialType),
                          "Messlinse rücktorisch (sRT): Stärke {}, Zylinder = ihr "
                          "Rückflächenastigmatismus {} bei {}",
                          {Dpt(s1), Dpt(c1, {}, 3), Degrees(a1)});
        break;
      case T::sBT:
      case T::sBTC: {
        // For sBT and sBTC the entered type does not decide; the test on the trial lens's own
        // radii and powers does. A compensated lens is treated like a sphere, while any other lens
        // carries its power difference at AG.
        const BtcTest btc =
            TestBTC(TrialLens.R0fl, TrialLens.R0st, TrialLens.Dptfl, TrialLens.Dptst);
        if (btc.holds) {
          astigTrial = 0.0;
          indAstigTrial = 0.0;
        } else {
          c1 = Checked(TrialLens.Dptst - TrialLens.Dptfl);
          a1 = TrialLens.AG;
        }
        if (trace) {
          std::vector<TTraceNumber> numbers = BtcNumbers(btc);
          numbers.push_back(Dpt(s1));
          if (!btc.holds) {
            numbers.push_back(Dpt(c1));
            numbers.push_back(Degrees(a1, {}, 1));
          }
          trace->Decision("trialLens", btc.holds ? "sBTC" : "sBT",
                          btc.holds ? "Messlinse bitorisch, kompensiert: F´ steil - F´ flach = {} liegt "
                                      "innerhalb {} ± {} ({<-3} bis {>-4}): Stärke {} ohne Zylinder; ihr "
                                      "Rückflächen- und induzierter Astigmatismus gelten als 0"
                                    : "Messlinse bitorisch, nicht kompensiert: F´ steil - F´ flach = {} "
                                      "liegt nicht innerhalb {} ± {} ({} bis {}): Stärke {}, Zylinder "
                                      "{} bei Ag {}",
                          numbers);
        }
        break;
      }
      case T::sBTX:
        c1 = Checked(TrialLens.Dptst - TrialLens.Dptfl);
        a1 = TrialLens.AG;
        if (trace)
          trace->Decision("trialLens", ToString(trialType),
                          "Messlinse bitorisch schiefgekreuzt (sBTX): Stärke {}, Zylinder F´ steil - "
                          "F´ flach = {} bei Ag {}",
                          {Dpt(s1), Dpt(c1), Degrees(a1, {}, 1)});
        break;
      case T::sVPT:
        c1 = TrialLens.Cyl;
        a1 = TrialLens.A;
        if (trace)
          trace->Decision("trialLens", ToString(trialType),
                          "Messlinse vorderflächentorisch (sVPT): Sphäre {}, Zylinder {} bei {}",
                          {Dpt(s1), Dpt(c1), Degrees(a1, {}, 1)});
        break;
      // Not reached for the known types above; returns 0 like an unknown type.
      default:
        return 0;
    }

    // Over-refraction axis corrected by the rotation of the trial lens.
    const double axisMeasured = Checked(fUref0.Axis - fUref.Stab);
    double axisOver = axisMeasured;
    if (axisOver < 0.0) axisOver += 180.0;
    if (trace)
      trace->Value(std::string("Achse der Überrefraktion nach dem Rotationsausgleich: {} - {} = {}") +
                       (axisOver != axisMeasured ? ", negativ, + 180° = {}" : ""),
                   {Degrees(fUref0.Axis, {}, 1), Degrees(fUref.Stab), Degrees(axisMeasured, {}, 1),
                    Degrees(axisOver, "overAxisRotated", 1)});

    // Front surface of the trial lens: its back surface astigmatism removed.
    const Power frontTrial = Combine(s1, c1, a1, -astigTrial, astigTrial, 90.0);
    if (trace)
      trace->Value("Vorderfläche der Messlinse: ihre Stärke (sph {}, zyl {}, Achse {}) gekreuzt addiert mit "
                   "(sph {}, zyl {}, Achse 90°), das nimmt ihren Rückflächenastigmatismus heraus: sph {}, "
                   "zyl {}, Achse {}",
                   {Dpt(s1), Dpt(c1, {}, 3), Degrees(a1, {}, 1), Dpt(-astigTrial, {}, 3),
                    Dpt(astigTrial, {}, 3), Dpt(frontTrial.Sph, "trialFrontSph", 3),
                    Dpt(frontTrial.Cyl, "trialFrontCyl", 3), Degrees(frontTrial.Axis, "trialFrontAxis", 1)});

    // Front surface of the final lens: change of back radius and induced astigmatism,
    // then the over-refraction.
    const double deltaInd = Checked(indAstigTrial - indAstigFinal);
    const Power carried = Combine(Checked(deltaInd + sphDiff), -deltaInd, 90.0, frontTrial.Sph,
                                  frontTrial.Cyl, frontTrial.Axis);
    if (trace)
      trace->Value("Übertrag auf die Rezeptlinse: ΔInd = induzierter Astigmatismus Messlinse - Rezeptlinse "
                   "= {} - ({}) = {}; (sph ΔInd + Tränenlinsenänderung = {}, zyl -ΔInd = {}, Achse 90°) "
                   "gekreuzt addiert mit der Vorderfläche der Messlinse: sph {}, zyl {}, Achse {}",
                   {Dpt(indAstigTrial, {}, 3), Dpt(indAstigFinal, {}, 3), Dpt(deltaInd, "deltaInd", 3),
                    Dpt(deltaInd + sphDiff, {}, 3), Dpt(-deltaInd, {}, 3),
                    Dpt(carried.Sph, "carriedSph", 3), Dpt(carried.Cyl, "carriedCyl", 3),
                    Degrees(carried.Axis, "carriedAxis", 1)});
    Power front = Combine(fUref0.Sph, fUref0.Cyl, axisOver, carried.Sph, carried.Cyl, carried.Axis);
    if (trace)
      trace->Value("Vorderfläche der Rezeptlinse = Überrefraktion bei HSA 0 (sph {}, zyl {}, Achse {}) "
                   "gekreuzt addiert mit dem Übertrag: sph {}, zyl {}, Achse {}",
                   {Dpt(fUref0.Sph, {}, 3), Dpt(fUref0.Cyl, {}, 3), Degrees(axisOver, {}, 1),
                    Dpt(front.Sph, "frontSph", 3), Dpt(front.Cyl, "frontCyl", 3),
                    Degrees(front.Axis, "frontAxis", 1)});

    // A small front cylinder is dropped.
    const bool smallCylinder = std::fabs(front.Cyl) < 0.13;
    if (trace)
      trace->Decision("smallFrontCylinder", smallCylinder ? "dropped" : "kept",
                      smallCylinder ? "|zyl| der Vorderfläche {<} unter {}: der Zylinder entfällt, "
                                      "zyl und Achse werden 0"
                                    : "|zyl| der Vorderfläche {} nicht unter {}: der Zylinder bleibt",
                      {Dpt(std::fabs(front.Cyl), {}, 3), Dpt(0.13)});
    if (smallCylinder) {
      front.Cyl = 0.0;
      front.Axis = 0.0;
    }

    // A front cylinder nearly aligned with a toric back: keep the oblique axis (BTX) or
    // align it and accept the residual astigmatism.
    // The toricity of the final back in whole hundredths, as its radii were typed.
    const long double backToricityHundredths = hundredths::Apart(FinalLens.R0fl, FinalLens.R0st);
    const double backToricity = hundredths::ToDouble(backToricityHundredths);
    const bool toricBack = backToricityHundredths > hundredths::Limit(0.01L);
    if (toricBack) {
      double dev = 0.0;
      double nearest = -1.0;  // the principal meridian the axis lies within 5° of; -1: none
      // The windows at 0 and 180 cannot both match. An axis outside all three windows leaves dev
      // at 0, so no question is asked.
      if (85.0 <= front.Axis && front.Axis <= 95.0) {
        dev = 90.0 - front.Axis;
        nearest = 90.0;
      }
      if (front.Axis <= 5.0) {
        dev = front.Axis;
        nearest = 0.0;
      }
      if (front.Axis >= 175.0) {
        dev = 180.0 - front.Axis;
        nearest = 180.0;
      }
      // An axis lying exactly on a meridian is not asked about.
      if (std::fabs(dev) > 0.001) {
        const double residual =
            Checked(std::sin(dev * 0.017453292519943295) * 2.0 * front.Cyl);
        if (std::fabs(residual) < 0.5) {
          const double axisAsked = front.Axis;
          const bool keep = fBtxAnswer ? fBtxAnswer(TBtxQuestion{front.Axis, residual}) : true;
          if (!keep) front.Axis = (45.0 < front.Axis && front.Axis < 135.0) ? 90.0 : 0.0;
          if (trace)
            trace->Decision("btxQuestion", keep ? "yes" : "no",
                            std::string("BTX-Frage: Achse der Vorderfläche {} weicht {} von {} ab, "
                                        "Restastigmatismus 2 · sin(Abweichung) · zyl = {<} unter {}: gefragt, ") +
                                (keep ? "Antwort Ja, die Achse bleibt {}" : "Antwort Nein, die Achse wird {}"),
                            {Degrees(axisAsked, {}, 1), Degrees(dev, {}, 1), Degrees(nearest),
                             Dpt(residual, "btxResidual", 3), Dpt(0.5), Degrees(front.Axis, {}, 1)});
        } else if (trace) {
          trace->Decision("btxQuestion", "notAsked",
                          "Keine BTX-Frage: Achse der Vorderfläche {} weicht {} von {} ab, aber der "
                          "Restastigmatismus 2 · sin(Abweichung) · zyl = {} ist nicht unter {}",
                          {Degrees(front.Axis, {}, 1), Degrees(dev, {}, 1), Degrees(nearest),
                           Dpt(residual, "btxResidual", 3), Dpt(0.5)});
        }
      } else if (trace) {
        trace->Decision("btxQuestion", "notAsked",
                        nearest < 0.0 ? "Keine BTX-Frage: Achse der Vorderfläche {} liegt nicht "
                                        "innerhalb von 5° um 0°, 90° oder 180°"
                                      : "Keine BTX-Frage: Achse der Vorderfläche {} liegt auf {}",
                        {Degrees(front.Axis, {}, 1), Degrees(nearest)});
      }
    } else if (trace) {
      trace->Decision("btxQuestion", "notAsked",
                      "Keine BTX-Frage: die Rückfläche der Rezeptlinse ist nicht torisch "
                      "(|R0 flach - R0 steil| = {} höchstens {})",
                      {Mm(backToricity), Mm(0.01)});
    }

    Results.Sph = RoundTo(front.Sph, 0.01);
    Results.Cyl = RoundTo(front.Cyl, 0.01);
    Results.A = RoundTo(front.Axis, 0.1);

    // Back vertex powers in the principal meridians of the final back surface.
    const Power bvp = Combine(0.0, astigFinal, 0.0, front.Sph, front.Cyl, front.Axis);
    Results.AG = RoundTo(bvp.Axis, 0.1);
    if (trace)
      trace->Value("Scheitelbrechwerte: Rückflächenastigmatismus der Rezeptlinse (zyl {}, Achse 0°) "
                   "gekreuzt addiert mit der Vorderfläche (sph {}, zyl {}, Achse {}): sph {}, zyl {}, "
                   "Achse {}, auf {} gerundet AG {}",
                   {Dpt(astigFinal, {}, 3), Dpt(front.Sph, {}, 3), Dpt(front.Cyl, {}, 3),
                    Degrees(front.Axis, {}, 1), Dpt(bvp.Sph, {}, 3), Dpt(bvp.Cyl, {}, 3),
                    Degrees(bvp.Axis, {}, 1), Degrees(0.1, {}, 1), Degrees(Results.AG, "AG", 1)});
    const double sum = Checked(bvp.Sph + bvp.Cyl);
    // The axis is compared exactly, which holds only for the exact 90 that Combine returns when y
    // is 0. Sphere and cylinder are rounded to quarters separately, and the powers are their sums.
    // Example: sph -2.10, cyl -1.40 at axis 0 gives s = -2.0 and c = -1.5, so F´ flat -2.0 and F´
    // steep -3.5.
    if (bvp.Axis == 90.0 && astigFinal != 0.0) {
      Results.DptflUncorr = RoundTo(sum, 0.001);
      Results.DptstUncorr = RoundTo(bvp.Sph, 0.001);
      const double s = RoundDpt(bvp.Sph), c = RoundDpt(bvp.Cyl);
      Results.Dptfl = Checked(s + c);
      Results.Dptst = s;
      if (trace)
        trace->Value("Achse 90° auf torischer Rückfläche: F´ flach = sph + zyl = {}, F´ steil = sph = {}; "
                     "sph und zyl einzeln auf {} gerundet ({} und {}): F´ flach {} + ({}) = {}, F´ steil {}",
                     {Dpt(Results.DptflUncorr, "DptflUncorr", 3), Dpt(Results.DptstUncorr, "DptstUncorr", 3),
                      Dpt(0.25), Dpt(s), Dpt(c), Dpt(s), Dpt(c), Dpt(Results.Dptfl), Dpt(Results.Dptst)});
    } else {
      Results.DptflUncorr = RoundTo(bvp.Sph, 0.001);
      Results.DptstUncorr = RoundTo(sum, 0.001);
      const double s = RoundDpt(bvp.Sph), c = RoundDpt(bvp.Cyl);
      Results.Dptfl = s;
      Results.Dptst = Checked(s + c);
      if (trace)
        trace->Value("F´ flach = sph = {}, F´ steil = sph + zyl = {}; sph und zyl einzeln auf {} gerundet "
                     "({} und {}): F´ flach {}, F´ steil {} + ({}) = {}",
                     {Dpt(Results.DptflUncorr, "DptflUncorr", 3), Dpt(Results.DptstUncorr, "DptstUncorr", 3),
                      Dpt(0.25), Dpt(s), Dpt(c), Dpt(Results.Dptfl), Dpt(s), Dpt(c), Dpt(Results.Dptst)});
    }

    // Corrected angle of the resulting cylinder.
    const Power res =
        Combine(0.0, Checked(Results.Dptst - Results.Dptfl), Results.AG, 0.0, astigFinal, 90.0);
    const double cylCorr = -res.Cyl;
    const Power corr = Combine(0.0, astigFinal, 0.0, 0.0, cylCorr, res.Axis);
    Results.AGCorr = RoundTo(corr.Axis, 0.1);
    if (trace)
      trace->Value("Korrigierter Winkel: Zylinder F´ steil - F´ flach bei AG mit dem Rückflächenastigmatismus "
                   "bei 90° verrechnet (zyl {}, Achse {}), dessen Gegenzylinder mit dem Rückflächenastigmatismus "
                   "bei 0°: AGCorr {}",
                   {Dpt(res.Cyl, {}, 3), Degrees(res.Axis, {}, 1), Degrees(Results.AGCorr, "AGCorr", 1)});

    // Quarter rounding and lens type.
    Results.Dptfl = RoundDpt(Results.Dptfl);
    Results.Dptst = RoundDpt(Results.Dptst);
    Results.Sph = RoundDpt(Results.Sph);
    Results.Cyl = RoundDpt(Results.Cyl);
    if (trace)
      trace->Value("Auf {} gerundet: F´ flach {}, F´ steil {}, Vorderfläche sph {}, zyl {}, Achse {}",
                   {Dpt(0.25), Dpt(Results.Dptfl, "Dptfl"), Dpt(Results.Dptst, "Dptst"),
                    Dpt(Results.Sph, "Sph"), Dpt(Results.Cyl, "Cyl"), Degrees(Results.A, "A", 1)});
    // A rounded cylinder of at least a quarter counts as present. On a toric back the type starts
    // as sBT. sBTC additionally needs the test to hold and an axis of exactly 90. An axis other
    // than 0 and 90 gives sBTX.
    if (std::fabs(Results.Cyl) > 0.001) {
      if (toricBack) {
        FinalLens.typ = T::sBT;
        const BtcTest btc = TestBTC(FinalLens.R0fl, FinalLens.R0st, Results.Dptfl, Results.Dptst);
        const bool at90 = Results.A == 90.0;
        if (btc.holds && at90) FinalLens.typ = T::sBTC;
        const bool oblique = Results.A != 0.0 && Results.A != 90.0;
        if (oblique) FinalLens.typ = T::sBTX;
        FinalLens.Dptfl = Results.Dptfl;
        FinalLens.Dptst = Results.Dptst;
        if (trace) {
          trace->Decision("frontCylinder", "present",
                          "Vorderflächenzylinder {} vorhanden (|zyl| über {}) auf torischer Rückfläche "
                          "(|R0 flach - R0 steil| = {} über {}): bitorisch (sBT)",
                          {Dpt(Results.Cyl), Dpt(0.001, {}, 3), Mm(backToricity),
                           Mm(0.01)});
          std::vector<TTraceNumber> numbers = BtcNumbers(btc);
          numbers.push_back(Degrees(Results.A, {}, 1));
          trace->Decision("btcTest", btc.holds && at90 ? "sBTC" : "no",
                          std::string("BTC-Prüfung: F´ steil - F´ flach = {} liegt ") +
                              (btc.holds ? "innerhalb {} ± {} ({<-3} bis {>-4}"
                                         : "nicht innerhalb {} ± {} ({} bis {}") +
                              ", Grenzen ausgeschlossen), Achse der Vorderfläche {} " +
                              (at90 ? "ist 90°" : "ist nicht 90°") +
                              (btc.holds && at90 ? ": kompensiert bitorisch (sBTC)" : ": nicht kompensiert"),
                          numbers);
          trace->Decision("btxTest", oblique ? "sBTX" : "no",
                          oblique ? "Achse der Vorderfläche {} weder 0° noch 90°: schiefgekreuzt (sBTX)"
                                  : "Achse der Vorderfläche {} ist 0° oder 90°: nicht schiefgekreuzt",
                          {Degrees(Results.A, {}, 1)});
        }
      } else {
        FinalLens.typ = T::sVPT;
        if (trace)
          trace->Decision("frontCylinder", "present",
                          "Vorderflächenzylinder {} vorhanden (|zyl| über {}) auf sphärischer Rückfläche "
                          "(|R0 flach - R0 steil| = {} höchstens {}): vorderflächentorisch (sVPT)",
                          {Dpt(Results.Cyl), Dpt(0.001, {}, 3), Mm(backToricity),
                           Mm(0.01)});
      }
    } else {
      // Without a front cylinder, any difference between the radii at all gives sRT.
      FinalLens.typ = FinalLens.R0fl != FinalLens.R0st ? T::sRT : T::sSPH;
      FinalLens.Dptfl = Results.Dptfl;
      FinalLens.Dptst = 0.0;
      if (trace)
        trace->Decision("frontCylinder", "none",
                        FinalLens.typ == T::sRT
                            ? "Kein Vorderflächenzylinder (|zyl| {} höchstens {}), R0 flach {} und R0 steil {} "
                              "verschieden: rücktorisch (sRT)"
                            : "Kein Vorderflächenzylinder (|zyl| {} höchstens {}), R0 flach {} gleich R0 steil "
                              "{}: sphärisch (sSPH)",
                        {Dpt(std::fabs(Results.Cyl)), Dpt(0.001, {}, 3), Mm(FinalLens.R0fl), Mm(FinalLens.R0st)});
    }

    if (Results.Cyl == 0.0) FinalLens.typ = FinalLens.R0fl != FinalLens.R0st ? T::sRT : T::sSPH;
    // The rounded results are copied into FinalLens, so a caller can read the prescription from
    // either place.
    FinalLens.AG = Results.AG;
    FinalLens.AGCorr = Results.AGCorr;
    FinalLens.Sph = Results.Sph;
    FinalLens.Cyl = Results.Cyl;
    FinalLens.A = Results.A;
    if (trace)
      trace->Decision("finalType", ToString(FinalLens.typ),
                      std::string("Linsentyp der Rezeptlinse: ") + TypeInWords(FinalLens.typ) + " (" +
                          ToString(FinalLens.typ) + ")");
  } catch (const ArithmeticFault&) {
    RecordFault();
    // Faults after the type check always report -1, because the type is known by then.
    return -1;
  }
  // 1 means a full result; 0 (unknown trial type) and -1 (fault) are the other outcomes.
  return 1;
}

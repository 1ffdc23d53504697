#include "engine/CalculationTORIC.h"

#include "engine/Bound.h"
#include "engine/Hundredths.h"
#include "engine/Optics.h"
#include "engine/Trace.h"
#include "engine/VertexDistance.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using trace::Degrees;
using trace::Dpt;
using trace::Mm;
using trace::Plain;

// ---------------------------------------------------------------------------------------
// The rules of the prescription lens. Each is read by the calculation that decides with it
// and by the account that names it.
// ---------------------------------------------------------------------------------------

// Change of the tear lens when the flat back radius changes: the index difference nt - 1
// (times 1000 for radii in mm).
constexpr double kTearLensPower = 0.336;
// Crossed-cylinder addition: a first component this close to 0 is replaced by a tiny one,
// so that the angle stays defined.
constexpr double kVanishingComponent = 0.0001;
constexpr double kReplacedComponent = 1e-6;
// A front cylinder below this (D) is dropped, without asking.
constexpr double kSmallFrontCylinder = 0.13;
// A final back whose radii lie more than this apart (mm, as typed) is toric.
constexpr long double kToricBackAbove = 0.01L;
// The BTX question: a front axis within this many degrees of a principal meridian (0°, 90°,
// 180°) that deviates from it by more than the least deviation is asked about, when
// aligning it would leave a residual astigmatism below the limit (D).
constexpr double kBtxWindow = 5.0;
constexpr double kBtxLeastDeviation = 0.001;
constexpr double kBtxResidualBelow = 0.5;
// The compensated-bitoric band around the compensating difference (D), bounds excluded.
constexpr double kBtcBand = 0.125;
// The front surface to 0.01 D and 0.1°, the axes of the resulting cylinder to 0.1°, the
// powers before quarter rounding to 0.001 D.
constexpr double kFrontPowerStep = 0.01;
constexpr double kAxisStep = 0.1;
constexpr double kUncorrectedStep = 0.001;
// Powers are ordered in quarter dioptres (RoundDpt).
constexpr double kQuarter = 0.25;
// A front cylinder is present above this (D), after quarter rounding.
constexpr double kCylinderPresentAbove = 0.001;
// The steps of the values the rules compare, as the page's fields hold them or the result
// and the BTX question show them; the account states each limit at its value's step
// (engine/Bound.h). The final lens's radii in 0.05 mm, the powers after quarter rounding in
// quarter dioptres, the front cylinder and the BTX residual in hundredths of a dioptre.
constexpr double kFinalRadiusStep = 0.05;
constexpr double kShownPowerStep = 0.01;

// ---------------------------------------------------------------------------------------

// Raised inside Calculate by any arithmetic fault; Calculate turns it into -1.
struct ArithmeticFault {};

double Checked(double value) {
  if (!std::isfinite(value)) throw ArithmeticFault{};
  return value;
}

double Div(double numerator, double denominator) {
  if (denominator == 0.0) throw ArithmeticFault{};
  return Checked(numerator / denominator);
}

// A power the plausibility guard of the conversion to the cornea refused; its distance in m.
struct VertexFault : ArithmeticFault {
  vertex::Refusal refusal;
};

// Power carried from the spectacle plane (h: vertex distance in metres) to the cornea,
// through the one plausibility guard of this object's conversion: a pole, a change of sign
// or a power that no orderable lens can follow from is a VertexFault.
double VertexPower(double power, double h, const char* meridian) {
  const double divisor = Checked(1.0 - Checked(h * power));
  if (!vertex::DivisorPlausible(divisor)) throw VertexFault{{}, {meridian, power, h, divisor, 0.0, true}};
  const double converted = Div(power, divisor);
  if (!vertex::PowerPlausible(converted))
    throw VertexFault{{}, {meridian, power, h, divisor, converted, false}};
  return converted;
}

// Plus cylinder to minus-cylinder form, in place; whether it was a plus cylinder.
bool ToMinusCylinder(TRefraction& param) {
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

// Round to a multiple of digit, halves to the even multiple.
double RoundTo(double value, double digit) {
  const double factor = Div(1.0, digit);
  return Checked(Div(std::nearbyint(Checked(value * factor)), factor));
}

// Quarter dioptres, halves away from zero: the rest beyond the whole dioptre goes to the
// nearest quarter, a rest of exactly an eighth, three or five eighths upwards.
double RoundDpt(double value) {
  Checked(value);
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

// The compensated-bitoric test: the cylinder of the powers (dptst - dptfl) against the
// difference that compensates the induced astigmatism, -336 · (1 / r0st - 1 / r0fl).
struct BtcTest {
  double diff = 0.0;
  double cyl = 0.0;
  bool holds = false;
};

// IsBTC with faults raised.
BtcTest TestBTC(double r0fl, double r0st, double dptfl, double dptst) {
  const double delta = Checked(Div(1.0, r0st) - Div(1.0, r0fl));
  const double diff = Checked(dptfl + 1000.0 * delta - 1336.0 * delta - dptfl);
  const double cyl = Checked(dptst - dptfl);
  return {diff, cyl, diff - kBtcBand < cyl && cyl < diff + kBtcBand};
}

// A lens type as the result names it in brackets.
const char* TypeCode(TContactLensTypes type) {
  switch (type) {
    case TContactLensTypes::sSPH: return "SPH";
    case TContactLensTypes::sRT: return "RT";
    case TContactLensTypes::sBT: return "BT";
    case TContactLensTypes::sBTX: return "BTX";
    case TContactLensTypes::sVPT: return "VPT";
    case TContactLensTypes::sBTC: return "BTC";
    case TContactLensTypes::sVPTinBT: return "VPT in BT";
    default: return "keiner";
  }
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

// A BTC test in the account's words. The cylinder of powers in quarter dioptres meets the
// band in at most one step: the words name that step ("umfasst in Schritten von 0,25 dpt nur
// -2,25 dpt"). A cylinder between the steps is placed between the band's ends themselves
// (where it lies inside, the two ends are placed as "{<-3}" and "{>-4}": below and above it).
bound::Words BtcWords(const BtcTest& t) {
  using bound::Compare;
  const bound::Edge low = bound::EdgeOf(t.diff - kBtcBand, Compare::Above, kQuarter);
  const bound::Edge high = bound::EdgeOf(t.diff + kBtcBand, Compare::Below, kQuarter);
  if (!bound::Places(low, t.cyl) || !bound::Places(high, t.cyl))
    return {t.holds ? "F´ steil - F´ flach = {} liegt innerhalb {} ± {} ({<-3} bis {>-4}, Grenzen ausgeschlossen)"
                    : "F´ steil - F´ flach = {} liegt nicht innerhalb {} ± {} ({} bis {}, Grenzen ausgeschlossen)",
            {Dpt(t.cyl), Dpt(t.diff, {}, 3), Dpt(kBtcBand, {}, 3), Dpt(t.diff - kBtcBand, {}, 3),
             Dpt(t.diff + kBtcBand, {}, 3)}};
  bound::Words w{"F´ steil - F´ flach = {}; die kompensierende Differenz {} ± {} umfasst in Schritten von {} ",
                 {Dpt(t.cyl), Dpt(t.diff, {}, 3), Dpt(kBtcBand, {}, 3), Dpt(kQuarter)}};
  if (low.from == high.upTo)
    w += bound::Words{"nur {}", {bound::From(low, "dpt")}};
  else if (low.from < high.upTo)
    w += bound::Band(&low, &high, "dpt");
  else
    w += "keinen Wert";
  return w;
}

// ---------------------------------------------------------------------------------------
// The steps of Calculate. Each returns its record or fills the record it is given as far as
// it gets; a fault throws. The Record… functions write a record's account.
// ---------------------------------------------------------------------------------------

// A refraction carried to vertex distance 0 (CalculateHSA0).
struct ZeroConversion {
  TRefraction result;
  bool withDistance = false;  // a vertex distance above 0 was given
  bool converted = false;     // both meridians carried
  double h = 0;               // m
  double sph = 0;
  double total = 0;           // sph + zyl
  double sphAtZero = 0;
  double totalAtZero = 0;
  std::optional<vertex::Refusal> refusal;
  bool failed = false;
};

ZeroConversion ConvertToZero(const TRefraction& param) {
  ZeroConversion z;
  z.result = param;
  z.withDistance = param.HSA > 0.0;
  try {
    if (z.withDistance) {
      z.h = Checked(0.001 * param.HSA);
      z.sph = Checked(param.Sph);
      z.total = Checked(param.Sph + param.Cyl);
      z.sphAtZero = VertexPower(z.sph, z.h, "Sphäre der Minuszylinderform");
      z.totalAtZero = VertexPower(z.total, z.h, "Sphäre + Zylinder");
      z.result.Sph = z.sphAtZero;
      z.result.Cyl = Checked(z.totalAtZero - z.sphAtZero);
      z.converted = true;
    }
    Checked(z.result.Sph);
    Checked(z.result.Cyl);
    Checked(z.result.Axis);
    Checked(z.result.HSA);
  } catch (const VertexFault& fault) {
    z.refusal = fault.refusal;
    z.failed = true;
  } catch (const ArithmeticFault&) {
    z.failed = true;
  }
  return z;
}

void RecordZeroConversion(TTrace& trace, const ZeroConversion& z) {
  if (z.refusal) {
    const vertex::Refusal& r = *z.refusal;
    const std::string head = std::string("Umrechnung auf HSA 0 nicht möglich: ") + r.meridian;
    if (r.byDivisor)
      trace.Value(head + " {} mit d = {}: 1 - d · F = {<} liegt unter {}",
                  {Dpt(r.power), {r.distance, 3, "m", {}}, Plain(r.divisor, 3), Plain(vertex::kMinDivisor, 2)});
    else
      trace.Value(head + " {} mit d = {} ergäbe {}, mehr als {}",
                  {Dpt(r.power), {r.distance, 3, "m", {}}, Dpt(r.converted, {}, 3), Dpt(vertex::kMaxPower)});
  } else if (z.converted) {
    trace.Value("Überrefraktion bei HSA 0: F / (1 - d · F) mit d = HSA / 1000 = {}: "
                "sph {} wird {}, sph + zyl {} wird {}, zyl = {} - ({}) = {}, Achse {}",
                {{z.h, 3, "m", {}}, Dpt(z.sph), Dpt(z.sphAtZero, "overSph0", 3), Dpt(z.total),
                 Dpt(z.totalAtZero, {}, 3), Dpt(z.totalAtZero, {}, 3), Dpt(z.sphAtZero, {}, 3),
                 Dpt(z.result.Cyl, "overCyl0", 3), Degrees(z.result.Axis, "overAxis0", 1)});
  } else if (!z.withDistance) {
    trace.Value("Überrefraktion bei HSA 0: kein HSA, sph {}, zyl {}, Achse {} bleiben",
                {Dpt(z.result.Sph, "overSph0", 3), Dpt(z.result.Cyl, "overCyl0", 3),
                 Degrees(z.result.Axis, "overAxis0", 1)});
  }
}

// The astigmatism of a lens's toric back against a medium: in air (nl) the back's own, in
// the tear film (nt) the one it induces on the eye. With the lens values the account names.
struct SurfaceAstigmatism {
  double medium = nl;  // refractive index in front of the back surface
  double R0fl = 0;
  double R0st = 0;
  double Nh = 0;
  bool toric = false;  // R0 flat above R0 steep
  double value = 0;
};

SurfaceAstigmatism BackAstigmatism(const TContactLensParams& l, double medium) {
  SurfaceAstigmatism a{medium, l.R0fl, l.R0st, l.Nh, l.R0fl > l.R0st, 0.0};
  if (a.toric) a.value = Checked((medium - l.Nh) * Checked(Div(1.0, l.R0st) - Div(1.0, l.R0fl)) * 1000.0);
  return a;
}

// title: what the astigmatism is; which: the lens; name: the named value.
void RecordBackAstigmatism(TTrace& trace, const SurfaceAstigmatism& a, const char* title, const char* which,
                           const char* name) {
  const std::string head = std::string(title) + ", " + which;
  if (!a.toric) {
    trace.Value(head + ": R0 flach {} nicht größer als R0 steil {}, also {}",
                {Mm(a.R0fl), Mm(a.R0st), Dpt(0.0, name)});
    return;
  }
  const TTraceNumber medium = Plain(a.medium, a.medium == nl ? 0 : 3);
  trace.Value(head + ": ({} - n) · (1 / R0 steil - 1 / R0 flach) · 1000 = ({} - {}) · (1 / {} - 1 / {}) · 1000 = {}",
              {medium, medium, Plain(a.Nh, 3), Mm(a.R0st), Mm(a.R0fl), Dpt(a.value, name, 3)});
}

// Change of tear-lens power when the flat back radius changes from trial to final lens.
struct TearLensChange {
  double trialR0fl = 0;
  double finalR0fl = 0;
  double value = 0;
};

TearLensChange DeltaSph(double r0flTrial, double r0flFinal) {
  TearLensChange t{r0flTrial, r0flFinal, 0.0};
  if (r0flTrial != r0flFinal)
    t.value = Checked(Checked(Div(1.0, r0flFinal) - Div(1.0, r0flTrial)) * (-kTearLensPower) * 1000.0);
  return t;
}

void RecordDeltaSph(TTrace& trace, const TearLensChange& t) {
  if (t.trialR0fl == t.finalR0fl)
    trace.Value("Tränenlinsenänderung: gleicher flacher Radius {} an Mess- und Rezeptlinse, also {}",
                {Mm(t.finalR0fl), Dpt(0.0, "sphDiff")});
  else
    trace.Value("Tränenlinsenänderung: (1 / R0 flach Rezeptlinse - 1 / R0 flach Messlinse) · ({}) · 1000 "
                "= (1 / {} - 1 / {}) · ({}) · 1000 = {}",
                {Plain(-kTearLensPower, 3), Mm(t.finalR0fl), Mm(t.trialR0fl), Plain(-kTearLensPower, 3),
                 Dpt(t.value, "sphDiff", 3)});
}

// The preparation: the over-refraction at vertex distance 0, the trial lens completed, the
// astigmatisms of both backs and the change of the tear lens.
struct Preparation {
  TRefraction minus;  // the over-refraction in minus-cylinder form
  bool transposed = false;
  ZeroConversion zero;
  std::optional<double> trialSteepFromFlat;   // the trial lens had no steep radius
  std::optional<double> trialIndexFromFinal;  // the trial lens had no index
  std::optional<TearLensChange> sphDiff;
  std::optional<SurfaceAstigmatism> astigTrial, astigFinal, indAstigTrial, indAstigFinal;
};

// Trial-lens power, rotation and the front surfaces.
struct TrialPower {
  TContactLensTypes type = TContactLensTypes::sNone;
  double s1 = 0, c1 = 0, a1 = 0;
  std::optional<BtcTest> btc;  // sBT, sBTC
};
struct Rotation {
  double axis = 0;  // of the over-refraction at vertex distance 0
  double stab = 0;
  double measured = 0;
  double corrected = 0;
};
struct TrialFront {
  double astigTrial = 0;
  Power front;
};
struct Carried {
  double indAstigTrial = 0;
  double indAstigFinal = 0;
  double deltaInd = 0;
  double sph = 0;  // deltaInd + sphDiff
  Power carried;
};
struct FinalFront {
  TRefraction zero;
  double axisOver = 0;
  Power front;
};
struct SmallCylinder {
  double cylAbs = 0;
  bool dropped = false;
};
// The BTX question: a front cylinder nearly aligned with a toric back.
struct BtxStep {
  bool toricBack = false;
  double backToricity = 0;
  double axis = 0;      // before the question
  double dev = 0;
  double nearest = -1;  // the principal meridian the axis lies within the window of; -1: none
  std::optional<double> residual;
  bool asked = false;
  bool keep = true;
  double axisAfter = 0;
};
// Back vertex powers in the principal meridians of the final back surface.
struct BackVertexAxis {
  double astigFinal = 0;
  Power front;
  Power bvp;
  double AG = 0;
};
struct BackVertexPowers {
  bool axis90 = false;  // resulting axis 90 on a toric back: the flat meridian takes sph + zyl
  double uncorrFl = 0, uncorrSt = 0;
  double s = 0, c = 0;
  double dptfl = 0, dptst = 0;
};
struct CorrectedAngle {
  Power res;
  double AGCorr = 0;
};
struct QuarterRounded {
  double dptfl = 0, dptst = 0, sph = 0, cyl = 0, a = 0;
};
struct TypeChoice {
  bool present = false;  // a front cylinder
  bool toricBack = false;
  double cyl = 0;
  double backToricity = 0;
  BtcTest btc;
  bool at90 = false;
  bool oblique = false;
  double R0fl = 0, R0st = 0;
  TContactLensTypes type = TContactLensTypes::sNone;
};

// Every step of Calculate, each present once done.
struct ToricSteps {
  Preparation prep;
  bool prepared = false;
  bool known = false;  // a trial type the calculation knows
  TContactLensTypes trialType = TContactLensTypes::sNone;
  std::optional<TrialPower> trial;
  std::optional<Rotation> rotation;
  std::optional<TrialFront> trialFront;
  std::optional<Carried> carried;
  std::optional<FinalFront> front;
  std::optional<SmallCylinder> small;
  std::optional<BtxStep> btx;
  std::optional<BackVertexAxis> backAxis;
  std::optional<BackVertexPowers> backPowers;
  std::optional<CorrectedAngle> corrected;
  std::optional<QuarterRounded> quarter;
  std::optional<TypeChoice> type;
  std::optional<TContactLensTypes> finalType;
  bool fault = false;
};

// What the calculation works on: the object's inputs, lenses and results.
struct Work {
  const TRefraction& uref;
  TRefraction& uref0;
  const TBtxAnswer& btxAnswer;
  TContactLensParams& trial;
  TContactLensParams& finalLens;
  TCalculatedValues& results;
};

void Prepare(Work& w, Preparation& p) {
  p.minus = w.uref;
  p.transposed = ToMinusCylinder(p.minus);
  p.zero = ConvertToZero(p.minus);
  if (p.zero.failed) throw ArithmeticFault{};
  w.uref0 = p.zero.result;
  if (w.trial.R0st <= 0.0) {
    w.trial.R0st = w.trial.R0fl;
    p.trialSteepFromFlat = w.trial.R0st;
  }
  if (w.trial.Nh <= 1.0) {
    w.trial.Nh = w.finalLens.Nh;
    p.trialIndexFromFinal = w.trial.Nh;
  }
  p.sphDiff = DeltaSph(w.trial.R0fl, w.finalLens.R0fl);
  p.astigTrial = BackAstigmatism(w.trial, nl);
  p.astigFinal = BackAstigmatism(w.finalLens, nl);
  p.indAstigTrial = BackAstigmatism(w.trial, nt);
  p.indAstigFinal = BackAstigmatism(w.finalLens, nt);
}

// The power of the trial lens; a compensated or spherical trial lens counts without its
// back and induced astigmatism.
TrialPower PowerOfTrialLens(const TContactLensParams& trial, double& astigTrial, double& indAstigTrial) {
  using T = TContactLensTypes;
  TrialPower p;
  p.type = trial.typ;
  p.s1 = trial.Dptfl;
  switch (trial.typ) {
    case T::sSPH:
      astigTrial = 0.0;
      indAstigTrial = 0.0;
      break;
    case T::sRT:
      p.c1 = astigTrial;
      break;
    case T::sBT:
    case T::sBTC:
      p.btc = TestBTC(trial.R0fl, trial.R0st, trial.Dptfl, trial.Dptst);
      if (p.btc->holds) {
        astigTrial = 0.0;
        indAstigTrial = 0.0;
      } else {
        p.c1 = Checked(trial.Dptst - trial.Dptfl);
        p.a1 = trial.AG;
      }
      break;
    case T::sBTX:
      p.c1 = Checked(trial.Dptst - trial.Dptfl);
      p.a1 = trial.AG;
      break;
    case T::sVPT:
      p.c1 = trial.Cyl;
      p.a1 = trial.A;
      break;
    default:
      break;
  }
  return p;
}

// Over-refraction axis corrected by the rotation of the trial lens.
Rotation RotationCorrected(double axis, double stab) {
  Rotation r{axis, stab, Checked(axis - stab), 0.0};
  r.corrected = r.measured;
  if (r.corrected < 0.0) r.corrected += 180.0;
  return r;
}

// A front cylinder nearly aligned with a toric back: keep the oblique axis (BTX) or align
// it and accept the residual astigmatism. Changes the front axis as answered.
BtxStep AskBtx(const TContactLensParams& finalLens, Power& front, const TBtxAnswer& answer) {
  BtxStep b;
  // The toricity of the final back in whole hundredths, as its radii were typed.
  const long double backToricityHundredths = hundredths::Apart(finalLens.R0fl, finalLens.R0st);
  b.backToricity = hundredths::ToDouble(backToricityHundredths);
  b.toricBack = backToricityHundredths > hundredths::Limit(kToricBackAbove);
  b.axis = front.Axis;
  if (!b.toricBack) return b;
  if (90.0 - kBtxWindow <= front.Axis && front.Axis <= 90.0 + kBtxWindow) {
    b.dev = 90.0 - front.Axis;
    b.nearest = 90.0;
  }
  if (front.Axis <= kBtxWindow) {
    b.dev = front.Axis;
    b.nearest = 0.0;
  }
  if (front.Axis >= 180.0 - kBtxWindow) {
    b.dev = 180.0 - front.Axis;
    b.nearest = 180.0;
  }
  if (!(std::fabs(b.dev) > kBtxLeastDeviation)) return b;
  b.residual = Checked(std::sin(b.dev * optics::kRadiansPerDegree<double>) * 2.0 * front.Cyl);
  if (std::fabs(*b.residual) < kBtxResidualBelow) {
    b.asked = true;
    b.keep = answer ? answer(TBtxQuestion{front.Axis, *b.residual}) : true;
    if (!b.keep) front.Axis = (45.0 < front.Axis && front.Axis < 135.0) ? 90.0 : 0.0;
  }
  b.axisAfter = front.Axis;
  return b;
}

BackVertexPowers PowersOfBackVertex(const Power& bvp, double astigFinal, TCalculatedValues& results) {
  BackVertexPowers p;
  const double sum = Checked(bvp.Sph + bvp.Cyl);
  p.axis90 = bvp.Axis == 90.0 && astigFinal != 0.0;
  if (p.axis90) {
    results.DptflUncorr = RoundTo(sum, kUncorrectedStep);
    results.DptstUncorr = RoundTo(bvp.Sph, kUncorrectedStep);
    p.s = RoundDpt(bvp.Sph);
    p.c = RoundDpt(bvp.Cyl);
    results.Dptfl = Checked(p.s + p.c);
    results.Dptst = p.s;
  } else {
    results.DptflUncorr = RoundTo(bvp.Sph, kUncorrectedStep);
    results.DptstUncorr = RoundTo(sum, kUncorrectedStep);
    p.s = RoundDpt(bvp.Sph);
    p.c = RoundDpt(bvp.Cyl);
    results.Dptfl = p.s;
    results.Dptst = Checked(p.s + p.c);
  }
  p.uncorrFl = results.DptflUncorr;
  p.uncorrSt = results.DptstUncorr;
  p.dptfl = results.Dptfl;
  p.dptst = results.Dptst;
  return p;
}

// The lens type from the rounded front surface and the final back.
TypeChoice ChooseType(bool toricBack, double backToricity, const TCalculatedValues& results,
                      TContactLensParams& finalLens) {
  using T = TContactLensTypes;
  TypeChoice t;
  t.cyl = results.Cyl;
  t.toricBack = toricBack;
  t.backToricity = backToricity;
  t.R0fl = finalLens.R0fl;
  t.R0st = finalLens.R0st;
  t.present = std::fabs(results.Cyl) > kCylinderPresentAbove;
  if (t.present) {
    if (toricBack) {
      finalLens.typ = T::sBT;
      t.btc = TestBTC(finalLens.R0fl, finalLens.R0st, results.Dptfl, results.Dptst);
      t.at90 = results.A == 90.0;
      if (t.btc.holds && t.at90) finalLens.typ = T::sBTC;
      t.oblique = results.A != 0.0 && results.A != 90.0;
      if (t.oblique) finalLens.typ = T::sBTX;
      finalLens.Dptfl = results.Dptfl;
      finalLens.Dptst = results.Dptst;
    } else {
      finalLens.typ = T::sVPT;
    }
  } else {
    finalLens.typ = finalLens.R0fl != finalLens.R0st ? T::sRT : T::sSPH;
    finalLens.Dptfl = results.Dptfl;
    finalLens.Dptst = 0.0;
  }
  t.type = finalLens.typ;
  return t;
}

// The steps after the preparation; fills steps, lenses and results as it goes.
void RunSteps(Work& w, ToricSteps& st) {
  using T = TContactLensTypes;
  Preparation& p = st.prep;
  double astigTrial = p.astigTrial->value;
  const double astigFinal = p.astigFinal->value;
  double indAstigTrial = p.indAstigTrial->value;
  const double indAstigFinal = p.indAstigFinal->value;
  const double sphDiff = p.sphDiff->value;

  st.trial = PowerOfTrialLens(w.trial, astigTrial, indAstigTrial);
  const TrialPower& trial = *st.trial;
  st.rotation = RotationCorrected(w.uref0.Axis, w.uref.Stab);
  const double axisOver = st.rotation->corrected;

  // Front surface of the trial lens: its back surface astigmatism removed.
  st.trialFront = TrialFront{astigTrial, Combine(trial.s1, trial.c1, trial.a1, -astigTrial, astigTrial, 90.0)};
  const Power& frontTrial = st.trialFront->front;

  // Front surface of the final lens: change of back radius and induced astigmatism,
  // then the over-refraction.
  Carried c;
  c.indAstigTrial = indAstigTrial;
  c.indAstigFinal = indAstigFinal;
  c.deltaInd = Checked(indAstigTrial - indAstigFinal);
  c.sph = Checked(c.deltaInd + sphDiff);
  c.carried = Combine(c.sph, -c.deltaInd, 90.0, frontTrial.Sph, frontTrial.Cyl, frontTrial.Axis);
  st.carried = c;
  st.front = FinalFront{w.uref0, axisOver,
                        Combine(w.uref0.Sph, w.uref0.Cyl, axisOver, c.carried.Sph, c.carried.Cyl,
                                c.carried.Axis)};
  Power front = st.front->front;

  // A small front cylinder is dropped.
  st.small = SmallCylinder{std::fabs(front.Cyl), std::fabs(front.Cyl) < kSmallFrontCylinder};
  if (st.small->dropped) {
    front.Cyl = 0.0;
    front.Axis = 0.0;
  }

  st.btx = AskBtx(w.finalLens, front, w.btxAnswer);

  w.results.Sph = RoundTo(front.Sph, kFrontPowerStep);
  w.results.Cyl = RoundTo(front.Cyl, kFrontPowerStep);
  w.results.A = RoundTo(front.Axis, kAxisStep);

  const Power bvp = Combine(0.0, astigFinal, 0.0, front.Sph, front.Cyl, front.Axis);
  w.results.AG = RoundTo(bvp.Axis, kAxisStep);
  st.backAxis = BackVertexAxis{astigFinal, front, bvp, w.results.AG};
  st.backPowers = PowersOfBackVertex(bvp, astigFinal, w.results);

  // Corrected angle of the resulting cylinder.
  CorrectedAngle a;
  a.res = Combine(0.0, Checked(w.results.Dptst - w.results.Dptfl), w.results.AG, 0.0, astigFinal, 90.0);
  const double cylCorr = -a.res.Cyl;
  const Power corr = Combine(0.0, astigFinal, 0.0, 0.0, cylCorr, a.res.Axis);
  w.results.AGCorr = RoundTo(corr.Axis, kAxisStep);
  a.AGCorr = w.results.AGCorr;
  st.corrected = a;

  // Quarter rounding and lens type.
  w.results.Dptfl = RoundDpt(w.results.Dptfl);
  w.results.Dptst = RoundDpt(w.results.Dptst);
  w.results.Sph = RoundDpt(w.results.Sph);
  w.results.Cyl = RoundDpt(w.results.Cyl);
  st.quarter = QuarterRounded{w.results.Dptfl, w.results.Dptst, w.results.Sph, w.results.Cyl, w.results.A};
  st.type = ChooseType(st.btx->toricBack, st.btx->backToricity, w.results, w.finalLens);

  if (w.results.Cyl == 0.0) w.finalLens.typ = w.finalLens.R0fl != w.finalLens.R0st ? T::sRT : T::sSPH;
  w.finalLens.AG = w.results.AG;
  w.finalLens.AGCorr = w.results.AGCorr;
  w.finalLens.Sph = w.results.Sph;
  w.finalLens.Cyl = w.results.Cyl;
  w.finalLens.A = w.results.A;
  st.finalType = w.finalLens.typ;
}

// Calculate's result: 1, 0 or -1; st holds the steps done.
int RunCalculation(Work& w, ToricSteps& st) {
  using T = TContactLensTypes;
  st.trialType = w.trial.typ;
  // Only these trial types describe a lens the calculation knows; the others
  // (none chosen, sVPTinBT, anything undefined) compute nothing.
  st.known = st.trialType == T::sSPH || st.trialType == T::sRT || st.trialType == T::sBT ||
             st.trialType == T::sBTC || st.trialType == T::sBTX || st.trialType == T::sVPT;
  try {
    Prepare(w, st.prep);
    st.prepared = true;
  } catch (const ArithmeticFault&) {
    st.fault = st.known;
    return st.known ? -1 : 0;
  }
  if (!st.known) return 0;
  try {
    RunSteps(w, st);
  } catch (const ArithmeticFault&) {
    st.fault = true;
    return -1;
  }
  return 1;
}

void RecordPreparation(TTrace& trace, const Preparation& p) {
  trace.Value(std::string("Überrefraktion in Minuszylinderform: sph {}, zyl {}, Achse {}") +
                  (p.transposed ? " (Pluszylinder umgesetzt: sph + zyl, zyl mit umgekehrtem "
                                  "Vorzeichen, Achse + 90°, ab 180° abzüglich 180°)"
                                : ""),
              {Dpt(p.minus.Sph), Dpt(p.minus.Cyl), Degrees(p.minus.Axis)});
  RecordZeroConversion(trace, p.zero);
  if (p.trialSteepFromFlat)
    trace.Value("Messlinse ohne steilen Radius: R0 steil = R0 flach {}", {Mm(*p.trialSteepFromFlat)});
  if (p.trialIndexFromFinal)
    trace.Value("Messlinse ohne Brechzahl: sie rechnet mit der der Rezeptlinse, n = {}",
                {Plain(*p.trialIndexFromFinal, 3)});
  if (p.sphDiff) RecordDeltaSph(trace, *p.sphDiff);
  const char* const inAir = "Rückflächenastigmatismus in Luft";
  const char* const induced = "Induzierter Astigmatismus";
  if (p.astigTrial) RecordBackAstigmatism(trace, *p.astigTrial, inAir, "Messlinse", "astigTrial");
  if (p.astigFinal) RecordBackAstigmatism(trace, *p.astigFinal, inAir, "Rezeptlinse", "astigFinal");
  if (p.indAstigTrial) RecordBackAstigmatism(trace, *p.indAstigTrial, induced, "Messlinse", "indAstigTrial");
  if (p.indAstigFinal) RecordBackAstigmatism(trace, *p.indAstigFinal, induced, "Rezeptlinse", "indAstigFinal");
}

void RecordTrialPower(TTrace& trace, const TrialPower& p) {
  using T = TContactLensTypes;
  switch (p.type) {
    case T::sSPH:
      trace.Decision("trialLens", ToString(p.type),
                     "Messlinse sphärisch (SPH): Stärke {} ohne Zylinder; ihr Rückflächen- und "
                     "induzierter Astigmatismus gelten als 0",
                     {Dpt(p.s1)});
      break;
    case T::sRT:
      trace.Decision("trialLens", ToString(p.type),
                     "Messlinse rücktorisch (RT): Stärke {}, Zylinder = ihr "
                     "Rückflächenastigmatismus {} bei {}",
                     {Dpt(p.s1), Dpt(p.c1, {}, 3), Degrees(p.a1)});
      break;
    case T::sBT:
    case T::sBTC: {
      const BtcTest& btc = *p.btc;
      bound::Words w{btc.holds ? "Messlinse bitorisch, kompensiert (BTC): "
                               : "Messlinse bitorisch, nicht kompensiert (BT): "};
      w += BtcWords(btc);
      if (btc.holds)
        w += bound::Words{": Stärke {} ohne Zylinder; ihr Rückflächen- und induzierter Astigmatismus gelten als 0",
                          {Dpt(p.s1)}};
      else
        w += bound::Words{": Stärke {}, Zylinder {} bei Ag {}", {Dpt(p.s1), Dpt(p.c1), Degrees(p.a1, {}, 1)}};
      trace.Decision("trialLens", btc.holds ? "sBTC" : "sBT", w.text, w.numbers);
      break;
    }
    case T::sBTX:
      trace.Decision("trialLens", ToString(p.type),
                     "Messlinse bitorisch schiefgekreuzt (BTX): Stärke {}, Zylinder F´ steil - "
                     "F´ flach = {} bei Ag {}",
                     {Dpt(p.s1), Dpt(p.c1), Degrees(p.a1, {}, 1)});
      break;
    case T::sVPT:
      trace.Decision("trialLens", ToString(p.type),
                     "Messlinse vorderflächentorisch (VPT): Sphäre {}, Zylinder {} bei {}",
                     {Dpt(p.s1), Dpt(p.c1), Degrees(p.a1, {}, 1)});
      break;
    default:
      break;
  }
}

// The toricity of the final back at the step of its radii.
bound::Edge ToricBackEdge() {
  return bound::EdgeOf(kToricBackAbove, bound::Compare::Above, kFinalRadiusStep, bound::Count::Hundredths);
}

void RecordBtx(TTrace& trace, const BtxStep& b) {
  if (!b.toricBack) {
    bound::Words w{"Keine BTX-Frage: die Rückfläche der Rezeptlinse ist nicht torisch (|R0 flach - R0 steil| = "};
    w += bound::Under(Mm(b.backToricity), ToricBackEdge());
    w += ")";
    trace.Decision("btxQuestion", "notAsked", w.text, w.numbers);
    return;
  }
  if (!b.residual) {
    if (b.nearest < 0.0)
      trace.Decision("btxQuestion", "notAsked",
                     "Keine BTX-Frage: Achse der Vorderfläche {} liegt nicht innerhalb von {} um {}, {} oder {}",
                     {Degrees(b.axis, {}, 1), Degrees(kBtxWindow), Degrees(0.0), Degrees(90.0), Degrees(180.0)});
    else
      trace.Decision("btxQuestion", "notAsked", "Keine BTX-Frage: Achse der Vorderfläche {} liegt auf {}",
                     {Degrees(b.axis, {}, 1), Degrees(b.nearest)});
    return;
  }
  // The question is put while the residual's magnitude lies on the lower side of its limit.
  const bound::Edge asked = bound::EdgeOf(kBtxResidualBelow, bound::Compare::Below, kShownPowerStep);
  const TTraceNumber magnitude = Dpt(std::fabs(*b.residual), {}, 3);
  bound::Words w{b.asked ? "BTX-Frage: " : "Keine BTX-Frage: "};
  w += bound::Words{
      std::string("Achse der Vorderfläche {} weicht {} von {} ab, ") + (b.asked ? "" : "aber der ") +
          "Restastigmatismus 2 · sin(Abweichung) · zyl = {}, sein Betrag ",
      {Degrees(b.axis, {}, 1), Degrees(b.dev, {}, 1), Degrees(b.nearest), Dpt(*b.residual, "btxResidual", 3)}};
  if (b.asked) {
    w += bound::Within(magnitude, nullptr, &asked);
    w += bound::Words{
        b.keep ? ": gefragt, Antwort Ja, die Achse bleibt {}" : ": gefragt, Antwort Nein, die Achse wird {}",
        {Degrees(b.axisAfter, {}, 1)}};
  } else {
    w += bound::Within(magnitude, &asked, nullptr);
  }
  trace.Decision("btxQuestion", b.asked ? (b.keep ? "yes" : "no") : "notAsked", w.text, w.numbers);
}

void RecordType(TTrace& trace, const TypeChoice& t, double axis) {
  // A front cylinder after quarter rounding, and the final back's toricity, at their steps.
  const bound::Edge present = bound::EdgeOf(kCylinderPresentAbove, bound::Compare::Above, kQuarter);
  const TTraceNumber cylinder = Dpt(std::fabs(t.cyl));
  if (!t.present) {
    bound::Words w{"Kein Vorderflächenzylinder (|zyl| "};
    w += bound::Under(cylinder, present);
    w += bound::Words{t.type == TContactLensTypes::sRT ? "), R0 flach {} und R0 steil {} verschieden: rücktorisch (RT)"
                                                       : "), R0 flach {} gleich R0 steil {}: sphärisch (SPH)",
                      {Mm(t.R0fl), Mm(t.R0st)}};
    trace.Decision("frontCylinder", "none", w.text, w.numbers);
    return;
  }
  bound::Words w{"Vorderflächenzylinder {} vorhanden (|zyl| ", {Dpt(t.cyl)}};
  w += bound::Within(cylinder, &present, nullptr);
  if (!t.toricBack) {
    w += ") auf sphärischer Rückfläche (|R0 flach - R0 steil| = ";
    w += bound::Under(Mm(t.backToricity), ToricBackEdge());
    w += "): vorderflächentorisch (VPT)";
    trace.Decision("frontCylinder", "present", w.text, w.numbers);
    return;
  }
  w += ") auf torischer Rückfläche (|R0 flach - R0 steil| = ";
  const bound::Edge toricBack = ToricBackEdge();
  w += bound::Within(Mm(t.backToricity), &toricBack, nullptr);
  w += "): bitorisch (BT)";
  trace.Decision("frontCylinder", "present", w.text, w.numbers);
  bound::Words btc{"BTC-Prüfung: "};
  btc += BtcWords(t.btc);
  btc += bound::Words{std::string(", Achse der Vorderfläche {} ") + (t.at90 ? "ist 90°" : "ist nicht 90°") +
                          (t.btc.holds && t.at90 ? ": kompensiert bitorisch (BTC)" : ": nicht kompensiert"),
                      {Degrees(axis, {}, 1)}};
  trace.Decision("btcTest", t.btc.holds && t.at90 ? "sBTC" : "no", btc.text, btc.numbers);
  trace.Decision("btxTest", t.oblique ? "sBTX" : "no",
                 t.oblique ? "Achse der Vorderfläche {} weder 0° noch 90°: schiefgekreuzt (BTX)"
                           : "Achse der Vorderfläche {} ist 0° oder 90°: nicht schiefgekreuzt",
                 {Degrees(axis, {}, 1)});
}

void RecordCalculation(TTrace& trace, const ToricSteps& st) {
  RecordPreparation(trace, st.prep);
  // An arithmetic failure, in the account: after the last step recorded.
  auto recordFault = [&trace] { trace.Value("Die Berechnung bricht an dieser Stelle ab (Rechenfehler)"); };
  if (!st.prepared) {
    if (st.fault) recordFault();
    return;
  }
  if (!st.known) {
    trace.Value(st.trialType == TContactLensTypes::sNone ? std::string("Kein Messlinsentyp: es wird nichts berechnet")
                                                         : std::string("Messlinsentyp ") + TypeCode(st.trialType) +
                                                               ": keine bekannte Messlinse, es wird nichts berechnet");
    return;
  }
  if (st.trial) RecordTrialPower(trace, *st.trial);
  if (st.rotation) {
    const Rotation& r = *st.rotation;
    trace.Value(std::string("Achse der Überrefraktion nach dem Rotationsausgleich: {} - {} = {}") +
                    (r.corrected != r.measured ? ", negativ, + 180° = {}" : ""),
                {Degrees(r.axis, {}, 1), Degrees(r.stab), Degrees(r.measured, {}, 1),
                 Degrees(r.corrected, "overAxisRotated", 1)});
  }
  if (st.trialFront) {
    const TrialPower& p = *st.trial;
    const TrialFront& f = *st.trialFront;
    trace.Value("Vorderfläche der Messlinse: ihre Stärke (sph {}, zyl {}, Achse {}) gekreuzt addiert mit "
                "(sph {}, zyl {}, Achse 90°), das nimmt ihren Rückflächenastigmatismus heraus: sph {}, "
                "zyl {}, Achse {}",
                {Dpt(p.s1), Dpt(p.c1, {}, 3), Degrees(p.a1, {}, 1), Dpt(-f.astigTrial, {}, 3),
                 Dpt(f.astigTrial, {}, 3), Dpt(f.front.Sph, "trialFrontSph", 3),
                 Dpt(f.front.Cyl, "trialFrontCyl", 3), Degrees(f.front.Axis, "trialFrontAxis", 1)});
  }
  if (st.carried) {
    const Carried& c = *st.carried;
    trace.Value("Übertrag auf die Rezeptlinse: ΔInd = induzierter Astigmatismus Messlinse - Rezeptlinse "
                "= {} - ({}) = {}; (sph ΔInd + Tränenlinsenänderung = {}, zyl -ΔInd = {}, Achse 90°) "
                "gekreuzt addiert mit der Vorderfläche der Messlinse: sph {}, zyl {}, Achse {}",
                {Dpt(c.indAstigTrial, {}, 3), Dpt(c.indAstigFinal, {}, 3), Dpt(c.deltaInd, "deltaInd", 3),
                 Dpt(c.sph, {}, 3), Dpt(-c.deltaInd, {}, 3), Dpt(c.carried.Sph, "carriedSph", 3),
                 Dpt(c.carried.Cyl, "carriedCyl", 3), Degrees(c.carried.Axis, "carriedAxis", 1)});
  }
  if (st.front) {
    const FinalFront& f = *st.front;
    trace.Value("Vorderfläche der Rezeptlinse = Überrefraktion bei HSA 0 (sph {}, zyl {}, Achse {}) "
                "gekreuzt addiert mit dem Übertrag: sph {}, zyl {}, Achse {}",
                {Dpt(f.zero.Sph, {}, 3), Dpt(f.zero.Cyl, {}, 3), Degrees(f.axisOver, {}, 1),
                 Dpt(f.front.Sph, "frontSph", 3), Dpt(f.front.Cyl, "frontCyl", 3),
                 Degrees(f.front.Axis, "frontAxis", 1)});
  }
  if (st.small) {
    const bound::Edge small = bound::EdgeOf(kSmallFrontCylinder, bound::Compare::Below, kShownPowerStep);
    const TTraceNumber cylinder = Dpt(st.small->cylAbs, {}, 3);
    bound::Words w{"|zyl| der Vorderfläche "};
    if (st.small->dropped) {
      w += bound::Within(cylinder, nullptr, &small);
      w += ": der Zylinder entfällt, zyl und Achse werden 0";
    } else {
      w += bound::Within(cylinder, &small, nullptr);
      w += ": der Zylinder bleibt";
    }
    trace.Decision("smallFrontCylinder", st.small->dropped ? "dropped" : "kept", w.text, w.numbers);
  }
  if (st.btx) RecordBtx(trace, *st.btx);
  if (st.backAxis) {
    const BackVertexAxis& b = *st.backAxis;
    trace.Value("Scheitelbrechwerte: Rückflächenastigmatismus der Rezeptlinse (zyl {}, Achse 0°) "
                "gekreuzt addiert mit der Vorderfläche (sph {}, zyl {}, Achse {}): sph {}, zyl {}, "
                "Achse {}, auf {} gerundet AG {}",
                {Dpt(b.astigFinal, {}, 3), Dpt(b.front.Sph, {}, 3), Dpt(b.front.Cyl, {}, 3),
                 Degrees(b.front.Axis, {}, 1), Dpt(b.bvp.Sph, {}, 3), Dpt(b.bvp.Cyl, {}, 3),
                 Degrees(b.bvp.Axis, {}, 1), Degrees(kAxisStep, {}, 1), Degrees(b.AG, "AG", 1)});
  }
  if (st.backPowers) {
    const BackVertexPowers& p = *st.backPowers;
    if (p.axis90)
      trace.Value("Achse 90° auf torischer Rückfläche: F´ flach = sph + zyl = {}, F´ steil = sph = {}; "
                  "sph und zyl einzeln auf {} gerundet ({} und {}): F´ flach {} + ({}) = {}, F´ steil {}",
                  {Dpt(p.uncorrFl, "DptflUncorr", 3), Dpt(p.uncorrSt, "DptstUncorr", 3), Dpt(kQuarter),
                   Dpt(p.s), Dpt(p.c), Dpt(p.s), Dpt(p.c), Dpt(p.dptfl), Dpt(p.dptst)});
    else
      trace.Value("F´ flach = sph = {}, F´ steil = sph + zyl = {}; sph und zyl einzeln auf {} gerundet "
                  "({} und {}): F´ flach {}, F´ steil {} + ({}) = {}",
                  {Dpt(p.uncorrFl, "DptflUncorr", 3), Dpt(p.uncorrSt, "DptstUncorr", 3), Dpt(kQuarter),
                   Dpt(p.s), Dpt(p.c), Dpt(p.dptfl), Dpt(p.s), Dpt(p.c), Dpt(p.dptst)});
  }
  if (st.corrected)
    trace.Value("Korrigierter Winkel: Zylinder F´ steil - F´ flach bei AG mit dem Rückflächenastigmatismus "
                "bei 90° verrechnet (zyl {}, Achse {}), dessen Gegenzylinder mit dem Rückflächenastigmatismus "
                "bei 0°: AGCorr {}",
                {Dpt(st.corrected->res.Cyl, {}, 3), Degrees(st.corrected->res.Axis, {}, 1),
                 Degrees(st.corrected->AGCorr, "AGCorr", 1)});
  if (st.quarter) {
    const QuarterRounded& q = *st.quarter;
    trace.Value("Auf {} gerundet: F´ flach {}, F´ steil {}, Vorderfläche sph {}, zyl {}, Achse {}",
                {Dpt(kQuarter), Dpt(q.dptfl, "Dptfl"), Dpt(q.dptst, "Dptst"), Dpt(q.sph, "Sph"),
                 Dpt(q.cyl, "Cyl"), Degrees(q.a, "A", 1)});
  }
  if (st.type) RecordType(trace, *st.type, st.quarter->a);
  if (st.finalType)
    trace.Decision(
        "finalType", ToString(*st.finalType),
        std::string("Linsentyp der Rezeptlinse: ") + TypeInWords(*st.finalType) + " (" + TypeCode(*st.finalType) + ")");
  if (st.fault) recordFault();
}

}  // namespace

std::optional<double> toric::RoundTo(double value, double digit) {
  try {
    return ::RoundTo(value, digit);
  } catch (const ArithmeticFault&) {
    return std::nullopt;
  }
}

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
  return "sNone";
}

TCalculationToric::TCalculationToric() = default;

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
  ToMinusCylinder(param);
}

TRefraction TCalculationToric::CalculateHSA0(const TRefraction& param) const {
  const ZeroConversion z = ConvertToZero(param);
  if (z.failed) throw EHsaConversionError(param);
  return z.result;
}

bool TCalculationToric::IsBTC(const TContactLensParams& param) const {
  try {
    return TestBTC(param.R0fl, param.R0st, param.Dptfl, param.Dptst).holds;
  } catch (const ArithmeticFault&) {
    return false;
  }
}

double TCalculationToric::FormatDPT(double value) const {
  if (!std::isfinite(value)) return 0.0;
  // Beyond 2^50 every double is already a whole number of quarters (and x4 could overflow).
  if (std::fabs(value) > 0x1p50) return value;
  const double quarters = std::trunc(std::fabs(value) * 4.0 + 0.5);
  const double rounded = quarters / 4.0;
  return (value < 0.0 ? -rounded : rounded) + 0.0;
}

int TCalculationToric::Calculate() {
  fHint.clear();
  const double keptAGCorr = Results.AGCorr;
  Results = TCalculatedValues{};
  Results.AGCorr = keptAGCorr;

  Work work{fUref, fUref0, fBtxAnswer, TrialLens, FinalLens, Results};
  ToricSteps steps;
  int result = 0;
  try {
    result = RunCalculation(work, steps);
  } catch (...) {
    // The BTX question's answer may end the calculation: its account so far stays.
    if (fTrace) RecordCalculation(*fTrace, steps);
    throw;
  }
  if (fTrace) RecordCalculation(*fTrace, steps);
  return result;
}

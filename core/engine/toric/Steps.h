#pragma once
// The steps of the prescription-lens calculation (TCalculationToric::Calculate), each in a
// file of its own beside its account:
//   ZeroConversion.cpp    the over-refraction carried to vertex distance 0
//   Preparation.cpp       the trial lens completed, the astigmatisms of both backs, the change
//                         of the tear lens
//   TrialLens.cpp         the trial lens's power and the rotation of the over-refraction
//   FrontSurface.cpp      the front surfaces of the trial and the final lens, a small front
//                         cylinder dropped
//   BtxQuestion.cpp       the BTX question of a front cylinder nearly aligned with a toric back
//   BackVertex.cpp        the back vertex powers, the corrected angle, the quarter rounding
//   LensType.cpp          the final lens's type
//   Calculation.cpp       the steps in their order, and the account of them all
//   CrossedCylinders.cpp  the crossed-cylinder addition the steps share
// Each step returns its record (below) or fills the one it is given as far as it gets; an
// arithmetic fault throws ArithmeticFault. A Record… function writes a record's account
// (engine/Trace.h), only when one is kept.
// Internal to the engine: nothing outside core/engine includes this header.

#include <cmath>
#include <optional>
#include <string>

#include "engine/Bound.h"
#include "engine/CalculationTORIC.h"
#include "engine/Trace.h"
#include "engine/VertexDistance.h"

namespace toric::detail {

// ---------------------------------------------------------------------------------------
// Rules that more than one step reads. Each step's own rules stand at the top of its file.
// ---------------------------------------------------------------------------------------

// Powers are ordered in quarter dioptres (RoundDpt).
inline constexpr double kQuarter = 0.25;
// The compensated-bitoric band around the compensating difference (D), bounds excluded.
inline constexpr double kBtcBand = 0.125;

// ---------------------------------------------------------------------------------------
// Arithmetic that faults instead of giving a value that is no number.
// ---------------------------------------------------------------------------------------

// Raised inside Calculate by any arithmetic fault; Calculate turns it into -1.
struct ArithmeticFault {};

inline double Checked(double value) {
  if (!std::isfinite(value)) throw ArithmeticFault{};
  return value;
}

inline double Div(double numerator, double denominator) {
  if (denominator == 0.0) throw ArithmeticFault{};
  return Checked(numerator / denominator);
}

// Plus cylinder to minus-cylinder form, in place; whether it was a plus cylinder.
inline bool ToMinusCylinder(TRefraction& param) {
  if (!(param.Cyl > 0.0)) return false;
  param.Sph = param.Sph + param.Cyl;
  param.Cyl = -param.Cyl;
  param.Axis = param.Axis + 90.0;
  if (param.Axis >= 180.0) param.Axis -= 180.0;
  return true;
}

// A sphero-cylinder in minus-cylinder form.
struct Power {
  double Sph = 0.0;
  double Cyl = 0.0;
  double Axis = 0.0;
};

// Crossed-cylinder addition of two sphero-cylinders; the result is in minus-cylinder form
// (CrossedCylinders.cpp).
Power Combine(double s1, double c1, double a1, double s2, double c2, double a2);

// Round to a multiple of digit, halves to the even multiple.
inline double RoundTo(double value, double digit) {
  const double factor = Div(1.0, digit);
  return Checked(Div(std::nearbyint(Checked(value * factor)), factor));
}

// Quarter dioptres, halves away from zero: the rest beyond the whole dioptre goes to the
// nearest quarter, a rest of exactly an eighth, three or five eighths upwards.
inline double RoundDpt(double value) {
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
inline BtcTest TestBTC(double r0fl, double r0st, double dptfl, double dptst) {
  const double delta = Checked(Div(1.0, r0st) - Div(1.0, r0fl));
  const double diff = Checked(dptfl + 1000.0 * delta - 1336.0 * delta - dptfl);
  const double cyl = Checked(dptst - dptfl);
  return {diff, cyl, diff - kBtcBand < cyl && cyl < diff + kBtcBand};
}

// ---------------------------------------------------------------------------------------
// The records of the steps, and what the calculation works on.
// ---------------------------------------------------------------------------------------

// A refraction carried to vertex distance 0 (CalculateHSA0).
struct ZeroConversion {
  TRefraction result;
  bool withDistance = false;  // a vertex distance above 0 was given
  bool converted = false;     // both meridians carried
  double h = 0;               // m
  double sph = 0;
  double total = 0;  // sph + zyl
  double sphAtZero = 0;
  double totalAtZero = 0;
  std::optional<vertex::Refusal> refusal;
  bool failed = false;
};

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

// Change of tear-lens power when the flat back radius changes from trial to final lens.
struct TearLensChange {
  double trialR0fl = 0;
  double finalR0fl = 0;
  double value = 0;
};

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
  double axis = 0;  // before the question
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

// ---------------------------------------------------------------------------------------
// The steps, in the order Calculate runs them.
// ---------------------------------------------------------------------------------------

// ZeroConversion.cpp: a refraction carried to vertex distance 0 (CalculateHSA0).
ZeroConversion ConvertToZero(const TRefraction& param);
void RecordZeroConversion(TTrace& trace, const ZeroConversion& z);

// Preparation.cpp: the over-refraction at vertex distance 0, the trial lens completed, the
// astigmatisms of both backs and the change of the tear lens.
void Prepare(Work& w, Preparation& p);
void RecordPreparation(TTrace& trace, const Preparation& p);

// TrialLens.cpp: the power of the trial lens; a compensated or spherical trial lens counts
// without its back and induced astigmatism (astigTrial and indAstigTrial set to 0). Then the
// over-refraction's axis corrected by the rotation of the trial lens.
TrialPower PowerOfTrialLens(const TContactLensParams& trial, double& astigTrial, double& indAstigTrial);
void RecordTrialPower(TTrace& trace, const TrialPower& p);
Rotation RotationCorrected(double axis, double stab);
void RecordRotation(TTrace& trace, const Rotation& r);

// FrontSurface.cpp: the front surface of the trial lens (its back's astigmatism removed),
// carried over to the final lens (change of back radius and induced astigmatism), with the
// over-refraction; then a small front cylinder dropped.
TrialFront FrontOfTrialLens(const TrialPower& trial, double astigTrial);
void RecordTrialFront(TTrace& trace, const TrialPower& trial, const TrialFront& f);
Carried CarriedToFinalLens(double indAstigTrial, double indAstigFinal, double sphDiff, const Power& frontTrial);
void RecordCarried(TTrace& trace, const Carried& c);
FinalFront FrontOfFinalLens(const TRefraction& uref0, double axisOver, const Power& carried);
void RecordFinalFront(TTrace& trace, const FinalFront& f);
// Sets a small cylinder of front to 0, with its axis.
SmallCylinder DropSmallCylinder(Power& front);
void RecordSmallCylinder(TTrace& trace, const SmallCylinder& s);

// BtxQuestion.cpp: a front cylinder nearly aligned with a toric back: keep the oblique axis
// (BTX) or align it and accept the residual astigmatism. Changes the front axis as answered.
BtxStep AskBtx(const TContactLensParams& finalLens, Power& front, const TBtxAnswer& answer);
void RecordBtx(TTrace& trace, const BtxStep& b);
// The toricity of the final back at the step of its radii.
bound::Edge ToricBackEdge();

// BackVertex.cpp: the front surface rounded into the results and the axis of the back vertex
// powers; the powers in the principal meridians of the final back; the corrected angle of the
// resulting cylinder; the quarter rounding of the results.
BackVertexAxis BackVertexAxisOf(const Power& front, double astigFinal, TCalculatedValues& results);
void RecordBackVertexAxis(TTrace& trace, const BackVertexAxis& b);
BackVertexPowers PowersOfBackVertex(const Power& bvp, double astigFinal, TCalculatedValues& results);
void RecordBackVertexPowers(TTrace& trace, const BackVertexPowers& p);
CorrectedAngle CorrectedAngleOf(double astigFinal, TCalculatedValues& results);
void RecordCorrectedAngle(TTrace& trace, const CorrectedAngle& a);
QuarterRounded RoundToQuarters(TCalculatedValues& results);
void RecordQuarterRounded(TTrace& trace, const QuarterRounded& q);

// LensType.cpp: the lens type from the rounded front surface and the final back, then the
// final lens completed from the results.
TypeChoice ChooseType(bool toricBack, double backToricity, const TCalculatedValues& results,
                      TContactLensParams& finalLens);
void RecordType(TTrace& trace, const TypeChoice& t, double axis);
TContactLensTypes CompleteFinalLens(const TCalculatedValues& results, TContactLensParams& finalLens);
void RecordFinalType(TTrace& trace, TContactLensTypes type);
// A lens type as the result names it in brackets ("BTC"), and in words ("bitorisch, kompensiert").
const char* TypeCode(TContactLensTypes type);
const char* TypeInWords(TContactLensTypes type);
// A BTC test in the account's words.
bound::Words BtcWords(const BtcTest& t);

// Calculation.cpp: Calculate's result, 1, 0 or -1; st holds the steps done. Then their account.
int RunCalculation(Work& w, ToricSteps& st);
void RecordCalculation(TTrace& trace, const ToricSteps& st);

}  // namespace toric::detail

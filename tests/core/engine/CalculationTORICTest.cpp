/*
 * Tests TCalculationToric, which derives a final lens type, its powers and its front surface from
 * a trial lens, an over-refraction and the final radii. Refit fills the engine in a fixed order:
 * InitObj, trial lens, SetUref, final radii and index, hints off, and an optional BTX callback.
 * Calculate returns 1 on success, 0 for a trial type it does not compute, and -1 on an arithmetic
 * fault. A parameterised table checks final lenses. Further tests cover the TTrace account, the
 * rounding helpers, IsBTC, the minus-cylinder transform, and CalculateHSA0, whose guard throws
 * EHsaConversionError.
 */
#include "engine/CalculationTORIC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Trace.h"

namespace {

using T = TContactLensTypes;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Run copies dptfl into both Dptfl and Sph, and dptst into both Dptst and Cyl.
struct Lens {
  T typ;
  double nh, r0fl, r0st, dptfl, dptst, axis;  // axis: A and AG of the trial lens
};

struct Over {
  // stab defaults to no rotation and is used both as the trial lens's Stab and as the refraction's
  // Stab.
  double sph, cyl, axis, stab = 0.0;
};

// None installs no callback, so the engine decides without asking. Yes and No make the callback
// return true or false.
enum class Answer { None, Yes, No };

// Fills the engine in the order the refit page uses.
struct Refit {
  TCalculationToric calc;
  bool asked = false;
  TBtxQuestion question;

  // InitObj comes first because it resets the inputs, so every field set after it survives. Visus
  // 1.0 and vertex distance 12 are fixed for every run. The callback captures this to record that
  // it was called and which question it got, which is safe because Calculate runs inside Run.
  int Run(const Lens& trial, double finalNh, double finalRfl, double finalRst, const Over& over,
          Answer answer = Answer::None) {
    calc.InitObj();
    calc.TrialLens.typ = trial.typ;
    calc.TrialLens.Nh = trial.nh;
    calc.TrialLens.R0fl = trial.r0fl;
    calc.TrialLens.R0st = trial.r0st;
    calc.TrialLens.Dptfl = calc.TrialLens.Sph = trial.dptfl;
    calc.TrialLens.Dptst = calc.TrialLens.Cyl = trial.dptst;
    calc.TrialLens.A = calc.TrialLens.AG = trial.axis;
    calc.TrialLens.Stab = over.stab;
    calc.SetUref(TRefraction{over.sph, over.cyl, over.axis, over.stab, 1.0, 12.0});
    calc.FinalLens.R0fl = finalRfl;
    calc.FinalLens.R0st = finalRst;
    calc.FinalLens.Nh = finalNh;
    calc.SetShowHints(false);
    if (answer != Answer::None) {
      calc.SetBtxAnswer([this, answer](const TBtxQuestion& q) {
        asked = true;
        question = q;
        return answer == Answer::Yes;
      });
    }
    return calc.Calculate();
  }
};

// R0st 0 marks a spherical back. The RT trial below is back-toric at 7.80/7.40 with a different
// index.
const Lens kSphTrial{T::sSPH, 1.439, 7.80, 0.0, -3.00, 0.0, 0.0};
const Lens kRtTrial{T::sRT, 1.427, 7.80, 7.40, -3.00, 0.0, 0.0};

struct CalcCase {
  const char* name;
  Lens trial;
  double finalNh, finalRfl, finalRst;
  Over over;
  Answer answer;
  // expected
  T type;
  double dptfl, dptst;  // FinalLens
  double sph, cyl, a;   // front surface (FinalLens)
  double ag;            // FinalLens.AG
  bool asked;
};

const CalcCase kCalcCases[] = {
    {"SphericalBackGivesVPT", kSphTrial, 1.439, 7.80, 7.80, {-1.00, -0.50, 180}, Answer::None,
     T::sVPT, 0.0, 0.0, -4.00, -0.50, 0.0, 0.0, false},
    {"PlusCylinderGivesSameVPT", kSphTrial, 1.439, 7.80, 7.80, {-1.50, +0.50, 90}, Answer::None,
     T::sVPT, 0.0, 0.0, -4.00, -0.50, 0.0, 0.0, false},
    {"SphericalTrialToricFinalIsBTC", kSphTrial, 1.439, 7.80, 7.40, {-0.50, 0, 0}, Answer::None,
     T::sBTC, -3.50, -5.75, -2.75, -0.75, 90.0, 0.0, false},
    {"BackToricTrialAxis90IsBTC", kRtTrial, 1.439, 7.80, 7.40, {-0.75, -0.75, 90}, Answer::None,
     T::sBTC, -4.50, -6.75, -3.75, -0.75, 90.0, 0.0, false},
    {"Axis87AnsweredYesIsBTX", kRtTrial, 1.439, 7.80, 7.40, {-0.75, -0.75, 87}, Answer::Yes,
     T::sBTX, -4.50, -6.75, -3.75, -0.75, 87.3, 1.0, true},
    {"Axis87AnsweredNoIsBTC", kRtTrial, 1.439, 7.80, 7.40, {-0.75, -0.75, 87}, Answer::No,
     T::sBTC, -4.50, -6.75, -3.75, -0.75, 90.0, 0.0, true},
    {"Axis87WithoutCallbackKeepsAxis", kRtTrial, 1.439, 7.80, 7.40, {-0.75, -0.75, 87},
     Answer::None, T::sBTX, -4.50, -6.75, -3.75, -0.75, 87.3, 1.0, false},
    {"Axis60IsBTXWithoutQuestion", kRtTrial, 1.439, 7.80, 7.40, {-0.75, -0.75, 60}, Answer::No,
     T::sBTX, -4.25, -7.00, -3.75, -0.75, 62.7, 6.8, false},
    {"RotationCorrectsAxis", kRtTrial, 1.439, 7.80, 7.40, {-0.75, -0.75, 100, 10}, Answer::No,
     T::sBTC, -4.50, -6.75, -3.75, -0.75, 90.0, 0.0, false},
    {"NoFrontCylinderIsRT", {T::sRT, 1.439, 7.80, 7.40, -3.00, 0, 0}, 1.439, 7.80, 7.40,
     {-0.50, 0, 0}, Answer::None, T::sRT, -3.50, 0.0, -3.50, 0.0, 0.0, 0.0, false},
    // A compensated bitoric trial lens acts like a spherical one.
    {"CompensatedBitoricTrial", {T::sBTC, 1.439, 7.80, 7.40, -3.00, -5.25, 0}, 1.439, 7.80, 7.40,
     {-0.50, 0, 0}, Answer::None, T::sBTC, -3.50, -5.75, -2.75, -0.75, 90.0, 0.0, false},
    // An uncompensated one keeps its cylinder, which here cancels its back astigmatism.
    {"UncompensatedBitoricTrial", {T::sBT, 1.439, 7.80, 7.40, -3.00, -6.00, 0}, 1.439, 7.80,
     7.40, {-0.50, 0, 0}, Answer::None, T::sRT, -3.50, 0.0, -3.50, 0.0, 0.0, 0.0, false},
    {"FrontToricTrial", {T::sVPT, 1.439, 7.80, 0.0, -3.00, -1.00, 90}, 1.439, 7.80, 7.80,
     {-0.50, 0, 0}, Answer::None, T::sVPT, 0.0, 0.0, -3.50, -1.00, 90.0, 90.0, false},
    // Trial steep radius 0 counts as spherical back, trial index 0 takes the final index.
    {"TrialDefaultsTaken", {T::sSPH, 0.0, 7.80, 0.0, -3.00, 0, 0}, 1.439, 7.80, 7.80,
     {-1.00, -0.50, 180}, Answer::None, T::sVPT, 0.0, 0.0, -4.00, -0.50, 0.0, 0.0, false},
    // A strong front cylinder at exactly 90: the back vertex cylinder lies at exactly 90,
    // so the flat meridian takes sphere plus cylinder.
    {"BackVertexAxisExactly90", kSphTrial, 1.439, 7.80, 7.40, {-0.50, -3.00, 90}, Answer::None,
     T::sBT, -6.25, -5.75, -2.75, -3.50, 90.0, 90.0, false},
};

// gtest prints a failing parameter through this, so the case shows by name instead of as raw
// bytes.
void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name; }

class CalculateCases : public ::testing::TestWithParam<CalcCase> {};

TEST_P(CalculateCases, FinalLens) {
  const CalcCase& c = GetParam();
  Refit r;
  // ASSERT stops a failed calculation before its fields are compared. Powers use DOUBLE_EQ, and
  // axes use a 1e-9 tolerance.
  ASSERT_EQ(r.Run(c.trial, c.finalNh, c.finalRfl, c.finalRst, c.over, c.answer), 1);
  const TContactLensParams& f = r.calc.FinalLens;
  EXPECT_EQ(f.typ, c.type);
  EXPECT_DOUBLE_EQ(f.Dptfl, c.dptfl);
  EXPECT_DOUBLE_EQ(f.Dptst, c.dptst);
  EXPECT_DOUBLE_EQ(f.Sph, c.sph);
  EXPECT_DOUBLE_EQ(f.Cyl, c.cyl);
  EXPECT_NEAR(f.A, c.a, 1e-9);
  EXPECT_NEAR(f.AG, c.ag, 1e-9);
  EXPECT_EQ(r.asked, c.asked);
}

// Names the instances after the case names, so each name must be a unique valid identifier.
INSTANTIATE_TEST_SUITE_P(Engine, CalculateCases, ::testing::ValuesIn(kCalcCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The uncorrected powers are kept to thousandths beside the quarter-rounded ones, -5.825 rounding
// to -5.75. The vertex factor is 1 - 0.012 * (-0.50) = 1.006.
TEST(CalculationToric, UncorrectedPowersAndSurfaceAstigmatism) {
  Refit r;
  ASSERT_EQ(r.Run(kSphTrial, 1.439, 7.80, 7.40, {-0.50, 0, 0}), 1);
  EXPECT_DOUBLE_EQ(r.calc.Results.DptflUncorr, -3.497);
  EXPECT_DOUBLE_EQ(r.calc.Results.DptstUncorr, -5.825);
  EXPECT_DOUBLE_EQ(r.calc.Results.Dptfl, -3.50);
  EXPECT_DOUBLE_EQ(r.calc.Results.Dptst, -5.75);
  EXPECT_TRUE(r.calc.Hint().empty());
  // Over-refraction at vertex distance 0, in minus-cylinder form.
  EXPECT_NEAR(r.calc.Uref0().Sph, -0.50 / 1.006, 1e-12);
}

TEST(CalculationToric, BtxQuestionShowsAxisAndResidual) {
  Refit r;
  ASSERT_EQ(r.Run(kRtTrial, 1.439, 7.80, 7.40, {-0.75, -0.75, 87}, Answer::Yes), 1);
  ASSERT_TRUE(r.asked);
  EXPECT_NEAR(r.question.Axis, 87.3, 0.05);
  // The question carries the proposed axis of 87.3 and a residual cylinder of about -0.08.
  EXPECT_NEAR(r.question.Residual, -0.08, 0.005);
}

// A front axis of 179.96 rounds to 180.0, which is neither 0 nor 90.
TEST(CalculationToric, FrontAxisRoundingTo180) {
  const Lens trial{T::sRT, 1.439, 7.80, 7.40, -3.00, 0, 0};
  for (Answer answer : {Answer::Yes, Answer::No}) {
    Refit r;
    ASSERT_EQ(r.Run(trial, 1.439, 7.80, 7.40, {-1.00, -1.00, 179.96}, answer), 1);
    EXPECT_TRUE(r.asked);
    if (answer == Answer::Yes) {
      EXPECT_DOUBLE_EQ(r.calc.Results.A, 180.0);
      EXPECT_EQ(r.calc.FinalLens.typ, T::sBTX);
    } else {
      EXPECT_DOUBLE_EQ(r.calc.Results.A, 0.0);
      EXPECT_EQ(r.calc.FinalLens.typ, T::sBT);
    }
  }
}

TEST(CalculationToric, NoneOrUnsupportedTrialTypeComputesNothing) {
  for (T typ : {T::sNone, T::sVPTinBT, static_cast<T>(42)}) {
    Refit r;
    // Pre-set to 5 to show that a run returning 0 leaves Results zeroed.
    r.calc.Results.Dptfl = 5.0;
    const Lens trial{typ, 1.439, 7.80, 7.40, -3.00, 0, 0};
    EXPECT_EQ(r.Run(trial, 1.439, 7.80, 7.40, {-0.50, 0, 0}), 0);
    EXPECT_EQ(r.calc.Results.Dptfl, 0.0);
    EXPECT_EQ(r.calc.FinalLens.typ, T::sNone);
  }
}

// Every arithmetic fault gives -1 and leaves no non-finite number behind.
TEST(CalculationToric, ArithmeticFaultsGiveMinusOne) {
  struct Fault {
    const char* what;
    Lens trial;
    double finalRfl, finalRst;
    Over over;
  };
  // Two cases need explaining. 1000/12 D at 12 mm makes 1 - 0.012 * Sph exactly 0. 1e308 plus
  // 1e308 overflows to infinity.
  const Fault faults[] = {
      {"zero final flat radius", kSphTrial, 0.0, 7.40, {-0.5, 0, 0}},
      {"zero final steep radius", kSphTrial, 7.80, 0.0, {-0.5, 0, 0}},
      {"zero trial radius", {T::sSPH, 1.439, 0.0, 0.0, -3, 0, 0}, 7.80, 7.40, {-0.5, 0, 0}},
      {"NaN trial power", {T::sSPH, 1.439, 7.8, 0, kNaN, 0, 0}, 7.80, 7.40, {-0.5, 0, 0}},
      {"infinite trial axis", {T::sVPT, 1.439, 7.8, 0, -3, -1, kInf}, 7.80, 7.80, {-0.5, 0, 0}},
      {"NaN final radius", kSphTrial, kNaN, 7.40, {-0.5, 0, 0}},
      {"overflowing power", {T::sSPH, 1.439, 7.8, 0, 1e308, 0, 0}, 7.80, 7.40, {1e308, 0, 0}},
      {"NaN over-refraction", kSphTrial, 7.80, 7.40, {kNaN, 0, 0}},
      {"NaN rotation", kSphTrial, 7.80, 7.40, {-0.5, -1, 90, kNaN}},
      {"vertex conversion divides by zero", kSphTrial, 7.80, 7.40, {1000.0 / 12.0, 0, 0}},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    Refit r;
    EXPECT_EQ(r.Run(f.trial, 1.439, f.finalRfl, f.finalRst, f.over), -1);
    const TCalculatedValues& v = r.calc.Results;
    for (double x : {v.Sph, v.Cyl, v.A, v.AG, v.Dptfl, v.Dptst, v.AGCorr, v.DptflUncorr,
                     v.DptstUncorr})
      EXPECT_TRUE(std::isfinite(x));
  }
}

// The account of a calculation that ends early holds the steps done, in their order.
TEST(CalculationToric, AccountEndsWhereTheCalculationStopped) {
  // Keeps each entry's text up to its first colon, or the whole text if it has none, so only step
  // headings are compared.
  auto starts = [](const TTrace& trace) {
    std::vector<std::string> s;
    for (const TTraceEntry& e : trace.Entries()) s.push_back(e.text.substr(0, e.text.find(':')));
    return s;
  };
  {
    SCOPED_TRACE("zero final flat radius: the change of the tear lens divides by 0");
    Refit r;
    TTrace trace;
    r.calc.SetTrace(&trace);
    // The run stops after three steps and ends with the abort entry, with no later steps logged.
    EXPECT_EQ(r.Run(kSphTrial, 1.439, 0.0, 7.40, {-0.5, 0, 0}), -1);
    EXPECT_EQ(starts(trace), (std::vector<std::string>{"Überrefraktion in Minuszylinderform",
                                                       "Überrefraktion bei HSA 0",
                                                       "Messlinse ohne steilen Radius",
                                                       "Die Berechnung bricht an dieser Stelle ab (Rechenfehler)"}));
  }
  {
    SCOPED_TRACE("the answer to the BTX question ends the calculation");
    Refit r;
    TTrace trace;
    r.calc.SetTrace(&trace);
    // An exception from the callback leaves Calculate unchanged. The account still ends with the
    // step that asked, keyed smallFrontCylinder.
    r.calc.SetBtxAnswer([](const TBtxQuestion&) -> bool { throw std::runtime_error("abgebrochen"); });
    EXPECT_THROW(r.Run(kRtTrial, 1.439, 7.80, 7.40, {-0.75, -0.75, 87}), std::runtime_error);
    ASSERT_FALSE(trace.Entries().empty());
    EXPECT_EQ(trace.Entries().back().key, "smallFrontCylinder");
  }
}

TEST(CalculationToric, InitObjResetsInputsButKeepsSomeFields) {
  TCalculationToric c;
  c.SetUref(TRefraction{-1, -2, 30, 7, 0.5, 10});
  // The brace list fills fields in declaration order, and the expectations below show -3 lands in
  // Sph and 6 in AGCorr.
  c.TrialLens = TContactLensParams{T::sBTX, 1.4, 7, 6, -1, -2, -3, -4, 5, 6, 7, 8, true};
  // InitObj clears sphere, cylinder and axis but keeps Stab, and sets Visus to 1.0 and HSA to 14.
  // In the trial lens it zeroes everything except Sph, AGCorr and ZYQ.
  c.InitObj();
  EXPECT_EQ(c.Uref().Sph, 0.0);
  EXPECT_EQ(c.Uref().Cyl, 0.0);
  EXPECT_EQ(c.Uref().Axis, 0.0);
  EXPECT_EQ(c.Uref().Stab, 7.0);
  EXPECT_EQ(c.Uref().Visus, 1.0);
  EXPECT_EQ(c.Uref().HSA, 14.0);
  const TContactLensParams& t = c.TrialLens;
  EXPECT_EQ(t.typ, T::sNone);
  for (double x : {t.Nh, t.R0fl, t.R0st, t.Dptfl, t.Dptst, t.Cyl, t.AG, t.A, t.Stab})
    EXPECT_EQ(x, 0.0);
  EXPECT_EQ(t.Sph, -3.0);
  EXPECT_EQ(t.AGCorr, 6.0);
  EXPECT_TRUE(t.ZYQ);
}

// Rounds to quarter dioptres with ties away from zero: -3.125 lies halfway between -3.00 and
// -3.25, so it gives -3.25. -0.0 comes back as +0.0, and non-finite input yields an empty
// optional.
TEST(CalculationToric, RoundDptHalvesAwayFromZero) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {{-3.125, -3.25}, {-3.12, -3.00}, {0.875, 1.00}, {0.874, 0.75},
                        {-0.0, 0.0},     {3.125, 3.25},  {-0.5, -0.5},  {2.62, 2.5},
                        {-5.8255, -5.75}};
  for (const Case& c : cases) {
    const auto r = toric::RoundDpt(c.in);
    ASSERT_TRUE(r) << c.in;
    EXPECT_EQ(*r, c.out) << c.in;
    EXPECT_FALSE(std::signbit(*r) && *r == 0.0) << "negative zero for " << c.in;
  }
  EXPECT_FALSE(toric::RoundDpt(kNaN));
  EXPECT_FALSE(toric::RoundDpt(-kInf));
}

// Rounds to a multiple of digit with ties to even: 2.5 gives 2, 3.5 gives 4, and 0.125 at step
// 0.25 is half a step, so it gives 0. The result is empty for a zero step, an overflowing quotient
// (1e308 / 0.001) or NaN.
TEST(CalculationToric, RoundToHalvesToEven) {
  struct Case {
    double value, digit, out;
  };
  const Case cases[] = {{2.5, 1, 2},         {3.5, 1, 4},       {-2.5, 1, -2},
                        {87.25, 0.1, 87.2},  {87.35, 0.1, 87.4}, {-3.4966, 0.001, -3.497},
                        {0.125, 0.25, 0.0},  {62.66, 0.1, 62.7}};
  for (const Case& c : cases) {
    const auto r = toric::RoundTo(c.value, c.digit);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(*r, c.out) << c.value << " to " << c.digit;
  }
  EXPECT_FALSE(toric::RoundTo(1.0, 0.0));
  EXPECT_FALSE(toric::RoundTo(1e308, 0.001));
  EXPECT_FALSE(toric::RoundTo(kNaN, 0.1));
}

// Quarters with ties away from zero like RoundDpt, but a non-finite input returns 0 instead of
// failing, and ±1e308 passes through unchanged.
TEST(CalculationToric, FormatDPT) {
  TCalculationToric c;
  struct Case {
    double in, out;
  };
  const Case cases[] = {{0.125, 0.25}, {-0.125, -0.25}, {0.1, 0.0},     {-0.1, 0.0},
                        {1.37, 1.25},  {1.38, 1.5},     {-2.874, -2.75}, {kNaN, 0.0},
                        {INFINITY, 0.0}, {-INFINITY, 0.0}, {1e308, 1e308}, {-1e308, -1e308}};
  for (const Case& x : cases) {
    const double r = c.FormatDPT(x.in);
    EXPECT_EQ(r, x.out) << x.in;
    EXPECT_FALSE(std::signbit(r) && r == 0.0) << x.in;
  }
}

// For radii 7.80/7.40, the steep power must be exactly 2.25 D below the flat one; a quarter more
// is not compensated. With equal radii the powers must match. A steep radius of 0 is never
// compensated.
TEST(CalculationToric, IsBTC) {
  TCalculationToric c;
  struct Case {
    double r0fl, r0st, dptfl, dptst;
    bool btc;
  };
  const Case cases[] = {
      {7.80, 7.40, 0.0, -2.25, true},   {7.80, 7.40, 0.0, -2.50, false},
      {7.80, 7.40, -3.00, -5.25, true}, {7.80, 7.40, -3.00, -5.50, false},
      {7.80, 7.80, -3.00, -3.00, true}, {7.80, 7.80, -3.00, -3.25, false},
      {7.80, 0.0, -3.00, -5.25, false},  // zero radius: no compensation to speak of
  };
  for (const Case& x : cases) {
    TContactLensParams l;
    l.R0fl = x.r0fl;
    l.R0st = x.r0st;
    l.Dptfl = x.dptfl;
    l.Dptst = x.dptst;
    EXPECT_EQ(c.IsBTC(l), x.btc) << x.r0fl << "/" << x.r0st << " " << x.dptfl << "/" << x.dptst;
  }
}

// Plus cylinder becomes sphere plus cylinder, the cylinder's sign flips and the axis turns by 90
// within 0 to 179: {-2, +1, 90} becomes -1/-1/0. Minus or zero cylinders stay as they are, and
// Stab, Visus and HSA are untouched.
TEST(CalculationToric, Transform2MinusCylinder) {
  TCalculationToric c;
  struct Case {
    TRefraction in;
    double sph, cyl, axis;
  };
  const Case cases[] = {
      {{-2, 1, 90, 3, 0.8, 12}, -1, -1, 0},  {{-2, 1, 45, 3, 0.8, 12}, -1, -1, 135},
      {{-2, 1, 89, 3, 0.8, 12}, -1, -1, 179}, {{-1, -0.5, 180, 3, 0.8, 12}, -1, -0.5, 180},
      {{2, 0, 30, 3, 0.8, 12}, 2, 0, 30},
  };
  for (const Case& x : cases) {
    TRefraction r = x.in;
    c.Transform2MinusCylinder(r);
    EXPECT_EQ(r.Sph, x.sph);
    EXPECT_EQ(r.Cyl, x.cyl);
    EXPECT_EQ(r.Axis, x.axis);
    EXPECT_EQ(r.Stab, 3);
    EXPECT_EQ(r.Visus, 0.8);
    EXPECT_EQ(r.HSA, 12);
  }
}

// With h = 0.001 * HSA, each meridian becomes P / (1 - h * P): -5 at 12 mm gives -5 / 1.06, and
// the second meridian -6 gives -6 / 1.072. The last check shows -0.12 D is still converted.
TEST(CalculationToric, CalculateHSA0) {
  TCalculationToric c;
  const TRefraction r = c.CalculateHSA0(TRefraction{-5, -1, 180, 2, 0.8, 12});
  EXPECT_NEAR(r.Sph, -5.0 / 1.06, 1e-12);
  EXPECT_NEAR(r.Cyl, -6.0 / 1.072 + 5.0 / 1.06, 1e-12);
  EXPECT_EQ(r.Axis, 180);
  EXPECT_EQ(r.Stab, 2);
  EXPECT_EQ(r.Visus, 0.8);
  EXPECT_EQ(r.HSA, 12);
  // No vertex distance: unchanged; no lower power limit.
  for (double hsa : {0.0, -3.0}) {
    const TRefraction same = c.CalculateHSA0(TRefraction{-5, -1, 180, 0, 1, hsa});
    EXPECT_EQ(same.Sph, -5);
    EXPECT_EQ(same.Cyl, -1);
  }
  EXPECT_NEAR(c.CalculateHSA0(TRefraction{-0.12, 0, 0, 0, 1, 12}).Sph, -0.12 / 1.00144, 1e-12);
}

// Fails when a meridian's denominator reaches 0 (100 D at 10 mm) or an input is not finite. The
// exception carries the unconverted refraction.
TEST(CalculationToric, CalculateHSA0ReportsFailure) {
  TCalculationToric c;
  const TRefraction failing[] = {
      {100, 0, 0, 0, 1, 10},   // 1 - h * Sph = 0
      {0, 100, 90, 0, 1, 10},  // 1 - h * (Sph + Cyl) = 0
      {kInf, 0, 0, 0, 1, 12},  {kNaN, -1, 0, 0, 1, 12}, {-1, -1, 0, 0, 1, kNaN},
  };
  for (const TRefraction& in : failing) {
    try {
      c.CalculateHSA0(in);
      ADD_FAILURE() << "no failure for Sph " << in.Sph << " Cyl " << in.Cyl;
    } catch (const EHsaConversionError& e) {
      EXPECT_EQ(e.Unconverted.Cyl, in.Cyl);
      EXPECT_EQ(e.Unconverted.Axis, in.Axis);
    }
  }
}

// The plausibility guard of CalculateHSA0: refraction (either cylinder sign) at its vertex
// distance; whether it converts, and the result when it does.
struct HsaGuardCase {
  const char* label;
  double sph, cyl, hsa;
  bool converts;
};

void PrintTo(const HsaGuardCase& c, std::ostream* os) { *os << c.label; }

class HsaGuard : public ::testing::TestWithParam<HsaGuardCase> {};

TEST_P(HsaGuard, RefusedMeridianIsAFailureNotAValue) {
  const auto& c = GetParam();
  TCalculationToric calc;
  TRefraction r{c.sph, c.cyl, 0, 0, 1, c.hsa};
  calc.Transform2MinusCylinder(r);
  // A conversion the guard lets through must equal the formula bit for bit, since EXPECT_EQ is
  // exact.
  if (c.converts) {
    const TRefraction zero = calc.CalculateHSA0(r);
    // A conversion the guard lets pass is the plain formula.
    const double h = 0.001 * c.hsa;
    EXPECT_EQ(zero.Sph, r.Sph / (1.0 - h * r.Sph));
    EXPECT_EQ(zero.Cyl, (r.Sph + r.Cyl) / (1.0 - h * (r.Sph + r.Cyl)) - zero.Sph);
  } else {
    EXPECT_THROW(calc.CalculateHSA0(r), EHsaConversionError);
  }
}

// 37.5 at 10 mm gives 37.5 / 0.625 = 60, which converts. +30 at 25 mm gives 30 / 0.25 = 120, which
// is refused. 40 at 25 mm makes the denominator 0, and 45 makes it negative. Minus powers shrink
// instead: -45 at 25 mm gives -45 / 2.125 ≈ -21.2, which converts.
INSTANTIATE_TEST_SUITE_P(
    Cases, HsaGuard,
    ::testing::Values(
        // The reproducers of the refit (sph 6357, zyl -6240) and the vertex-distance page
        // (sphere 493.33, cylinder -426.67).
        HsaGuardCase{"+30 / +9.75 at 25 mm", 30, 9.75, 25, false},
        HsaGuardCase{"+25 / +12 at 25 mm", 25, 12, 25, false},
        HsaGuardCase{"pole +40 at 25 mm", 30, 10, 25, false},
        HsaGuardCase{"sign change +45 at 25 mm", 30, 15, 25, false},
        HsaGuardCase{"beyond 60 D: +30 at 25 mm", 30, 0, 25, false},
        HsaGuardCase{"exactly 60 D: +37.5 at 10 mm", 30, 7.5, 10, true},
        HsaGuardCase{"+30 at 12 mm", 30, 0, 12, true},
        HsaGuardCase{"-30 / -15 at 5 mm", -30, -15, 5, true},
        HsaGuardCase{"-30 / -15 at 25 mm", -30, -15, 25, true},
        HsaGuardCase{"-5 / -1 at 12 mm", -5, -1, 12, true}));

TEST(HsaGuardMeridians, EachMeridianIsGuarded) {
  TCalculationToric calc;
  // Without the minus-cylinder form first, the second meridian alone is refused.
  EXPECT_THROW(calc.CalculateHSA0(TRefraction{0, 30, 0, 0, 1, 25}), EHsaConversionError);
  // At 25 mm the cylinder meridian gives 30 / 0.25 = 120 and is refused, while at 5 mm it gives 30
  // / 0.85.
  EXPECT_NO_THROW(calc.CalculateHSA0(TRefraction{0, 30, 0, 0, 1, 5}));  // 35.3 D
}

TEST(HsaGuardMeridians, CalculateReportsTheFailedConversion) {
  // quon-calc refit --trial-type SPH --trial-mat ZYQ --trial-rfl 7.8 --trial-fl -3 --sph 30
  //   --cyl 9.75 --axis 0 --hsa 25 --final-rfl 7.8 --final-mat Boston-EQ-UV
  TCalculationToric calc;
  calc.InitObj();
  calc.TrialLens.typ = T::sSPH;
  calc.TrialLens.Nh = 1.427;
  calc.TrialLens.R0fl = calc.TrialLens.R0st = 7.8;
  calc.TrialLens.Dptfl = calc.TrialLens.Sph = -3;
  calc.SetUref(TRefraction{30, 9.75, 0, 0, 1, 25});
  calc.FinalLens.R0fl = calc.FinalLens.R0st = 7.8;
  calc.FinalLens.Nh = 1.439;
  // Calculate catches the guard's exception itself. It returns -1, leaves the final type at sNone
  // and the results at zero.
  EXPECT_EQ(calc.Calculate(), -1);
  EXPECT_EQ(calc.FinalLens.typ, T::sNone);
  EXPECT_EQ(calc.Results.Sph, 0);
}

}  // namespace

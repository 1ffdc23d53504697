#include "workflows/FirstFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "workflows/Common.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using namespace workflows::firstfit;
using workflows::HoldsValue;
using workflows::kNoValue;

EyeInput Eye(double rfl, double rst, double aflm, double exz, double hhdia, double sph, double cyl,
             double axis, double hsa) {
  return EyeInput{rfl, rst, aflm, exz, hhdia, sph, cyl, axis, hsa};
}

TEST(FirstFitRecords, FlatRadiusIsHorizontalOutsideTheObliqueBand) {
  struct {
    double axis;
    bool flatHorizontal;
  } cases[] = {{0, true}, {44, true}, {45, false}, {90, false}, {134, false}, {135, true}, {180, true}, {-30, true}};
  for (auto c : cases) {
    const TKiroCorneaData cornea = MakeCornea(Eye(7.8, 7.6, c.axis, 0.45, 11.5, -3, -1, 180, 12));
    EXPECT_EQ(cornea.Rh, c.flatHorizontal ? 7.8 : 7.6) << c.axis;
    EXPECT_EQ(cornea.Rv, c.flatHorizontal ? 7.6 : 7.8) << c.axis;
    EXPECT_EQ(cornea.Aflm, c.axis);
    EXPECT_EQ(cornea.KC, 0);
    EXPECT_EQ(cornea.dHX, -1);
    EXPECT_EQ(cornea.Z22, -1);
  }
}

TEST(FirstFitRecords, CompletenessAndAstigmatism) {
  EyeInput in = Eye(7.8, 7.6, 0, 0.45, 11.5, -3, -1, 180, 12);
  EXPECT_TRUE(Complete(in));
  in.hsa = kNoValue;
  EXPECT_TRUE(KeratometryComplete(in));
  EXPECT_FALSE(RefractionComplete(in));
  EXPECT_TRUE(RadiiNeedExchange(7.6, 7.8));
  EXPECT_FALSE(RadiiNeedExchange(7.8, 7.8));
  EXPECT_NEAR(*CornealAstigmatism(7.8, 7.6), -1.2686, 1e-4);
  EXPECT_FALSE(CornealAstigmatism(0, 7.6).has_value());
  // Close to a display half: the extended evaluation decides the second decimal.
  EXPECT_EQ(orvek::FormatFixed(*CornealAstigmatism(7.68, 7.05), 2), "-4.37");
  EXPECT_EQ(orvek::FormatFixed(*CornealAstigmatism(12.80, 7.52), 2), "-20.63");
}

TEST(FirstFitSuitability, BandEdges) {
  struct {
    double e;
    bool unsuitable;
  } cases[] = {{0.19, true}, {0.20, false}, {0.64, false}, {0.65, true}, {-1, true}, {1, true}};
  for (auto c : cases) EXPECT_EQ(EccentricityUnsuitable(c.e), c.unsuitable) << c.e;
}

TEST(FirstFitTypeText, DesignTypeAndPrismDiameter) {
  EXPECT_EQ(LensTypeText(CLD_QUON, CLT_SPH, false, 9.6), "QUON ");
  EXPECT_EQ(LensTypeText(CLD_QUON, CLT_SPH, true, 9.2), "QUON (VP-Classic)");
  EXPECT_EQ(LensTypeText(CLD_QUON, CLT_SPH, true, 9.4), "QUON (VP-Lenti)");
  EXPECT_EQ(LensTypeText(CLD_QUONF, CLT_BTC, true, 9.2), "QUON-F BTC");
  EXPECT_EQ(LensTypeText(CLD_QUON, CLT_MAC, false, 9.6), "QUON MAC");
  EXPECT_EQ(LensTypeText(CLD_QUON, CLT_RT, false, 9.6), "QUON RT");
  EXPECT_EQ(LensTypeText(CLD_NONE, CLT_SPH, false, 9.6), "? ");
  EXPECT_EQ(DefaultPrism(9.2), 1.2);
  EXPECT_EQ(DefaultPrism(9.4), 1.4);
  EXPECT_EQ(DefaultPrism(9.6), 1.4);
}

TEST(FirstFitTypeText, PrismOrDiameterChangeInTheResultBox) {
  std::string t = "QUON (VP-Classic)";
  t = UpdateTypeTextForPrism(t, 1.2, 9.6, true);
  EXPECT_EQ(t, "QUON (VP-Lenti)");
  t = UpdateTypeTextForPrism(t, 1.2, 9.4, true);
  EXPECT_EQ(t, "QUON (VP-Lenti)");
  t = UpdateTypeTextForPrism(t, 1.2, 9.3, true);
  EXPECT_EQ(t, "QUON (VP-Classic)");
  t = UpdateTypeTextForPrism(t, 1.2, kNoValue, true);  // emptied diameter reads as -99
  EXPECT_EQ(t, "QUON (VP-Classic)");
  EXPECT_EQ(UpdateTypeTextForPrism("QUON-F BTC", 1.2, 9.2, true), "QUON-F BTC");
  EXPECT_EQ(UpdateTypeTextForPrism("QUON ", 1.2, 9.2, false), "QUON ");  // prism field hidden
}

struct ProposeFixture : ::testing::Test {
  TKiroCalculate engine;
  EyeState state;
  int questions = 0;
  double askedWith = 0;
  bool answer = false;
  PrismAnswer Ask() {
    return [this](double c) {
      ++questions;
      askedWith = c;
      return answer;
    };
  }
};

TEST_F(ProposeFixture, SphericalProposalFillsTheResultBox) {
  const auto out = ProposeEye(engine, Eye(7.80, 7.60, 0, 0.45, 11.5, -3, -1, 180, 12), state, Ask(), ',');
  ASSERT_EQ(out.status, ProposalStatus::Proposed);
  EXPECT_FALSE(out.askedPrism);
  EXPECT_FALSE(state.start);
  EXPECT_EQ(out.view.lensType, "QUON ");
  EXPECT_EQ(out.view.r0fl, "7,85");
  EXPECT_EQ(out.view.dptfl, "-2,50");
  EXPECT_EQ(out.view.dg, "9,6");
  EXPECT_EQ(out.view.material, "ZYQ");
  EXPECT_FALSE(out.view.r0stShown || out.view.dptstShown || out.view.prsShown || out.view.aShown);
}

TEST_F(ProposeFixture, FreshEyeOutsideTheBandIsRefusedAndStaysFresh) {
  for (double e : {0.19, 0.65}) {
    const auto out = ProposeEye(engine, Eye(7.8, 7.6, 0, e, 11.5, -3, -1, 180, 12), state, Ask(), '.');
    EXPECT_EQ(out.status, ProposalStatus::Unsuitable) << e;
    EXPECT_TRUE(state.start);
  }
  // After a first proposal the band no longer applies; 0.70 gives QUON.
  ASSERT_EQ(ProposeEye(engine, Eye(7.8, 7.6, 0, 0.45, 11.5, -3, -1, 180, 12), state, Ask(), '.').status,
            ProposalStatus::Proposed);
  const auto out = ProposeEye(engine, Eye(7.8, 7.6, 0, 0.70, 11.5, -3, -1, 180, 12), state, Ask(), '.');
  EXPECT_EQ(out.status, ProposalStatus::Proposed);
  EXPECT_EQ(engine.LensDesign(), CLD_QUON);
}

TEST_F(ProposeFixture, PrismQuestionYesAddsPrismByDiameter) {
  struct {
    double hhdia;
    const char* typeText;
    const char* prs;
  } cases[] = {{11.1, "QUON (VP-Classic)", "1.2"}, {11.5, "QUON (VP-Lenti)", "1.4"}};
  for (auto c : cases) {
    TKiroCalculate fresh;
    EyeState s;
    answer = true;
    questions = 0;
    const auto out =
        ProposeEye(fresh, Eye(7.80, 7.60, 0, 0.45, c.hhdia, -3, -2.25, 180, 12), s, Ask(), '.');
    ASSERT_EQ(out.status, ProposalStatus::Proposed);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(out.askedPrism);
    EXPECT_NEAR(askedWith, -0.90, 0.01);
    EXPECT_TRUE(s.prism);
    EXPECT_EQ(out.view.lensType, c.typeText);
    EXPECT_EQ(out.view.prs, c.prs);
    EXPECT_TRUE(out.view.prsShown);
    EXPECT_EQ(OrderLines("RA", out.view),
              (std::vector<std::string>{"RA:", c.typeText, "Mat=ZYQ", "R0=7.85", "F´=-2.50",
                                        std::string("P=") + c.prs, out.view.dg == "9.2" ? "Dg=9.2" : "Dg=9.6",
                                        "Ohne Rückgabe"}));
  }
}

TEST_F(ProposeFixture, PrismQuestionNoAndNoSecondQuestion) {
  answer = false;
  const EyeInput in = Eye(7.80, 7.60, 0, 0.45, 11.5, -3, -2.25, 180, 12);
  auto out = ProposeEye(engine, in, state, Ask(), '.');
  EXPECT_EQ(questions, 1);
  EXPECT_FALSE(state.prism);
  EXPECT_FALSE(out.view.prsShown);
  EXPECT_EQ(out.view.lensType, "QUON ");
  out = ProposeEye(engine, in, state, Ask(), '.');  // proposed eye: no question again
  EXPECT_EQ(questions, 1);
  EXPECT_FALSE(out.askedPrism);
}

TEST_F(ProposeFixture, PrismStaysInTheEngineRecord) {
  answer = true;
  ProposeEye(engine, Eye(7.80, 7.60, 0, 0.45, 11.1, -3, -2.25, 180, 12), state, Ask(), '.');
  EXPECT_EQ(engine.Lens.prs, 1.2);
  const auto out = ProposeEye(engine, Eye(7.80, 7.60, 0, 0.45, 11.5, -3, -2.25, 180, 12), state, Ask(), '.');
  EXPECT_EQ(out.view.prs, "1.2");  // not recomputed for the larger diameter
  EXPECT_EQ(out.view.lensType, "QUON (VP-Lenti)");
}

TEST_F(ProposeFixture, BitoricOrderText) {
  const auto out = ProposeEye(engine, Eye(8.00, 7.30, 0, 0.45, 11.5, -2, -3.5, 180, 12), state, Ask(), ',');
  ASSERT_EQ(out.status, ProposalStatus::Proposed);
  EXPECT_EQ(engine.LensType(), CLT_BTC);
  EXPECT_EQ(OrderLines("LA", out.view),
            (std::vector<std::string>{"LA:", "QUON BTC", "Mat=ZYQ", "R0=8,05", "R0st=7,45",
                                      "F´=-1,75", "F´ st=-5,00", "Dg=9,6", "Ohne Rückgabe"}));
  EXPECT_EQ(JoinLines({"a", "b"}), "a\r\nb");
}

TEST(FirstFitMessages, PrismQuestionShowsTheSignedCylinder) {
  EXPECT_EQ(PrismQuestion(-1.0, ','), "Restzylinder (-1,00dpt) erwartet. Stabilisierungs-Prisma gewünscht?");
}

// The lens type at each toricity limit, as the typed decimals give the toricity: every pair
// of radii on the fields' 0.01 mm grid with the same difference gets the same back, the flat
// radius swept over the field's whole range (5,00 to 20,00 mm), on the limit and one step
// either side. The radii are read from their texts as the fields hold them, and the account
// names the difference it decided on.
struct ToricityLimit {
  const char* name;
  double aflm;  // 0: flat meridian horizontal; 90: vertical
  int limit;    // hundredths of a millimetre
  TKiroContactLensType below, on, above;
};

void PrintTo(const ToricityLimit& c, std::ostream* os) { *os << c.name; }

class FirstFitToricityLimit : public ::testing::TestWithParam<ToricityLimit> {};

// A radius typed as whole hundredths, as its field reads the text back.
double Typed(int hundredths) {
  const std::string text = std::to_string(hundredths / 100) + "," +
                           (hundredths % 100 < 10 ? "0" : "") + std::to_string(hundredths % 100);
  return orvek::ReadValue(text, kFitRfl.step, kFitRfl.defaultValue);
}

TEST_P(FirstFitToricityLimit, SameDecimalDifferenceSameBackAcrossTheRange) {
  const ToricityLimit& c = GetParam();
  for (int offset : {-1, 0, 1}) {
    const int difference = c.limit + offset;
    const TKiroContactLensType expected = offset < 0 ? c.below : offset == 0 ? c.on : c.above;
    std::vector<int> wrong;  // flat radii (hundredths) that decided otherwise or named another dR
    int pairs = 0;
    for (int rfl = 500 + difference; rfl <= 2000; ++rfl, ++pairs) {
      const EyeInput in = Eye(Typed(rfl), Typed(rfl - difference), c.aflm, 0.45, 11.5, -3, 0, 0, 12);
      TKiroCalculate engine;
      EyeState state;
      TTrace t;
      ProposeOptions options;
      options.trace = &t;
      ProposeEye(engine, in, state, {}, ',', options);
      std::string choice;
      double dR = kNaN;
      for (const TTraceEntry& e : t.Entries()) {
        if (e.key == "backSurface") choice = e.choice;
        for (const TTraceNumber& n : e.numbers)
          if (n.name == "dR") dR = n.value;
      }
      if (choice != ToString(expected) || dR != difference / 100.0) wrong.push_back(rfl);
    }
    EXPECT_GT(pairs, 1000);
    EXPECT_TRUE(wrong.empty()) << c.name << ", difference " << difference << ": " << wrong.size()
                               << " of " << pairs << " pairs decide otherwise or name another dR, the first with the flat radius "
                               << (wrong.empty() ? 0 : wrong.front()) << " hundredths";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, FirstFitToricityLimit,
    ::testing::Values(
        // Flat meridian horizontal: spherical below 0,45, MAC below 0,60, toric from there.
        ToricityLimit{"horizontal_045", 0, 45, CLT_SPH, CLT_MAC, CLT_MAC},
        ToricityLimit{"horizontal_060", 0, 60, CLT_MAC, CLT_TORIC, CLT_TORIC},
        // Otherwise: spherical up to 0,25 inclusive, MAC below 0,35, toric from there.
        ToricityLimit{"vertical_025", 90, 25, CLT_SPH, CLT_SPH, CLT_MAC},
        ToricityLimit{"vertical_035", 90, 35, CLT_MAC, CLT_TORIC, CLT_TORIC}),
    [](const ::testing::TestParamInfo<ToricityLimit>& paramInfo) { return std::string(paramInfo.param.name); });

// The reproducers of extreme input on a 7.80 / 7.60 cornea (flat meridian at 0, 11.5 mm):
// the refraction at its vertex distance and what the eye then gets.
struct ExtremeCase {
  const char* label;
  double rfl, rst, sph, cyl, hsa;
  ProposalStatus status;
  const char* message;  // with ',' as separator
};

void PrintTo(const ExtremeCase& c, std::ostream* os) { *os << c.label; }

class FirstFitExtremeInput : public ::testing::TestWithParam<ExtremeCase> {};

constexpr const char* kNotConvertible =
    "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden.";

TEST_P(FirstFitExtremeInput, NoUnorderableOrSignFlippedLens) {
  const auto& c = GetParam();
  TKiroCalculate engine;
  EyeState state;
  int questions = 0;
  const auto out = ProposeEye(engine, Eye(c.rfl, c.rst, 0, 0.45, 11.5, c.sph, c.cyl, 0, c.hsa), state,
                              [&](double) { return ++questions, true; }, ',');
  EXPECT_EQ(out.status, c.status);
  EXPECT_EQ(out.message, c.message);
  if (c.status != ProposalStatus::Proposed) {
    EXPECT_TRUE(state.start);  // the eye stays fresh
    EXPECT_FALSE(state.prism);
    EXPECT_EQ(questions, 0);   // no prism question for a lens that is not shown
    EXPECT_EQ(out.view.dptfl, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstFitExtremeInput,
    ::testing::Values(
        ExtremeCase{"F' 6360,25 before", 7.8, 7.6, 30, 9.75, 25, ProposalStatus::NotConvertible, kNotConvertible},
        ExtremeCase{"plus turned minus (-359,75) before", 7.8, 7.6, 30, 15, 25, ProposalStatus::NotConvertible,
                    kNotConvertible},
        ExtremeCase{"exactly at the pole (40,25 unconverted) before", 7.8, 7.6, 30, 10, 25,
                    ProposalStatus::NotConvertible, kNotConvertible},
        ExtremeCase{"worst of the scan (86999,75) before", 7.8, 7.6, 28.5, 15, 23,
                    ProposalStatus::NotConvertible, kNotConvertible},
        ExtremeCase{"beyond the power field", 7.8, 7.6, 25, 0, 12, ProposalStatus::OutOfRange,
                    "Die berechnete Linsenstärke von 36,00 dpt liegt außerhalb des Bereichs von -30,00 bis 30,00 dpt."},
        ExtremeCase{"steep power of a BTC beyond the field", 10, 7, -25, -5, 12, ProposalStatus::OutOfRange,
                    "Die berechnete Linsenstärke von -32,75 dpt liegt außerhalb des Bereichs von -30,00 bis 30,00 dpt."},
        ExtremeCase{"r0fl 20,05 for a flat radius of 20,00", 20, 19.9, -3, 0, 12, ProposalStatus::OutOfRange,
                    "Der berechnete Radius von 20,05 mm liegt außerhalb des Bereichs von 5,00 bis 20,00 mm."},
        ExtremeCase{"the strongest minus is still proposed", 7.8, 7.6, -30, -15, 5, ProposalStatus::Proposed, ""},
        ExtremeCase{"+29 at 5 mm: 33,87 D, not convertible nor orderable", 7.8, 7.6, 29, 0, 5,
                    ProposalStatus::OutOfRange,
                    "Die berechnete Linsenstärke von 34,25 dpt liegt außerhalb des Bereichs von -30,00 bis 30,00 dpt."},
        ExtremeCase{"an ordinary prescription", 7.8, 7.6, -3, -1, 12, ProposalStatus::Proposed, ""}));

TEST(FirstFitExtremeValues, NonFiniteValuesAreRefusedAtTheEntry) {
  for (double bad : {kNaN, kInf, -kInf}) {
    for (int field = 0; field < 9; ++field) {
      double v[9] = {7.8, 7.6, 0, 0.45, 11.5, -3, -1, 180, 12};
      v[field] = bad;
      const EyeInput in = Eye(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
      EXPECT_FALSE(Complete(in)) << field;
      TKiroCalculate engine;
      EyeState state;
      const auto out = ProposeEye(engine, in, state, {}, ',');
      EXPECT_EQ(out.status, ProposalStatus::Incomplete) << field;
      EXPECT_EQ(out.message, "");
      EXPECT_TRUE(state.start);
      const auto zero = RefractionAtZero(TCalculationToric{}, in, ',');
      for (const std::string& t : {zero.sph0, zero.cyl0, zero.a0, zero.message})
        EXPECT_EQ(t.find_first_of("ni"), std::string::npos) << field << ": " << t;  // no nan, no inf
    }
  }
  EXPECT_FALSE(HoldsValue(kNaN));
  EXPECT_FALSE(HoldsValue(kNoValue));
  EXPECT_TRUE(HoldsValue(0));
}

TEST(FirstFitExtremeValues, RefractionAtZeroDisplay) {
  const TCalculationToric engine;
  // An ordinary refraction: the three texts.
  auto v = RefractionAtZero(engine, Eye(7.8, 7.6, 0, 0.45, 11.5, -3, -1, 180, 12), ',');
  EXPECT_EQ(v.sph0, "-2,90");
  EXPECT_EQ(v.cyl0, "-0,92");
  EXPECT_EQ(v.a0, "180");
  EXPECT_EQ(v.message, "");
  // Not convertible, the keratometry still missing: empty texts and the message here.
  v = RefractionAtZero(engine, Eye(kNoValue, kNoValue, 0, kNoValue, 11.5, 30, 10, 0, 25), ',');
  EXPECT_EQ(v.sph0 + v.cyl0 + v.a0, "");
  EXPECT_EQ(v.message, kNotConvertible);
  // A complete eye hears the reason from its proposal instead, once.
  v = RefractionAtZero(engine, Eye(7.8, 7.6, 0, 0.45, 11.5, 30, 10, 0, 25), ',');
  EXPECT_EQ(v.sph0 + v.cyl0 + v.a0, "");
  EXPECT_EQ(v.message, "");
  // Incomplete refraction: nothing.
  v = RefractionAtZero(engine, Eye(7.8, 7.6, 0, 0.45, 11.5, 30, 10, 0, kNoValue), ',');
  EXPECT_EQ(v.sph0 + v.cyl0 + v.a0 + v.message, "");
}

// The in-range refractions on a 7.80 / 7.60 cornea with the cylinder axis at 0 and the
// vertex distance at each of its field's steps (5 to 25 mm). The sphere and the cylinder
// are sampled every 1.5 D from their fields' ends, and every quarter dioptre in the plus
// corner (sphere from +25, cylinder from +10) where the 21 exact poles lie.
TEST(FirstFitExtremeValues, SweepOfTheRefractionGridNeverShowsASignFlipOrAnUnorderableLens) {
  std::vector<std::pair<double, double>> grid;  // sphere, cylinder
  for (int s = -120; s <= 120; ++s)
    for (int c = -60; c <= 60; ++c)
      if ((s % 6 == 0 && c % 6 == 0) || (s >= 100 && c >= 40)) grid.emplace_back(s * 0.25, c * 0.25);
  int proposed = 0, notConvertible = 0, outOfRange = 0, poles = 0;
  TKiroCalculate engine;
  for (int hsa = 5; hsa <= 25; ++hsa) {
    for (const auto& point : grid) {
      const double sph = point.first;
      const double cyl = point.second;
      const double plusMeridian = sph + std::max(cyl, 0.0);  // the meridian a plus lens follows
      if (plusMeridian * hsa == 1000) ++poles;
      EyeState state;
      const auto out = ProposeEye(engine, Eye(7.8, 7.6, 0, 0.45, 11.5, sph, cyl, 0, hsa), state, {}, ',');
      auto where = [&] {
        return orvek::FormatFixed(sph, 2) + " / " + orvek::FormatFixed(cyl, 2) + " at " + std::to_string(hsa);
      };
      switch (out.status) {
        case ProposalStatus::Proposed: {
          ++proposed;
          const TKiroContactLensData& lens = engine.Lens;
          ASSERT_TRUE(lens.fv >= -30 && lens.fv <= 30) << where() << ": " << lens.fv;
          ASSERT_TRUE(lens.r0fl >= 5 && lens.r0fl <= 20) << where();
          ASSERT_TRUE(lens.dg >= 8 && lens.dg <= 11.8) << where();
          // No plus prescription becomes a minus lens, nor the other way round (below
          // 1 D the tear lens of about +0.27 D may decide).
          if (std::fabs(plusMeridian) >= 1) {
            ASSERT_EQ(lens.fv > 0, plusMeridian > 0) << where() << ": " << lens.fv;
          }
          ASSERT_NE(out.view.dptfl, "");
          break;
        }
        case ProposalStatus::NotConvertible:
          ++notConvertible;
          ASSERT_GT(plusMeridian, 24) << where();  // beyond 60 D at the cornea
          ASSERT_EQ(out.message, kNotConvertible);
          break;
        case ProposalStatus::OutOfRange:
          ++outOfRange;
          ASSERT_GT(plusMeridian, 17) << where();  // beyond 30 D at the cornea
          ASSERT_NE(out.message.find("Linsenstärke"), std::string::npos) << where();
          break;
        default:
          FAIL() << where() << ": status " << static_cast<int>(out.status);
      }
    }
  }
  EXPECT_EQ(poles, 21);
  EXPECT_GT(notConvertible, 0);
  EXPECT_GT(outOfRange, 0);
  EXPECT_GT(proposed, notConvertible + outOfRange);
}

}  // namespace

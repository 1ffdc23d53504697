/*
 * Tests the topography page logic. UpdateEye copies a TopoEye's central fields and sagittal fields
 * into a TCornea and returns the display texts: the central group with steep axis, toricity,
 * astigmatism and axis labels, the peripheral toricity, four eccentricities, the mean eccentricity
 * and whether transfer is offered. A group whose field is missing or non-finite is left as the
 * cornea had it. Numbers are written with the separator passed in.
 */
#include "workflows/Topography.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using namespace workflows::topo;
using workflows::HoldsValue;
using workflows::kNoValue;

// Builds a complete eye in which only the flat-meridian axis varies. The other inputs are flat
// radius 7.80, steep radius 7.60, four sagittal radii and angle 30.
TopoEye ExampleEye(double axis) {
  TopoEye e;
  e.rfl = 7.80;
  e.aflm = axis;
  e.rst = 7.60;
  e.rs = {8.00, 7.90, 8.10, 7.70};
  e.mw = 30;
  return e;
}

TEST(TopographyPage, CompleteEye) {
  TCornea cornea;
  const TopoEyeResult r = UpdateEye(cornea, ExampleEye(0), ',');
  ASSERT_TRUE(r.central);
  EXPECT_EQ(r.central->axis1, "90");
  // Matches the 0.20 gap between the flat and steep radii, written with the comma separator.
  EXPECT_EQ(r.central->toriCentr, "0,20");
  EXPECT_EQ(r.central->hhAstigCentr, "-1,27");
  EXPECT_EQ(r.central->labels, (std::array<std::string, 4>{"0°", "90°", "180°", "270°"}));
  EXPECT_EQ(r.toriPeri, "0,65");
  EXPECT_EQ(r.eccentricities, (std::array<std::string, 4>{"0,62", "0,32", "0,68", "-0,33"}));
  EXPECT_EQ(r.em, "0,47");
  EXPECT_TRUE(r.showTransfer);
  // Besides returning texts, UpdateEye stores the inputs in the cornea, so later calls such as
  // SetAvgExz can read them.
  EXPECT_EQ(cornea.R0fl(), 7.80);
  EXPECT_EQ(cornea.Rs4(), 7.70);
  EXPECT_EQ(cornea.MW(), 30);
}

// Rotating the axis by 90 shifts the labels and the steep axis but leaves the eccentricity order
// unchanged.
TEST(TopographyPage, AxisNinetyGivesSameEccentricities) {
  TCornea cornea;
  const TopoEyeResult r = UpdateEye(cornea, ExampleEye(90), ',');
  EXPECT_EQ(r.eccentricities, (std::array<std::string, 4>{"0,62", "0,32", "0,68", "-0,33"}));
  ASSERT_TRUE(r.central);
  EXPECT_EQ(r.central->labels, (std::array<std::string, 4>{"90°", "180°", "270°", "360°"}));
  EXPECT_EQ(r.central->axis1, "180");
}

// Without sagittal radii, every result that needs them stays empty: peripheral toricity, mean
// eccentricity, transfer and all four eccentricity texts.
TEST(TopographyPage, OnlyCentralRadii) {
  TCornea cornea;
  TopoEye e = ExampleEye(0);
  e.rs = {kNoValue, kNoValue, kNoValue, kNoValue};
  const TopoEyeResult r = UpdateEye(cornea, e, ',');
  ASSERT_TRUE(r.central);
  EXPECT_EQ(r.central->toriCentr, "0,20");
  EXPECT_FALSE(r.toriPeri);
  EXPECT_FALSE(r.em);
  EXPECT_FALSE(r.showTransfer);
  for (const auto& text : r.eccentricities) EXPECT_EQ(text, "");
}

TEST(TopographyPage, AxisMinus99CountsAsEmpty) {
  TCornea cornea;
  cornea.SetR0fl(7.5);
  // With the axis missing, no central result is produced, but the sagittal group is still
  // processed, as toriPeri shows.
  const TopoEyeResult r = UpdateEye(cornea, ExampleEye(kNoValue), ',');
  EXPECT_FALSE(r.central);
  EXPECT_EQ(cornea.R0fl(), 7.5);  // the central group keeps what it had
  EXPECT_TRUE(r.toriPeri);
  EXPECT_FALSE(r.em);
  for (const auto& text : r.eccentricities) EXPECT_EQ(text, "");
}

// Labels start at the axis and step by 90. A sum above 360 drops by 360: 180+270 gives 90 and
// 135+270 gives 45. Exactly 360 stays 360, and negative axes are not wrapped.
TEST(TopographyPage, SetLabelsWrapsAbove360) {
  struct Case {
    int axis;
    std::array<std::string, 4> labels;
  };
  const Case cases[] = {
      {0, {"0°", "90°", "180°", "270°"}},   {90, {"90°", "180°", "270°", "360°"}},
      {180, {"180°", "270°", "360°", "90°"}}, {135, {"135°", "225°", "315°", "45°"}},
      {-10, {"-10°", "80°", "170°", "260°"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SetLabels(c.axis), c.labels) << c.axis;
  // The page passes the axis truncated toward zero; 120 shows 210 as the steep axis.
  TCornea cornea;
  // The steep axis text is never wrapped: 120 gives 210, unlike the labels.
  const auto central = SetR0Values(cornea, ExampleEye(120), '.');
  ASSERT_TRUE(central);
  EXPECT_EQ(central->axis1, "210");
}

TEST(TopographyPage, SteepAxisFollowsTheAxisAlone) {
  struct Case {
    double axis;
    const char* text;
  };
  const Case cases[] = {{0, "90"}, {90, "180"}, {120, "210"}, {-100, "-10"}, {kNoValue, ""}};
  // The steep axis is the axis plus 90, so -100 gives -10. The no-value marker gives empty text.
  for (const Case& c : cases) EXPECT_EQ(SteepAxisText(c.axis, ','), c.text) << c.axis;
}

TEST(TopographyPage, MeridianClassesAndBoundaries) {
  struct Case {
    double axis;
    bool horizontal;
  };
  const Case cases[] = {{0, true},   {45, true},   {46, false}, {135, false},
                        {136, true}, {180, true},  {-1, false}, {kNoValue, false}};
  // Horizontal covers 0 to 45 and 136 to 180. Negative axes and the no-value marker count as not
  // horizontal.
  for (const Case& c : cases) EXPECT_EQ(IsHorizontal(c.axis), c.horizontal) << c.axis;
  // Axis 135 is vertical for the class but takes the flat radius as horizontal radius.
  EXPECT_EQ(CalculateExz(7.8, 7.6, 8.0, 135, 30, false, '.'),
            CalculateExz(7.8, 7.6, 8.0, 0, 30, false, '.'));
  // The radius choice switches between 134 and 135, one degree before the class switches at 136.
  EXPECT_NE(CalculateExz(7.8, 7.6, 8.0, 134, 30, false, '.'),
            CalculateExz(7.8, 7.6, 8.0, 135, 30, false, '.'));
}

TEST(TopographyPage, EccentricityThatCannotBeComputedIsEmpty) {
  EXPECT_EQ(CalculateExz(7.8, 7.6, 8.0, 0, kNoValue, true, ','), "");
  // Corrected sagittal radius exactly 0.
  EXPECT_EQ(CalculateExz(7.8, 7.6, -(7.8 - 7.6), 0, 30, true, ','), "");
  EXPECT_EQ(CalculateExz(7.8, 7.6, 8.0, 0, 0, true, ','), "");    // sine of 0
  // The control case gives a value, the same "0,62" as the first eccentricity of the complete eye.
  EXPECT_EQ(CalculateExz(7.8, 7.6, 8.0, 0, 30, true, ','), "0,62");
}

// A sagittal radius on the steep meridian that the central toricity cancels has no
// eccentricity, wherever the radii lie: the corrected radius is summed as the decimals
// typed and comes to exactly 0, where the sum of the stored numbers leaves a residue that
// reads as a huge eccentricity. Swept over the steep radius with the flat meridian at 0 and
// at 90.
TEST(TopographyPage, SagittalRadiusCancelledByTheToricityHasNoEccentricity) {
  for (double axis : {0.0, 90.0}) {
    int wrong = 0;
    // The steep radius runs from 5.00 to 13.20 in steps of 0.01. The flat radius stays 6.80 above
    // it, so the flat radius reaches at most 20.00.
    for (int rst = 500; rst + 680 <= 2000; ++rst) {
      TopoEye eye;
      eye.rfl = (rst + 680) / 100.0;
      eye.rst = rst / 100.0;
      eye.aflm = axis;
      eye.rs = {8.00, 6.80, 8.00, 6.80};
      eye.mw = 30;
      const auto e = MeridionalEccentricities(eye, ',');
      const auto values = MeridionalEccentricityValues(eye);
      // A case counts as wrong if either steep slot shows text or a value, or either flat slot is
      // blank.
      if (!e[1].empty() || !e[3].empty() || values[1] || values[3] || e[0].empty() || e[2].empty())
        ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "axis " << axis;
  }
  TopoEye eye;
  eye.rfl = 13.30;
  eye.rst = 6.50;
  eye.aflm = 0;
  eye.rs = {8.00, 6.80, 8.00, 7.90};
  eye.mw = 30;
  // Only the cancelled slot is blank: rs4 at 7.90 is not cancelled and still yields a value.
  EXPECT_EQ(MeridionalEccentricities(eye, ','), (std::array<std::string, 4>{"0,88", "", "0,88", "-11,65"}));
}

TEST(TopographyPage, TransferOfferedWhileBothGroupsHoldValues) {
  EXPECT_TRUE(TransferOffered(ExampleEye(0)));
  TopoEye noAxis = ExampleEye(kNoValue);
  TopoEye noRs3 = ExampleEye(0);
  noRs3.rs[2] = kNoValue;
  TopoEye noAngle = ExampleEye(0);
  noAngle.mw = kNoValue;
  // Each missing field breaks one group, and UpdateEye's showTransfer agrees with TransferOffered.
  for (const TopoEye& e : {noAxis, noRs3, noAngle}) {
    EXPECT_FALSE(TransferOffered(e));
    TCornea cornea;
    EXPECT_FALSE(UpdateEye(cornea, e, ',').showTransfer);
  }
}

TEST(TopographyPage, MeanEccentricityNeedsBothGroups) {
  TCornea cornea;
  // SetAvgExz reads what UpdateEye stored, so UpdateEye must run first.
  UpdateEye(cornea, ExampleEye(0), ',');
  EXPECT_EQ(SetAvgExz(cornea, true, true, ','), "0,47");
  // The mean needs both flags true; either one false gives no text.
  EXPECT_FALSE(SetAvgExz(cornea, true, false, ','));
  EXPECT_FALSE(SetAvgExz(cornea, false, true, ','));
}

// A radius, axis or angle that is no number counts as an empty field: its group keeps what
// it had, and no text holds an empty number slot, "nan" or "inf".
struct NonFiniteCase {
  const char* field;
  void (*set)(TopoEye&, double);
  // Which group should be left untouched. The angle belongs with the central fields here.
  bool centralKept, sagittalKept;
};

TEST(TopographyPage, NonFiniteValuesCountAsEmpty) {
  const NonFiniteCase cases[] = {
      {"rfl", [](TopoEye& e, double v) { e.rfl = v; }, true, false},
      {"rst", [](TopoEye& e, double v) { e.rst = v; }, true, false},
      {"aflm", [](TopoEye& e, double v) { e.aflm = v; }, true, false},
      {"mw", [](TopoEye& e, double v) { e.mw = v; }, true, false},
      {"rs1", [](TopoEye& e, double v) { e.rs[0] = v; }, false, true},
      {"rs4", [](TopoEye& e, double v) { e.rs[3] = v; }, false, true},
  };
  for (double bad : {kNaN, kInf, -kInf}) {
    for (const NonFiniteCase& c : cases) {
      TCornea cornea;
      // The preset values let the test detect whether a group was left as it was.
      cornea.SetR0fl(7.5);
      cornea.SetRS1(7.9);
      TopoEye e = ExampleEye(0);
      c.set(e, bad);
      const TopoEyeResult r = UpdateEye(cornea, e, ',');
      EXPECT_EQ(r.central.has_value(), !c.centralKept) << c.field;
      EXPECT_EQ(r.toriPeri.has_value(), !c.sagittalKept) << c.field;
      if (c.centralKept) {
        EXPECT_EQ(cornea.R0fl(), 7.5) << c.field;
      }
      if (c.sagittalKept) {
        EXPECT_EQ(cornea.Rs1(), 7.9) << c.field;
      }
      EXPECT_FALSE(r.em);
      EXPECT_FALSE(r.showTransfer);
      std::string all = r.toriPeri.value_or("");
      if (r.central) all += r.central->axis1 + r.central->toriCentr + r.central->hhAstigCentr;
      for (const auto& text : r.eccentricities) all += text;
      // Catches "nan" and "inf" by any of their letters; digits, commas and minus signs contain
      // none of them.
      EXPECT_EQ(all.find_first_of("naif"), std::string::npos) << c.field << ": " << all;
    }
  }
  EXPECT_FALSE(HoldsValue(kNaN));
  EXPECT_FALSE(HoldsValue(kNoValue));
  // Zero counts as a value; only non-finite numbers and the no-value marker do not.
  EXPECT_TRUE(HoldsValue(0));
}

}  // namespace

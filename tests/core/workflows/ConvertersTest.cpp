/*
 * Checks the converters. ConvertHSA carries a spectacle refraction at a vertex distance to the
 * cornea and returns formatted texts, or nothing when it refuses. CylinderLeft and
 * HsaInputsComplete decide whether the axis field is needed and whether the inputs can be read.
 * QToEccentricity and EccentricityToQ convert the asphericity Q-value to a signed eccentricity and
 * back.
 */
#include "workflows/Converters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "workflows/Common.h"

namespace {

using namespace workflows::convert;

TEST(HsaConverter, Conversions) {
  TCalculationToric engine;
  struct Case {
    double sph, cyl, axis, hsa;
    const char *sph0, *cyl0, *axis0;
  };
  // Each meridian becomes F/(1 − hsa·F) with hsa in metres. For example, −5 at 12 mm gives −5/1.06
  // = −4,72, and −6 gives −5,60, so the cylinder is −0,88. The plus cylinder in the second row
  // comes out in minus form with axis 0.
  const Case cases[] = {
      {-5.00, -1.00, 180, 12, "-4,72", "-0,88", "180"},
      {-2.00, +1.00, 90, 12, "-0,99", "-0,96", "0"},
      {+3.00, 0.0, 0, 12, "3,11", "0,00", "0"},
  };
  for (const Case& c : cases) {
    const auto r = ConvertHSA(engine, c.sph, c.cyl, c.axis, c.hsa, ',');
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sphText, c.sph0);
    EXPECT_EQ(r->cylText, c.cyl0);
    EXPECT_EQ(r->axisText, c.axis0);
  }
  // 100 D at 10 mm makes the denominator 1 − 0.01·100 = 0, so the conversion is refused.
  EXPECT_FALSE(ConvertHSA(engine, 100, 0, 0, 10, ','));
}

TEST(HsaConverter, RefusedConversionGivesNoNumbers) {
  TCalculationToric engine;
  struct Case {
    const char* label;
    double sph, cyl, axis, hsa;
  };
  const Case cases[] = {
      {"sphere 493,33 and cylinder -426,67 before", 25, 12, 0, 25},
      {"the pole: +40 at 25 mm", 25, 15, 0, 25},
      {"plus turned minus: +37 at 25 mm with cylinder 12", 25, 12, 90, 25},
      {"beyond 60 D: +25 at 25 mm", 25, 0, 0, 25},
      {"no number", std::numeric_limits<double>::quiet_NaN(), 0, 0, 12},
      {"no number", -5, 0, 0, std::numeric_limits<double>::infinity()},
  };
  for (const Case& c : cases) EXPECT_FALSE(ConvertHSA(engine, c.sph, c.cyl, c.axis, c.hsa, ',')) << c.label;
  EXPECT_EQ(workflows::kMsgVertexConversion,
            "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden.");
  // The strongest values the fields accept short of that still convert.
  const auto r = ConvertHSA(engine, 25, 12, 0, 5, ',');
  ASSERT_TRUE(r);
  EXPECT_EQ(r->sphText, "45,40");  // 37 / 0.815
  EXPECT_EQ(r->cylText, "-16,83");  // 25 / 0.875 - 37 / 0.815
  // Minus powers only grow the denominator (1 + 0.025·37), so they still convert at 25 mm.
  EXPECT_TRUE(ConvertHSA(engine, -25, -12, 0, 25, ','));
}

TEST(HsaConverter, CylinderFieldDecidesAxis) {
  struct Case {
    const char* text;
    bool becomesZero, axisNeeded;
  };
  // An empty cylinder text is replaced by "0". Only a nonzero cylinder makes the axis required.
  const Case cases[] = {{"", true, false},       {"0.00", false, false}, {"0.25", false, true},
                        {"-0.25", false, true},  {"12.00", false, true}};
  for (const Case& c : cases) {
    const CylLeave r = CylinderLeft(c.text);
    EXPECT_EQ(r.newText.has_value(), c.becomesZero) << c.text;
    if (r.newText) {
      EXPECT_EQ(*r.newText, "0");
    }
    EXPECT_EQ(r.axisNeeded, c.axisNeeded) << c.text;
  }
  EXPECT_TRUE(HsaInputsComplete("3.00", "0", "", false, "12"));
  // Here the cylinder needs an axis but the axis text is empty, so the inputs are incomplete.
  EXPECT_FALSE(HsaInputsComplete("3.00", "0.25", "", true, "12"));
  EXPECT_FALSE(HsaInputsComplete("", "0", "", false, "12"));
  // Unreadable texts would read as -1 (a real -1.00 D): not complete.
  EXPECT_FALSE(HsaInputsComplete("1,5,3", "0", "", false, "12"));
  EXPECT_FALSE(HsaInputsComplete("3.00", "0.25", "x", true, "12"));
  // An hsa text with a blank inside is unreadable, so the inputs are incomplete.
  EXPECT_FALSE(HsaInputsComplete("3.00", "0", "", false, "1 2"));
}

// A prolate surface (Q below 0) has a positive eccentricity, an oblate one (Q above 0) a
// negative one; the way back gives the Q-value its sign again.
TEST(QConverter, BothDirectionsKeepTheSurfacesShape) {
  struct Case {
    const char* what;
    double from;
    bool fromQ;
    const char* shown;  // two decimals, ',' as separator
  };
  // The eccentricity is √|Q| with the sign opposite to Q. For example, Q −0.30 gives 0.5477, shown
  // as 0,55, and Q 40 gives −6,32. The way back is Q = −sign(e)·e², so e −0.55 gives Q 0.3025,
  // shown as 0,30.
  const Case cases[] = {
      {"prolate Q", -0.30, true, "0,55"},     {"oblate Q", 0.30, true, "-0,55"},
      {"prolate Q -0,25", -0.25, true, "0,50"}, {"oblate Q +0,25", 0.25, true, "-0,50"},
      {"sphere", 0.0, true, "0,00"},          {"beyond the field", 40, true, "-6,32"},
      {"oblate e", -0.55, false, "0,30"},     {"prolate e", 0.55, false, "-0,30"},
      {"oblate e -0,5", -0.5, false, "0,25"}, {"circle", 0.0, false, "0,00"},
  };
  for (const Case& c : cases) {
    const auto converted = c.fromQ ? QToEccentricity(c.from) : EccentricityToQ(c.from);
    ASSERT_TRUE(converted) << c.what;
    EXPECT_EQ(orvek::FormatFixed(*converted, 2, ','), c.shown) << c.what;
    // There and back keeps the sign.
    const auto back = c.fromQ ? EccentricityToQ(*converted) : QToEccentricity(*converted);
    EXPECT_NEAR(*back, c.from, 1e-12) << c.what;
  }
  EXPECT_EQ(*QToEccentricity(0), 0.0);
  // A negative zero eccentricity must come back as a positive zero Q.
  EXPECT_FALSE(std::signbit(*EccentricityToQ(-0.0)));
  EXPECT_FALSE(QToEccentricity(kQNoValue));
  EXPECT_FALSE(QToEccentricity(-1000));
  EXPECT_FALSE(EccentricityToQ(kQNoValue));
  EXPECT_FALSE(EccentricityToQ(std::numeric_limits<double>::quiet_NaN()));
  // ±1e200, whose square lies beyond a double's range, give no Q-value.
  EXPECT_FALSE(EccentricityToQ(1e200));
  EXPECT_FALSE(EccentricityToQ(-1e200));
}

}  // namespace

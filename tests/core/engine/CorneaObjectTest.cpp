#include "engine/CorneaObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TCornea MakeCornea(double rfl, double rst, double rs1, double rs2, double rs3, double rs4,
                   double mw) {
  TCornea c;
  c.SetR0fl(rfl);
  c.SetR0st(rst);
  c.SetRS1(rs1);
  c.SetRS2(rs2);
  c.SetRS3(rs3);
  c.SetRS4(rs4);
  c.SetMW(mw);
  return c;
}

TEST(Cornea, NewInstanceIsZero) {
  TCornea c;
  EXPECT_EQ(c.CentralAstig(), 0.0);
  EXPECT_EQ(c.HHAstig(), 0.0);
  EXPECT_EQ(c.PeripherAstig(), 0.0);
  EXPECT_EQ(c.epsMittel(), 0.0);
  EXPECT_FALSE(c.Keratokonus());
}

TEST(Cornea, CentralValues) {
  TCornea c = MakeCornea(7.8, 7.6, 0, 0, 0, 0, 30);
  EXPECT_NEAR(c.CentralAstig(), 0.2, 1e-12);
  EXPECT_NEAR(c.HHAstig(), (1 / 7.8 - 1 / 7.6) * 376.0, 1e-12);
  EXPECT_NEAR(c.HHAstig(), -1.269, 0.0005);
  for (auto [rfl, rst] : {std::pair{0.0, 7.6}, {7.8, 0.0}, {kNaN, 7.6}, {kInf, -kInf}}) {
    c.SetR0fl(rfl);
    c.SetR0st(rst);
    EXPECT_EQ(c.HHAstig(), 0.0) << rfl << "/" << rst;
    EXPECT_TRUE(std::isfinite(c.CentralAstig()));
  }
}

TEST(Cornea, PeripheralAndMeanEccentricity) {
  const TCornea c = MakeCornea(7.8, 7.6, 8.0, 7.9, 8.1, 7.8, 30);
  EXPECT_NEAR(c.RSM(), 7.95, 1e-12);
  EXPECT_NEAR(c.epsMittel(), 0.498, 0.0005);
  EXPECT_NEAR(c.Rk1(), 8.2, 1e-12);
  EXPECT_NEAR(c.Rk2(), 7.7, 1e-12);
  EXPECT_NEAR(c.PeripherAstig(), 0.6, 1e-12);
}

TEST(Cornea, MissingRadiiFallBack) {
  // A raw sagittal radius <= 0 keeps its raw value, so the peripheral toricity is 0.
  TCornea c = MakeCornea(7.8, 7.6, 8.0, 0.0, 8.1, 7.8, 30);
  EXPECT_EQ(c.Rk2(), 0.0);
  EXPECT_EQ(c.PeripherAstig(), 0.0);
  // Without central radii the sagittal radii stay uncorrected.
  c = MakeCornea(0.0, 7.6, 8.0, 7.9, 8.1, 7.8, 30);
  EXPECT_EQ(c.Rk1(), 8.0);
  EXPECT_EQ(c.epsMittel(), 0.0);
  // Measuring angle 0 with a mean sagittal radius unlike the central mean: -1.
  c = MakeCornea(7.8, 7.6, 8.0, 7.9, 8.1, 7.8, 0);
  EXPECT_EQ(c.epsMittel(), -1.0);
  // Non-finite inputs never come back as NaN.
  for (double bad : {kNaN, kInf, -kInf}) {
    c = MakeCornea(7.8, 7.6, bad, 7.9, 8.1, 7.8, 30);
    EXPECT_TRUE(std::isfinite(c.PeripherAstig()));
    EXPECT_TRUE(std::isfinite(c.epsMittel()));
    EXPECT_TRUE(std::isfinite(c.RSM()));
    c = MakeCornea(7.8, 7.6, 8.0, 7.9, 8.1, 7.8, bad);
    EXPECT_TRUE(std::isfinite(c.epsMittel()));
  }
}

TEST(Cornea, GewRadiusBandsOnDecimalDifference) {
  struct Case {
    double a, b, expected;
  };
  const Case cases[] = {
      {7.5, 7.9, (7.9 + 2 * 7.5) / 3},  // 7.633...
      {7.5, 7.7, 7.6},                  // diff 0.2: mean
      {7.5, 8.3, 7.7},                  // diff 0.8: 1:3
      {7.5, 7.8, 7.65},                 // diff 0.3: mean (0.3 included)
      {7.6, 7.9, 7.75},                 // diff 0.3 wherever the pair lies
      {7.6, 7.91, (7.91 + 2 * 7.6) / 3},  // just above 0.3: 2:1
      {7.0, 7.7, 7.175},                // diff 0.7: 1:3 (0.7 included)
      {7.5, 8.2, 7.675},                // diff 0.7 wherever the pair lies
      {7.5, 8.19, (8.19 + 2 * 7.5) / 3},  // just below 0.7: 2:1
      {7.9, 7.5, (7.9 + 2 * 7.5) / 3},  // order does not matter
  };
  for (const Case& c : cases)
    EXPECT_NEAR(TCornea::GewRadius(c.a, c.b), c.expected, 1e-12) << c.a << ", " << c.b;
}

// The weighting band of a pair of sagittal radii follows their decimal difference: swept
// over the fields' whole range (5,00 to 20,00 mm, typed on the 0.01 grid), a pair on a limit
// and one step either side always falls into the same band.
TEST(Cornea, GewRadiusBandIsTheSameForTheSameDifferenceAcrossTheRange) {
  enum Band { Mean, TwoToOne, OneToThree };
  auto BandOf = [](double a, double b) {
    const double hi = std::max(a, b), lo = std::min(a, b);
    const double value = TCornea::GewRadius(a, b);
    if (value == (hi + lo) / 2.0) return Mean;
    if (value == (hi + 2.0 * lo) / 3.0) return TwoToOne;
    return OneToThree;
  };
  struct Case {
    const char* name;
    int difference;  // hundredths
    Band band;
  };
  const Case cases[] = {
      {"0,29", 29, Mean}, {"0,30", 30, Mean},       {"0,31", 31, TwoToOne},
      {"0,69", 69, TwoToOne}, {"0,70", 70, OneToThree}, {"0,71", 71, OneToThree},
  };
  for (const Case& c : cases) {
    int wrong = 0;
    for (int lo = 500; lo + c.difference <= 2000; ++lo) {
      const double a = lo / 100.0, b = (lo + c.difference) / 100.0;
      if (BandOf(a, b) != c.band || BandOf(b, a) != c.band) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "difference " << c.name;
  }
}

// A sagittal radius that the central toricity cancels is corrected to exactly 0, wherever
// the radii lie, and so gives no peripheral toricity.
TEST(Cornea, CorrectedSagittalRadiusOfZeroIsZero) {
  TCornea c = MakeCornea(13.30, 6.50, 8.0, 6.80, 8.0, 7.9, 30);
  EXPECT_EQ(c.Rk2(), 0.0);
  EXPECT_EQ(c.PeripherAstig(), 0.0);
  int wrong = 0;
  for (int rst = 500; rst + 680 <= 2000; ++rst) {
    c = MakeCornea((rst + 680) / 100.0, rst / 100.0, 8.0, 6.80, 8.0, 6.80, 30);
    if (c.Rk2() != 0.0 || c.Rk4() != 0.0 || c.PeripherAstig() != 0.0 || c.CentralAstig() != 6.80)
      ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Cornea, Exzentricity) {
  struct Case {
    double r, s, ang, expected;
  };
  const Case cases[] = {
      {7.8, 8.0, 30, std::sqrt(1 - (7.8 / 8.0) * (7.8 / 8.0)) / 0.5},  // ~0.444
      {7.8, 7.7, 30, -std::sqrt((7.8 / 7.7) * (7.8 / 7.7) - 1) / 0.5},  // ~-0.323
      {7.8, 7.8, 30, 0.0},
      {7.8, 8.0, 0, -1.0},
      {7.8, 7.7, 0, -1.0},
      {7.8, 0.0, 30, 0.0},
      {-9.0, -8.0, 30, -1.0},  // negative radicand
      {kNaN, 8.0, 30, -1.0},
      {7.8, 8.0, kNaN, -1.0},
      {7.8, kInf, 30, 2.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(TCornea::Exzentricity(c.r, c.s, c.ang), c.expected, 1e-9)
        << c.r << ", " << c.s << ", " << c.ang;
  EXPECT_NEAR(TCornea::Exzentricity(7.8, 8.0, 30), 0.444, 0.0005);
  EXPECT_NEAR(TCornea::Exzentricity(7.8, 7.7, 30), -0.323, 0.0005);
}

}  // namespace

#include "engine/Hundredths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A value is taken at its nearest hundredth, a tie away from zero as std::round takes it,
// whatever rounding the processor's instruction does.
TEST(Hundredths, NearestHundredthWithTiesAwayFromZero) {
  struct Case {
    double value;
    long double hundredths;
  };
  const Case cases[] = {
      {7.85, 785},   {-7.85, -785},  {0.45, 45},     {8.20 - 7.75, 45}, {0.125, 13},  {-0.125, -13},
      {0.135, 14},   {0.375, 38},    {-0.375, -38},  {0.004, 0},        {-0.004, 0},  {0.0, 0},
      {0.005, 1},    {1e12, 1e14L},  {12.345, 1235}, {-12.345, -1235},  {30.0, 3000}, {-0.625, -63},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hundredths::Of(c.value), c.hundredths) << c.value;
    EXPECT_EQ(hundredths::Of(c.value), std::round(static_cast<long double>(c.value) * 100.0L)) << c.value;
  }
}

TEST(Hundredths, ValuesBeyondCountingKeepTheirOwn) {
  EXPECT_TRUE(std::isnan(hundredths::Of(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(hundredths::Of(std::numeric_limits<double>::infinity()), std::numeric_limits<long double>::infinity());
  EXPECT_EQ(hundredths::Of(1e300), static_cast<long double>(1e300) * 100.0L);
  EXPECT_EQ(hundredths::Apart(7.40, 7.85), 45);
  EXPECT_EQ(hundredths::Limit(0.45L), 45);
}

}  // namespace

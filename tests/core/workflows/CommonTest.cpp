/*
 * Checks the range check on computed lens values. ResultOutOfRangeMessage builds the German
 * message from the quantity, the value and the field's limits, using the field's decimals and
 * separator. CheckResultRange returns that same message when the value is out of range and nothing
 * when it is in range. A value counts as within when its form, rounded to the field's decimals,
 * lies inside the limits.
 */
#include "workflows/Common.h"

#include <gtest/gtest.h>

#include <limits>

#include "workflows/FirstFit.h"

namespace firstfit = workflows::firstfit;

namespace {

using workflows::CheckResultRange;
using workflows::ResultOutOfRangeMessage;
using workflows::ResultQuantity;

// The decimals come from the field: kFitDg shows one, so 12.0 reads 12,0 against 8,0 to 11,8. A
// NaN has no number to name, so its message leaves the value out.
TEST(ResultRange, MessageNamesValueAndRangeWithTheFieldsDecimals) {
  struct Case {
    ResultQuantity quantity;
    double value;
    const orvek::FieldSpec* field;
    char separator;
    const char* message;
  };
  const Case cases[] = {
      {ResultQuantity::Power, 34.25, &firstfit::kFitDptfl, ',',
       "Die berechnete Linsenstärke von 34,25 dpt liegt außerhalb des Bereichs von -30,00 bis 30,00 dpt."},
      {ResultQuantity::Power, -32.75, &firstfit::kFitDptst, '.',
       "Die berechnete Linsenstärke von -32.75 dpt liegt außerhalb des Bereichs von -30.00 bis 30.00 dpt."},
      {ResultQuantity::Radius, 20.05, &firstfit::kFitR0fl, ',',
       "Der berechnete Radius von 20,05 mm liegt außerhalb des Bereichs von 5,00 bis 20,00 mm."},
      {ResultQuantity::Diameter, 12.0, &firstfit::kFitDg, ',',
       "Der berechnete Durchmesser von 12,0 mm liegt außerhalb des Bereichs von 8,0 bis 11,8 mm."},
      {ResultQuantity::Power, std::numeric_limits<double>::quiet_NaN(), &firstfit::kFitDptfl, ',',
       "Die berechnete Linsenstärke liegt außerhalb des Bereichs von -30,00 bis 30,00 dpt."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResultOutOfRangeMessage(c.quantity, c.value, *c.field, c.separator), c.message);
    // For an out-of-range value both calls must give the same text, so a caller may show the
    // check's result directly.
    EXPECT_EQ(CheckResultRange(c.quantity, c.value, *c.field, c.separator), c.message);
  }
}

// The value is rounded to the field's two decimals before it is compared with 5,00 to 20,00. So
// 20.004 shows 20,00 and is within, while 20.05 shows 20,05 and is not.
TEST(ResultRange, ValuesAreComparedAsTheFieldShowsThem) {
  struct Case {
    double value;
    bool within;
  } cases[] = {
      {5.35 - 0.35, true},  // 4.9999999999999996 shows 5,00
      {4.99, false},        {20.0, true},
      {20.05, false},       {20.004, true},
      {std::numeric_limits<double>::infinity(), false},
  };
  // The negation is true only when the check gives nothing back, which means the value is within.
  for (const Case& c : cases)
    EXPECT_EQ(!CheckResultRange(ResultQuantity::Radius, c.value, firstfit::kFitR0st, ','), c.within)
        << c.value;
}

}  // namespace

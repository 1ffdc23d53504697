/*
 * Tests the orvek value helpers that turn what a user typed into a field into a stored number and
 * back. FormatOnExit takes typed text with a comma or a point, blanks, a sign or an exponent. It
 * rounds the number to the field's step and writes it with a point, and ReadValue must read that
 * text back to the same value or else return the caller's default. Parameterised tables cover step
 * rounding and a corneal-radius field that converts keratometer readings. FormatFixed is checked
 * against the ExactFixed expansion and by a round trip through StringToFloat.
 */
#include "fields/OrvekValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ExactFixed.h"

namespace {

// One typed entry with its field's step and decimals, and the text and value expected once the
// field is left.
struct ExitCase {
  const char* typed;
  double step;
  int digits;
  const char* text;  // text after leaving
  double value;
};

// gtest calls this overload to name a failing parameter by its typed text rather than by its raw
// bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class FormatOnExitTest : public ::testing::TestWithParam<ExitCase> {};

// The formatted text must also read back to the same value; a failed read would return the default
// -99 and fail the last check.
TEST_P(FormatOnExitTest, RoundsToStepAndWritesPointNotation) {
  const auto& c = GetParam();
  const auto r = orvek::FormatOnExit(c.typed, c.step, c.digits);
  ASSERT_EQ(r.status, orvek::ExitResult::Status::Formatted) << c.typed;
  EXPECT_EQ(r.text, c.text) << c.typed;
  EXPECT_DOUBLE_EQ(r.value, c.value) << c.typed;
  EXPECT_DOUBLE_EQ(orvek::ReadValue(r.text, c.step, -99), c.value);
}

// Halves of a step go upward. "-1.125" is -4.5 steps of 0.25 and becomes -4 steps, "-1.00", while
// "1,13" is 4.52 steps and becomes 5 steps, "1.25". "-0,001" gives "0.00" with no minus sign.
INSTANTIATE_TEST_SUITE_P(
    Steps, FormatOnExitTest,
    ::testing::Values(ExitCase{"1,13", 0.25, 2, "1.25", 1.25}, ExitCase{"-1,13", 0.25, 2, "-1.25", -1.25},
                      ExitCase{"-1.125", 0.25, 2, "-1.00", -1.0}, ExitCase{"0", 0.25, 2, "0.00", 0.0},
                      ExitCase{"12.6", 1, 0, "13", 13}, ExitCase{"12,4", 1, 0, "12", 12},
                      ExitCase{"7,835", 0.01, 2, "7.84", 7.84}, ExitCase{" 7 , 8 ", 0.01, 2, "7.80", 7.8},
                      ExitCase{"0.65", 0.01, 2, "0.65", 0.65}, ExitCase{"-0,001", 0.01, 2, "0.00", 0.0},
                      ExitCase{"1e1", 0.1, 1, "10.0", 10.0}, ExitCase{"+9.25", 0.1, 1, "9.3", 9.3},
                      ExitCase{"7.875", 0.05, 2, "7.90", 7.9},
                      // typed halves go up as written, whatever their binary representation
                      ExitCase{"1.005", 0.01, 2, "1.01", 1.01}, ExitCase{"1,005", 0.01, 2, "1.01", 1.01},
                      ExitCase{"4.995", 0.01, 2, "5.00", 5.0}, ExitCase{"-1.005", 0.01, 2, "-1.00", -1.0},
                      ExitCase{"9.45", 0.1, 1, "9.5", 9.5}, ExitCase{"0.45e1", 1, 0, "5", 5},
                      ExitCase{"-0.004", 0.01, 2, "0.00", 0.0}, ExitCase{"007.8", 0.01, 2, "7.80", 7.8}));

// The text comes back unchanged with status Unreadable, and ReadValue gives the default for the
// same text. "inf", "nan" and hex are among the refused texts.
TEST(OrvekValue, UnreadableTextsStayAsTypedAndReadAsDefault) {
  for (const char* t : {"1.2.3", "+-", "7-", "1,5,3", "abc", ".", "-", "1e", "inf", "nan", "0x10"}) {
    const auto r = orvek::FormatOnExit(t, 0.01, 2);
    EXPECT_EQ(r.status, orvek::ExitResult::Status::Unreadable) << t;
    EXPECT_EQ(r.text, t);
    EXPECT_EQ(orvek::ReadValue(t, 0.01, -99), -99) << t;
  }
}

// Text made only of blanks counts as Empty, not as Unreadable.
TEST(OrvekValue, EmptyTextIsNotFormatted) {
  EXPECT_EQ(orvek::FormatOnExit("", 0.01, 2).status, orvek::ExitResult::Status::Empty);
  EXPECT_EQ(orvek::FormatOnExit("   ", 0.01, 2).status, orvek::ExitResult::Status::Empty);
  EXPECT_EQ(orvek::ReadValue("", 0.01, -99), -99);
}

// FormatOnExit accepts " 7 , 8 ", but ReadValue skips only leading blanks and refuses text with a
// blank inside a number.
TEST(OrvekValue, ReadBackKeepsInnerBlanksUnreadable) {
  EXPECT_EQ(orvek::ReadValue("7 .8", 0.01, -99), -99);
  EXPECT_DOUBLE_EQ(orvek::ReadValue("  7.8", 0.01, -99), 7.8);  // leading blanks are skipped
}

// 30000000 at step 0.01 is 3e9 steps, more than the step count allowed; see the limit traced
// below.
TEST(OrvekValue, TooManyStepsIsReported) {
  EXPECT_EQ(orvek::FormatOnExit("30000000", 0.01, 2).status, orvek::ExitResult::Status::TooLarge);
  EXPECT_FALSE(orvek::RoundToStep(1e300, 1).has_value());
  EXPECT_FALSE(orvek::RoundToStep(NAN, 1).has_value());
}

// Step 0 counts as step 1, so 2.6 rounds to 3.
TEST(OrvekValue, ZeroStepCountsAsOne) { EXPECT_EQ(*orvek::RoundToStep(2.6, 0), 3.0); }

TEST(OrvekValue, ForcedSignOnlyForPositiveValues) {
  EXPECT_EQ(orvek::FormatOnExit("1.5", 0.25, 2, true).text, "+1.50");
  EXPECT_EQ(orvek::FormatOnExit("0", 0.25, 2, true).text, "0.00");
  EXPECT_EQ(orvek::FormatOnExit("-1", 0.25, 2, true).text, "-1.00");
}

// FormatFixed rounds the double's exact binary value, not the typed digits. 0.125 is exact, so its
// half goes away from zero to "0,13". The double nearest 9.995 lies below the half, so it gives
// "9.99", unlike FormatOnExit, which rounds "4.995" up.
TEST(OrvekValue, FormatFixedRoundsDecimalHalvesAwayFromZero) {
  EXPECT_EQ(orvek::FormatFixed(0.125, 2, ','), "0,13");
  EXPECT_EQ(orvek::FormatFixed(-0.125, 2, ','), "-0,13");
  EXPECT_EQ(orvek::FormatFixed(2.5, 0), "3");
  EXPECT_EQ(orvek::FormatFixed(9.995, 2), "9.99");  // binary value lies below the half
  EXPECT_EQ(orvek::FormatFixed(99.996, 2), "100.00");
  EXPECT_EQ(orvek::FormatFixed(-0.0, 2), "0.00");
  EXPECT_EQ(orvek::FormatFixed(-0.004, 2), "0.00");
  EXPECT_EQ(orvek::FormatFixed(-4.72, 2, ','), "-4,72");
}

// A corneal radius field reads a keratometer reading (30 to 60 after rounding to its step) as
// the radius 337.5 / K rounded to its step; everything else stays as typed.
struct ReadingCase {
  const char* name;
  const char* typed;
  const char* text;        // after leaving
  double dioptres;         // the reading taken; 0: none
};

// Failing readings are named by their case name.
void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

class DioptreReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(DioptreReadingTest, CornealRadiusFieldTakesKeratometerReadings) {
  const ReadingCase& c = GetParam();
  // A two-decimal field with step 0.01 whose last flag turns on the keratometer rule.
  const orvek::FieldSpec radius{"EditFitRfl", 2, 0.01, 5, 20, -99, "Radius flach", "", true};
  const auto r = orvek::FormatOnExit(c.typed, radius);
  ASSERT_EQ(r.status, orvek::ExitResult::Status::Formatted);
  EXPECT_EQ(r.text, c.text);
  EXPECT_EQ(r.dioptres.value_or(0.0), c.dioptres);
  // Even a converted radius must read back through ReadValue to the value the exit returned.
  EXPECT_EQ(orvek::ReadValue(r.text, radius.step, -99), r.value);
  // A field without the rule keeps every value as typed.
  orvek::FieldSpec plain = radius;
  plain.takesDioptres = false;
  EXPECT_FALSE(orvek::FormatOnExit(c.typed, plain).dioptres.has_value());
}

// Example: "43,25" gives 337.5 / 43.25 = 7.8034, written "7.80". "36" gives 9.375, an exact half
// that goes up to "9.38". "29,995" first rounds to 30.00, so it counts as a reading and becomes
// 11.25.
INSTANTIATE_TEST_SUITE_P(
    Readings, DioptreReadingTest,
    ::testing::Values(ReadingCase{"Radius", "7,80", "7.80", 0}, ReadingCase{"UpperRadius", "20", "20.00", 0},
                      ReadingCase{"BetweenRadiiAndReadings", "25", "25.00", 0},
                      ReadingCase{"JustBelowReadings", "29,99", "29.99", 0},
                      ReadingCase{"RoundedOntoTheLowerEdge", "29,995", "11.25", 30},
                      ReadingCase{"LowerEdge", "30", "11.25", 30}, ReadingCase{"Flat", "43,25", "7.80", 43.25},
                      ReadingCase{"Steep", "44.50", "7.58", 44.5},
                      ReadingCase{"ExactHalfGoesUp", "36", "9.38", 36},
                      ReadingCase{"UpperEdgeExactHalf", "60", "5.63", 60},
                      ReadingCase{"RoundedOntoTheUpperEdge", "60,004", "5.63", 60},
                      ReadingCase{"JustAboveReadings", "60,01", "60.01", 0}),
    [](const ::testing::TestParamInfo<ReadingCase>& paramInfo) { return std::string(paramInfo.param.name); });

// 337.5 / 45 = 7.5 sits exactly on step 0.05; a reading of zero or NaN gives no radius.
TEST(OrvekValue, RadiusFromDioptresIsTheKeratometricRule) {
  EXPECT_EQ(orvek::RadiusFromDioptres(43.25, 0.01), 7.80);
  EXPECT_EQ(orvek::RadiusFromDioptres(45, 0.05), 7.50);
  EXPECT_FALSE(orvek::RadiusFromDioptres(0, 0.01).has_value());
  EXPECT_FALSE(orvek::RadiusFromDioptres(NAN, 0.01).has_value());
  EXPECT_TRUE(orvek::IsDioptreReading(30) && orvek::IsDioptreReading(60));
  EXPECT_FALSE(orvek::IsDioptreReading(29.99) || orvek::IsDioptreReading(60.01));
}

// Both bounds are inside the range, and NaN counts as out of range.
TEST(OrvekValue, RangeBoundsBelongToTheRange) {
  EXPECT_FALSE(orvek::IsOutOfRange(5.0, 5, 20));
  EXPECT_FALSE(orvek::IsOutOfRange(20.0, 5, 20));
  EXPECT_TRUE(orvek::IsOutOfRange(4.99, 5, 20));
  EXPECT_TRUE(orvek::IsOutOfRange(20.01, 5, 20));
  EXPECT_TRUE(orvek::IsOutOfRange(NAN, 5, 20));
}

}  // namespace

namespace {

// Whatever a caller passes, the helpers give a finite value or none, and a bounded text.
TEST(OrvekValue, HelpersAreSafeForExtremeArguments) {
  // 1e13 at step 1e6 is only 1e7 steps, so the number is formatted and written whole.
  EXPECT_EQ(orvek::FormatOnExit("10000000000000", 1e6, 0).text, "10000000000000");
  EXPECT_EQ(orvek::FormatOnExit("99999999999999999999e99", 0.01, 2).status,
            orvek::ExitResult::Status::TooLarge);
  // The step count must fit in a signed 32-bit integer. -21474836.48 is -2147483648 steps, the
  // lowest such value, but .49 is one step beyond it.
  EXPECT_EQ(orvek::FormatOnExit("-21474836.49", 0.01, 2).status, orvek::ExitResult::Status::TooLarge);
  EXPECT_EQ(orvek::FormatOnExit("-21474836.48", 0.01, 2).text, "-21474836.48");
  // An exponent that underflows is refused, yet a long plain decimal near zero rounds to "0.00".
  EXPECT_EQ(orvek::FormatOnExit("1e-9999", 0.01, 2).status, orvek::ExitResult::Status::Unreadable);
  EXPECT_EQ(orvek::FormatOnExit("0.000000000000000000000001", 0.01, 2).text, "0.00");

  // Decimals are capped at kMaxDigits. 1e308 has 309 integer digits, so its text is 309 digits,
  // the point and kMaxDigits zeros.
  const std::string huge = orvek::FormatFixed(1e308, 202);
  EXPECT_EQ(huge.size(), 309u + 1 + orvek::kMaxDigits);
  EXPECT_EQ(huge.substr(0, 4), "1000");
  EXPECT_EQ(orvek::FormatFixed(1.0, 600), "1." + std::string(orvek::kMaxDigits, '0'));
  // A negative decimal count acts as zero decimals, and -1.5 then rounds away from zero to "-2".
  EXPECT_EQ(orvek::FormatFixed(-1.5, -3), "-2");
  EXPECT_EQ(orvek::FormatFixed(INFINITY, 2), "");
  EXPECT_EQ(orvek::FormatFixed(NAN, 2), "");
  EXPECT_EQ(orvek::FormatFixed(5e-324, 2), "0.00");

  // With a factor of 0 the read yields the default and not a scaled value.
  EXPECT_EQ(orvek::ReadValue("7.8", 0.01, -99, 0.0), -99);  // factor 0
}

// The fixed-point text is the exactly rounded decimal value of the double, over the whole
// range of magnitudes and decimals: near the integer path's limits, at exact halves, for
// values just below and above a half, and for subnormals.
TEST(OrvekValue, FormatFixedMatchesTheExactDecimalExpansion) {
  // A fixed seed makes every run draw the same values.
  std::mt19937_64 random(20150305);
  std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1.005, 9.995, 99.996,
                                5e-324, -5e-324, 2.2250738585072014e-308, 18446744073709549568.0,
                                18446744073709551616.0, -18446744073709551616.0, 1e19, 9.5e18, 1e300,
                                9007199254740991.0, 9007199254740992.0, -4503599627370495.5, 0.0005, 0.0015};
  for (int e = -70; e <= 70; ++e) {
    for (int k = 0; k < 12; ++k) {
      // Shifting out 11 bits leaves 53 random bits, and scaling by 2^(e-53) keeps the value below
      // 2^e.
      const double v = std::ldexp(static_cast<double>(random() >> 11), e - 53);  // 53 random bits
      values.push_back(k % 2 ? -v : v);
      // A value on an exact decimal half and its neighbours.
      const double half = std::ldexp(static_cast<double>((random() >> 40) | 1), -(k % 6) - 1) * std::ldexp(1.0, e % 8);
      values.insert(values.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)});
    }
  }
  // Each value, at each decimal count and with both separators, must match the exact expansion
  // character for character.
  for (double v : values)
    for (int digits : {0, 1, 2, 3, 4, 6, 9, 12, 17, 18, 19, 25, orvek::kMaxDigits})
      for (char separator : {'.', ','})
        ASSERT_EQ(orvek::FormatFixed(v, digits, separator), ExactFixed(v, digits, separator))
            << std::hexfloat << v << " with " << digits << " decimals";
}

// Every value a two-decimal field can hold is written back as it was typed.
TEST(OrvekValue, FormatFixedWritesEveryHundredthAsTyped) {
  // Every hundredth from -30.00 to 30.00 is formatted and parsed back, and must equal the same
  // double.
  for (int i = -3000; i <= 3000; ++i) {
    const double v = i / 100.0;
    const std::string text = orvek::FormatFixed(v, 2);
    const auto back = orvek::StringToFloat(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, v) << text;
  }
}

}  // namespace

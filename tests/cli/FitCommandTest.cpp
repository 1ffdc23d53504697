/*
 * Tests the fit command end to end through Calc, which returns an exit status with the captured
 * standard output and error text. Status 0 carries a proposal, either as JSON or as plain order
 * text. Status 2 marks rejected input, and status 3 marks input that parses but cannot be fitted.
 * In every failing case nothing reaches standard output. Most cases start from FitArgs, then
 * append options or overwrite values in place so that each test changes one thing at a time.
 */
#include <gtest/gtest.h>

#include "CliSupport.h"
#include "cli/CliRun.h"

namespace {

TEST(FitCommand, JsonProposal) {
  const CliRun r = Calc(FitArgs({"--json"}));
  ASSERT_EQ(r.status, 0) << r.err;
  // The searches include the quoting, the spacing and often the trailing comma, so they pin the
  // exact JSON layout as well as the values.
  EXPECT_NE(r.out.find("\"type\": \"CLT_SPH\""), std::string::npos);
  EXPECT_NE(r.out.find("\"design\": \"CLD_QUON\""), std::string::npos);
  EXPECT_NE(r.out.find("\"r0fl\": 7.85,"), std::string::npos);
  EXPECT_NE(r.out.find("\"fv\": -2.5,"), std::string::npos);
  // The newline with no comma after 180 pins axis0 as written without a trailing comma.
  EXPECT_NE(r.out.find("\"axis0\": 180,\n"), std::string::npos);
  EXPECT_NE(r.out.find("\"tearLayer\": {"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

TEST(FitCommand, PlainOutputIsTheOrderTextWithTheLocaleSeparator) {
  // The second argument to Calc sets the decimal separator for the plain text, and the expected
  // output shows it applied to every number.
  const CliRun r = Calc(FitArgs({"--eye", "LA"}), ',');
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "LA:\nQUON \nMat=ZYQ\nR0=7,85\nF´=-2,50\nDg=9,6\nOhne Rückgabe\n");
}

TEST(FitCommand, SeparatorComesFromTheNamedLocaleNotTheProcess) {
  // The process runs in German; a point-locale user still gets points, and JSON always.
  struct {
    const char* locale;
    char separator;
  } const cases[] = {{"de_DE.UTF-8", ','}, {"C.UTF-8", '.'}, {"de_CH.UTF-8", '.'},
                     {"fr_FR.UTF-8", ','}, {"en_GB.UTF-8", '.'}, {"", '.'}};
  // The separator depends only on the locale name: de_CH gives a point while de_DE and fr_FR give
  // a comma, and an empty name falls back to a point.
  for (const auto& c : cases) EXPECT_EQ(cli::DecimalSeparatorOf(c.locale), c.separator) << c.locale;
  const CliRun r = Calc(FitArgs({"--eye", "RA"}), '.');
  EXPECT_NE(r.out.find("R0=7.85\nF´=-2.50\nDg=9.6\n"), std::string::npos) << r.out;
}

TEST(FitCommand, ValuesAreRoundedAndSwappedAsOnThePage) {
  // 7,304 rounds to 7.30, typed as the flat radius below the steep 7.8: the page exchanges
  // them, so the flat meridian is horizontal (MAC, 7.85) rather than vertical (toric, 7.90).
  const CliRun r = Calc({"fit", "--rfl", "7,304", "--rst", "7.8", "--aflm", "0", "--ecc", "0.45", "--hhd",
                         "11.5", "--sph", "-3", "--cyl", "-1", "--axis", "180", "--hsa", "12", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Because the radii are swapped, the flat meridian is horizontal and the type becomes CLT_MAC
  // instead of a toric type.
  EXPECT_NE(r.out.find("\"type\": \"CLT_MAC\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"r0fl\": 7.85,"), std::string::npos);
  EXPECT_NE(r.out.find("\"r0st\": 7.5,"), std::string::npos);
}

TEST(FitCommand, PrismAnswerAndSuitabilityCheck) {
  CliRun r = Calc({"fit", "--rfl", "7.80", "--rst", "7.60", "--aflm", "0", "--ecc", "0.45", "--hhd", "11.1",
                "--sph", "-3", "--cyl", "-2.25", "--axis", "180", "--hsa", "12", "--prism", "yes", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"prs\": 1.2,"), std::string::npos);
  EXPECT_NE(r.out.find("\"askedPrism\": true"), std::string::npos);
  EXPECT_NE(r.out.find("\"typeText\": \"QUON (VP-Classic)\""), std::string::npos);

  // Appending --ecc to FitArgs names the option a second time, and that duplicate alone is
  // rejected as input.
  r = Calc(FitArgs({"--ecc", "0.65"}));
  EXPECT_EQ(r.status, 2);  // given twice
  std::vector<std::string> a = FitArgs();
  // Overwriting the value in place avoids the duplicate, so the rejection comes from the
  // suitability check with status 3 and empty output.
  a[8] = "0.65";
  r = Calc(a);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Anpassung einer QUON nicht sinnvoll"), std::string::npos);
  // With --skip-check the same values give a proposal.
  a.push_back("--skip-check");
  r = Calc(a);
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(FitCommand, InputErrorsExitWithStatusTwo) {
  struct {
    const char* option;
    const char* value;
    const char* message;
  } cases[] = {
      {"--rfl", "4.99", "Der angegebene Wert für [Radius flach] ist außerhalb des zulässigen Bereichs von 5,00 bis 20,00"},
      {"--hsa", "30", "Der angegebene Wert für [HSA] ist außerhalb des zulässigen Bereichs von 5,00 bis 25,00"},
      {"--axis", "-1", "[Achse HH] ist außerhalb des zulässigen Bereichs von -0,10 bis 180,00"},
      {"--sph", "abc", "[Sph.]"},
      {"--ecc", "1e9", "[Exzentrizität] ist außerhalb"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> a = FitArgs();
    // The bound i + 1 < size keeps a[i + 1] in range, and an option in last position has no value
    // to replace.
    for (size_t i = 0; i + 1 < a.size(); ++i)
      if (a[i] == c.option) a[i + 1] = c.value;
    const CliRun r = Calc(a, ',');
    EXPECT_EQ(r.status, 2) << c.option;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // Leaving out a required value names that field in the error.
  CliRun r = Calc({"fit", "--rfl", "7.8"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("[Radius steil]"), std::string::npos) << r.err;
  r = Calc(FitArgs({"--bogus"}));
  EXPECT_EQ(r.status, 2);
  r = Calc(FitArgs({"--prism", "vielleicht"}));
  EXPECT_EQ(r.status, 2);
  // An empty argument list and an unknown command both count as input errors.
  r = Calc({});
  EXPECT_EQ(r.status, 2);
  r = Calc({"nonsense"});
  EXPECT_EQ(r.status, 2);
}

// The reproducers of extreme input: no proposal, the message, status 3.
TEST(FitCommand, ExtremeInputExitsWithStatusThreeAndItsMessage) {
  const char* const notConvertible =
      "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden.\n";
  struct Case {
    std::vector<std::string> extra;  // replaces the refraction of FitArgs
    const char* err;
  };
  const Case cases[] = {
      {{"--sph", "30", "--cyl", "9.75", "--axis", "0", "--hsa", "25"}, notConvertible},  // 6360,25 before
      {{"--sph", "30", "--cyl", "15", "--axis", "0", "--hsa", "25"}, notConvertible},    // -359,75 before
      {{"--sph", "30", "--cyl", "10", "--axis", "0", "--hsa", "25"}, notConvertible},    // the pole
      {{"--sph", "28.5", "--cyl", "15", "--axis", "0", "--hsa", "23"}, notConvertible},  // 86999,75 before
      {{"--sph", "25", "--cyl", "0", "--axis", "0", "--hsa", "12"},
       "Die berechnete Linsenstärke von 36,00 dpt liegt außerhalb des Bereichs von -30,00 bis 30,00 dpt.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> a = FitArgs();
    // Cutting the list after the eleventh entry drops the refraction of FitArgs, so each case can
    // supply its own.
    a.resize(11);  // up to and including --hhd 11.5
    a.insert(a.end(), c.extra.begin(), c.extra.end());
    for (bool json : {false, true}) {
      // The --json flag is appended only on the second pass, and the refusal must still print
      // nothing to standard output.
      if (json) a.push_back("--json");
      const CliRun r = Calc(a);
      // extra[1] and extra[3] are the sphere and cylinder values, which identify the failing case.
      EXPECT_EQ(r.status, 3) << c.extra[1] << " " << c.extra[3];
      EXPECT_EQ(r.err, c.err);
      EXPECT_EQ(r.out, "");
    }
  }
  // A flat radius of 20,00 would need a lens of 20,05.
  const CliRun r = Calc({"fit", "--rfl", "20", "--rst", "19.9", "--aflm", "0", "--ecc", "0.45", "--hhd", "11.5",
                         "--sph", "-3", "--cyl", "0", "--axis", "0", "--hsa", "12"});
  // The input radius is inside its range, but the computed lens radius is not, so the refusal
  // comes from the calculation with status 3.
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "Der berechnete Radius von 20,05 mm liegt außerhalb des Bereichs von 5,00 bis 20,00 mm.\n");
}

// A keratometer reading in dioptres gives the proposal of the radius it stands for; values
// around the readings keep the range message.
TEST(FitCommand, CornealRadiiTakeKeratometerReadings) {
  struct {
    const char* option;
    const char* reading;
    // The listed pairs agree with 337.5 divided by the reading, e.g. 337.5 / 30 = 11.25 and 337.5
    // / 60 = 5.625, which rounds to 5.63.
    const char* radius;  // nullptr: refused as out of range
  } const cases[] = {
      {"--rfl", "43,25", "7.80"}, {"--rst", "44.41", "7.60"},  {"--rfl", "30", "11.25"},
      {"--rfl", "29,995", "11.25"}, {"--rst", "60", "5.63"},  {"--rst", "60,004", "5.63"},
      {"--rfl", "29,99", nullptr},  {"--rfl", "25", nullptr},  {"--rst", "60,01", nullptr},
  };
  // The lambda overwrites the value after the named option in the JSON argument list and leaves
  // every other value as it is.
  auto with = [](const char* option, const char* value) {
    std::vector<std::string> a = FitArgs({"--json"});
    for (size_t i = 0; i + 1 < a.size(); ++i)
      if (a[i] == option) a[i + 1] = value;
    return a;
  };
  for (const auto& c : cases) {
    const CliRun r = Calc(with(c.option, c.reading));
    // Readings just inside the bounds are accepted (29,995 and 60,004), while 29,99 and 60,01 are
    // refused with the radius range message.
    if (!c.radius) {
      EXPECT_EQ(r.status, 2) << c.reading;
      EXPECT_NE(r.err.find("ist außerhalb des zulässigen Bereichs von 5,00 bis 20,00"), std::string::npos) << r.err;
      continue;
    }
    // An accepted reading must behave exactly like typing its radius, down to status, output and
    // error text.
    const CliRun same = Calc(with(c.option, c.radius));
    EXPECT_EQ(r.status, same.status) << c.reading;
    EXPECT_EQ(r.out, same.out) << c.reading;
    EXPECT_EQ(r.err, same.err) << c.reading;
  }
  // The example reading: the flat radius 7.80 of the first-fit example.
  EXPECT_NE(Calc(with("--rfl", "43,25")).out.find("\"r0fl\": 7.85,"), std::string::npos);
}

TEST(FitCommand, NoValueIsRefusedWithStatusTwo) {
  std::vector<std::string> a = FitArgs();
  // Writing -99 does not trigger a range error; the value is treated as not given.
  a[6] = "-99";  // --aflm
  const CliRun r = Calc(a);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "Die Angaben sind unvollständig: der Wert für [Achse flacher Meridian] (--aflm) entspricht dem "
            "Leerwert -99 und gilt als nicht angegeben.\n");
}

}  // namespace

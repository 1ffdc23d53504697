/*
 * Runs the hsa and q commands of quon-calc in-process through Calc and checks their plain and JSON
 * output, their exit status and their error messages. Plain output follows the separator handed to
 * Calc, which is a comma by default, while JSON always writes points, as the expected strings
 * show. Exit status 0 means a result, 2 means refused input and 3 means a conversion the hsa
 * command cannot make.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRun.h"

namespace {

TEST(HsaCommand, PlainAndJson) {
  CliRun r = Calc({"hsa", "--sph", "-5", "--cyl", "-1", "--axis", "180", "--hsa", "12"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The numbers agree with F / (1 - d · F) at d = 0.012 m applied to both meridians: -5 becomes
  // -4.717 and sph + cyl -6 becomes -5.597, so the cylinder is their difference -0.88.
  EXPECT_EQ(r.out, "Auf HSA0 umgerechnete Werte:\nSph.: -4,72\nZyl.: -0,88\nAchse: 180\nHSA: 0\n");
  // A plus cylinder comes out in minus form: -2 / +1 / 90 is -1 / -1 / 0. Then -1 / 1.012 = -0.988
  // is sph0, and the axis becomes 0.
  r = Calc({"hsa", "--sph", "-2", "--cyl", "1", "--axis", "90", "--hsa", "12", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"sph0\": -0.988"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"axis0\": 0\n"), std::string::npos) << r.out;
  // No cylinder: no axis needed, and it shows 0.
  r = Calc({"hsa", "--sph", "3", "--hsa", "12"}, '.');
  EXPECT_EQ(r.out, "Auf HSA0 umgerechnete Werte:\nSph.: 3.11\nZyl.: 0.00\nHSA: 0\n");
}

TEST(HsaCommand, RefusedConversionExitsWithStatusThree) {
  // Sphere 493,33 and cylinder -426,67 before.
  const CliRun r = Calc({"hsa", "--sph", "25", "--cyl", "12", "--axis", "0", "--hsa", "25"});
  // The refusal goes only to standard error, with status 3 and nothing printed as a result.
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden.\n");
  EXPECT_EQ(r.out, "");
}

TEST(HsaCommand, InputErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each case is refused with exit status 2, and each message below needs only to be a substring
  // of the error. HSA 0 shows that zero is range-checked too. A cylinder without an axis, and an
  // axis without a cylinder, are both refused.
  const Case cases[] = {
      {{"hsa", "--sph", "-5", "--hsa", "30"},
       "Der angegebene Wert für [HSA] ist außerhalb des zulässigen Bereichs von 5,00 bis 25,00"},
      {{"hsa", "--sph", "-5", "--hsa", "0"}, "[HSA]"},
      {{"hsa", "--sph", "-5", "--cyl", "15", "--axis", "0", "--hsa", "12"},
       "[Zyl.] ist außerhalb des zulässigen Bereichs von -12,00 bis 12,00"},
      {{"hsa", "--sph", "-5", "--cyl", "0.25", "--hsa", "12"}, "Fehlende Angabe für [Achse]"},
      {{"hsa", "--sph", "-5", "--axis", "90", "--hsa", "12"}, "--axis"},
      {{"hsa", "--hsa", "12"}, "Fehlende Angabe für [Sph.]"},
  };
  for (const Case& c : cases) {
    const CliRun r = Calc(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(QCommand, BothDirectionsWithoutRangeMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
  };
  const Case cases[] = {
      {{"q", "--q", "-0.25"}, "Mittlere Exzentrizität: 0,50\n"},
      {{"q", "--q", "0,25"}, "Mittlere Exzentrizität: -0,50\n"},  // oblate: negative
      {{"q", "--q", "0,30"}, "Mittlere Exzentrizität: -0,55\n"},
      {{"q", "--q", "-0,30"}, "Mittlere Exzentrizität: 0,55\n"},
      {{"q", "--q", "40"}, "Mittlere Exzentrizität: -6,32\n"},
      {{"q", "--ecc", "-0.55"}, "Q-Wert: 0,30\n"},
      {{"q", "--ecc", "0,55"}, "Q-Wert: -0,30\n"},
      {{"q", "--ecc", "-0.5"}, "Q-Wert: 0,25\n"},
      {{"q", "--ecc", "0.5", "--json"}, "{\n  \"q\": -0.25\n}\n"},
      {{"q", "--ecc", "-0.5", "--json"}, "{\n  \"q\": 0.25\n}\n"},
      {{"q", "--q", "-0.25", "--json"}, "{\n  \"ecc\": 0.5\n}\n"},
      {{"q", "--q", "0.25", "--json"}, "{\n  \"ecc\": -0.5\n}\n"},
  };
  for (const Case& c : cases) {
    const CliRun r = Calc(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
  // Each of these arguments is refused with status 2 and nothing on standard output: an
  // out-of-range q, neither quantity, both quantities, and a value that is no number.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"q", "--q", "-999"}, {"q"}, {"q", "--q", "1", "--ecc", "1"}, {"q", "--q", "x"}}) {
    const CliRun r = Calc(args);
    EXPECT_EQ(r.status, 2) << args.size();
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace

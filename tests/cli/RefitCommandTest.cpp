/*
 * Runs the refit subcommand end to end through Calc and checks the exit status, standard output
 * and standard error of each run, either by substring or by exact match. A base argument list for
 * a spherical trial lens is built once, and each case extends it with With or edits it with
 * Replaced, so a case differs only in the options it names. Status 0 comes with a result on out,
 * status 2 with refused input, and status 3 with a failed calculation or page check. In every
 * status 2 or 3 case shown, out stays empty and the message is on err.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRun.h"

namespace {

// Spherical trial lens, over-refraction -0.50, final lens 7.80 / 7.40.
std::vector<std::string> BtcArgs() {
  // Options and their values alternate, so Replaced finds each value directly after its option.
  // There is no --json here, so the plain output is what a test gets unless it adds --json itself.
  return {"refit",       "--trial-type", "SPH",   "--trial-mat", "Boston-EQ-UV",
          "--trial-rfl", "7.80",         "--trial-fl", "-3.00",   "--sph",
          "-0.50",       "--hsa",        "12",    "--final-rfl", "7.80",
          "--final-rst", "7.40",         "--final-mat", "Boston-EQ-UV", "--dg", "9.6"};
}

// Both lists are taken by value, so the base list passed in is never changed and a const base can
// be reused across cases.
std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Overwrites the value after every occurrence of option. The bound i + 1 < size stops an option in
// the last slot from indexing past the end, and an absent option leaves the list unchanged. For
// example, Replaced(BtcArgs(), "--dg", "25") ends the list with "--dg", "25".
std::vector<std::string> Replaced(std::vector<std::string> args, const std::string& option,
                                  const std::string& value) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == option) args[i + 1] = value;
  return args;
}

// The JSON keeps the quarter-rounded powers -3.5/-5.75 next to the uncorrected -3.497/-5.825.
// Numeric fields use a point, while geometryLine and orderText keep comma decimals inside their
// strings. The order text heads with RA and ends with the return line when neither --eye nor
// --without-return is given.
TEST(RefitCommand, JsonOfCompensatedBitoric) {
  const CliRun r = Calc(With(BtcArgs(), {"--json"}));
  // ASSERT stops the test on a failed run, so the substring checks below add no noise, and
  // streaming err shows why the run was refused.
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* expected :
       {"\"result\": 1,", "\"type\": \"sBTC\",", "\"typeCode\": \"QUON-BTC \",",
        "\"Dptfl\": -3.5,", "\"Dptst\": -5.75,", "\"DptflUncorr\": -3.497,",
        "\"DptstUncorr\": -5.825,", "\"btxAsked\": false,",
        "\"geometryLine\": \"R0 fl. 7,80 / R0 st. 7,40   dg 9,6\",",
        "\"orderText\": \"RA:\\nQUON-BTC \\nBoston-EQ-UV\\nR0 fl. 7,80 / R0 st. 7,40   dg "
        "9,6\\nF´ fl. -3,50dpt / F´ st. -5,75dpt\\nMit Rückgabe\""})
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
}

TEST(RefitCommand, PlainOutputUsesSeparator) {
  // The second argument '.' switches the plain output to point decimals, so -3.50 replaces the
  // default -3,50. --eye LA and --without-return change the first and last lines of the order
  // text.
  const CliRun r = Calc(With(BtcArgs(), {"--without-return", "--eye", "LA"}), '.');
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("F´ fl. -3.50dpt / F´ st. -5.75dpt\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("LA:\nQUON-BTC \nBoston-EQ-UV\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Ohne Rückgabe\n"), std::string::npos) << r.out;
}

// A back-toric RT trial with cylinder at axis 87 makes the engine ask the BTX question in every
// case (btxAsked true). Only the answer "yes" turns the final lens into sBTX.
TEST(RefitCommand, ScriptedBtxAnswer) {
  const std::vector<std::string> base = {
      "refit", "--trial-type", "RT",   "--trial-mat", "ZYQ",  "--trial-rfl", "7.80",
      "--trial-rst", "7.40", "--trial-fl", "-3.00", "--sph", "-0.75", "--cyl", "-0.75",
      "--axis", "87", "--hsa", "12", "--final-rfl", "7.80", "--final-mat", "Boston-EQ-UV",
      "--json"};
  struct Case {
    std::vector<std::string> extra;
    const char* type;
  };
  // The empty extra list means no --btx at all, and it ends in sBTC just like "no".
  const Case cases[] = {{{}, "sBTC"}, {{"--btx", "no"}, "sBTC"}, {{"--btx", "yes"}, "sBTX"}};
  for (const Case& c : cases) {
    const CliRun r = Calc(With(base, c.extra));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(std::string("\"type\": \"") + c.type + "\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"btxAsked\": true"), std::string::npos);
  }
  // Without --final-rst the final steep radius is the trial steep radius, as prefilled.
  EXPECT_NE(Calc(With(base, {"--btx", "yes"})).out.find("R0 st. 7,40"), std::string::npos);
}

// Each case must be refused with status 2 and an empty out, and err must contain the given
// fragment. Because the match uses find, a bracketed field name alone is enough where the whole
// sentence is not pinned. The cases are: a field the SPH type lacks, a diameter outside 5 to 20,
// an unreadable number, an unknown type or material, ZYQ accepted for the trial lens but not the
// final lens, a missing trial power, and an unknown --btx answer.
TEST(RefitCommand, InputErrorsExitWith2) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {"field hidden by SPH", With(BtcArgs(), {"--trial-rst", "7.40"}),
       "Der Messlinsentyp SPH hat kein Feld [Messlinse R0 steil]"},
      {"axis hidden by SPH", With(BtcArgs(), {"--trial-a", "10"}), "[Messlinse Achse]"},
      {"diameter out of range", Replaced(BtcArgs(), "--dg", "25"),
       "Der angegebene Wert für [Rezeptlinse Durchmesser] ist außerhalb des zulässigen Bereichs "
       "von 5,00 bis 20,00"},
      {"unreadable", Replaced(BtcArgs(), "--trial-rfl", "7,8x"),
       "[Messlinse R0 flach]"},
      {"unknown type", {"refit", "--trial-type", "XYZ"}, "Unbekannter Messlinsentyp"},
      {"unknown material",
       {"refit", "--trial-type", "SPH", "--trial-mat", "PMMA"}, "Unbekanntes Messlinsenmaterial"},
      {"ZYQ is no final material",
       {"refit", "--trial-type", "SPH", "--trial-mat", "ZYQ", "--final-mat", "ZYQ"},
       "Unbekanntes Material der Rezeptlinse"},
      {"missing power",
       {"refit", "--trial-type", "SPH", "--trial-mat", "ZYQ", "--final-mat", "Pa-HDS-UV",
        "--trial-rfl", "7.8"},
       "Fehlende Angabe für [Messlinse F´ flach]"},
      {"btx answer", With(BtcArgs(), {"--btx", "vielleicht"}), "--btx"},
  };
  for (const Case& c : cases) {
    const CliRun r = Calc(c.args);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.what;
  }
}

// These BT trial lenses fail consistency checks on their radii and powers, so the run exits with
// status 3 and err holds exactly the check's message plus a newline. The second case shows that
// radii typed exactly 0.20 apart (7.80/7.60) are already refused. The third shows that a flat
// power of -3.00 against a steep -2.5 is refused.
TEST(RefitCommand, PageChecksAndFailuresExitWith3) {
  const std::vector<std::string> bt = {"refit", "--trial-type", "BT", "--trial-mat", "ZYQ",
                                       "--trial-fl", "-3.00", "--sph", "-0.50", "--hsa", "12",
                                       "--final-rfl", "7.80", "--final-mat", "Boston-EQ-UV"};
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {With(bt, {"--trial-rfl", "7.60", "--trial-rst", "7.80", "--trial-st", "-5"}), "Rfl < Rst"},
      {With(bt, {"--trial-rfl", "7.80", "--trial-rst", "7.60", "--trial-st", "-5"}),
       "Rfl-Rst <0.2mm"},
      {With(bt, {"--trial-rfl", "7.80", "--trial-rst", "7.40", "--trial-st", "-2.5"}),
       "BT: dptfl<dptst"},
  };
  for (const Case& c : cases) {
    const CliRun r = Calc(c.args);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, std::string(c.message) + "\n");
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(RefitCommand, ExtremeOverRefractionExitsWith3) {
  const std::vector<std::string> sph = {"refit", "--trial-type", "SPH", "--trial-mat", "ZYQ",
                                        "--trial-rfl", "7.8", "--final-rfl", "7.8",
                                        "--final-mat", "Boston-EQ-UV"};
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  // The first two cases are refused during vertex conversion at 25 mm. The third converts (25 / (1
  // - 0.012 * 25) ≈ 35.71, plus the trial power 10 gives 45.71, rounded to 45.75), but that lens
  // power is outside ±30, so it is refused as well.
  const Case cases[] = {
      // Refused by the vertex-distance guard, in the words of the page and of quon-calc hsa.
      {With(sph, {"--trial-fl", "-3", "--sph", "30", "--cyl", "9.75", "--axis", "0", "--hsa", "25"}),
       "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden.\n"},
      {With(sph, {"--trial-fl", "-3", "--sph", "30", "--cyl", "15", "--axis", "0", "--hsa", "25"}),
       "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden.\n"},
      {With(sph, {"--trial-fl", "10", "--sph", "25", "--hsa", "12"}),
       "Die berechnete Linsenstärke von 45,75 dpt liegt außerhalb des Bereichs von -30,00 bis 30,00 dpt.\n"},
  };
  for (const Case& c : cases) {
    const CliRun r = Calc(c.args);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(r.out.empty());
  }
  // The hsa command refuses with the same sentence as refit. Here the stronger meridian, 25 + 12 =
  // 37 D at 12 mm, would convert to 37 / 0.556 ≈ 66.5 D.
  const CliRun hsa = Calc({"hsa", "--sph", "25", "--cyl", "12", "--axis", "0", "--hsa", "12"});
  EXPECT_EQ(hsa.status, 3);
  EXPECT_EQ(hsa.err, "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden.\n");
  // Strong, yet within what the guard converts: a lens, also where the over-refraction at
  // vertex distance 0 lies beyond the range of its fields on the page.
  const CliRun strong = Calc({"refit", "--trial-type", "SPH", "--trial-mat", "Boston-EQ-UV", "--trial-rfl", "7.80",
                              "--trial-fl", "-10", "--sph", "23", "--hsa", "12", "--final-rfl", "7.80",
                              "--final-mat", "Boston-EQ-UV"});
  EXPECT_EQ(strong.status, 0) << strong.err;
  // Since the final radius equals the trial radius, the power is the converted over-refraction
  // plus the trial power: 23 / (1 - 0.276) ≈ 31.77, minus 10 gives 21.77, shown as 21,75.
  EXPECT_NE(strong.out.find("F´ 21,75dpt\n"), std::string::npos) << strong.out;
}

TEST(RefitCommand, RotationOption) {
  // Without --stab the rotation is the page's preset 0; a given -99 is a rotation of -99°,
  // not the page's empty field.
  const std::vector<std::string> rt = {"refit", "--trial-type", "RT", "--trial-mat", "ZYQ", "--trial-rfl", "7.80",
                                       "--trial-rst", "7.40", "--trial-fl", "-3.00", "--sph", "-0.75", "--cyl",
                                       "-0.75", "--axis", "90", "--hsa", "12", "--final-rfl", "7.80",
                                       "--final-mat", "Boston-EQ-UV", "--btx", "yes"};
  struct Case {
    std::vector<std::string> extra;
    const char* power;
  };
  // Rotations 0 and 180 give the same lens as no --stab. Only -99 moves the axis, and the result
  // is the bitoric with the angle shown as Ag 1,8°.
  const Case cases[] = {{{}, "F´ fl. -4,50dpt / F´ st. -6,75dpt\n"},
                        {{"--stab", "0"}, "F´ fl. -4,50dpt / F´ st. -6,75dpt\n"},
                        {{"--stab", "180"}, "F´ fl. -4,50dpt / F´ st. -6,75dpt\n"},
                        {{"--stab", "-99"}, "F´ fl. -3,75dpt / F´ st. -7,50dpt  Ag 1,8°\n"}};
  for (const Case& c : cases) {
    const CliRun r = Calc(With(rt, c.extra));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.power), std::string::npos) << r.out;
  }
  // 181 lies beyond the field, as on the page.
  EXPECT_EQ(Calc(With(rt, {"--stab", "181"})).status, 2);
}

}  // namespace

// Decisions on the difference of two typed radii, through quon-calc as a practitioner calls
// it: the same decimal difference decides alike wherever the radii lie, and the account
// names the difference it decided on. German separator and the point of C.UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/CliRun.h"

namespace {

// Radii in German notation; the point of C.UTF-8 reads them as well once ',' becomes '.'.
std::string InLocale(std::string text, char separator) {
  // Only commas change, so with ',' the text comes back as typed and with '.' "7,85" becomes
  // "7.85".
  for (char& c : text)
    if (c == ',') c = separator;
  return text;
}

// The eye data other than the radii and the flat meridian is fixed, and "--json" is always the
// last element, which the account test overwrites. The "aflm" value goes in unchanged because it
// holds no separator.
std::vector<std::string> Fit(const char* rfl, const char* rst, const char* aflm, char separator) {
  return {"fit",  "--rfl", InLocale(rfl, separator), "--rst", InLocale(rst, separator), "--aflm", aflm,
          "--ecc", InLocale("0,45", separator), "--hhd", InLocale("11,5", separator),
          "--sph", "-3", "--cyl", "0", "--axis", "0", "--hsa", "12", "--json"};
}

TEST(LimitsCommand, FirstFitLensTypeAtTheToricityLimits) {
  struct Case {
    const char* what;
    const char* rfl;
    const char* rst;
    const char* aflm;
    std::vector<std::string> types;  // the lens types the row allows
  };
  // Either toric type passes a toric row, so the test fixes the decision and not the design chosen
  // within it.
  const std::vector<std::string> toric = {"CLT_RT", "CLT_BTC"};
  // Each decision is checked at two places with the same decimal difference: 7,85 − 7,40 and 8,00
  // − 7,55 are both 0,45. An "aflm" of 0 is the horizontal case and 90 the vertical one.
  // Horizontally 0,45 gives MAC while 0,44 stays spherical; vertically 0,35 is already toric.
  const Case cases[] = {
      {"0,45 horizontal: MAC", "7,85", "7,40", "0", {"CLT_MAC"}},
      {"0,45 horizontal elsewhere: MAC", "8,00", "7,55", "0", {"CLT_MAC"}},
      {"0,44 horizontal: spherical", "7,84", "7,40", "0", {"CLT_SPH"}},
      {"0,60 horizontal: toric", "8,00", "7,40", "0", toric},
      {"0,60 horizontal elsewhere: toric", "7,80", "7,20", "0", toric},
      {"0,35 vertical: toric", "7,80", "7,45", "90", toric},
      {"0,35 vertical elsewhere: toric", "7,90", "7,55", "90", toric},
      {"0,25 vertical: spherical", "7,80", "7,55", "90", {"CLT_SPH"}},
      {"0,25 vertical elsewhere: spherical", "9,00", "8,75", "90", {"CLT_SPH"}},
  };
  // The separator in the radii matches the one handed to Calc, so each case is read as in the
  // German locale and as in C.UTF-8.
  for (char separator : {',', '.'}) {
    for (const Case& c : cases) {
      const CliRun r = Calc(Fit(c.rfl, c.rst, c.aflm, separator), separator);
      ASSERT_EQ(r.status, 0) << c.what << "\n" << r.err;
      bool allowed = false;
      for (const std::string& type : c.types)
        allowed = allowed || r.out.find("\"type\": \"" + type + "\"") != std::string::npos;
      EXPECT_TRUE(allowed) << c.what << " (separator " << separator << ")\n" << r.out;
    }
  }
}

TEST(LimitsCommand, AccountNamesTheDifferenceItDecidedOn) {
  std::vector<std::string> args = Fit("7,85", "7,40", "0", ',');
  args.back() = "--explain";
  CliRun r = Calc(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("  Hornhauttorizität dR = |Rh - Rv| = |7,85 mm - 7,40 mm| = 0,45 mm\n"),
            std::string::npos)
      << r.out;
  // A difference of 0,45 counts as inside the MAC range that starts at 0,45.
  EXPECT_NE(r.out.find("  MAC-Rückfläche: dR 0,45 mm liegt zwischen 0,45 mm und 0,59 mm"), std::string::npos) << r.out;
  args.push_back("--json");
  r = Calc(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"dR\": 0.45,"), std::string::npos) << r.out;
}

std::vector<std::string> Refit(const char* rfl, const char* rst) {
  return {"refit", "--trial-type", "BT", "--trial-mat", "Boston-EQ-UV", "--trial-rfl", rfl,
          "--trial-rst", rst, "--trial-fl", "-3", "--trial-st", "-5", "--sph", "-0,5", "--hsa", "12",
          "--final-mat", "Boston-EQ-UV", "--final-rfl", rfl, "--btx", "no"};
}

TEST(LimitsCommand, TrialRadiiAQuarterMillimetreApartCalculate) {
  // Every pair is exactly 0,25 apart, from ordinary radii up to 16,15, and is accepted at the
  // lower bound.
  for (auto [rfl, rst] : {std::pair{"8,20", "7,95"}, {"7,80", "7,55"}, {"16,15", "15,90"}}) {
    std::vector<std::string> args = Refit(rfl, rst);
    args.push_back("--explain");
    const CliRun r = Calc(args);
    EXPECT_EQ(r.status, 0) << rfl << " / " << rst << "\n" << r.err;
    EXPECT_NE(r.out.find("Bitorisches Design (BT)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("Prüfung der Messlinse: R0 flach ") + rfl + " mm nicht kleiner als R0 steil " +
                         rst + " mm, ihr Abstand 0,25 mm liegt im Bereich ab 0,25 mm"),
              std::string::npos)
        << r.out;
  }
  // Radii 0,20 apart end with status 3 and only the short message.
  const CliRun r = Calc(Refit("7,80", "7,60"));
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "Rfl-Rst <0.2mm\n");
}

}  // namespace

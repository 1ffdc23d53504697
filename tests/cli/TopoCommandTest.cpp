#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRun.h"

namespace {

TEST(TopoCommand, JsonAndPlain) {
  const std::vector<std::string> args = {"topo", "--rfl", "7.80", "--rst", "7.60", "--aflm", "0",
                                         "--rs1", "8.00", "--rs2", "7.90", "--rs3", "8.10",
                                         "--rs4", "7.70"};
  CliRun r = Calc(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Exzentr. gesamt: 0,47\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Exzentr. 270°: -0,33\n"), std::string::npos) << r.out;
  std::vector<std::string> json = args;
  json.push_back("--json");
  // Numbers with a point whatever the locale, rounded as the page shows them (0,20, not
  // 0.20000000000000018; 0,62, not the text "0,62").
  for (char separator : {',', '.'}) {
    r = Calc(json, separator);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\n"
              "  \"centralAstig\": 0.2,\n"
              "  \"hhAstig\": -1.27,\n"
              "  \"peripherAstig\": 0.65,\n"
              "  \"epsMittel\": 0.47,\n"
              "  \"e1\": 0.62,\n"
              "  \"e2\": 0.32,\n"
              "  \"e3\": 0.68,\n"
              "  \"e4\": -0.33,\n"
              "  \"axis1\": 90,\n"
              "  \"labels\": [\"0°\", \"90°\", \"180°\", \"270°\"]\n"
              "}\n");
  }
  // Measuring angle outside 15 to 35.
  std::vector<std::string> badAngle = args;
  badAngle.insert(badAngle.end(), {"--mw", "40"});
  r = Calc(badAngle);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("[Messwinkel]"), std::string::npos) << r.err;
}

// Central and sagittal radii given as keratometer readings: the values of the radii they
// stand for (43,25 dpt 7,80 mm, 44,41 dpt 7,60 mm, 42,19 dpt 8,00 mm, 42,72 dpt 7,90 mm,
// 41,67 dpt 8,10 mm, 43,83 dpt 7,70 mm).
TEST(TopoCommand, RadiiTakeKeratometerReadings) {
  const std::vector<std::string> radii = {"topo", "--rfl", "7.80", "--rst", "7.60", "--aflm", "0",
                                          "--rs1", "8.00", "--rs2", "7.90", "--rs3", "8.10",
                                          "--rs4", "7.70"};
  const std::vector<std::string> readings = {"topo", "--rfl", "43,25", "--rst", "44,41", "--aflm", "0",
                                             "--rs1", "42,19", "--rs2", "42,72", "--rs3", "41,67",
                                             "--rs4", "43,83"};
  const CliRun expected = Calc(radii);
  ASSERT_EQ(expected.status, 0) << expected.err;
  EXPECT_EQ(Calc(readings).out, expected.out);
  // The axis and the angle are no radii: 40 stays an angle, refused as one.
  std::vector<std::string> angle = readings;
  angle.insert(angle.end(), {"--mw", "40"});
  EXPECT_EQ(Calc(angle).status, 2);
  std::vector<std::string> beyond = readings;
  beyond[8] = "60,01";
  const CliRun refused = Calc(beyond);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("[Sagittalradius 1] ist außerhalb des zulässigen Bereichs von 5,00 bis 20,00"),
            std::string::npos)
      << refused.err;
}

TEST(TopoCommand, NoValueIsRefusedWithStatusTwo) {
  // The reproducer: before, status 0 with "Torizität zentral:  mm" and JSON nulls.
  for (bool json : {false, true}) {
    std::vector<std::string> args = {"topo", "--rfl", "7.8", "--rst", "7.6", "--aflm", "-99", "--rs1", "8",
                                     "--rs2", "7.9", "--rs3", "8.1", "--rs4", "7.7"};
    if (json) args.push_back("--json");
    const CliRun r = Calc(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "Die Angaben sind unvollständig: der Wert für [Topometrie Achse flach] (--aflm) entspricht "
              "dem Leerwert -99 und gilt als nicht angegeben.\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST(TopoCommand, AValueThatCannotBeComputedIsADash) {
  // Radius 2 lies on the steep meridian: corrected by the toricity of 7 mm it becomes 0.
  std::vector<std::string> args = {"topo", "--rfl", "14", "--rst", "7", "--aflm", "0", "--rs1", "15",
                                   "--rs2", "7", "--rs3", "15", "--rs4", "7.5"};
  CliRun r = Calc(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Torizität zentral: 7,00 mm\n"
            "Astig. HH zentral: -26,86 dpt\n"
            "Torizität peripher: 0,00 mm\n"
            "Exzentr. gesamt: 0,64\n"
            "Exzentr. 0°: 1,54\n"
            "Exzentr. 90°: –\n"
            "Exzentr. 180°: 1,54\n"
            "Exzentr. 270°: -27,93\n"
            "Achse steil: 90°\n");
  args.push_back("--json");
  r = Calc(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"e2\": null,"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"e1\": 1.54,"), std::string::npos) << r.out;
  // null for that value only.
  EXPECT_EQ(r.out.find("null"), r.out.rfind("null")) << r.out;
}

// The same where the toricity cancels the radius only as the typed decimals: 13,30 - 6,50
// and 6,80 make exactly 0, not a residue shown as a huge eccentricity.
TEST(TopoCommand, ACorrectedRadiusOfZeroIsADashWhereverTheRadiiLie) {
  std::vector<std::string> args = {"topo", "--rfl", "13,30", "--rst", "6,50", "--aflm", "0", "--rs1", "8",
                                   "--rs2", "6,80", "--rs3", "8", "--rs4", "7,9"};
  CliRun r = Calc(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Torizität zentral: 6,80 mm\n"
            "Astig. HH zentral: -29,58 dpt\n"
            "Torizität peripher: 0,00 mm\n"
            "Exzentr. gesamt: -1,70\n"
            "Exzentr. 0°: 0,88\n"
            "Exzentr. 90°: –\n"
            "Exzentr. 180°: 0,88\n"
            "Exzentr. 270°: -11,65\n"
            "Achse steil: 90°\n");
  args.push_back("--json");
  r = Calc(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"e2\": null,"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"centralAstig\": 6.8,"), std::string::npos) << r.out;
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/CliRun.h"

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
  r = Calc(json);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* expected :
       {"\"e1\": \"0,62\"", "\"e4\": \"-0,33\"", "\"axis1\": 90,",
        "\"labels\": [\"0°\", \"90°\", \"180°\", \"270°\"]", "\"epsMittel\": 0.47"})
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
  // Measuring angle outside 15 to 35.
  std::vector<std::string> badAngle = args;
  badAngle.insert(badAngle.end(), {"--mw", "40"});
  r = Calc(badAngle);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("[Messwinkel]"), std::string::npos) << r.err;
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
  EXPECT_NE(r.out.find("\"e1\": \"1,54\","), std::string::npos) << r.out;
  // null for that value only.
  EXPECT_EQ(r.out.find("null"), r.out.rfind("null")) << r.out;
}

}  // namespace

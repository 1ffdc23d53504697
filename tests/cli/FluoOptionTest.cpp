// quon-calc fit and the fluorescein picture: the JSON object "tearLayer" with the numbers the
// window shows, the assumption of --edge-lift and --edge-band read as the window's fields
// read it, and --fluo FILE.png written or refused as --pdf is.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "cli/CliRun.h"
#include "render/PdfFiles.h"

namespace {

using namespace pdf_files;

// The "tearLayer" object of a JSON output, from its key to its closing brace.
std::string TearLayerObject(const std::string& json) {
  const auto from = json.find("\"tearLayer\": {");
  if (from == std::string::npos) return std::string();
  return json.substr(from, json.find('}', from) - from + 1);
}

TEST(FitTearLayer, JsonHoldsThePicturesNumbersAsTheWindowShowsThem) {
  const CliRun r = Calc(FitArgs({"--json"}), ',');
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string object = TearLayerObject(r.out);
  // The example's proposal (QUON 7,85, back eccentricity 0,3, 9,6 mm) on its cornea.
  for (const char* member : {"\"apicalUm\": 2,", "\"minimumUm\": 0,", "\"minimumAtMm\": 4.02,",
                             "\"minimumMeridian\": 0,", "\"edgeUm\": 92,", "\"edgeLiftMm\": 0.1,",
                             "\"edgeBandMm\": 0.8,", "\"reading\": \"Bandförmige Auflage im flachen Meridian\""})
    EXPECT_NE(object.find(member), std::string::npos) << member << " in " << object;
  EXPECT_EQ(object.find("\"note\""), std::string::npos);

  // The assumption as typed: without edge lift the edge seals off.
  const CliRun sealed = Calc(FitArgs({"--json", "--edge-lift", "0,00", "--edge-band", "1,2"}), ',');
  ASSERT_EQ(sealed.status, 0) << sealed.err;
  const std::string sealedObject = TearLayerObject(sealed.out);
  for (const char* member : {"\"edgeUm\": 0,", "\"edgeLiftMm\": 0,", "\"edgeBandMm\": 1.2,", "Randabstand gering"})
    EXPECT_NE(sealedObject.find(member), std::string::npos) << member << " in " << sealedObject;

  // A cornea whose conic ends inside the lens: the picture stops there, its edge is null
  // and the note says why, with the user's separator.
  const CliRun stops =
      Calc({"fit", "--rfl", "5", "--rst", "5", "--aflm", "0", "--ecc", "-1", "--hhd", "11.5", "--sph", "-3", "--cyl",
            "0", "--axis", "0", "--hsa", "12", "--skip-check", "--json"},
           ',');
  ASSERT_EQ(stops.status, 0) << stops.err;
  const std::string stopObject = TearLayerObject(stops.out);
  EXPECT_NE(stopObject.find("\"edgeUm\": null,"), std::string::npos) << stopObject;
  EXPECT_NE(stopObject.find("\"note\": \"Das Bild endet 3,54 mm von der Mitte"), std::string::npos) << stopObject;
  EXPECT_EQ(stopObject.find("nan"), std::string::npos);
}

TEST(FitTearLayer, AssumptionAndFileOptionsAreReadLikeTheirFields) {
  struct {
    std::vector<std::string> extra;
    const char* message;
  } const refused[] = {
      {{"--edge-lift", "0,31"}, "[Randabhebung] ist außerhalb des zulässigen Bereichs von 0,00 bis 0,30"},
      {{"--edge-band", "0,1"}, "[Randzone] ist außerhalb des zulässigen Bereichs von 0,20 bis 2,00"},
      {{"--edge-lift", "viel"}, "[Randabhebung]"},
      {{"--fluo", "--json"}, "--fluo erwartet einen Dateinamen"},
      {{"--fluo", "-"}, "--fluo erwartet einen Dateinamen"},
  };
  for (const auto& c : refused) {
    const CliRun r = Calc(FitArgs(c.extra), ',');
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // Rounded to the field's step, as typed into the window.
  const CliRun rounded = Calc(FitArgs({"--json", "--edge-lift", "0.104", "--edge-band", "0.76"}), ',');
  ASSERT_EQ(rounded.status, 0) << rounded.err;
  EXPECT_NE(TearLayerObject(rounded.out).find("\"edgeLiftMm\": 0.1,"), std::string::npos);
  EXPECT_NE(TearLayerObject(rounded.out).find("\"edgeBandMm\": 0.8"), std::string::npos);
  // Without a picture writer (a build without Qt) --fluo is not available.
  const CliRun unavailable = Calc(FitArgs({"--fluo", "bild.png"}), ',');
  EXPECT_EQ(unavailable.status, 4);
  EXPECT_NE(unavailable.err.find("nicht verfügbar"), std::string::npos) << unavailable.err;
}

// quon-calc as the user runs it writes the PNG; a target it cannot write ends with status
// 4, its reason, and nothing changed.
TEST(QuonCalcFluo, WritesThePictureOrSaysWhyNot) {
  if (!QUON_CALC_WRITES_PDF) GTEST_SKIP() << "quon-calc is built without Qt";
  ScratchFolder scratch;
  const auto run = [&](const std::string& target) {
    const std::string out = (scratch.Path() / ".out").string(), err = (scratch.Path() / ".err").string();
    const std::string command =
        "timeout 120 env -u QT_QPA_PLATFORM LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 '" + std::string(QUON_CALC) +
        "' fit --rfl 7,80 --rst 7,60 --aflm 0 --ecc 0,45 --hhd 11,5 --sph -3 --cyl -1 --axis 180 --hsa 12 --fluo '" +
        target + "' >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    const std::string message = Bytes(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return std::pair{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, message};
  };
  const auto file = scratch.Path() / "Fluo rechts.png";
  const auto [status, message] = run(file.string());
  ASSERT_EQ(status, 0) << message;
  EXPECT_EQ(Bytes(file).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  std::filesystem::create_directory(scratch.Path() / "ordner.png");
  const auto before = Snapshot(scratch.Path());
  for (const auto& target : {scratch.Path() / "fehlt" / "bild.png", scratch.Path() / "ordner.png"}) {
    const auto [failed, reason] = run(target.string());
    EXPECT_EQ(failed, 4) << target;
    EXPECT_EQ(reason.rfind("Das Fluo-Bild wurde nicht gespeichert: ", 0), 0u) << reason;
    EXPECT_EQ(Snapshot(scratch.Path()), before);
  }
}

}  // namespace

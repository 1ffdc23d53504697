// quon-calc fit|refit --pdf: the record of the one eye computed, from the same calculation
// and texts as the plain output and --explain; exit status 4 and nothing written when the
// file cannot be written; Qt started for the writing only.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "CliSupport.h"
#include "CommandHelp.h"
#include "QuonCalc.h"
#include "cli/CliRun.h"
#include "record/FittingRecord.h"
#include "render/PdfFiles.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using namespace pdf_files;

const Args kFit{"fit",   "--rfl", "7.80",  "--rst", "7.60", "--aflm", "0",   "--ecc", "0.45", "--hhd",
                "11.5", "--sph", "-3.00", "--cyl", "-1.00", "--axis", "180", "--hsa", "12"};
const Args kRefit{"refit",      "--trial-type", "SPH",         "--trial-mat", "Boston-EQ-UV", "--trial-rfl", "7.80",
                  "--trial-fl", "-3.00",        "--sph",       "-0.50",       "--hsa",        "12",          "--final-rfl",
                  "7.80",       "--final-rst",  "7.40",        "--final-mat", "Boston-EQ-UV"};

Args With(Args args, const Args& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A writer that keeps what it was given and answers as told.
struct FakeWriter {
  std::vector<record::FittingRecord> records;
  std::vector<std::string> paths;
  std::optional<std::string> answer;
  cli::RecordWriter Writer() {
    return [this](const record::FittingRecord& r, const std::string& path) {
      records.push_back(r);
      paths.push_back(path);
      return answer;
    };
  }
};

CliRun CalcWith(const Args& args, FakeWriter& fake, char separator = ',') {
  std::ostringstream out, err;
  const cli::RecordWriter writer = fake.Writer();
  const int status = cli::RunQuonCalc(args, out, err, separator, &writer);
  return {status, out.str(), err.str()};
}

TEST(RecordOption, TheRecordHoldsWhatThePlainOutputAndTheAccountSay) {
  const struct {
    const char* name;
    Args args;
    bool fit;
    bool right;
    char separator;
  } cases[] = {{"fit RA", kFit, true, true, ','},
               {"fit LA", With(kFit, {"--eye", "LA"}), true, false, '.'},
               {"refit RA", kRefit, false, true, '.'},
               {"refit LA", With(kRefit, {"--eye", "LA", "--without-return"}), false, false, ','}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWriter fake;
    const CliRun r = CalcWith(With(c.args, {"--pdf", "out.pdf", "--patient", " Öztürk, Ayşe\n"}), fake, c.separator);
    ASSERT_EQ(r.status, 0) << r.err;
    // The plain output is the same as without --pdf.
    const CliRun plain = Calc(c.args, c.separator);
    EXPECT_EQ(r.out, plain.out);
    EXPECT_EQ(r.err, plain.err);

    ASSERT_EQ(fake.records.size(), 1u);
    EXPECT_EQ(fake.paths[0], "out.pdf");
    const record::FittingRecord& rec = fake.records[0];
    EXPECT_EQ(rec.kind, c.fit ? record::PageKind::FirstFit : record::PageKind::PrescriptionLens);
    EXPECT_EQ(rec.programName, "QUON-Zavurov");
    EXPECT_EQ(rec.version, cli::VersionText());
    EXPECT_EQ(rec.patient, "Öztürk, Ayşe");
    EXPECT_EQ(rec.separator, c.separator);
    const auto& eye = c.right ? rec.right : rec.left;
    ASSERT_TRUE(eye.has_value());
    EXPECT_FALSE((c.right ? rec.left : rec.right).has_value());

    // The order text as printed: all of fit's output, refit's after "Bestelltext:".
    auto printed = Lines(plain.out);
    if (!c.fit) printed.erase(printed.begin(), std::find(printed.begin(), printed.end(), "Bestelltext:") + 1);
    EXPECT_EQ(eye->orderLines, printed);
    // The account as --explain writes it, without its heading and indent.
    auto account = Lines(Calc(With(c.args, {"--explain"}), c.separator).out);
    account.erase(account.begin(), std::find(account.begin(), account.end(), "Rechenweg:") + 1);
    for (auto& line : account) line.erase(0, 2);
    EXPECT_EQ(eye->account, account);
    EXPECT_EQ(eye->diagram.has_value(), c.fit);
  }
}

TEST(RecordOption, RefusedOptionsAndCalculationsWriteNothing) {
  const struct {
    const char* name;
    Args args;
    int status;
    const char* message;
  } cases[] = {
      {"patient without pdf", With(kFit, {"--patient", "X"}), 2, "--patient gilt nur zusammen mit --pdf."},
      {"empty file name", With(kFit, {"--pdf", ""}), 2, "--pdf erwartet einen Dateinamen."},
      {"patient of 61 characters", With(kRefit, {"--pdf", "a.pdf", "--patient", "Ä" + std::string(60, 'x')}), 2,
       "Die Patientenangabe (--patient) hat mehr als 60 Zeichen."},
      {"no proposal", With(Args{"fit", "--rfl", "7.80", "--rst", "7.60", "--aflm", "0", "--ecc", "0.70", "--hhd", "11.5",
                                "--sph", "-3", "--cyl", "-1", "--axis", "180", "--hsa", "12"},
                           {"--pdf", "a.pdf"}),
       3, "nicht sinnvoll"},
      {"trial radii too close",
       Args{"refit", "--trial-type", "RT", "--trial-mat", "Boston-EQ-UV", "--trial-rfl", "7.80", "--trial-rst", "7.70",
            "--trial-fl", "-3.00", "--sph", "-0.50", "--hsa", "12", "--final-rfl", "7.80", "--final-mat",
            "Boston-EQ-UV", "--pdf", "a.pdf"},
       3, "<0.2mm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWriter fake;
    const CliRun r = CalcWith(c.args, fake);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(fake.records.empty());
  }
  // Sixty characters, umlauts counting as one each, are accepted.
  FakeWriter fake;
  EXPECT_EQ(CalcWith(With(kRefit, {"--pdf", "a.pdf", "--patient", "Ä" + std::string(59, 'x')}), fake).status, 0);
}

TEST(RecordOption, AFailedOrUnavailableWriteEndsWithStatusFourAndNoOutput) {
  FakeWriter fake;
  fake.answer = "Das Anpassprotokoll wurde nicht gespeichert: Grund.";
  const CliRun failed = CalcWith(With(kFit, {"--pdf", "a.pdf"}), fake);
  EXPECT_EQ(failed.status, cli::kExitFile);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err, "Das Anpassprotokoll wurde nicht gespeichert: Grund.\n");

  const CliRun unavailable = Calc(With(kRefit, {"--pdf", "a.pdf"}));
  EXPECT_EQ(unavailable.status, cli::kExitFile);
  EXPECT_EQ(unavailable.out, "");
  EXPECT_NE(unavailable.err.find("nicht verfügbar"), std::string::npos);
}

// quon-calc as the user runs it: German locale, no display, no platform chosen.
struct ProcessRun {
  int status;
  std::string out, err;
};

ProcessRun QuonCalc(const ScratchFolder& scratch, const std::string& arguments, const std::string& environment = "") {
  const fs::path out = scratch.Path() / ".out", err = scratch.Path() / ".err";
  const std::string command = "env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:99 LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 " +
                              environment + " '" + QUON_CALC + "' " + arguments + " >'" + out.string() + "' 2>'" +
                              err.string() + "'";
  const int raw = std::system(command.c_str());
  ProcessRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Bytes(out), Bytes(err)};
  fs::remove(out);
  fs::remove(err);
  return r;
}

const std::string kFitLine =
    "fit --rfl 7,80 --rst 7,60 --aflm 0 --ecc 0,45 --hhd 11,5 --sph -3 --cyl -1 --axis 180 --hsa 12";

TEST(QuonCalcPdf, WritesTheRecordOfTheEyeWithoutADisplay) {
  ScratchFolder scratch;
  const fs::path file = scratch.Path() / "Anpassung Müller.pdf";
  const ProcessRun r = QuonCalc(scratch, kFitLine + " --pdf '" + file.string() + "'");
  if (!QUON_CALC_WRITES_PDF) {
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find("nicht verfügbar"), std::string::npos) << r.err;
    EXPECT_TRUE(Listing(scratch.Path()).empty());
    return;
  }
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "RA:\nQUON \nMat=ZYQ\nR0=7,85\nF´=-2,50\nDg=9,6\nOhne Rückgabe\n");
  EXPECT_EQ(r.err, "");  // nothing of Qt's own on the terminal
  const auto lines = NormalizedLines(PdfText(file));
  for (const auto& line : Lines(r.out)) EXPECT_NE(std::find(lines.begin(), lines.end(), Normalized(line)), lines.end()) << line;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Kein Ergebnis für das linke Auge"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Radius Flach 7,80 mm"), lines.end());
}

TEST(QuonCalcPdf, AnUnwritableTargetExitsFourAndCreatesNothing) {
  if (!QUON_CALC_WRITES_PDF) GTEST_SKIP() << "quon-calc is built without Qt";
  ScratchFolder scratch;
  const fs::path locked = scratch.Path() / "gesperrt";
  fs::create_directories(locked);
  WriteBytes(locked / "alt.pdf", "alter Inhalt");
  const bool readOnly = scratch.MakeReadOnly(locked);
  const auto before = Snapshot(scratch.Path());
  std::vector<std::string> targets{(scratch.Path() / "fehlt" / "neu.pdf").string(), locked.string()};
  if (readOnly) targets.push_back((locked / "alt.pdf").string());
  for (const auto& target : targets) {
    SCOPED_TRACE(target);
    const ProcessRun r = QuonCalc(scratch, kFitLine + " --pdf '" + target + "'");
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("Das Anpassprotokoll wurde nicht gespeichert: ", 0), 0u) << r.err;
    EXPECT_EQ(Snapshot(scratch.Path()), before);
  }
}

TEST(QuonCalcPdf, OnlyThePdfStartsQtAndAPlatformThatCannotStartFallsBack) {
  // A platform that does not exist ends a Qt application at its start unless there is
  // another to fall back to: the other commands start none, --pdf falls back to offscreen.
  ScratchFolder scratch;
  const ProcessRun r = QuonCalc(scratch, "hsa --sph -5 --cyl -1 --axis 180 --hsa 12", "QT_QPA_PLATFORM=keine");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const ProcessRun fit = QuonCalc(scratch, kFitLine, "QT_QPA_PLATFORM=keine");
  EXPECT_EQ(fit.status, 0) << fit.err;
  if (!QUON_CALC_WRITES_PDF) return;
  for (const char* platform : {"keine", "xcb"}) {
    SCOPED_TRACE(platform);
    const fs::path file = scratch.Path() / (std::string(platform) + ".pdf");
    const ProcessRun pdf =
        QuonCalc(scratch, kFitLine + " --pdf '" + file.string() + "'", std::string("QT_QPA_PLATFORM=") + platform);
    EXPECT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_EQ(Bytes(file).rfind("%PDF-", 0), 0u);
  }
}

}  // namespace

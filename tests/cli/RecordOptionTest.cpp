// quon-calc fit|refit --pdf: the record of the one eye computed, from the same calculation
// and texts as the plain output and --explain; exit status 4 and nothing written when the
// file cannot be written or is no regular file; the name written as given; a value that is
// no file name refused; Qt started for the writing only.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <set>
#include <sstream>
#include <string>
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
    ASSERT_EQ(rec.parts.size(), 1u);
    const record::RecordPart& part = rec.parts[0];
    EXPECT_EQ(part.kind, c.fit ? record::PageKind::FirstFit : record::PageKind::PrescriptionLens);
    EXPECT_EQ(rec.programName, "QUON-Zavurov");
    EXPECT_EQ(rec.version, cli::VersionText());
    EXPECT_EQ(rec.patient, "Öztürk, Ayşe");
    EXPECT_EQ(rec.separator, c.separator);
    const auto& eye = c.right ? part.right : part.left;
    ASSERT_TRUE(eye.has_value());
    EXPECT_FALSE((c.right ? part.left : part.right).has_value());
    // The first fit's eye holds its fluorescein picture with the assumed defaults.
    EXPECT_EQ(eye->tearLayer.has_value(), c.fit);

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

// The patient reference counts characters, an emoji one; what shows nothing but turns the
// text around it (a direction override) or breaks its line goes, as in the window.
TEST(RecordOption, PatientReferenceCountsCharactersAndKeepsNoInvisibleOnes) {
  const std::string emoji = "\U0001F600";
  std::string paragraphs;
  for (int i = 0; i < 50; ++i) paragraphs += "\u2029";
  const struct {
    const char* name;
    std::string patient;
    int status;
    std::string recorded;
  } cases[] = {
      {"sixty with an emoji", std::string(59, 'x') + emoji, 0, std::string(59, 'x') + emoji},
      {"sixty-one with an emoji", std::string(60, 'x') + emoji, 2, ""},
      {"direction override", "Anna \u202EFDP.exe", 0, "Anna FDP.exe"},
      {"fifty paragraph separators", "Hans\u2028Müller" + paragraphs, 0, "Hans Müller"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWriter fake;
    const CliRun r = CalcWith(With(kFit, {"--pdf", "a.pdf", "--patient", c.patient}), fake);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status != 0) continue;
    ASSERT_EQ(fake.records.size(), 1u);
    EXPECT_EQ(fake.records[0].patient, c.recorded);
  }
}

// A file-valued option takes a file name, not the option after it and not "-": the name
// begins with "-" only as "./-name". Nothing is computed, written or printed.
TEST(RecordOption, FileValuedOptionTakesOnlyAFileName) {
  const struct {
    const char* name;
    Args more;
    const char* message;
  } refused[] = {
      {"the next option", {"--pdf", "--json"}, "--pdf erwartet einen Dateinamen, nicht „--json“."},
      {"standard output",
       {"--pdf", "-"},
       "--pdf erwartet einen Dateinamen; „-“ (die Standardausgabe) ist nicht möglich"},
      {"a leading dash", {"--pdf", "-a.pdf"}, "Ein Dateiname, der mit „-“ beginnt, wird als „./-a.pdf“ angegeben."},
      {"empty", {"--pdf="}, "--pdf erwartet einen Dateinamen."},
      {"missing", {"--pdf"}, "--pdf"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    FakeWriter fake;
    const CliRun r = CalcWith(With(kFit, With(c.more, {"--explain"})), fake);
    EXPECT_EQ(r.status, cli::kExitInput);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(fake.records.empty());
  }
  FakeWriter fake;
  const CliRun r = CalcWith(With(kFit, {"--pdf", "./-a.pdf", "--json"}), fake);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("{", 0), 0u) << r.out;
  EXPECT_EQ(fake.paths, std::vector<std::string>{"./-a.pdf"});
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
  // A FIFO as target would block a writer that opens it: the time limit ends such a run.
  const std::string command =
      "timeout 120 env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:99 LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 " +
      environment + " '" + QUON_CALC + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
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

// A target that is no regular file is refused with its own sentence and status 4, and
// stays what it was; nothing else in the folder changes. (The device is one like /dev/null,
// made in the scratch folder where the system allows it; /dev/null itself is never a target.)
TEST(QuonCalcPdf, ATargetThatIsNoRegularFileIsRefusedAndStaysAsItWas) {
  if (!QUON_CALC_WRITES_PDF) GTEST_SKIP() << "quon-calc is built without Qt";
  ScratchFolder scratch;
  const fs::path& f = scratch.Path();
  fs::create_directory(f / "ordner.pdf");
  const bool fifo = MakeFifo(f / "pipe.pdf");
  if (fifo) fs::create_symlink("pipe.pdf", f / "link.pdf");
  const struct {
    const char* name;
    bool made;
    const char* sentence;
  } targets[] = {
      {"pipe.pdf", fifo, "pipe.pdf“ ist eine benannte Pipe (FIFO), keine gewöhnliche Datei."},
      {"link.pdf", fifo, "Das Ziel der symbolischen Verknüpfung „"},
      {"socket.pdf", MakeSocket(f / "socket.pdf"), "socket.pdf“ ist ein Socket, keine gewöhnliche Datei."},
      {"null.pdf", MakeNullDevice(f / "null.pdf"), "null.pdf“ ist ein Gerät, keine gewöhnliche Datei."},
      {"ordner.pdf", true, "ordner.pdf“ ist ein Ordner."},
  };
  const auto before = Snapshot(f);
  for (const auto& t : targets) {
    SCOPED_TRACE(t.name);
    if (!t.made) continue;
    const ProcessRun r = QuonCalc(scratch, kFitLine + " --pdf '" + (f / t.name).string() + "'");
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("Das Anpassprotokoll wurde nicht gespeichert: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(t.sentence), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(f), before);
  }
}

// The name is written as given, byte for byte, also where it is no UTF-8; a name the file
// system cannot take gets the system's reason.
TEST(QuonCalcPdf, TheNameIsWrittenAsGivenOrTheSystemsReasonIsSaid) {
  if (!QUON_CALC_WRITES_PDF) GTEST_SKIP() << "quon-calc is built without Qt";
  ScratchFolder scratch;
  const std::string bad = "bad\xFF.pdf";
  const ProcessRun written = QuonCalc(scratch, kFitLine + " --pdf '" + (scratch.Path() / bad).string() + "'");
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(Listing(scratch.Path()), std::set<std::string>{bad});
  EXPECT_EQ(Bytes(scratch.Path() / bad).rfind("%PDF-", 0), 0u);

  const std::string tooLong = std::string(300, 'n') + ".pdf";
  const ProcessRun refused = QuonCalc(scratch, kFitLine + " --pdf '" + (scratch.Path() / tooLong).string() + "'");
  EXPECT_EQ(refused.status, 4);
  EXPECT_NE(refused.err.find("Der Name ist für das Dateisystem zu lang."), std::string::npos) << refused.err;
  EXPECT_EQ(Listing(scratch.Path()), std::set<std::string>{bad});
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

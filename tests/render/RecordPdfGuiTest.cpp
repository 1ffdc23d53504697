// The fitting record written as PDF: its text, taken back with pdftotext, holds what the
// pages show for each eye; a failed write leaves the folder and any existing file as they
// were and says why; nothing is cut off however long the account or the advice.
#include "record/RecordPdf.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <sys/resource.h>

#include <csignal>
#include <string>

#include "core/record/RecordCases.h"
#include "record/RecordPainter.h"
#include "render/PdfFiles.h"
#include "workflows/Fluo.h"

namespace {

namespace fs = std::filesystem;
using namespace pdf_files;

bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), Normalized(text)) != lines.end();
}

class RecordText : public ::testing::TestWithParam<record_cases::Case> {};

TEST_P(RecordText, HoldsEachEyesInputsResultOrderAndAccount) {
  const record::FittingRecord& r = GetParam().record;
  ScratchFolder folder;
  const fs::path file = folder.Path() / "record.pdf";
  ASSERT_EQ(record::SaveRecordPdf(r, file.string()), std::nullopt);
  const std::string text = PdfText(file);
  const auto lines = NormalizedLines(text);

  EXPECT_TRUE(HasLine(lines, "Anpassprotokoll")) << text;
  for (const record::RecordPart& part : r.parts) EXPECT_TRUE(HasLine(lines, std::string(record::PageTitle(part.kind))));
  EXPECT_TRUE(HasLine(lines, "QUON-Zavurov 9.8.7.6 BETA"));
  EXPECT_TRUE(HasLine(lines, "05.03.2026, 09:07 Uhr"));
  if (!r.patient.empty()) {
    EXPECT_TRUE(HasLine(lines, "Patient: " + r.patient));
  }

  const char other = r.separator == ',' ? '.' : ',';
  for (const record::RecordPart& part : r.parts)
  for (const bool right : {true, false}) {
    SCOPED_TRACE(std::string(record::PageTitle(part.kind)) + (right ? ", right eye" : ", left eye"));
    EXPECT_TRUE(HasLine(lines, record::EyeTitle(right)));
    const auto& eye = right ? part.right : part.left;
    if (!eye) {
      EXPECT_TRUE(HasLine(lines, record::NoResultText(right)));
      continue;
    }
    ASSERT_FALSE(eye->orderLines.empty());
    EXPECT_FALSE(HasLine(lines, record::NoResultText(right)));
    // The order text line by line as "Kopieren" copies it.
    for (const auto& line : eye->orderLines) EXPECT_TRUE(HasLine(lines, line)) << line;
    for (const auto& section : eye->inputs) {
      EXPECT_TRUE(HasLine(lines, section.title)) << section.title;
      for (const auto& e : section.entries) {
        const std::string value = e.unit.empty() ? e.value : e.unit == "°" ? e.value + e.unit : e.value + " " + e.unit;
        EXPECT_TRUE(HasLine(lines, e.label + " " + value)) << e.label;
        // Numbers carry the record's separator only.
        if (e.value.size() > 2 && e.value.find(r.separator) != std::string::npos) {
          EXPECT_EQ(e.value.find(other), std::string::npos) << e.value;
        }
      }
    }
    // The result box: each value beside its label, the remark (the engine's advice) whole.
    for (const auto& e : eye->result.entries) {
      EXPECT_NE(text.find(Normalized(e.value)), std::string::npos) << e.value;
      if (!e.label.empty() && e.value != record::kNoValueText) {
        const std::string value = e.unit.empty() ? e.value : e.unit == "°" ? e.value + e.unit : e.value + " " + e.unit;
        EXPECT_TRUE(HasLine(lines, e.label + " " + value)) << e.label;
      }
    }
    EXPECT_NE(Unspaced(text).find(Unspaced(eye->result.note)), std::string::npos) << eye->result.note;
    // The account, however its lines wrap, down to its last line.
    ASSERT_FALSE(eye->account.empty());
    for (const auto& line : eye->account) EXPECT_NE(Unspaced(text).find(Unspaced(line)), std::string::npos) << line;
    if (eye->diagram) {
      EXPECT_NE(text.find(std::string("Rh = 7") + r.separator), std::string::npos);
      EXPECT_EQ(text.find(std::string("Rh = 7") + other), std::string::npos);
    }
    // The fluorescein picture with its assumption and its reading.
    if (eye->tearLayer) {
      const auto texts = workflows::fluo::TextsOf(fluo::TearLayer(*eye->tearLayer), r.separator);
      EXPECT_NE(Unspaced(text).find(Unspaced(texts.assumption)), std::string::npos) << texts.assumption;
      EXPECT_NE(Unspaced(text).find(Unspaced(texts.apical)), std::string::npos) << texts.apical;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Records, RecordText, ::testing::ValuesIn(record_cases::Cases()),
                         [](const auto& row) { return row.param.name; });

// A record whose accounts of `lines` lines would fill pages and whose advice runs over
// several lines, with a patient reference that does not break; both eyes with their pictures.
record::FittingRecord Overfull(int lines = 150) {
  record::FittingRecord r = record_cases::Cases().at(1).record;
  r.patient = std::string(60, 'W');
  record::RecordPart& part = r.parts.at(0);
  for (auto* eye : {&*part.right, &*part.left}) {
    const std::string side = eye == &*part.right ? "rechten" : "linken";
    for (int i = 0; i < lines; ++i)
      eye->account.push_back("Zeile " + std::to_string(i) + ": " + std::string(40, 'x') + " und noch mehr Worte");
    eye->account.push_back("Letzte Zeile des " + side + " Auges");
    for (int i = 0; i < 4; ++i)
      eye->result.note +=
          "ACHTUNG! Die Berechnung ergibt eine VPT. Bei ZYQ-Bestellung bitte Prisma über Optionen "
          "mit bestellen. ";
    eye->result.note += "Ende des Hinweises zum " + side + " Auge.";
  }
  return r;
}

TEST(RecordPage, NothingIsCutOffHoweverLongTheAccount) {
  // A page drawn smaller to fit draws its pictures smaller too.
  for (const int lines : {150, 300}) {
    SCOPED_TRACE(lines);
    const record::FittingRecord r = Overfull(lines);
    ASSERT_TRUE(r.parts.at(0).right->tearLayer && r.parts.at(0).left->tearLayer);
    ScratchFolder folder;
    QPdfWriter writer(QString::fromStdString((folder.Path() / "pictures.pdf").string()));
    record::SetUpRecordPage(writer);
    QPainter painter(&writer);
    const QRectF used = record::PaintFittingRecord(painter, r);
    EXPECT_LE(used.bottom(), writer.height());
  }
  const record::FittingRecord r = Overfull();
  ScratchFolder folder;
  const fs::path file = folder.Path() / "overfull.pdf";
  {
    // What was drawn lies inside the paint area.
    QPdfWriter writer(QString::fromStdString(file.string()));
    record::SetUpRecordPage(writer);
    QPainter painter(&writer);
    const QRectF used = record::PaintFittingRecord(painter, r);
    EXPECT_GT(used.height(), 0.5 * writer.height());
    EXPECT_LE(used.bottom(), writer.height());
    EXPECT_LE(used.right(), writer.width());
  }
  // pdftotext keeps only text on the page: the patient and both last lines are there.
  const std::string text = PdfText(file);
  EXPECT_NE(text.find("Letzte Zeile des rechten Auges"), std::string::npos);
  EXPECT_NE(text.find("Letzte Zeile des linken Auges"), std::string::npos);
  for (const char* side : {"rechten", "linken"})
    EXPECT_NE(Unspaced(text).find(Unspaced(std::string("Ende des Hinweises zum ") + side + " Auge.")),
              std::string::npos)
        << side;
  EXPECT_NE(Unspaced(text).find("Patient:" + std::string(60, 'W')), std::string::npos);
}

// The record of a sitting: both pages' parts on one A4 page where they fit, else a page for
// each part, each whole.
TEST(RecordPage, ASittingIsOnePageWhereItFitsElseAPageAPart) {
  const auto pages = [](const record::FittingRecord& r, const std::string& name) {
    ScratchFolder folder;
    const fs::path file = folder.Path() / name;
    EXPECT_EQ(record::SaveRecordPdf(r, file.string()), std::nullopt);
    const auto info = NormalizedLines(CommandOutput(std::string(QUON_PDFINFO) + " '" + file.string() + "'"));
    return std::pair{info, PdfText(file)};
  };
  record::FittingRecord sitting = record_cases::Cases().back().record;
  ASSERT_EQ(sitting.parts.size(), 2u);
  // Parts short enough (the first input group of each eye, no picture, no account) share
  // one page.
  record::FittingRecord brief = sitting;
  for (record::RecordPart& part : brief.parts)
    for (auto* eye : {&part.right, &part.left}) {
      (*eye)->inputs.resize(1);
      (*eye)->account.clear();
      (*eye)->tearLayer.reset();
      (*eye)->diagram.reset();
    }
  const auto [briefInfo, briefText] = pages(brief, "brief.pdf");
  EXPECT_TRUE(HasLine(briefInfo, "Pages: 1"));
  EXPECT_EQ(briefText.find("Seite 1 von"), std::string::npos);
  // Long accounts: a page for each part, the heading on both, every last line there.
  for (record::RecordPart& part : sitting.parts)
    for (auto* eye : {&part.right, &part.left})
      for (int i = 0; i < 60; ++i) (*eye)->account.push_back("Zeile " + std::to_string(i) + ": " + std::string(50, 'x'));
  sitting.parts[1].left->account.push_back("Letzte Zeile der Rezeptlinse links");
  const auto [info, text] = pages(sitting, "sitting.pdf");
  EXPECT_TRUE(HasLine(info, "Pages: 2"));
  EXPECT_NE(text.find("Seite 1 von 2"), std::string::npos);
  EXPECT_NE(text.find("Seite 2 von 2"), std::string::npos);
  EXPECT_NE(text.find("Letzte Zeile der Rezeptlinse links"), std::string::npos);
  for (const record::RecordPart& part : sitting.parts)
    EXPECT_NE(text.find(std::string(record::PageTitle(part.kind))), std::string::npos);
}

TEST(RecordPage, IsOneA4PageInPortrait) {
  ScratchFolder folder;
  const fs::path file = folder.Path() / "page.pdf";
  ASSERT_EQ(record::SaveRecordPdf(record_cases::Cases().front().record, file.string()), std::nullopt);
  const auto info = NormalizedLines(CommandOutput(std::string(QUON_PDFINFO) + " '" + file.string() + "'"));
  EXPECT_TRUE(HasLine(info, "Pages: 1"));
  EXPECT_TRUE(HasLine(info, "Page size: 595 x 842 pts (A4)"));
}

// A failed write: the message says why, the folder holds what it held, byte for byte.
struct FailureCase {
  const char* name;
  // Prepares the target in the folder (which holds "old.pdf"); returns it, or an empty
  // path when the system cannot make this failure.
  fs::path (*prepare)(ScratchFolder& scratch);
  const char* reason;  // part of the message
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const std::string kOldBytes = "%PDF-1.4 an earlier record, kept byte for byte\n";

class FailedWrite : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailedWrite, LeavesEveryFileAsItWas) {
  ScratchFolder scratch;
  const fs::path old = scratch.Path() / "old.pdf";
  WriteBytes(old, kOldBytes);
  const fs::path target = GetParam().prepare(scratch);
  if (target.empty()) GTEST_SKIP() << "this system cannot make the failure";
  const auto before = Snapshot(scratch.Path());

  const auto message = record::SaveRecordPdf(record_cases::Cases().front().record, target.string());

  // Undo a file size limit before looking.
  rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &unlimited);
  ASSERT_TRUE(message.has_value());
  EXPECT_TRUE(message->startsWith(QStringLiteral("Das Anpassprotokoll wurde nicht gespeichert: "))) << message->toStdString();
  EXPECT_TRUE(message->contains(QString::fromUtf8(GetParam().reason))) << message->toStdString();
  EXPECT_EQ(Bytes(old), kOldBytes);
  EXPECT_EQ(Snapshot(scratch.Path()), before);
}

// A scratch name made by `make` (MakeFifo, ...), or an empty path where the system cannot.
fs::path Made(const fs::path& path, bool (*make)(const fs::path&)) { return make(path) ? path : fs::path(); }

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedWrite,
    ::testing::Values(
        FailureCase{"MissingFolder", [](ScratchFolder& s) { return s.Path() / "fehlt" / "neu.pdf"; }, "gibt es nicht"},
        FailureCase{"TargetIsAFolder",
                    [](ScratchFolder& s) {
                      fs::create_directory(s.Path() / "ordner.pdf");
                      return s.Path() / "ordner.pdf";
                    },
                    "ist ein Ordner."},
        FailureCase{"TargetIsAFifo", [](ScratchFolder& s) { return Made(s.Path() / "pipe.pdf", MakeFifo); },
                    "pipe.pdf“ ist eine benannte Pipe (FIFO), keine gewöhnliche Datei."},
        FailureCase{"TargetIsASocket", [](ScratchFolder& s) { return Made(s.Path() / "socket.pdf", MakeSocket); },
                    "socket.pdf“ ist ein Socket, keine gewöhnliche Datei."},
        // A device like /dev/null, made in the scratch folder (root only).
        FailureCase{"TargetIsADevice", [](ScratchFolder& s) { return Made(s.Path() / "null.pdf", MakeNullDevice); },
                    "null.pdf“ ist ein Gerät, keine gewöhnliche Datei."},
        FailureCase{"LinkToAFifo",
                    [](ScratchFolder& s) {
                      if (!MakeFifo(s.Path() / "pipe")) return fs::path();
                      fs::create_symlink("pipe", s.Path() / "link.pdf");
                      return s.Path() / "link.pdf";
                    },
                    "link.pdf“ ist eine benannte Pipe (FIFO), keine gewöhnliche Datei."},
        FailureCase{"LinkLeadingNowhere",
                    [](ScratchFolder& s) {
                      fs::create_symlink("fehlt.pdf", s.Path() / "link.pdf");
                      return s.Path() / "link.pdf";
                    },
                    "link.pdf“ führt zu keiner vorhandenen Datei."},
        FailureCase{"NameTooLong", [](ScratchFolder& s) { return s.Path() / (std::string(300, 'n') + ".pdf"); },
                    "lässt sich nicht schreiben: Der Name ist für das Dateisystem zu lang."},
        FailureCase{"FolderIsAFile", [](ScratchFolder& s) { return s.Path() / "old.pdf" / "neu.pdf"; },
                    "lässt sich nicht schreiben: Ein Teil des Pfads ist kein Ordner."},
        FailureCase{"ReadOnlyFolder",
                    [](ScratchFolder& s) {
                      // The earlier record lies in the locked folder itself.
                      const fs::path locked = s.Path() / "gesperrt";
                      fs::create_directory(locked);
                      WriteBytes(locked / "old.pdf", kOldBytes);
                      return s.MakeReadOnly(locked) ? locked / "old.pdf" : fs::path();
                    },
                    "lässt sich keine Datei anlegen: "},
        FailureCase{"DiskFull",
                    [](ScratchFolder& s) {
                      // Writes beyond 2 KB fail as on a full disk (the signal the limit
                      // sends is ignored, as a full disk sends none).
                      std::signal(SIGXFSZ, SIG_IGN);
                      rlimit limit{2048, RLIM_INFINITY};
                      setrlimit(RLIMIT_FSIZE, &limit);
                      return s.Path() / "old.pdf";
                    },
                    "konnte nicht vollständig geschrieben werden: Die Datei würde größer, als das System erlaubt."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RecordPdf, ReplacesAnExistingFileWhole) {
  ScratchFolder scratch;
  const fs::path file = scratch.Path() / "Anpassung.pdf";
  WriteBytes(file, std::string(200000, 'x'));
  ASSERT_EQ(record::SaveRecordPdf(record_cases::Cases().front().record, file.string()), std::nullopt);
  const std::string bytes = Bytes(file);
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(bytes.find('x' + std::string(100, 'x')), std::string::npos);
  EXPECT_EQ(Listing(scratch.Path()), std::set<std::string>{"Anpassung.pdf"});
}

}  // namespace

// The fitting record from the first-fit and the prescription-lens page: the patient
// reference and the buttons "Drucken …" and "Als PDF speichern …" driven as a practitioner
// drives them, the save and print dialogs answered by the stand-in (printing into a PDF file
// as Qt's print dialog offers it), the PDF read back with pdftotext.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedMessages.h"
#include "TestLocale.h"
#include "controls/OrvekEdit.h"
#include "controls/WidgetFactories.h"
#include "gui/pages/TestPageHost.h"
#include "pages/FirstFitPage.h"
#include "pages/RefitPage.h"
#include "render/PdfFiles.h"

using namespace Qt::StringLiterals;

namespace {

namespace fs = std::filesystem;
using namespace pdf_files;
using Kind = ScriptedMessages::Kind;

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

class RecordActions;

// One page with its record row: how both eyes get a result, and their copy buttons.
struct PageCase {
  const char* name;
  int index;
  const char* prefix;  // of the record controls' names
  void (RecordActions::*fillEye)(const QString& eye);
  const char* copyButton;  // without the eye's prefix
  const char* lastOfPage;  // the control Tab leaves for the patient reference
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class RecordActions : public ::testing::TestWithParam<PageCase> {
 public:
  // The first-fit example: 7,80 / 7,60 / 0 / 0,45 / 11,5 with -3,00 / -1,00 / 180 / 12.
  void FirstFitEye(const QString& eye);
  // A compensated bitoric lens from a spherical trial lens.
  void RefitEye(const QString& eye);

 protected:
  void SetUp() override {
    form = std::make_unique<TTestPageHost>(messages);
    new TRefitPage(*form, form.get());
    new TFirstFitPage(*form, form.get());
    for (int index : {kPageRefit, kPageFirstFit}) form->ResetAtStart(index);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->BringToFront(GetParam().index);
  }

  QString Name(const char* what) const { return QString::fromUtf8(what).arg(QString::fromUtf8(GetParam().prefix)); }
  QPushButton* PrintButton() const { return form->FindControl<QPushButton>(Name("Btn%1Print")); }
  QPushButton* PdfButton() const { return form->FindControl<QPushButton>(Name("Btn%1Pdf")); }
  QLineEdit* Patient() const { return form->FindControl<QLineEdit>(Name("Edit%1Patient")); }

  void Type(const QString& name, const QString& text, bool leave = true) {
    auto* f = form->FindControl<TOrvekEdit>(name);
    ASSERT_NE(f, nullptr) << name.toStdString();
    f->setFocus();
    QApplication::processEvents();
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Delete);
    QTest::keyClicks(f, text);
    if (leave) QTest::keyClick(f, Qt::Key_Return);
    QApplication::processEvents();
  }
  void Choose(const QString& name, const QString& item) {
    auto* list = form->FindControl<QComboBox>(name);
    ASSERT_NE(list, nullptr) << name.toStdString();
    list->setFocus();
    const int index = list->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    list->setCurrentIndex(index);
    emit list->activated(index);
    QApplication::processEvents();
  }

  void FillEye(const QString& eye) { (this->*GetParam().fillEye)(eye); }

  // The order lines of an eye as its copy button puts them on the clipboard.
  std::vector<std::string> CopiedLines(const QString& eye) {
    QApplication::clipboard()->clear();
    form->FindControl<QPushButton>(eye + QString::fromUtf8(GetParam().copyButton))->click();
    std::vector<std::string> lines;
    for (const QString& line : QApplication::clipboard()->text().split(u"\r\n"_s)) lines.push_back(line.toStdString());
    EXPECT_GT(lines.size(), 3u) << eye.toStdString();
    return lines;
  }

  static bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), Normalized(text)) != lines.end();
  }
  // The record's text holds both eyes' order lines, each as a line of its own.
  void ExpectOrders(const fs::path& pdf, const std::vector<std::string>& orders) {
    const std::string text = PdfText(pdf);
    const auto lines = NormalizedLines(text);
    for (const auto& line : orders) EXPECT_TRUE(HasLine(lines, line)) << line << "\n" << text;
    EXPECT_EQ(text.find("Kein Ergebnis"), std::string::npos) << text;
  }

  ScriptedMessages messages;
  std::unique_ptr<TTestPageHost> form;
  bool leaveLast = true;  // the last value typed is left with Enter
};

void RecordActions::FirstFitEye(const QString& eye) {
  const char* fields[] = {"EditFitRfl", "EditFitRst", "EditFitAflm", "EditFitExz", "EditFitHHdia",
                          "EditFitSph", "EditFitCyl", "EditFitAxis", "EditFitHSA"};
  const char* values[] = {"7,80", "7,60", "0", "0,45", "11,5", "-3", "-1", "180", "12"};
  for (size_t i = 0; i < std::size(fields); ++i)
    Type(eye + QString::fromUtf8(fields[i]), QString::fromUtf8(values[i]), i + 1 < std::size(fields) || leaveLast);
}

void RecordActions::RefitEye(const QString& eye) {
  Choose(eye + u"ComboBoxMLTyp"_s, u"SPH - Sphärisch"_s);
  Type(eye + u"EditRefitRfl"_s, u"7,80"_s);
  Type(eye + u"EditRefitDptfl"_s, u"-3,00"_s);
  Choose(eye + u"ComboBoxHLMat"_s, u"Boston-EQ-UV"_s);
  Type(eye + u"EditRefitSph"_s, u"-0,50"_s);
  Type(eye + u"EditRefitHSA"_s, u"12"_s);
  Choose(eye + u"ComboBoxRZMat"_s, u"Boston-EQ-UV"_s);
  form->FindControl<QAbstractButton>(eye + u"CheckBoxSetRst"_s)->click();
  Type(eye + u"EditRstRZ"_s, u"7,40"_s, leaveLast);
}

TEST_P(RecordActions, ButtonsOnlyWhileAnEyeShowsAResult) {
  auto enabled = [this] {
    EXPECT_EQ(PrintButton()->isEnabled(), PdfButton()->isEnabled());
    return PrintButton()->isEnabled();
  };
  EXPECT_FALSE(enabled());
  FillEye(u"LA"_s);
  EXPECT_TRUE(enabled());
  form->Reset();
  EXPECT_FALSE(enabled());
  FillEye(u"RA"_s);
  FillEye(u"LA"_s);
  EXPECT_TRUE(enabled());
  // One result goes with an emptied value, the last with a value the field refuses.
  const QString sph = GetParam().index == kPageFirstFit ? u"EditFitSph"_s : u"EditRefitSph"_s;
  Type(u"RA"_s + sph, QString());
  EXPECT_TRUE(enabled());
  Type(u"LA"_s + sph, u"99"_s);
  EXPECT_EQ(messages.Texts(Kind::Error).size(), 1u);
  EXPECT_FALSE(enabled());
  // A disabled button's letter and Ctrl+P open nothing.
  for (const auto& [key, modifier] : {std::pair{Qt::Key_S, Qt::AltModifier}, std::pair{Qt::Key_D, Qt::AltModifier},
                                      std::pair{Qt::Key_P, Qt::ControlModifier}})
    QTest::keyClick(QApplication::focusWidget(), key, modifier);
  QTest::qWait(300);  // longer than an Alt letter's click takes
  EXPECT_TRUE(form->recordOutput.offered.empty());
  EXPECT_EQ(form->recordOutput.printDialogs, 0);
}

TEST_P(RecordActions, SavedAndPrintedRecordHoldBothOrdersAsCopied) {
  ScratchFolder folder;
  FillEye(u"RA"_s);
  FillEye(u"LA"_s);
  std::vector<std::string> orders = CopiedLines(u"RA"_s);
  for (const auto& line : CopiedLines(u"LA"_s)) orders.push_back(line);
  Patient()->setText(u"Müller/Hans: 12"_s);

  form->recordOutput.saveAs = Q(folder.Path() / "Protokoll.pdf");
  PdfButton()->click();
  EXPECT_TRUE(messages.log.empty());
  ASSERT_TRUE(fs::exists(folder.Path() / "Protokoll.pdf"));
  ExpectOrders(folder.Path() / "Protokoll.pdf", orders);
  const auto lines = NormalizedLines(PdfText(folder.Path() / "Protokoll.pdf"));
  EXPECT_TRUE(HasLine(lines, "Patient: Müller/Hans: 12"));
  // Each eye's account is the one its Rechenweg window shows: its short lines stand as they are.
  for (int eye : {0, 1}) {
    const TTrace* trace = GetParam().index == kPageFirstFit ? form->findChild<TFirstFitPage*>()->ShownTrace(eye)
                                                            : form->findChild<TRefitPage*>()->ShownTrace(eye);
    ASSERT_NE(trace, nullptr) << eye;
    int found = 0;
    for (const std::string& line : workflows::ExplainLines(*trace, ',')) {
      if (line.size() > 60) continue;  // a long line wraps in the record
      EXPECT_TRUE(HasLine(lines, line)) << line;
      ++found;
    }
    EXPECT_GT(found, 0) << eye;
  }
  // The dialog opens in the documents folder on the dated name, made safe.
  ASSERT_EQ(form->recordOutput.offered.size(), 1u);
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_EQ(form->recordOutput.offered[0],
            QDir(!documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath())
                .filePath(u"Anpassung_"_s + QDate::currentDate().toString(Qt::ISODate) + u"_Müller_Hans_ 12.pdf"_s));

  // Printing through the print dialog's printer gives the same record.
  form->recordOutput.printTo = Q(folder.Path() / "gedruckt.pdf");
  PrintButton()->click();
  EXPECT_EQ(form->recordOutput.printDialogs, 1);
  ExpectOrders(folder.Path() / "gedruckt.pdf", orders);
  EXPECT_TRUE(HasLine(NormalizedLines(PdfText(folder.Path() / "gedruckt.pdf")), "Patient: Müller/Hans: 12"));
}

// The record writes its numbers with the user's separator, as the page shows them.
TEST_P(RecordActions, NumbersWithTheUsersSeparator) {
  struct LocaleCase {
    const char* locale;
    const char* shown;  // the flat radius 7,80 as the record writes it
    const char* other;
  };
  ScratchFolder folder;
  for (const auto& c : {LocaleCase{"C.UTF-8", "7.80 mm", "7,80"}, LocaleCase{"de_DE.UTF-8", "7,80 mm", "7.80"}}) {
    SCOPED_TRACE(c.locale);
    ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr);
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale).section(u'.', 0, 0)));
    form->Reset();
    FillEye(u"RA"_s);
    const std::vector<std::string> orders = CopiedLines(u"RA"_s);
    const fs::path file = folder.Path() / (std::string(c.locale) + ".pdf");
    form->recordOutput.saveAs = Q(file);
    PdfButton()->click();
    const std::string text = PdfText(file);
    const auto lines = NormalizedLines(text);
    for (const auto& line : orders) EXPECT_TRUE(HasLine(lines, line)) << line << "\n" << text;
    EXPECT_NE(text.find(c.shown), std::string::npos) << text;
    EXPECT_EQ(text.find(c.other), std::string::npos) << text;
  }
  std::setlocale(LC_ALL, kTestLocale);
  QLocale::setDefault(QLocale(QString::fromLatin1(kTestLocale).section(u'.', 0, 0)));
}

TEST_P(RecordActions, KeysSettleTheFieldBeingEditedFirst) {
  ScratchFolder folder;
  for (const auto& [key, modifier] : {std::pair{Qt::Key_S, Qt::AltModifier}, std::pair{Qt::Key_D, Qt::AltModifier},
                                      std::pair{Qt::Key_P, Qt::ControlModifier}}) {
    SCOPED_TRACE(QKeySequence(key | modifier).toString().toStdString());
    form->Reset();
    const fs::path file = folder.Path() / (QKeySequence(key | modifier).toString().toStdString() + ".pdf");
    form->recordOutput.printTo = Q(file);
    form->recordOutput.saveAs = Q(file);
    leaveLast = true;
    FillEye(u"RA"_s);
    // The left eye's last value typed, not yet left: the key leaves it, and the record holds
    // the lens it gives; the keyboard stays where it was.
    leaveLast = false;
    FillEye(u"LA"_s);
    QWidget* editing = QApplication::focusWidget();
    ASSERT_NE(editing, nullptr);
    QTest::keyClick(editing, key, modifier);
    // An Alt letter clicks as the button shows it, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(file); }));
    EXPECT_EQ(QApplication::focusWidget(), editing);
    std::vector<std::string> orders = CopiedLines(u"RA"_s);
    for (const auto& line : CopiedLines(u"LA"_s)) orders.push_back(line);
    ExpectOrders(file, orders);
  }
  EXPECT_EQ(form->recordOutput.printDialogs, 2);
  EXPECT_EQ(form->recordOutput.offered.size(), 1u);
  EXPECT_TRUE(messages.log.empty());
}

TEST_P(RecordActions, CancelledDialogsWriteNothing) {
  ScratchFolder folder;
  FillEye(u"RA"_s);
  form->recordOutput.saveAs.reset();
  form->recordOutput.printTo.clear();
  PdfButton()->click();
  PrintButton()->click();
  EXPECT_EQ(form->recordOutput.offered.size(), 1u);
  EXPECT_EQ(form->recordOutput.printDialogs, 1);
  EXPECT_TRUE(Listing(folder.Path()).empty());
  EXPECT_TRUE(messages.log.empty());
}

// A write that fails, by either button (printing into a file is saving it): the message
// says why, in German, and the folder holds what it held, the earlier file byte for byte.
struct FailureCase {
  const char* name;
  // Prepares the target in the folder, which holds "old.pdf"; an empty path when the system
  // cannot make this failure.
  fs::path (*prepare)(ScratchFolder& scratch);
  const char* reason;
};

const FailureCase kFailures[] = {
    {"disk full",
     [](ScratchFolder& s) {
       // Writes beyond 8 KB fail as on a nearly full disk, which sends no signal.
       std::signal(SIGXFSZ, SIG_IGN);
       rlimit limit{8192, RLIM_INFINITY};
       setrlimit(RLIMIT_FSIZE, &limit);
       return s.Path() / "old.pdf";
     },
     "konnte nicht vollständig geschrieben werden: Die Datei würde größer, als das System erlaubt."},
    {"read-only folder",
     [](ScratchFolder& s) {
       const fs::path locked = s.Path() / "gesperrt";
       fs::create_directory(locked);
       WriteBytes(locked / "alt.pdf", "%PDF-1.4 altes Protokoll");
       return s.MakeReadOnly(locked) ? locked / "alt.pdf" : fs::path();
     },
     "lässt sich keine Datei anlegen: "},
    {"FIFO", [](ScratchFolder& s) { return MakeFifo(s.Path() / "pipe.pdf") ? s.Path() / "pipe.pdf" : fs::path(); },
     "pipe.pdf“ ist eine benannte Pipe (FIFO), keine gewöhnliche Datei."},
};

TEST_P(RecordActions, FailedWriteSaysSoAndLeavesTheFileAsItWas) {
  FillEye(u"RA"_s);
  for (const bool print : {false, true}) {
    for (const FailureCase& c : kFailures) {
      SCOPED_TRACE(std::string(print ? "Drucken, " : "Als PDF speichern, ") + c.name);
      ScratchFolder folder;
      WriteBytes(folder.Path() / "old.pdf", "%PDF-1.4 an earlier record, kept byte for byte\n");
      const fs::path target = c.prepare(folder);
      if (target.empty()) continue;  // not on this system
      // A reader on a FIFO, so that a writer opening it would not wait.
      const int reader = open(target.c_str(), O_RDONLY | O_NONBLOCK);
      const auto before = Snapshot(folder.Path());
      messages.Clear();
      form->recordOutput.saveAs = Q(target);
      form->recordOutput.printTo = Q(target);
      (print ? PrintButton() : PdfButton())->click();
      rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &unlimited);
      if (reader >= 0) close(reader);
      const auto errors = messages.Texts(Kind::Error);
      EXPECT_EQ(errors.size(), 1u);
      const QString error = errors.empty() ? QString() : errors[0];
      EXPECT_TRUE(error.startsWith(u"Das Anpassprotokoll wurde nicht gespeichert: "_s)) << error.toStdString();
      EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
      EXPECT_TRUE(error.endsWith(u"Eine vorhandene Datei bleibt unverändert."_s)) << error.toStdString();
      EXPECT_EQ(Snapshot(folder.Path()), before);
    }
  }
}

// The patient reference holds 60 characters, an emoji one of them, and never half of one;
// what shows nothing but turns the text around it or breaks its line stays out of the record
// and its file name.
TEST_P(RecordActions, PatientReferenceCountsCharactersAndKeepsNoInvisibleOnes) {
  QLineEdit* patient = Patient();
  const QString emoji = QString::fromUcs4(U"\U0001F600");
  auto paste = [&](const QString& text) {
    patient->setFocus();
    patient->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(patient, Qt::Key_V, Qt::ControlModifier);
  };
  paste(QString(59, u'x') + emoji + u"yz"_s);
  EXPECT_EQ(patient->text(), QString(59, u'x') + emoji);
  QTest::keyClick(patient, Qt::Key_A);
  EXPECT_EQ(patient->text(), QString(59, u'x') + emoji);
  paste(QString(60, u'x') + emoji);
  EXPECT_EQ(patient->text(), QString(60, u'x'));
  // Typed between: the letter typed goes, not the end of the text.
  patient->setText(u"Anna Berg"_s + QString(51, u'.'));
  patient->setCursorPosition(4);
  QTest::keyClick(patient, Qt::Key_X);
  EXPECT_EQ(patient->text(), u"Anna Berg"_s + QString(51, u'.'));

  ScratchFolder folder;
  FillEye(u"RA"_s);
  QString separators;
  for (int i = 0; i < 50; ++i) separators += QChar(0x2029);
  paste(u"Anna \u202EFDP.exe\u2028B"_s + separators);
  form->recordOutput.saveAs = Q(folder.Path() / "Protokoll.pdf");
  PdfButton()->click();
  ASSERT_EQ(form->recordOutput.offered.size(), 1u);
  EXPECT_TRUE(form->recordOutput.offered[0].endsWith(u"_Anna FDP.exe B.pdf"_s))
      << form->recordOutput.offered[0].toStdString();
  const auto lines = NormalizedLines(PdfText(folder.Path() / "Protokoll.pdf"));
  EXPECT_TRUE(HasLine(lines, "Patient: Anna FDP.exe B"));
}

TEST_P(RecordActions, PatientReferenceAndKeyboard) {
  QLineEdit* patient = Patient();
  ASSERT_NE(patient, nullptr);
  auto* label = form->FindControl<QLabel>(Name("Lab%1Patient"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), u"Pat&ient"_s);
  EXPECT_EQ(label->buddy(), patient);
  EXPECT_EQ(PrintButton()->text(), u"&Drucken …"_s);
  EXPECT_EQ(PdfButton()->text(), u"Als PDF &speichern …"_s);
  const std::pair<QWidget*, const char*> names[] = {{patient, "Patientenbezug für das Anpassprotokoll"},
                                                    {PrintButton(), "Anpassprotokoll drucken"},
                                                    {PdfButton(), "Anpassprotokoll als PDF speichern"}};
  for (const auto& [control, name] : names)
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), QString::fromUtf8(name));

  // Tab: the page's last control, the patient reference, both buttons. The page's typing
  // starts at its values, even when all of them are there.
  FillEye(u"RA"_s);
  FillEye(u"LA"_s);
  EXPECT_EQ(FirstEmptyInput(form->Page(GetParam().index))->objectName().left(2), u"RA"_s);
  QWidget* last = form->FindControl<QWidget>(u"LA"_s + QString::fromUtf8(GetParam().lastOfPage));
  EXPECT_EQ(last->nextInFocusChain(), patient);
  EXPECT_EQ(patient->nextInFocusChain(), PrintButton());
  EXPECT_EQ(PrintButton()->nextInFocusChain(), PdfButton());

  // Alt+I goes to the reference; "Neu rechnen" empties it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), patient);
  QTest::keyClicks(patient, u"Frau Özdemir"_s);
  EXPECT_EQ(patient->text(), u"Frau Özdemir"_s);
  form->Reset();
  EXPECT_EQ(patient->text(), QString());
}

// The first-fit record holds all the result box shows, in its words: the tear lens, the
// residual refraction expected over the lens and the engine's advice, for both eyes on one
// page.
class FirstFitRecord : public RecordActions {};

TEST_P(FirstFitRecord, HoldsWhatTheResultBoxShows) {
  const char* fields[] = {"EditFitRfl", "EditFitRst", "EditFitAflm", "EditFitExz", "EditFitHHdia",
                          "EditFitSph", "EditFitCyl", "EditFitAxis", "EditFitHSA"};
  const char* values[] = {"7,80", "7,60", "0", "0,45", "11,5", "-3", "-2,25", "180", "12"};
  messages.answers = {false, false, false, false};  // no prism
  for (const QString& eye : {u"RA"_s, u"LA"_s})
    for (size_t i = 0; i < std::size(fields); ++i)
      Type(eye + QString::fromUtf8(fields[i]), QString::fromUtf8(values[i]));
  ScratchFolder folder;
  form->recordOutput.saveAs = Q(folder.Path() / "Protokoll.pdf");
  PdfButton()->click();
  const std::string text = PdfText(folder.Path() / "Protokoll.pdf");
  const auto lines = NormalizedLines(text);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "one page";
  for (const QString& eye : {u"RA"_s, u"LA"_s}) {
    SCOPED_TRACE(eye.toStdString());
    auto shown = [&](const char* name) {
      return form->FindControl<QLineEdit>(eye + QString::fromUtf8(name))->text().toStdString();
    };
    for (const std::string& line :
         {"Tränenlinse " + shown("EditFitTearLens") + " dpt", "Restrefr. Sph. " + shown("EditFitResSph") + " dpt",
          "Restrefr. Zyl. " + shown("EditFitResCyl") + " dpt", "Restrefr. Achse " + shown("EditFitResA") + "°"})
      EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 2) << line << "\n" << text;
    const QString advice = form->FindControl<QLabel>(eye + u"LabelFitAdvice"_s)->text();
    EXPECT_TRUE(advice.startsWith(u"ACHTUNG! Die Berechnung ergibt eine VPT."_s)) << advice.toStdString();
    EXPECT_NE(Unspaced(text).find(Unspaced(advice.toStdString())), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, FirstFitRecord,
                         ::testing::Values(PageCase{"FirstFit", kPageFirstFit, "Fit", &RecordActions::FirstFitEye,
                                                    "BtnfitToClipboard", "EditFitA"}),
                         [](const ::testing::TestParamInfo<PageCase>& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(Pages, RecordActions,
                         ::testing::Values(PageCase{"FirstFit", kPageFirstFit, "Fit", &RecordActions::FirstFitEye,
                                                    "BtnfitToClipboard", "EditFitA"},
                                           PageCase{"Refit", kPageRefit, "Refit", &RecordActions::RefitEye,
                                                    "BtnRefitToClipboard", "BtnRefitToClipboard"}),
                         [](const ::testing::TestParamInfo<PageCase>& param) { return std::string(param.param.name); });

}  // namespace

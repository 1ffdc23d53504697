// One sitting in the whole window, keyboard only: a proposal on the first-fit page carried
// into the prescription-lens page as the trial lens ("Als Messlinse übernehmen"), the
// over-refraction typed, the final lens as quon-calc refit gives it for the same trial lens;
// one patient reference for both pages and one record of both.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "ScriptedMessages.h"
#include "app/MainForm.h"
#include "cli/CliRun.h"
#include "gui/WidgetTestSupport.h"
#include "gui/pages/ScriptedRecordOutput.h"
#include "render/PdfFiles.h"

using namespace Qt::StringLiterals;

namespace {

class Sitting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    savedDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    form = std::make_unique<TMainForm>(TMainFormOptions{&messages, {}, {}, &recordOutput});
    ASSERT_TRUE(ShowActive(form.get()));
    Press(Qt::Key_Space);  // the first entry: the first-fit page
  }
  void TearDown() override {
    form.reset();
    QDir::setCurrent(savedDir);
  }
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : form.get(), static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  // Each value typed where the keyboard is and left with Enter.
  void Type(const std::vector<const char*>& values) {
    for (const char* value : values) TypeHereAndEnter(QString::fromUtf8(value));
  }
  QString Text(const char* name) { return ControlNamed<QLineEdit>(*form, QString::fromLatin1(name))->text(); }
  // The order lines the eye's copy key puts on the clipboard.
  std::vector<std::string> Copied(Qt::Key key) {
    QApplication::clipboard()->clear();
    Press(key, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([] { return !ClipboardText().isEmpty(); }));
    std::vector<std::string> lines;
    for (const QString& line : ClipboardText().split(u"\r\n"_s)) lines.push_back(line.toStdString());
    return lines;
  }

  QTemporaryDir dir;
  QString savedDir;
  ScriptedMessages messages;
  ScriptedRecordOutput recordOutput;
  std::unique_ptr<TMainForm> form;
};

// The order lines of quon-calc's plain output, after "Bestelltext:".
std::vector<std::string> OrderOf(const std::string& out) {
  std::vector<std::string> lines;
  bool order = false;
  size_t from = 0;
  for (size_t to; (to = out.find('\n', from)) != std::string::npos; from = to + 1) {
    const std::string line = out.substr(from, to - from);
    if (order && !line.empty()) lines.push_back(line);
    if (line == "Bestelltext:") order = true;
  }
  return lines;
}

struct CarryCase {
  const char* name;
  std::vector<const char*> proposal;  // the right eye's nine values on the first-fit page
  std::vector<const char*> overRefraction;  // sphere, cylinder, axis, vertex distance, rotation
  const char* material;  // typed into the final lens's material list
  std::vector<std::string> refit;  // quon-calc refit with the trial lens carried, typed
};

void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }

class SittingCarry : public Sitting, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(SittingCarry, ProposalCarriedByKeyboardGivesTheLensQuonCalcGives) {
  const CarryCase& c = GetParam();
  Type(c.proposal);
  ASSERT_TRUE(ControlNamed<QWidget>(*form, u"RAGroupBoxFit"_s)->isVisible());
  Press(Qt::Key_M, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->PageControl()->currentIndex() == kPageRefit; }));
  EXPECT_EQ(FocusedName(), u"RAEditRefitSph"_s);
  Type(c.overRefraction);
  QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.material));
  Press(Qt::Key_Return);
  ASSERT_TRUE(ControlNamed<QWidget>(*form, u"RAGroupBoxFinal"_s)->isVisible()) << messages.log.size();
  const CliRun cli = Calc(c.refit, ',');
  ASSERT_EQ(cli.status, 0) << cli.err;
  EXPECT_EQ(Copied(Qt::Key_K), OrderOf(cli.out));
  EXPECT_TRUE(messages.log.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Types, SittingCarry,
    ::testing::Values(
        CarryCase{"SphericalAsSPH",
                  {"7,80", "7,60", "0", "0,45", "11,5", "-3", "-1", "180", "12"},
                  {"-0,50", "0", "0", "12", "0"},
                  "Boston-EQ",
                  {"refit", "--trial-type", "SPH", "--trial-mat", "ZYQ", "--trial-rfl", "7,85", "--trial-fl", "-2,50",
                   "--sph", "-0,50", "--hsa", "12", "--final-rfl", "7,85", "--final-mat", "Boston-EQ-UV"}},
        CarryCase{"QuonFBitoricAsBT",
                  {"8,00", "7,30", "0", "0,55", "11,5", "-2", "-3,5", "180", "12"},
                  {"0,50", "0", "0", "12", "0"},
                  "Pa-",
                  {"refit", "--trial-type", "BT", "--trial-mat", "ZYQ", "--trial-rfl", "8,00", "--trial-rst", "7,45",
                   "--trial-fl", "-2,00", "--trial-st", "-5,00", "--sph", "0,50", "--hsa", "12", "--final-rfl", "8,00",
                   "--final-rst", "7,45", "--final-mat", "Pa-HDS-UV"}}),
    [](const auto& row) { return std::string(row.param.name); });

// A proposal that has no trial lens says why, and nothing changes: the page in front, the
// prescription-lens page's fields.
TEST_F(Sitting, ATypeWithoutTrialLensSaysWhyAndFillsNothing) {
  Type({"7,80", "7,30", "0", "0,45", "11,5", "-2", "-2,5", "180", "12"});  // QUON MAC
  Press(Qt::Key_M, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.log.empty(); }));
  ASSERT_EQ(messages.log.size(), 1u);
  EXPECT_EQ(messages.log[0].kind, ScriptedMessages::Kind::Information);
  EXPECT_TRUE(messages.log[0].text.startsWith(u"Für eine MAC-Linse gibt es keinen Messlinsentyp"_s));
  EXPECT_EQ(form->PageControl()->currentIndex(), kPageFirstFit);
  EXPECT_EQ(Text("RAEditRefitRfl"), QString());
  // The button said so beforehand.
  EXPECT_EQ(ControlNamed<QPushButton>(*form, u"RABtnFitToTrial"_s)->toolTip(), messages.log[0].text);
}

// One patient reference for the window: typed on either page, shown on both, gone with
// "Neu rechnen"; the record of the sitting holds both pages' orders as they are copied.
TEST_F(Sitting, OnePatientAndOneRecord) {
  Type({"7,80", "7,60", "0", "0,45", "11,5", "-3", "-1", "180", "12"});
  const std::vector<std::string> proposal = Copied(Qt::Key_K);
  Press(Qt::Key_M, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->PageControl()->currentIndex() == kPageRefit; }));
  Type({"-0,50", "0", "0", "12", "0"});
  QTest::keyClicks(QApplication::focusWidget(), u"Boston-EQ"_s);
  Press(Qt::Key_Return);
  const std::vector<std::string> lens = Copied(Qt::Key_K);
  Press(Qt::Key_I, Qt::AltModifier);
  ASSERT_EQ(FocusedName(), u"EditRefitPatient"_s);
  QTest::keyClicks(QApplication::focusWidget(), u"Meier"_s);
  EXPECT_EQ(Text("EditFitPatient"), u"Meier"_s);

  // Printed from the prescription-lens page: both parts, each order as it was copied.
  recordOutput.printTo = dir.filePath(u"Sitzung.pdf"_s);
  Press(Qt::Key_D, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return recordOutput.printDialogs == 1; }));
  const auto lines = pdf_files::NormalizedLines(pdf_files::PdfText(recordOutput.printTo.toStdString()));
  const auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), pdf_files::Normalized(line)) != lines.end();
  };
  for (const char* title : {"Berechnen eines Anpassvorschlags", "Berechnen einer Rezeptlinse", "Patient: Meier"})
    EXPECT_TRUE(has(title)) << title;
  for (const auto& line : proposal) EXPECT_TRUE(has(line)) << line;
  for (const auto& line : lens) EXPECT_TRUE(has(line)) << line;

  // The next patient: "Neu rechnen" on either page takes the reference from both.
  Press(Qt::Key_F5);
  EXPECT_EQ(Text("EditRefitPatient"), QString());
  EXPECT_EQ(Text("EditFitPatient"), QString());
  EXPECT_TRUE(messages.log.empty());
}

}  // namespace

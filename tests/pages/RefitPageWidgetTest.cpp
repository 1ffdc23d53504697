// The prescription-lens page driven as a practitioner drives it: choosing from the lists,
// typing into fields and leaving them with Enter, answering the program's questions from
// a script.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/OrvekEdit.h"
#include "pages/ConverterPages.h"
#include "pages/RefitPage.h"
#include "tests/ScriptedMessages.h"
#include "tests/cli/CliRun.h"
#include "tests/pages/TestPageHost.h"

namespace {

using Kind = ScriptedMessages::Kind;

const QString kSph = "SPH - Sphärisch";
const QString kRT = "RT - Rücktorisch";
const QString kBT = "BT/BTC - Bitorisch";
const QString kBTX = "BTX - Bitorisch schiefgekreuzt";
const QString kVPT = "VPT - Vorderprismatisch torisch";

class RefitPage : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TTestPageHost>(messages);
    page = new TRefitPage(*form, form.get());
    form->ResetAtStart(kPageRefit);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->BringToFront(kPageRefit);
  }

  TOrvekEdit* Field(const QString& name) {
    auto* f = form->FindControl<TOrvekEdit>(name);
    EXPECT_NE(f, nullptr) << name.toStdString();
    return f;
  }
  QString Text(const QString& name) { return Field(name)->text(); }
  QString Caption(const QString& name) {
    auto* l = form->FindControl<QLabel>(name);
    EXPECT_NE(l, nullptr) << name.toStdString();
    return l ? l->text() : QString();
  }
  bool Shown(const QString& name) {
    auto* w = form->FindControl<QWidget>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w && !w->isHidden();
  }
  QString Focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
  }

  // Types a value into a field and leaves it with Enter.
  void Type(const QString& name, const QString& text) {
    TOrvekEdit* f = Field(name);
    f->setFocus();
    QApplication::processEvents();
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Delete);
    QTest::keyClicks(f, text);
    QTest::keyClick(f, Qt::Key_Return);
    QApplication::processEvents();
  }
  // Chooses an item of a list as a click into the open list does.
  void Choose(const QString& name, const QString& item) {
    auto* list = form->FindControl<QComboBox>(name);
    ASSERT_NE(list, nullptr) << name.toStdString();
    list->setFocus();
    QApplication::processEvents();
    const int index = list->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    list->setCurrentIndex(index);
    emit list->activated(index);
    QApplication::processEvents();
  }
  void Click(const QString& name) {
    auto* b = form->FindControl<QAbstractButton>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    b->setFocus();
    QApplication::processEvents();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    QApplication::processEvents();
  }

  // A click as the practitioner makes it, on a control that may not have the focus: press,
  // then release. A box that opens while the press is handled (leaving the field being
  // edited) takes the release, as the hand lets go while the box is up: the control never
  // sees it.
  void UserClick(const QString& name) {
    auto* b = form->FindControl<QAbstractButton>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    const QPoint at = b->rect().center();
    const size_t before = messages.log.size();
    QTest::mousePress(b, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    if (messages.log.size() == before) QTest::mouseRelease(b, Qt::LeftButton, {}, at);
    QApplication::processEvents();
  }
  // Types into the focused field without leaving it.
  void TypeHere(const QString& text) {
    auto* f = qobject_cast<TOrvekEdit*>(QApplication::focusWidget());
    ASSERT_NE(f, nullptr);
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Delete);
    QTest::keyClicks(f, text);
  }
  // The order the result group shows, as the copy button has to write it.
  QString ShownOrder(const QString& eye, bool withReturn = true) {
    QStringList lines = {eye + ":", Text(eye + "EditFinalCLTyp"), Text(eye + "EditFinalMat"),
                         Caption(eye + "LabelFinalParams"), Caption(eye + "LabelFinalParams1"),
                         withReturn ? "Mit Rückgabe" : "Ohne Rückgabe"};
    return lines.join("\r\n");
  }

  // A back-toric trial lens 7.80 / 7.40, F´ -3.00 in ZYQ, final lens 7.80 / 7.40 in
  // Boston-EQ-UV, over-refraction -0.75 / -0.75 at `axis`, 12 mm; the focus ends in "Stab.".
  void BackToricTrial(const QString& eye, const QString& axis) {
    Choose(eye + "ComboBoxMLTyp", kRT);
    Type(eye + "EditRefitRfl", "7,80");
    Type(eye + "EditRefitRst", "7,40");
    Type(eye + "EditRefitDptfl", "-3,00");
    Choose(eye + "ComboBoxHLMat", "ZYQ");
    Choose(eye + "ComboBoxRZMat", "Boston-EQ-UV");
    Type(eye + "EditRefitSph", "-0,75");
    Type(eye + "EditRefitCyl", "-0,75");
    Type(eye + "EditRefitAxis", axis);
    Type(eye + "EditRefitHSA", "12");
  }

  // The spherical trial lens 7.80 / -3.00 in Boston-EQ-UV with -0.50 at 12 mm, final lens
  // 7.80 in Boston-EQ-UV; the final steep radius is still hidden.
  void SphericalTrial(const QString& eye = "RA") {
    Choose(eye + "ComboBoxMLTyp", kSph);
    Type(eye + "EditRefitRfl", "7,80");
    Type(eye + "EditRefitDptfl", "-3,00");
    Choose(eye + "ComboBoxHLMat", "Boston-EQ-UV");
    Type(eye + "EditRefitSph", "-0,50");
    Type(eye + "EditRefitHSA", "12");
    Choose(eye + "ComboBoxRZMat", "Boston-EQ-UV");
  }
  // The same with the final steep radius 7.40: a compensated bitoric lens.
  void CompensatedBitoric(const QString& eye = "RA") {
    SphericalTrial(eye);
    Click(eye + "CheckBoxSetRst");
    Type(eye + "EditRstRZ", "7,40");
  }

  QStringList ResultLines(const QString& eye) {
    return {Caption(eye + "LabelFinalType"), Caption(eye + "LabelFinalParams"), Caption(eye + "LabelFinalParams1"),
            Text(eye + "EditFinalCLTyp"), Text(eye + "EditFinalMat")};
  }

  ScriptedMessages messages;
  std::unique_ptr<TTestPageHost> form;
  TRefitPage* page = nullptr;
};

TEST_F(RefitPage, CompensatedBitoricFromASphericalTrialLensAndItsCopy) {
  EXPECT_FALSE(Shown("RAGroupBoxFinal"));
  SphericalTrial();
  // Without the final steep radius the final lens has a spherical back.
  ASSERT_TRUE(Shown("RAGroupBoxFinal"));
  EXPECT_FALSE(Shown("RAEditRstRZ"));
  EXPECT_EQ(Text("RAEditRstRZ"), "7,80");  // prefilled, hidden
  EXPECT_EQ(ResultLines("RA"), (QStringList{"Rotations-symmetrisches Design", "R0 7,80   dg 9,6", "F´ -3,50dpt",
                                            "QUON", "Boston-EQ-UV"}));

  Click("RACheckBoxSetRst");
  EXPECT_TRUE(Shown("RAEditRstRZ"));
  EXPECT_TRUE(Shown("RALabRstRZ1"));
  EXPECT_TRUE(Shown("RALabRstRZ2"));
  Type("RAEditRstRZ", "7,40");
  EXPECT_TRUE(messages.log.empty());
  EXPECT_EQ(ResultLines("RA"),
            (QStringList{"Bitorisch, kompensiertes Design (BTC)", "R0 fl. 7,80 / R0 st. 7,40   dg 9,6",
                         "F´ fl. -3,50dpt / F´ st. -5,75dpt", "QUON-BTC ", "Boston-EQ-UV"}));
  EXPECT_FALSE(Shown("LAGroupBoxFinal"));

  Click("RABtnRefitToClipboard");
  EXPECT_EQ(QApplication::clipboard()->text(),
            "RA:\r\nQUON-BTC \r\nBoston-EQ-UV\r\nR0 fl. 7,80 / R0 st. 7,40   dg 9,6\r\n"
            "F´ fl. -3,50dpt / F´ st. -5,75dpt\r\nMit Rückgabe");
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasHtml());
  EXPECT_TRUE(form->ClipBoardBox()->toPlainText().contains("F´ fl. -3,50dpt / F´ st. -5,75dpt"));

  // Unchecking the box gives the spherical back again at once; the other return choice is
  // copied as chosen.
  Click("RACheckBoxSetRst");
  EXPECT_FALSE(Shown("RAEditRstRZ"));
  EXPECT_EQ(Caption("RALabelFinalType"), "Rotations-symmetrisches Design");
  Click("RARGO");
  Click("RABtnRefitToClipboard");
  EXPECT_EQ(QApplication::clipboard()->text(),
            "RA:\r\nQUON\r\nBoston-EQ-UV\r\nR0 7,80   dg 9,6\r\nF´ -3,50dpt\r\nOhne Rückgabe");
}

TEST_F(RefitPage, TrialTypeDecidesFieldsAndCaptions) {
  // In this order, so that each type follows one that looks different (VPT back to BT).
  struct Case {
    QString type;
    bool rst, dptst, a;
    const char *dptfl1, *dptfl2, *dptst1, *dptst2, *labA, *spokenDptfl;
  } cases[] = {
      {kSph, false, false, false, "F´", "", "F´", "Steil", "Achse", "Messlinse F´ flach"},
      {kVPT, false, true, true, "Sph.", "", "Zyl.", "", "Achse", "Messlinse Sph."},
      {kBT, true, true, false, "F´", "Flach", "F´", "Steil", "Achse", "Messlinse F´ flach"},
      {kBTX, true, true, true, "F´", "Flach", "F´", "Steil", "Ag", "Messlinse F´ flach"},
      {kRT, true, false, false, "F´", "Flach", "F´", "Steil", "Ag", "Messlinse F´ flach"},
  };
  EXPECT_FALSE(Shown("RAEditRefitRfl"));
  EXPECT_FALSE(Shown("RAComboBoxHLMat"));
  for (const Case& c : cases) {
    const std::string t = c.type.toStdString();
    Choose("RAComboBoxMLTyp", c.type);
    for (const char* always : {"RAEditRefitRfl", "RAEditRefitDptfl", "RALabRefitRfl1", "RALabRefitdptfl1",
                               "RALabRefitdptfl2", "RAComboBoxHLMat", "RALabMaterial"})
      EXPECT_TRUE(Shown(always)) << t << " " << always;
    for (const char* name : {"RAEditRefitRst", "RALabRefitRst1", "RALabRefitRst2"})
      EXPECT_EQ(Shown(name), c.rst) << t << " " << name;
    for (const char* name : {"RAEditRefitDptst", "RALabRefitdptst1", "RALabRefitdptst2"})
      EXPECT_EQ(Shown(name), c.dptst) << t << " " << name;
    EXPECT_EQ(Shown("RAEditRefitA"), c.a) << t;
    EXPECT_EQ(Shown("RALabRefitA"), c.a) << t;
    EXPECT_EQ(Caption("RALabRefitRfl1"), "R0") << t;
    EXPECT_EQ(Caption("RALabRefitdptfl1"), c.dptfl1) << t;
    EXPECT_EQ(Caption("RALabRefitdptfl2"), c.dptfl2) << t;
    EXPECT_EQ(Caption("RALabRefitdptst1"), c.dptst1) << t;
    EXPECT_EQ(Caption("RALabRefitdptst2"), c.dptst2) << t;
    EXPECT_EQ(Caption("RALabRefitA"), c.labA) << t;
    EXPECT_EQ(Field("RAEditRefitDptfl")->accessibleName(), QString(c.spokenDptfl) + ", rechtes Auge") << t;
    EXPECT_EQ(Field("RAEditRefitDptfl")->DATField(), c.spokenDptfl) << t;
    EXPECT_FALSE(Shown("LAEditRefitRfl")) << t;
  }
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(RefitPage, ListsOfAnEye) {
  auto items = [this](const QString& name) {
    QStringList out;
    auto* list = form->FindControl<QComboBox>(name);
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
  };
  EXPECT_EQ(items("RAComboBoxMLTyp"), (QStringList{kRT, kBT, kBTX, kVPT, kSph}));
  EXPECT_EQ(items("RAComboBoxHLMat"), (QStringList{"Boston-EQ-UV", "Boston-ES-UV", "Boston-ES2-UV",
                                                   "Boston-XO2-UV", "PA-HDS-UV", "ZYQ"}));
  EXPECT_EQ(items("LAComboBoxHLMat").at(4), "Pa-HDS-UV");
  EXPECT_EQ(items("LAComboBoxRZMat"),
            (QStringList{"Boston-EQ-UV", "Boston-ES2-UV", "Boston-ES-UV", "Boston-XO2-UV", "Pa-HDS-UV"}));
  for (auto [name, prompt] : {std::pair{"RAComboBoxMLTyp", "Bitte Messlinsentyp wählen..."},
                              {"LAComboBoxHLMat", "Bitte Messlinsenmaterial wählen..."},
                              {"RAComboBoxRZMat", "Bitte Material der Rezeptlinse wählen..."}}) {
    auto* list = form->FindControl<QComboBox>(name);
    EXPECT_EQ(list->currentIndex(), -1) << name;
    EXPECT_EQ(list->placeholderText(), prompt) << name;
  }
}

TEST_F(RefitPage, ChecksOnLeavingTheTrialLens) {
  struct Case {
    QString type;
    std::vector<std::pair<const char*, const char*>> typed;  // field, text, in this order
    const char* message;                                     // nullptr: none
    const char* focus;                                       // where the focus is afterwards
  } cases[] = {
      {kRT, {{"EditRefitRfl", "7,80"}, {"EditRefitRst", "7,60"}}, "Rfl-Rst <0.2mm", "RAEditRefitRst"},
      {kBTX, {{"EditRefitRst", "7,80"}, {"EditRefitRfl", "7,60"}}, "Rfl < Rst", "RAEditRefitRfl"},
      {kBT, {{"EditRefitDptfl", "-3,00"}, {"EditRefitDptst", "-2,50"}}, "BT: dptfl<dptst", "RAEditRefitDptst"},
      {kRT, {{"EditRefitDptfl", "-3,00"}, {"EditRefitRfl", "7,80"}, {"EditRefitRst", "7,55"}}, nullptr,
       "RAEditRefitDptfl"},
      {kBT, {{"EditRefitDptfl", "-3,00"}, {"EditRefitDptst", "-5,25"}}, nullptr, "RAComboBoxHLMat"},
  };
  for (const Case& c : cases) {
    form->Reset();
    messages.Clear();
    Choose("RAComboBoxMLTyp", c.type);
    for (auto [name, text] : c.typed) Type(QString("RA") + name, text);
    const std::string what = c.type.toStdString() + " " + c.typed.back().first;
    if (c.message) {
      ASSERT_EQ(messages.Texts(Kind::Error), (std::vector<QString>{c.message})) << what;
    } else {
      EXPECT_TRUE(messages.log.empty()) << what;
    }
    // A refused value keeps the focus; otherwise Enter moved on to the next control shown.
    EXPECT_EQ(Focused(), c.focus) << what;
  }
  // The radii passed: the final steep radius is shown, prefilled and "R0 steil setzen" checked.
  form->Reset();
  Choose("RAComboBoxMLTyp", kRT);
  Type("RAEditRefitRfl", "7,80");
  EXPECT_FALSE(Shown("RAEditRstRZ"));
  Type("RAEditRefitRst", "7,55");
  EXPECT_TRUE(Shown("RAEditRstRZ"));
  EXPECT_TRUE(form->FindControl<QCheckBox>("RACheckBoxSetRst")->isChecked());
  EXPECT_EQ(Text("RAEditRflRZ"), "7,80");
  EXPECT_EQ(Text("RAEditRstRZ"), "7,55");
  EXPECT_FALSE(Shown("LAEditRstRZ"));
}

TEST_F(RefitPage, TrialRadiusPrefillsTheFinalRadii) {
  EXPECT_FALSE(Shown("RAPanelRadius"));
  Choose("RAComboBoxMLTyp", kSph);
  Type("RAEditRefitDptfl", "-3");
  EXPECT_FALSE(Shown("RAPanelRadius"));
  Type("RAEditRefitRfl", "7.7");
  EXPECT_TRUE(Shown("RAPanelRadius"));
  EXPECT_EQ(Text("RAEditRflRZ"), "7,70");
  EXPECT_EQ(Text("RAEditRstRZ"), "7,70");
  EXPECT_FALSE(Shown("RAEditRstRZ"));
  EXPECT_FALSE(Shown("LAPanelRadius"));
  // With a steep trial radius shown, the flat one prefills only the flat final radius.
  Choose("RAComboBoxMLTyp", kRT);
  Type("RAEditRefitRfl", "7,90");
  EXPECT_EQ(Text("RAEditRflRZ"), "7,90");
  EXPECT_EQ(Text("RAEditRstRZ"), "7,70");
}

TEST_F(RefitPage, OverRefractionAtVertexDistanceZero) {
  EXPECT_EQ(Text("RAEditRefitHSA0"), "0");
  for (auto [sph, cyl, axis] : {std::tuple{"-1,00", "-0,50", "0"}, {"-1,50", "0,50", "90"}}) {
    Type("RAEditRefitSph", sph);
    Type("RAEditRefitCyl", cyl);
    Type("RAEditRefitAxis", axis);
    Type("RAEditRefitHSA", "12");
    EXPECT_EQ(Text("RAEditRefitSph0"), "-0,99") << sph;
    EXPECT_EQ(Text("RAEditRefitCyl0"), "-0,49") << sph;
    // Emptied vertex distance: the converted values no longer belong to the refraction.
    Type("RAEditRefitHSA", "");
    EXPECT_EQ(Text("RAEditRefitSph0"), "") << sph;
    EXPECT_EQ(Text("RAEditRefitCyl0"), "") << sph;
  }
  EXPECT_EQ(Text("LAEditRefitSph0"), "");
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(RefitPage, BtxQuestionAnsweredYesAndNo) {
  struct Case {
    bool yes;
    const char* code;
    const char* power;
  } cases[] = {{true, "QUON-BTX ", "F´ fl. -4,50dpt / F´ st. -6,75dpt  Ag 1,0°"},
               {false, "QUON-BTC ", "F´ fl. -4,50dpt / F´ st. -6,75dpt"}};
  for (const Case& c : cases) {
    form->Reset();
    Choose("RAComboBoxMLTyp", kRT);
    Type("RAEditRefitRfl", "7,80");
    Type("RAEditRefitRst", "7,40");
    Type("RAEditRefitDptfl", "-3,00");
    Choose("RAComboBoxHLMat", "ZYQ");
    Choose("RAComboBoxRZMat", "Boston-EQ-UV");
    Type("RAEditRefitSph", "-0,75");
    Type("RAEditRefitCyl", "-0,75");
    Type("RAEditRefitAxis", "87");
    messages.Clear();
    messages.answers = {c.yes};
    // The question comes while the vertex distance is left, before the result is shown.
    messages.whileShown = [this](const ScriptedMessages::Entry& e) {
      if (e.kind == Kind::Confirm) {
        EXPECT_FALSE(Shown("RAGroupBoxFinal"));
      }
    };
    Type("RAEditRefitHSA", "12");
    messages.whileShown = nullptr;
    ASSERT_EQ(messages.Texts(Kind::Confirm),
              (std::vector<QString>{"Die Berechnung der Endlinse ergibt eine BTX - Linse!\n"
                                    "Die Achse des Vordertorus liegt in 87,3° Tabo\n"
                                    "Der errechnete Restastigmatismus beträgt -0,08dpt\n"
                                    "BTX als endgültige Linse berechnen?"}))
        << c.yes;
    EXPECT_EQ(messages.log.size(), 1u);
    // Enter in the box keeps the computed axis.
    EXPECT_EQ(messages.log[0].defaultAnswer, TMessages::TAnswer::Yes);
    EXPECT_EQ(Text("RAEditFinalCLTyp"), c.code);
    EXPECT_EQ(Caption("RALabelFinalParams1"), c.power);
  }
}

TEST_F(RefitPage, DiameterDecidesTheVptDesign) {
  // A spherical trial lens with a cylindrical over-refraction on a spherical final back.
  Choose("RAComboBoxMLTyp", kSph);
  Type("RAEditRefitRfl", "7,80");
  Type("RAEditRefitDptfl", "-3,00");
  Choose("RAComboBoxHLMat", "Boston-EQ-UV");
  Choose("RAComboBoxRZMat", "Boston-EQ-UV");
  Type("RAEditRefitSph", "-1,00");
  Type("RAEditRefitCyl", "-0,50");
  Type("RAEditRefitAxis", "0");
  Type("RAEditRefitHSA", "12");
  struct Case {
    const char* dg;
    const char *design, *code, *geometry;
  } cases[] = {
      {"9,3", "Vorder-prismatisch-torisches Design (VPT-Classic)", "QUON-VPT (Classic)", "R0 7,80    dg 9,3   P 1,2"},
      {"9,4", "Vorder-prismatisch-torisches Design (VPT-Lenti)", "QUON-VPT (Lenti)", "R0 7,80    dg 9,4   P 1,4"},
      {"", "Vorder-prismatisch-torisches Design (VPT-Lenti)", "QUON-VPT (Lenti)", "R0 7,80    dg 9,6   P 1,4"},
      {"9.35", "Vorder-prismatisch-torisches Design (VPT-Lenti)", "QUON-VPT (Lenti)", "R0 7,80    dg 9,4   P 1,4"},
  };
  for (const Case& c : cases) {
    Type("RAEditDGRZ", c.dg);
    EXPECT_EQ(ResultLines("RA"), (QStringList{c.design, c.geometry, "sph -4,00  zyl -0,50  Achse 0", c.code,
                                              "Boston-EQ-UV"}))
        << c.dg;
  }
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(RefitPage, EmptiedDiameterShows96) {
  CompensatedBitoric();
  Type("RAEditDGRZ", "");
  EXPECT_EQ(Caption("RALabelFinalParams"), "R0 fl. 7,80 / R0 st. 7,40   dg 9,6");
  Type("RAEditDGRZ", "10");
  EXPECT_EQ(Caption("RALabelFinalParams"), "R0 fl. 7,80 / R0 st. 7,40   dg 10,0");
}

TEST_F(RefitPage, NoResultOutlivesItsInputs) {
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<QString> errors;
  } cases[] = {
      {"sphere emptied", [this] { Type("RAEditRefitSph", ""); }, {}},
      {"trial power refused",
       [this] { Type("RAEditRefitDptfl", "31"); },
       {"Der angegebene Wert für [Messlinse F´ flach] ist außerhalb des zulässigen Bereichs von -30,00 bis 30,00"}},
      {"unreadable final radius",
       [this] { Type("RAEditRflRZ", "7,8,0"); },
       {"Der angegebene Wert für [Rezeptlinse R0 flach] ist außerhalb des zulässigen Bereichs von 5,00 bis 20,00"}},
      {"other trial type", [this] { Choose("RAComboBoxMLTyp", kVPT); }, {}},
      {"vertex distance conversion impossible",
       [this] {
         // Only the last value makes the over-refraction unconvertible.
         Type("RAEditRefitHSA", "25");
         Type("RAEditRefitCyl", "10");
         Type("RAEditRefitSph", "30");
       },
       {"Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden."}},
      // Preset fields emptied hold no value, whatever an empty field reads as.
      {"rotation emptied", [this] { Type("RAEditRefitStab", ""); }, {}},
      {"cylinder emptied", [this] { Type("RAEditRefitCyl", ""); }, {}},
      {"axis emptied", [this] { Type("RAEditRefitAxis", ""); }, {}},
  };
  for (const Case& c : cases) {
    form->Reset();
    CompensatedBitoric();
    ASSERT_TRUE(Shown("RAGroupBoxFinal")) << c.what;
    messages.Clear();
    c.change();
    EXPECT_EQ(messages.Texts(Kind::Error), c.errors) << c.what;
    EXPECT_FALSE(Shown("RAGroupBoxFinal")) << c.what;
    EXPECT_EQ(Caption("RALabelFinalType"), "") << c.what;
    for (const char* name : {"RAEditRefitSph0", "RAEditRefitCyl0"}) {
      const QString shown = Text(name);
      EXPECT_FALSE(shown.contains("nan") || shown.contains("inf") || shown == "-0,00") << c.what;
    }
    if (std::string(c.what) == "vertex distance conversion impossible") {
      // Said as the vertex-distance page says it, without converted values.
      EXPECT_EQ(messages.log.size(), 1u);
      EXPECT_EQ(Text("RAEditRefitSph0"), "");
    }
    // Copying a group that shows nothing puts nothing on the clipboard.
    QApplication::clipboard()->setText("vorher");
    page->BtnRefitToClipboardClick(form->FindControl<QPushButton>("RABtnRefitToClipboard"));
    EXPECT_EQ(QApplication::clipboard()->text(), "vorher") << c.what;
  }
}

// An emptied "Stab." is no rotation of -99°: no lens until it holds a value again. A value
// out of range is reported, emptied and keeps the focus; 180 is taken like 0; a typed -99
// is a rotation, as quon-calc refit --stab -99 computes it.
TEST_F(RefitPage, RotationEmptiedOrRefusedGivesNoLens) {
  BackToricTrial("RA", "90");
  ASSERT_EQ(Focused(), "RAEditRefitStab");
  const QString btc = "F´ fl. -4,50dpt / F´ st. -6,75dpt";
  ASSERT_EQ(Caption("RALabelFinalParams1"), btc);
  struct Case {
    const char* typed;
    const char* error;  // nullptr: none
    const char* power;  // power line; nullptr: no lens shown
  } cases[] = {
      {"", nullptr, nullptr},
      {"181",
       "Der angegebene Wert für [Stab. (Rotation der Messlinse)] ist außerhalb des zulässigen Bereichs von "
       "-100,00 bis 180,00",
       nullptr},
      {"180", nullptr, "F´ fl. -4,50dpt / F´ st. -6,75dpt"},
      {"-99", nullptr, "F´ fl. -3,75dpt / F´ st. -7,50dpt  Ag 1,8°"},
  };
  for (const Case& c : cases) {
    Type("RAEditRefitStab", "0");
    ASSERT_EQ(Caption("RALabelFinalParams1"), btc) << c.typed;
    messages.Clear();
    messages.answers = {true, true};
    Type("RAEditRefitStab", c.typed);
    EXPECT_EQ(messages.Texts(Kind::Error), c.error ? std::vector<QString>{c.error} : std::vector<QString>{})
        << c.typed;
    EXPECT_EQ(Shown("RAGroupBoxFinal"), c.power != nullptr) << c.typed;
    EXPECT_EQ(Caption("RALabelFinalParams1"), c.power ? c.power : "") << c.typed;
    if (c.error) {
      // The refused field is empty and has the focus back.
      EXPECT_EQ(Text("RAEditRefitStab"), "");
      EXPECT_EQ(Focused(), "RAEditRefitStab");
    } else if (c.power) {
      EXPECT_EQ(Text("RAEditRefitStab"), c.typed);
      const CliRun calc = Calc({"refit", "--trial-type", "RT", "--trial-mat", "ZYQ", "--trial-rfl", "7,80",
                                "--trial-rst", "7,40", "--trial-fl", "-3,00", "--sph", "-0,75", "--cyl", "-0,75",
                                "--axis", "90", "--hsa", "12", "--stab", c.typed, "--final-rfl", "7,80",
                                "--final-mat", "Boston-EQ-UV", "--btx", "yes", "--json"});
      ASSERT_EQ(calc.status, 0) << calc.err;
      EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(calc.out)).object()["powerLine"].toString(),
                c.power);
    }
  }
  // Whatever the rotation field left behind, the preset 0 gives the lens again.
  Type("RAEditRefitStab", "");
  Type("RAEditRefitStab", "0");
  EXPECT_EQ(Caption("RALabelFinalParams1"), btc);
}

// Axis 180 is taken on the over-refraction's axis, the trial lens's axis and "Stab." as on
// every other page, and means the same meridian as 0.
TEST_F(RefitPage, Axis180IsTakenLike0) {
  struct Case {
    const char* field;
    std::function<void()> setUp;
  } cases[] = {
      {"RAEditRefitAxis", [this] { BackToricTrial("RA", "0"); }},
      {"RAEditRefitStab", [this] { BackToricTrial("RA", "87"); }},
      {"RAEditRefitA",
       [this] {
         Choose("RAComboBoxMLTyp", kBTX);
         Type("RAEditRefitRfl", "7,80");
         Type("RAEditRefitRst", "7,40");
         Type("RAEditRefitDptfl", "-3,00");
         Type("RAEditRefitDptst", "-5,25");
         Type("RAEditRefitA", "0");
         Choose("RAComboBoxHLMat", "ZYQ");
         Choose("RAComboBoxRZMat", "Boston-EQ-UV");
         Type("RAEditRefitSph", "-0,75");
         Type("RAEditRefitCyl", "-0,75");
         Type("RAEditRefitAxis", "90");
         Type("RAEditRefitHSA", "12");
       }},
  };
  for (const Case& c : cases) {
    form->Reset();
    messages.answers = std::deque<bool>(4, true);
    c.setUp();
    Type(c.field, "0");
    ASSERT_TRUE(Shown("RAGroupBoxFinal")) << c.field;
    const QStringList atZero = ResultLines("RA");
    messages.Clear();
    Type(c.field, "180");
    EXPECT_TRUE(messages.Texts(Kind::Error).empty()) << c.field;
    EXPECT_EQ(Text(c.field), "180") << c.field;
    EXPECT_EQ(ResultLines("RA"), atZero) << c.field;
  }
}

// The page gives every lens quon-calc refit gives: the over-refraction at vertex distance
// 0 is shown whatever its display fields' ranges. A refraction the vertex-distance guard
// refuses is refused in one sentence by this page, quon-calc refit and the
// vertex-distance page.
TEST_F(RefitPage, OverRefractionBeyondItsDisplayFields) {
  Choose("RAComboBoxMLTyp", kSph);
  Type("RAEditRefitRfl", "7,80");
  Type("RAEditRefitDptfl", "-10,00");
  Choose("RAComboBoxHLMat", "Boston-EQ-UV");
  Choose("RAComboBoxRZMat", "Boston-EQ-UV");
  struct Case {
    const char *sph, *cyl, *hsa, *sph0, *cyl0;
  } cases[] = {{"23", "0", "12", "31,77", "0,00"}, {"10", "-15", "25", "13,33", "-17,78"}};
  for (const Case& c : cases) {
    messages.Clear();
    Type("RAEditRefitSph", c.sph);
    Type("RAEditRefitCyl", c.cyl);
    Type("RAEditRefitAxis", "0");
    Type("RAEditRefitHSA", c.hsa);
    EXPECT_TRUE(messages.log.empty()) << c.sph;
    EXPECT_EQ(Text("RAEditRefitSph0"), c.sph0);
    EXPECT_EQ(Text("RAEditRefitCyl0"), c.cyl0);
    ASSERT_TRUE(Shown("RAGroupBoxFinal")) << c.sph;
    const CliRun calc = Calc({"refit", "--trial-type", "SPH", "--trial-mat", "Boston-EQ-UV", "--trial-rfl", "7,80",
                              "--trial-fl", "-10,00", "--sph", c.sph, "--cyl", c.cyl, "--axis", "0", "--hsa", c.hsa,
                              "--final-rfl", "7,80", "--final-mat", "Boston-EQ-UV", "--json"});
    ASSERT_EQ(calc.status, 0) << calc.err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(calc.out)).object();
    EXPECT_EQ(ResultLines("RA"), (QStringList{json["designText"].toString(), json["geometryLine"].toString(),
                                              json["powerLine"].toString(), json["typeCode"].toString(),
                                              "Boston-EQ-UV"}));
  }

  const QString sentence = "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden.";
  messages.Clear();
  Type("RAEditRefitHSA", "12");
  Type("RAEditRefitSph", "25");
  Type("RAEditRefitCyl", "12");
  EXPECT_EQ(messages.Texts(Kind::Error), std::vector<QString>{sentence});
  EXPECT_EQ(messages.log.size(), 1u);  // no beep, no second message
  EXPECT_FALSE(Shown("RAGroupBoxFinal"));
  const CliRun calc = Calc({"refit", "--trial-type", "SPH", "--trial-mat", "Boston-EQ-UV", "--trial-rfl", "7,80",
                            "--trial-fl", "-10,00", "--sph", "25", "--cyl", "12", "--axis", "0", "--hsa", "12",
                            "--final-rfl", "7,80", "--final-mat", "Boston-EQ-UV"});
  EXPECT_EQ(calc.status, 3);
  EXPECT_EQ(QString::fromStdString(calc.err).trimmed(), sentence);

  // The vertex-distance page, given the same refraction.
  new THsaPage(*form, form.get());
  form->BringToFront(kPageHSA);
  messages.Clear();
  for (auto [name, text] : {std::pair{"EditHSASph", "25"}, {"EditHSACyl", "12"}, {"EditHSAAxis", "0"},
                            {"EditHSAHSA", "12"}})
    Type(name, text);
  EXPECT_EQ(messages.Texts(Kind::Error), std::vector<QString>{sentence});
}

// The BTX question is asked once for a set of inputs, and "Kopieren" copies what the group
// shows once every question is answered: a click while a field has the focus is neither
// lost to a question nor leaves an earlier order on the clipboard.
TEST_F(RefitPage, CopyClickWhileAFieldHasTheFocus) {
  Choose("LAComboBoxMLTyp", kBT);
  Type("LAEditRefitRfl", "7,80");
  Type("LAEditRefitRst", "7,40");
  Type("LAEditRefitDptfl", "-3,00");
  Type("LAEditRefitDptst", "-5,25");
  Choose("LAComboBoxHLMat", "ZYQ");
  Choose("LAComboBoxRZMat", "Boston-EQ-UV");
  Type("LAEditRefitSph", "-0,75");
  Type("LAEditRefitCyl", "-0,75");
  Type("LAEditRefitAxis", "87");
  messages.Clear();
  messages.answers = {true};
  Type("LAEditRefitHSA", "12");
  ASSERT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  ASSERT_EQ(Focused(), "LAEditRefitStab");
  const QString btx = "F´ fl. -4,50dpt / F´ st. -6,00dpt  Ag 1,4°";
  ASSERT_EQ(Caption("LALabelFinalParams1"), btx);

  // The click with the focus still in "Stab.": no second question, the BTX lens copied.
  QApplication::clipboard()->setText("RA:\r\nvoriger Patient");
  UserClick("LABtnRefitToClipboard");
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  EXPECT_EQ(QApplication::clipboard()->text(), ShownOrder("LA"));
  EXPECT_TRUE(QApplication::clipboard()->text().contains(btx));

  // A new rotation typed, not yet left: the click leaves the field, the question for the
  // new inputs comes, and the copy takes the lens of the answer.
  Field("LAEditRefitStab")->setFocus();
  QApplication::processEvents();
  TypeHere("3");
  QApplication::clipboard()->setText("RA:\r\nvoriger Patient");
  messages.answers = {false};
  UserClick("LABtnRefitToClipboard");
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 2u);
  EXPECT_EQ(Caption("LALabelFinalParams1"), "F´ fl. -4,50dpt / F´ st. -6,00dpt");
  EXPECT_EQ(QApplication::clipboard()->text(), ShownOrder("LA"));
  EXPECT_EQ(Focused(), "LABtnRefitToClipboard");

  // The same with QTest's own click, the focus back in "Stab.": nothing asked, same order.
  Field("LAEditRefitStab")->setFocus();
  QApplication::processEvents();
  QApplication::clipboard()->setText("RA:\r\nvoriger Patient");
  auto* copy = form->FindControl<QPushButton>("LABtnRefitToClipboard");
  QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
  QApplication::processEvents();
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 2u);
  EXPECT_EQ(QApplication::clipboard()->text(), ShownOrder("LA"));

  // A rotation the click's leave refuses: the lens goes, the clipboard holds no earlier
  // order, and the refused field keeps the focus.
  Field("LAEditRefitStab")->setFocus();
  QApplication::processEvents();
  TypeHere("500");
  QApplication::clipboard()->setText("RA:\r\nvoriger Patient");
  messages.Clear();
  UserClick("LABtnRefitToClipboard");
  EXPECT_EQ(messages.Texts(Kind::Error).size(), 1u);
  EXPECT_FALSE(Shown("LAGroupBoxFinal"));
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  EXPECT_EQ(Focused(), "LAEditRefitStab");
}

// The same with the keyboard: Enter leaves "Stab." unchanged without a second question, and
// leads on to "Kopieren", which Space presses.
TEST_F(RefitPage, CopyByKeyboardAfterTheBtxQuestion) {
  messages.answers = {true};
  BackToricTrial("LA", "87");
  ASSERT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  // After the question the keyboard goes on where Enter took it.
  ASSERT_EQ(Focused(), "LAEditRefitStab");
  for (int i = 0; i < 12 && Focused() != "LABtnRefitToClipboard"; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
  }
  ASSERT_EQ(Focused(), "LABtnRefitToClipboard");
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  QApplication::clipboard()->setText("RA:\r\nvoriger Patient");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QApplication::processEvents();
  EXPECT_TRUE(Caption("LALabelFinalParams1").contains("Ag"));
  EXPECT_EQ(QApplication::clipboard()->text(), ShownOrder("LA"));
}

// Passing through a trial radius without changing it leaves the final lens as the
// practitioner set it; a changed trial radius is carried over again.
TEST_F(RefitPage, TrialRadiusCarriedOverOnlyWhenChanged) {
  BackToricTrial("RA", "90");
  ASSERT_TRUE(form->FindControl<QCheckBox>("RACheckBoxSetRst")->isChecked());
  Type("RAEditRflRZ", "7,90");
  Click("RACheckBoxSetRst");  // a spherical back after all
  const QStringList handSet = ResultLines("RA");
  ASSERT_EQ(Caption("RALabelFinalParams"), "R0 7,90   dg 9,6");
  Field("RAEditRefitRfl")->setFocus();
  QApplication::processEvents();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // through R0 flach
  ASSERT_EQ(Focused(), "RAEditRefitRst");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // and R0 steil
  QApplication::processEvents();
  EXPECT_EQ(Text("RAEditRflRZ"), "7.90");
  EXPECT_FALSE(form->FindControl<QCheckBox>("RACheckBoxSetRst")->isChecked());
  EXPECT_FALSE(Shown("RAEditRstRZ"));
  EXPECT_EQ(ResultLines("RA"), handSet);

  Type("RAEditRefitRfl", "7,85");
  EXPECT_EQ(Text("RAEditRflRZ"), "7,85");
  Type("RAEditRefitRst", "7,35");
  EXPECT_EQ(Text("RAEditRstRZ"), "7,35");
  EXPECT_TRUE(form->FindControl<QCheckBox>("RACheckBoxSetRst")->isChecked());
  EXPECT_EQ(Caption("RALabelFinalParams").left(27), "R0 fl. 7,85 / R0 st. 7,35  ");
}

TEST_F(RefitPage, MaterialChosenWhileTrialFieldsAreEmpty) {
  Choose("RAComboBoxMLTyp", kBT);
  Type("RAEditRefitSph", "-1");
  Type("RAEditRefitHSA", "12");
  Choose("RAComboBoxHLMat", "Boston-ES-UV");
  Choose("RAComboBoxRZMat", "Pa-HDS-UV");
  EXPECT_TRUE(messages.log.empty());
  EXPECT_FALSE(Shown("RAGroupBoxFinal"));
}

TEST_F(RefitPage, ResetRestoresTheStartState) {
  CompensatedBitoric();
  CompensatedBitoric("LA");
  Click("RARGO");
  // A value typed but not yet left is no leave: the reset reports nothing, and the focus
  // goes from the hidden field to the page's first control.
  TOrvekEdit* rfl = Field("RAEditRefitRfl");
  rfl->setFocus();
  QApplication::processEvents();
  rfl->selectAll();
  QTest::keyClicks(rfl, "30");
  messages.Clear();
  form->Reset();
  QApplication::processEvents();
  EXPECT_EQ(Focused(), "RAComboBoxMLTyp");
  for (const QString eye : {"RA", "LA"}) {
    for (const char* list : {"ComboBoxMLTyp", "ComboBoxHLMat", "ComboBoxRZMat"})
      EXPECT_EQ(form->FindControl<QComboBox>(eye + list)->currentIndex(), -1) << list;
    for (const char* hidden :
         {"GroupBoxFinal", "PanelRadius", "ComboBoxHLMat", "LabMaterial", "EditRefitRfl", "EditRefitRst",
          "EditRefitDptfl", "EditRefitDptst", "EditRefitA", "LabRefitRfl1", "LabRefitdptfl2", "LabRefitA",
          "EditRstRZ", "LabRstRZ1", "LabRstRZ2"})
      EXPECT_FALSE(Shown(eye + hidden)) << hidden;
    for (auto [name, text] : {std::pair{"EditRefitRfl", ""}, {"EditRefitDptfl", ""}, {"EditRefitSph", ""},
                              {"EditRefitSph0", ""}, {"EditRefitCyl0", ""}, {"EditRefitHSA", ""},
                              {"EditRflRZ", ""}, {"EditRstRZ", ""}, {"EditRefitCyl", "0"}, {"EditRefitAxis", "0"},
                              {"EditRefitStab", "0"}, {"EditDGRZ", "9,6"}, {"EditRefitHSA0", "0"}})
      EXPECT_EQ(Text(eye + name), text) << name;
    EXPECT_FALSE(form->FindControl<QCheckBox>(eye + "CheckBoxSetRst")->isChecked());
    // The next patient's order is "Mit Rückgabe" until chosen otherwise.
    EXPECT_TRUE(form->FindControl<QRadioButton>(eye + "RGA")->isChecked()) << eye.toStdString();
    EXPECT_FALSE(form->FindControl<QRadioButton>(eye + "RGO")->isChecked()) << eye.toStdString();
  }
  EXPECT_TRUE(messages.log.empty());
  // The over-refraction is complete again once sphere and vertex distance are typed.
  SphericalTrial();
  EXPECT_EQ(Caption("RALabelFinalType"), "Rotations-symmetrisches Design");
  Click("RABtnRefitToClipboard");
  EXPECT_TRUE(QApplication::clipboard()->text().endsWith("\r\nMit Rückgabe"));
}

TEST_F(RefitPage, TypedWithEnterAlone) {
  // The cursor starts in the trial-type list; lists are chosen by typing, every value is
  // left with Enter, and Enter leads through the column in reading order.
  form->FindControl<QComboBox>("RAComboBoxMLTyp")->setFocus();
  QApplication::processEvents();
  const QStringList typed = {"SPH", "7,80", "-3,00", "Boston-EQ", "-0,50", "0", "0", "12", "0", "Boston-EQ"};
  for (const QString& value : typed) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr) << value.toStdString();
    QTest::keyClicks(w, value);
    QTest::keyClick(w, Qt::Key_Return);
    QApplication::processEvents();
  }
  EXPECT_EQ(Focused(), "RACheckBoxSetRst");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Focused(), "RAEditRflRZ");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Focused(), "RAEditRstRZ");
  Field("RAEditRstRZ")->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), "7,40");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Focused(), "RAEditDGRZ");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(messages.log.empty());
  EXPECT_EQ(Caption("RALabelFinalParams1"), "F´ fl. -3,50dpt / F´ st. -5,75dpt");
  // Enter goes on to the left eye's first input; Tab reaches every control of the result,
  // in reading order, before it.
  EXPECT_EQ(Focused(), "LAComboBoxMLTyp");
  Field("RAEditDGRZ")->setFocus();
  QApplication::processEvents();
  for (const char* next : {"RARGA", "RARGO", "RABtnRefitToClipboard", "LAComboBoxMLTyp"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(Focused(), next);
    // Space chooses the return, and a second Space keeps it chosen.
    if (Focused() == "RARGO") {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      EXPECT_TRUE(form->FindControl<QRadioButton>("RARGO")->isChecked());
      EXPECT_FALSE(form->FindControl<QRadioButton>("RARGA")->isChecked());
    }
  }
  Click("RABtnRefitToClipboard");
  EXPECT_TRUE(QApplication::clipboard()->text().endsWith("\r\nOhne Rückgabe"));
  // After the left eye's last input, Enter leads to the shown result's copy button.
  Field("LAEditDGRZ")->setFocus();
  QApplication::processEvents();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Focused(), "RABtnRefitToClipboard");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Focused(), "RAComboBoxMLTyp");
}

// Typing a material's name into its list moves the choice letter by letter; the lens is
// computed once, when Enter settles the choice, so the BTX question comes once, for the
// material chosen, and no letter typed meanwhile can answer it.
TEST_F(RefitPage, KeyboardSearchInAMaterialListComputesOnceSettled) {
  Choose("LAComboBoxMLTyp", kBT);
  Type("LAEditRefitRfl", "7,80");
  Type("LAEditRefitRst", "7,40");
  Type("LAEditRefitDptfl", "-3,00");
  Type("LAEditRefitDptst", "-5,25");
  Choose("LAComboBoxHLMat", "ZYQ");
  Choose("LAComboBoxRZMat", "Pa-HDS-UV");
  Type("LAEditRefitSph", "-0,75");
  Type("LAEditRefitCyl", "-0,75");
  Type("LAEditRefitAxis", "87");
  messages.answers = {true};
  Type("LAEditRefitHSA", "12");
  ASSERT_TRUE(Shown("LAGroupBoxFinal"));
  ASSERT_EQ(Text("LAEditFinalMat"), "Pa-HDS-UV");

  auto* list = form->FindControl<QComboBox>("LAComboBoxRZMat");
  list->setFocus();
  QApplication::processEvents();
  messages.Clear();
  QTest::keyClicks(list, "Boston-ES");
  EXPECT_EQ(list->currentText(), "Boston-ES2-UV");
  EXPECT_TRUE(messages.log.empty());
  // The lens of the material chosen before is gone while the list shows another.
  EXPECT_FALSE(Shown("LAGroupBoxFinal"));
  messages.answers = {true};
  QTest::keyClick(list, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  ASSERT_TRUE(Shown("LAGroupBoxFinal"));
  EXPECT_EQ(Text("LAEditFinalMat"), "Boston-ES2-UV");
  // Arrow keys on the closed list move it alike; leaving the list settles.
  list->setFocus();
  QApplication::processEvents();
  messages.Clear();
  messages.answers = {false};
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_TRUE(messages.log.empty());
  Field("LAEditRefitStab")->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  EXPECT_EQ(Text("LAEditFinalMat"), "Boston-EQ-UV");
  EXPECT_TRUE(Shown("LAGroupBoxFinal"));
  // The trial material's list too.
  auto* trial = form->FindControl<QComboBox>("LAComboBoxHLMat");
  trial->setFocus();
  QApplication::processEvents();
  messages.Clear();
  QTest::keyClicks(trial, "Pa");
  EXPECT_TRUE(messages.log.empty());
  EXPECT_FALSE(Shown("LAGroupBoxFinal"));
}

// Changed inputs ask the BTX question again; behind it no lens of the earlier inputs is
// shown.
TEST_F(RefitPage, NoEarlierLensBehindTheBtxQuestion) {
  Choose("LAComboBoxMLTyp", kBT);
  Type("LAEditRefitRfl", "7,80");
  Type("LAEditRefitRst", "7,40");
  Type("LAEditRefitDptfl", "-3,00");
  Type("LAEditRefitDptst", "-5,25");
  Choose("LAComboBoxHLMat", "ZYQ");
  Choose("LAComboBoxRZMat", "Boston-EQ-UV");
  Type("LAEditRefitSph", "-0,75");
  Type("LAEditRefitCyl", "-0,75");
  Type("LAEditRefitAxis", "87");
  messages.answers = {true};
  Type("LAEditRefitHSA", "12");
  ASSERT_TRUE(Caption("LALabelFinalParams1").contains("Ag"));
  int asked = 0;
  messages.whileShown = [&](const ScriptedMessages::Entry& e) {
    if (e.kind != Kind::Confirm) return;
    ++asked;
    EXPECT_FALSE(Shown("LAGroupBoxFinal"));
    EXPECT_EQ(Caption("LALabelFinalParams1"), "");
  };
  messages.answers = {false};
  Type("LAEditRefitStab", "3");
  messages.whileShown = nullptr;
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Shown("LAGroupBoxFinal"));
  EXPECT_EQ(Caption("LALabelFinalParams1"), "F´ fl. -4,50dpt / F´ st. -6,00dpt");
}

// An over-refraction that cannot be carried to the cornea is said once for its values:
// leaving other fields, or the page, repeats nothing; a changed value is said again.
TEST_F(RefitPage, NotConvertibleOverRefractionSaidOncePerValues) {
  const QString sentence = "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden.";
  SphericalTrial();
  ASSERT_TRUE(Shown("RAGroupBoxFinal"));
  messages.Clear();
  Type("RAEditRefitCyl", "12");
  messages.Clear();
  Type("RAEditRefitSph", "25");
  EXPECT_EQ(messages.Texts(Kind::Error), std::vector<QString>{sentence});
  EXPECT_FALSE(Shown("RAGroupBoxFinal"));
  Type("RAEditRefitStab", "0");
  Type("RAEditDGRZ", "9,6");
  Choose("RAComboBoxRZMat", "Boston-XO2-UV");
  Field("RAEditRefitHSA")->setFocus();
  QApplication::processEvents();
  form->BringToFront(kPageFirstFit);  // switching pages leaves the field too
  QApplication::processEvents();
  form->BringToFront(kPageRefit);
  EXPECT_EQ(messages.Texts(Kind::Error).size(), 1u);
  EXPECT_FALSE(Shown("RAGroupBoxFinal"));
  Type("RAEditRefitSph", "24");
  EXPECT_EQ(messages.Texts(Kind::Error).size(), 2u);
  EXPECT_FALSE(Shown("RAGroupBoxFinal"));
  // Convertible again, then the same values once more: said again.
  Type("RAEditRefitSph", "-0,50");
  EXPECT_TRUE(Shown("RAGroupBoxFinal"));
  EXPECT_EQ(messages.Texts(Kind::Error).size(), 2u);
  Type("RAEditRefitSph", "24");
  EXPECT_EQ(messages.Texts(Kind::Error).size(), 3u);
}

// Each eye's copy button answers to its own Alt letter.
TEST_F(RefitPage, CopyByTheButtonsAltLetter) {
  CompensatedBitoric("RA");
  SphericalTrial("LA");
  EXPECT_EQ(form->FindControl<QPushButton>("RABtnRefitToClipboard")->text(), "&Kopieren");
  EXPECT_EQ(form->FindControl<QPushButton>("LABtnRefitToClipboard")->text(), "Ko&pieren");
  // Typing the left eye's next values, the right eye's order is copied in between; the
  // keyboard stays where it was, so what is typed next cannot change the right eye's lens.
  Field("LAEditRefitStab")->setFocus();
  QApplication::processEvents();
  for (const auto& [key, eye] : {std::pair{Qt::Key_K, "RA"}, std::pair{Qt::Key_P, "LA"}}) {
    QApplication::clipboard()->clear();
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    QTRY_COMPARE(QApplication::clipboard()->text(), ShownOrder(eye));
    EXPECT_EQ(Focused(), "LAEditRefitStab");
  }
}

TEST_F(RefitPage, EveryControlSaysWhatItIsAndForWhichEye) {
  CompensatedBitoric();
  QSet<QString> seen;
  QList<QWidget*> controls;
  QWidget* refit = form->Page(kPageRefit);
  for (auto* w : refit->findChildren<TOrvekEdit*>()) controls << w;
  for (auto* w : refit->findChildren<QAbstractButton*>()) controls << w;
  for (auto* w : refit->findChildren<QComboBox*>()) controls << w;
  for (QWidget* w : controls) {
    const QString objectName = w->objectName();
    EXPECT_TRUE(objectName.startsWith("RA") || objectName.startsWith("LA")) << objectName.toStdString();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    QString name = a->text(QAccessible::Name);
    if (qobject_cast<QComboBox*>(w)) {
      // A list's name is its chosen item; what it is comes from the label naming it.
      name.clear();
      for (const auto& [label, relation] : a->relations(QAccessible::Label))
        if (qobject_cast<QLabel*>(label->object())) name = label->text(QAccessible::Name);
    }
    EXPECT_TRUE(name.endsWith(objectName.startsWith("RA") ? ", rechtes Auge" : ", linkes Auge"))
        << objectName.toStdString() << ": " << name.toStdString();
    EXPECT_FALSE(seen.contains(name)) << name.toStdString();
    seen.insert(name);
  }
  for (const char* name : {"Messlinse R0 flach, rechtes Auge", "Überrefraktion HSA, linkes Auge",
                           "Messlinsentyp, linkes Auge", "R0 steil setzen, rechtes Auge",
                           "Rezeptlinse kopieren, linkes Auge", "Ohne Rückgabe, rechtes Auge"})
    EXPECT_TRUE(seen.contains(name)) << name;
  EXPECT_EQ(form->FindControl<QPushButton>("RABtnRefitToClipboard")->toolTip(),
            "Für Email in Zwischenablage kopieren ...");
}

// The page and quon-calc refit compute the same lens from the same inputs. The cases give
// BTC, BTX asked and answered Yes and No, BTX, VPT, BT and RT.
struct CliCase {
  const char* eye;
  const char* type;  // as quon-calc names it
  const char* trialMat;
  const char *rfl, *rst, *fl, *st, *a;  // nullptr: the type has no such field
  const char *sph, *cyl, *axis, *hsa, *stab;
  const char *finalRfl, *finalRst;  // finalRst nullptr: as the page prefills it
  const char* finalMat;
  const char* dg;
  bool btx;
};

void PrintTo(const CliCase& c, std::ostream* os) { *os << c.eye << " " << c.type << " " << c.sph; }

class RefitPageAndCli : public RefitPage, public ::testing::WithParamInterface<CliCase> {};

TEST_P(RefitPageAndCli, SameLens) {
  const CliCase& c = GetParam();
  const QString eye = c.eye;
  const char* const codes[] = {"RT", "BT", "BTX", "VPT", "SPH"};
  const QString types[] = {kRT, kBT, kBTX, kVPT, kSph};
  QString typeItem;
  for (int i = 0; i < 5; ++i)
    if (QString(codes[i]) == c.type) typeItem = types[i];
  ASSERT_FALSE(typeItem.isEmpty());

  // The page, typed in reading order; the BTX question gets the same answer every time.
  messages.answers = std::deque<bool>(20, c.btx);
  Choose(eye + "ComboBoxMLTyp", typeItem);
  const std::pair<const char*, const char*> trial[] = {{"EditRefitRfl", c.rfl},   {"EditRefitRst", c.rst},
                                                        {"EditRefitDptfl", c.fl},  {"EditRefitDptst", c.st},
                                                        {"EditRefitA", c.a}};
  for (auto [name, text] : trial)
    if (text) Type(eye + name, text);
  Choose(eye + "ComboBoxHLMat", c.trialMat);
  for (auto [name, text] : {std::pair{"EditRefitSph", c.sph}, {"EditRefitCyl", c.cyl}, {"EditRefitAxis", c.axis},
                            {"EditRefitHSA", c.hsa}, {"EditRefitStab", c.stab}})
    Type(eye + name, text);
  Choose(eye + "ComboBoxRZMat", c.finalMat);
  Type(eye + "EditRflRZ", c.finalRfl);
  if (c.finalRst) {
    if (!form->FindControl<QCheckBox>(eye + "CheckBoxSetRst")->isChecked()) Click(eye + "CheckBoxSetRst");
    Type(eye + "EditRstRZ", c.finalRst);
  }
  EXPECT_TRUE(messages.Texts(Kind::Error).empty());
  Type(eye + "EditDGRZ", c.dg);
  EXPECT_TRUE(messages.Texts(Kind::Error).empty());
  ASSERT_TRUE(Shown(eye + "GroupBoxFinal"));
  const bool pageAsked = !messages.Texts(Kind::Confirm).empty();
  Click(eye + "BtnRefitToClipboard");
  const QString pageOrder = QApplication::clipboard()->text().replace("\r\n", "\n");

  // quon-calc with the same values.
  QStringList args = {"refit", "--eye", eye, "--trial-type", c.type, "--trial-mat", c.trialMat,
                      "--sph", c.sph, "--cyl", c.cyl, "--axis", c.axis, "--hsa", c.hsa, "--stab", c.stab,
                      "--final-rfl", c.finalRfl, "--final-mat", c.finalMat, "--dg", c.dg,
                      "--btx", c.btx ? "yes" : "no", "--json"};
  for (auto [option, text] : {std::pair{"--trial-rfl", c.rfl}, {"--trial-rst", c.rst}, {"--trial-fl", c.fl},
                              {"--trial-st", c.st}, {"--trial-a", c.a}, {"--final-rst", c.finalRst}})
    if (text) args << option << text;
  // In process, as the command line runs it.
  std::vector<std::string> argv;
  for (const QString& a : args) argv.push_back(a.toStdString());
  const CliRun calc = Calc(argv, ',');
  ASSERT_EQ(calc.status, 0) << calc.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(calc.out)).object();
  ASSERT_FALSE(json.isEmpty());

  EXPECT_EQ(Caption(eye + "LabelFinalType"), json["designText"].toString());
  EXPECT_EQ(Caption(eye + "LabelFinalParams"), json["geometryLine"].toString());
  EXPECT_EQ(Caption(eye + "LabelFinalParams1"), json["powerLine"].toString());
  EXPECT_EQ(Text(eye + "EditFinalCLTyp"), json["typeCode"].toString());
  EXPECT_EQ(pageOrder, json["orderText"].toString());
  EXPECT_EQ(pageAsked, json["btxAsked"].toBool());
  const TContactLensParams& f = form->objects.CalcuToric.FinalLens;
  EXPECT_EQ(Q(pages::refit::LensTypeName(f.typ)), json["type"].toString());
  for (auto [key, value] : {std::pair{"Dptfl", f.Dptfl}, {"Dptst", f.Dptst}, {"Sph", f.Sph}, {"Cyl", f.Cyl},
                            {"A", f.A}, {"AG", f.AG}, {"AGCorr", f.AGCorr}})
    EXPECT_EQ(value, json[key].toDouble()) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefitPageAndCli,
    ::testing::Values(
        CliCase{"RA", "SPH", "Boston-EQ-UV", "7,80", nullptr, "-3,00", nullptr, nullptr, "-0,50", "0", "0", "12", "0",
                "7,80", "7,40", "Boston-EQ-UV", "9,6", false},
        CliCase{"RA", "RT", "ZYQ", "7,80", "7,40", "-3,00", nullptr, nullptr, "-0,75", "-0,75", "87", "12", "0",
                "7,80", nullptr, "Boston-EQ-UV", "9,6", true},
        CliCase{"LA", "RT", "ZYQ", "7,80", "7,40", "-3,00", nullptr, nullptr, "-0,75", "-0,75", "87", "12", "0",
                "7,80", nullptr, "Boston-EQ-UV", "9,6", false},
        CliCase{"RA", "BTX", "Boston-ES2-UV", "7,90", "7,50", "-2,00", "-4,50", "12", "-0,25", "-0,50", "60", "13",
                "5", "7,85", "7,45", "Boston-ES-UV", "9,8", true},
        CliCase{"LA", "VPT", "Pa-HDS-UV", "7,70", nullptr, "-2,00", "-1,00", "175", "0,50", "-0,25", "90", "14",
                "3", "7,70", nullptr, "Pa-HDS-UV", "9,3", false},
        CliCase{"RA", "BT", "Boston-XO2-UV", "8,10", "7,60", "-1,50", "-4,25", nullptr, "1,25", "0,75", "0",
                "12", "0", "8,05", "7,55", "Boston-XO2-UV", "9,4", false},
        CliCase{"LA", "RT", "Boston-EQ-UV", "7,80", "7,40", "-3,00", nullptr, nullptr, "-0,50", "0", "0", "12", "0",
                "7,80", nullptr, "Boston-EQ-UV", "9,6", false}));

}  // namespace

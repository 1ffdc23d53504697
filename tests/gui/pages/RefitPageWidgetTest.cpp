// The prescription-lens page driven as a practitioner drives it: choosing from the lists,
// typing into fields and leaving them with Enter, answering the program's questions from
// a script.
#include "pages/RefitPage.h"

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

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedMessages.h"
#include "cli/CliRun.h"
#include "controls/OrvekEdit.h"
#include "controls/WidgetFactories.h"
#include "gui/WidgetTestSupport.h"
#include "gui/pages/AccountText.h"
#include "gui/pages/TestPageHost.h"
#include "pages/AccountView.h"
#include "pages/HsaPage.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = ScriptedMessages::Kind;

const QString kSph = u"SPH - Sphärisch"_s;
const QString kRT = u"RT - Rücktorisch"_s;
const QString kBT = u"BT/BTC - Bitorisch"_s;
const QString kBTX = u"BTX - Bitorisch schiefgekreuzt"_s;
const QString kVPT = u"VPT - Vorderprismatisch torisch"_s;

class RefitPage : public OnePageTest<TRefitPage, kPageRefit> {
 protected:
  QString Caption(const QString& name) {
    auto* l = form->FindControl<QLabel>(name);
    EXPECT_NE(l, nullptr) << name.toStdString();
    return l ? l->text() : QString();
  }
  QString Focused() {
    return FocusedName();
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
  // An eye's "Rechenweg" window, opened with its Alt letter from wherever the keyboard is;
  // then the practitioner goes on in the page.
  TAccountView* OpenAccount(const QString& eye) {
    auto* view = form->FindControl<TAccountView>(eye + u"RefitAccount"_s);
    EXPECT_NE(view, nullptr);
    QTest::keyClick(QApplication::focusWidget(), eye == u"RA"_s ? Qt::Key_R : Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->isVisible() && view->isActiveWindow(); }));
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return view;
  }
  // The order the result group shows, as the copy button has to write it.
  QString ShownOrder(const QString& eye, bool withReturn = true) {
    QStringList lines = {eye + u":"_s, Text(eye + u"EditFinalCLTyp"_s), Text(eye + u"EditFinalMat"_s),
                         Caption(eye + u"LabelFinalParams"_s), Caption(eye + u"LabelFinalParams1"_s),
                         withReturn ? u"Mit Rückgabe"_s : u"Ohne Rückgabe"_s};
    return lines.join(u"\r\n"_s);
  }

  // A back-toric trial lens 7.80 / 7.40, F´ -3.00 in ZYQ, final lens 7.80 / 7.40 in
  // Boston-EQ-UV, over-refraction -0.75 / -0.75 at `axis`, 12 mm; the focus ends in "Stab.".
  void BackToricTrial(const QString& eye, const QString& axis) {
    Choose(eye + u"ComboBoxMLTyp"_s, kRT);
    Type(eye + u"EditRefitRfl"_s, u"7,80"_s);
    Type(eye + u"EditRefitRst"_s, u"7,40"_s);
    Type(eye + u"EditRefitDptfl"_s, u"-3,00"_s);
    Choose(eye + u"ComboBoxHLMat"_s, u"ZYQ"_s);
    Choose(eye + u"ComboBoxRZMat"_s, u"Boston-EQ-UV"_s);
    Type(eye + u"EditRefitSph"_s, u"-0,75"_s);
    Type(eye + u"EditRefitCyl"_s, u"-0,75"_s);
    Type(eye + u"EditRefitAxis"_s, axis);
    Type(eye + u"EditRefitHSA"_s, u"12"_s);
  }

  // A bitoric trial lens 7.80 / 7.40, F´ -3.00 / -5.25 in ZYQ for the left eye, the final
  // lens in `finalMaterial`, over-refraction -0.75 / -0.75 at 87; the vertex distance, whose
  // leaving brings the BTX question, is still to be typed.
  void BitoricTrialBeforeItsVertexDistance(const QString& finalMaterial) {
    Choose(u"LAComboBoxMLTyp"_s, kBT);
    Type(u"LAEditRefitRfl"_s, u"7,80"_s);
    Type(u"LAEditRefitRst"_s, u"7,40"_s);
    Type(u"LAEditRefitDptfl"_s, u"-3,00"_s);
    Type(u"LAEditRefitDptst"_s, u"-5,25"_s);
    Choose(u"LAComboBoxHLMat"_s, u"ZYQ"_s);
    Choose(u"LAComboBoxRZMat"_s, finalMaterial);
    Type(u"LAEditRefitSph"_s, u"-0,75"_s);
    Type(u"LAEditRefitCyl"_s, u"-0,75"_s);
    Type(u"LAEditRefitAxis"_s, u"87"_s);
  }

  // The spherical trial lens 7.80 / -3.00 in Boston-EQ-UV with -0.50 at 12 mm, final lens
  // 7.80 in Boston-EQ-UV; the final steep radius is still hidden.
  void SphericalTrial(const QString& eye = u"RA"_s) {
    Choose(eye + u"ComboBoxMLTyp"_s, kSph);
    Type(eye + u"EditRefitRfl"_s, u"7,80"_s);
    Type(eye + u"EditRefitDptfl"_s, u"-3,00"_s);
    Choose(eye + u"ComboBoxHLMat"_s, u"Boston-EQ-UV"_s);
    Type(eye + u"EditRefitSph"_s, u"-0,50"_s);
    Type(eye + u"EditRefitHSA"_s, u"12"_s);
    Choose(eye + u"ComboBoxRZMat"_s, u"Boston-EQ-UV"_s);
  }
  // The same with the final steep radius 7.40: a compensated bitoric lens.
  void CompensatedBitoric(const QString& eye = u"RA"_s) {
    SphericalTrial(eye);
    Click(eye + u"CheckBoxSetRst"_s);
    Type(eye + u"EditRstRZ"_s, u"7,40"_s);
  }

  QStringList ResultLines(const QString& eye) {
    return {Caption(eye + u"LabelFinalType"_s), Caption(eye + u"LabelFinalParams"_s), Caption(eye + u"LabelFinalParams1"_s),
            Text(eye + u"EditFinalCLTyp"_s), Text(eye + u"EditFinalMat"_s)};
  }

};

TEST_F(RefitPage, CompensatedBitoricFromASphericalTrialLensAndItsCopy) {
  EXPECT_FALSE(Shown(u"RAGroupBoxFinal"_s));
  SphericalTrial();
  // Without the final steep radius the final lens has a spherical back.
  ASSERT_TRUE(Shown(u"RAGroupBoxFinal"_s));
  EXPECT_FALSE(Shown(u"RAEditRstRZ"_s));
  EXPECT_EQ(Text(u"RAEditRstRZ"_s), u"7,80"_s);  // prefilled, hidden
  EXPECT_EQ(ResultLines(u"RA"_s), (QStringList{u"Rotations-symmetrisches Design"_s, u"R0 7,80   dg 9,6"_s, u"F´ -3,50dpt"_s,
                                            u"QUON"_s, u"Boston-EQ-UV"_s}));

  Click(u"RACheckBoxSetRst"_s);
  EXPECT_TRUE(Shown(u"RAEditRstRZ"_s));
  EXPECT_TRUE(Shown(u"RALabRstRZ1"_s));
  EXPECT_TRUE(Shown(u"RALabRstRZ2"_s));
  Type(u"RAEditRstRZ"_s, u"7,40"_s);
  EXPECT_TRUE(messages.log.empty());
  EXPECT_EQ(ResultLines(u"RA"_s),
            (QStringList{u"Bitorisch, kompensiertes Design (BTC)"_s, u"R0 fl. 7,80 / R0 st. 7,40   dg 9,6"_s,
                         u"F´ fl. -3,50dpt / F´ st. -5,75dpt"_s, u"QUON-BTC "_s, u"Boston-EQ-UV"_s}));
  EXPECT_FALSE(Shown(u"LAGroupBoxFinal"_s));

  Click(u"RABtnRefitToClipboard"_s);
  EXPECT_EQ(ClipboardText(),
            u"RA:\r\nQUON-BTC \r\nBoston-EQ-UV\r\nR0 fl. 7,80 / R0 st. 7,40   dg 9,6\r\n"
            "F´ fl. -3,50dpt / F´ st. -5,75dpt\r\nMit Rückgabe"_s);
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasHtml());
  EXPECT_TRUE(form->ClipBoardBox()->toPlainText().contains(u"F´ fl. -3,50dpt / F´ st. -5,75dpt"_s));

  // Unchecking the box gives the spherical back again at once; the other return choice is
  // copied as chosen.
  Click(u"RACheckBoxSetRst"_s);
  EXPECT_FALSE(Shown(u"RAEditRstRZ"_s));
  EXPECT_EQ(Caption(u"RALabelFinalType"_s), u"Rotations-symmetrisches Design"_s);
  Click(u"RARGO"_s);
  Click(u"RABtnRefitToClipboard"_s);
  EXPECT_EQ(ClipboardText(),
            u"RA:\r\nQUON\r\nBoston-EQ-UV\r\nR0 7,80   dg 9,6\r\nF´ -3,50dpt\r\nOhne Rückgabe"_s);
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
  EXPECT_FALSE(Shown(u"RAEditRefitRfl"_s));
  EXPECT_FALSE(Shown(u"RAComboBoxHLMat"_s));
  for (const Case& c : cases) {
    const std::string t = c.type.toStdString();
    Choose(u"RAComboBoxMLTyp"_s, c.type);
    for (const char* always : {"RAEditRefitRfl", "RAEditRefitDptfl", "RALabRefitRfl1", "RALabRefitdptfl1",
                               "RALabRefitdptfl2", "RAComboBoxHLMat", "RALabMaterial"})
      EXPECT_TRUE(Shown(QString::fromUtf8(always))) << t << " " << always;
    for (const char* name : {"RAEditRefitRst", "RALabRefitRst1", "RALabRefitRst2"})
      EXPECT_EQ(Shown(QString::fromUtf8(name)), c.rst) << t << " " << name;
    for (const char* name : {"RAEditRefitDptst", "RALabRefitdptst1", "RALabRefitdptst2"})
      EXPECT_EQ(Shown(QString::fromUtf8(name)), c.dptst) << t << " " << name;
    EXPECT_EQ(Shown(u"RAEditRefitA"_s), c.a) << t;
    EXPECT_EQ(Shown(u"RALabRefitA"_s), c.a) << t;
    EXPECT_EQ(Caption(u"RALabRefitRfl1"_s), u"R0"_s) << t;
    EXPECT_EQ(Caption(u"RALabRefitdptfl1"_s), QString::fromUtf8(c.dptfl1)) << t;
    EXPECT_EQ(Caption(u"RALabRefitdptfl2"_s), QString::fromUtf8(c.dptfl2)) << t;
    EXPECT_EQ(Caption(u"RALabRefitdptst1"_s), QString::fromUtf8(c.dptst1)) << t;
    EXPECT_EQ(Caption(u"RALabRefitdptst2"_s), QString::fromUtf8(c.dptst2)) << t;
    EXPECT_EQ(Caption(u"RALabRefitA"_s), QString::fromUtf8(c.labA)) << t;
    EXPECT_EQ(Field(u"RAEditRefitDptfl"_s)->accessibleName(), QString::fromUtf8(c.spokenDptfl) + u", rechtes Auge"_s)
        << t;
    EXPECT_EQ(Field(u"RAEditRefitDptfl"_s)->DATField(), QString::fromUtf8(c.spokenDptfl)) << t;
    EXPECT_FALSE(Shown(u"LAEditRefitRfl"_s)) << t;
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
  EXPECT_EQ(items(u"RAComboBoxMLTyp"_s), (QStringList{kRT, kBT, kBTX, kVPT, kSph}));
  EXPECT_EQ(items(u"RAComboBoxHLMat"_s), (QStringList{u"Boston-EQ-UV"_s, u"Boston-ES-UV"_s, u"Boston-ES2-UV"_s,
                                                   u"Boston-XO2-UV"_s, u"PA-HDS-UV"_s, u"ZYQ"_s}));
  EXPECT_EQ(items(u"LAComboBoxHLMat"_s).at(4), u"Pa-HDS-UV"_s);
  EXPECT_EQ(items(u"LAComboBoxRZMat"_s),
            (QStringList{u"Boston-EQ-UV"_s, u"Boston-ES2-UV"_s, u"Boston-ES-UV"_s, u"Boston-XO2-UV"_s, u"Pa-HDS-UV"_s}));
  for (auto [name, prompt] : {std::pair{"RAComboBoxMLTyp", "Bitte Messlinsentyp wählen..."},
                              {"LAComboBoxHLMat", "Bitte Messlinsenmaterial wählen..."},
                              {"RAComboBoxRZMat", "Bitte Material der Rezeptlinse wählen..."}}) {
    auto* list = form->FindControl<QComboBox>(QString::fromUtf8(name));
    EXPECT_EQ(list->currentIndex(), -1) << name;
    EXPECT_EQ(list->placeholderText(), QString::fromUtf8(prompt)) << name;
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
    Choose(u"RAComboBoxMLTyp"_s, c.type);
    for (auto [name, text] : c.typed) Type(u"RA"_s + QString::fromUtf8(name), QString::fromUtf8(text));
    const std::string what = c.type.toStdString() + " " + c.typed.back().first;
    if (c.message) {
      ASSERT_EQ(messages.Texts(Kind::Error), (std::vector<QString>{QString::fromUtf8(c.message)})) << what;
    } else {
      EXPECT_TRUE(messages.log.empty()) << what;
    }
    // A refused value keeps the focus; otherwise Enter moved on to the next control shown.
    EXPECT_EQ(Focused(), QString::fromUtf8(c.focus)) << what;
  }
  // The radii passed: the final steep radius is shown, prefilled and "R0 steil setzen" checked.
  form->Reset();
  Choose(u"RAComboBoxMLTyp"_s, kRT);
  Type(u"RAEditRefitRfl"_s, u"7,80"_s);
  EXPECT_FALSE(Shown(u"RAEditRstRZ"_s));
  Type(u"RAEditRefitRst"_s, u"7,55"_s);
  EXPECT_TRUE(Shown(u"RAEditRstRZ"_s));
  EXPECT_TRUE(form->FindControl<QCheckBox>(u"RACheckBoxSetRst"_s)->isChecked());
  EXPECT_EQ(Text(u"RAEditRflRZ"_s), u"7,80"_s);
  EXPECT_EQ(Text(u"RAEditRstRZ"_s), u"7,55"_s);
  EXPECT_FALSE(Shown(u"LAEditRstRZ"_s));
}

// A trial lens refused when its field was left gives no lens when something else starts the
// calculation later (a list chosen, another field left), as quon-calc refuses it.
TEST_F(RefitPage, RefusedTrialLensGivesNoLensLater) {
  Choose(u"RAComboBoxMLTyp"_s, kBT);
  Type(u"RAEditRefitRfl"_s, u"8,20"_s);
  Type(u"RAEditRefitRst"_s, u"7,90"_s);
  Type(u"RAEditRefitDptfl"_s, u"-5,00"_s);
  Type(u"RAEditRefitDptst"_s, u"-7,00"_s);
  Choose(u"RAComboBoxHLMat"_s, u"Boston-EQ-UV"_s);
  Type(u"RAEditRefitSph"_s, u"-0,50"_s);
  Type(u"RAEditRefitHSA"_s, u"12"_s);
  Choose(u"RAComboBoxRZMat"_s, u"Boston-EQ-UV"_s);
  ASSERT_TRUE(Shown(u"RAGroupBoxFinal"_s));
  ASSERT_TRUE(messages.log.empty());
  // The steep power above the flat one is refused where it is left, and the lens goes.
  Type(u"RAEditRefitDptst"_s, u"-3,00"_s);
  ASSERT_EQ(messages.Texts(Kind::Error), (std::vector<QString>{u"BT: dptfl<dptst"_s}));
  EXPECT_FALSE(Shown(u"RAGroupBoxFinal"_s));
  // Another material chosen with the mouse while the refused value stands: still no lens.
  Choose(u"RAComboBoxRZMat"_s, u"Boston-ES2-UV"_s);
  EXPECT_FALSE(Shown(u"RAGroupBoxFinal"_s));
  EXPECT_EQ(page->ShownTrace(0), nullptr);
  EXPECT_EQ(messages.Texts(Kind::Error).back(), u"BT: dptfl<dptst"_s);
  // The powers the right way round give the lens again.
  Type(u"RAEditRefitDptst"_s, u"-7,00"_s);
  EXPECT_TRUE(Shown(u"RAGroupBoxFinal"_s));
}

TEST_F(RefitPage, TrialRadiusPrefillsTheFinalRadii) {
  EXPECT_FALSE(Shown(u"RAPanelRadius"_s));
  Choose(u"RAComboBoxMLTyp"_s, kSph);
  Type(u"RAEditRefitDptfl"_s, u"-3"_s);
  EXPECT_FALSE(Shown(u"RAPanelRadius"_s));
  Type(u"RAEditRefitRfl"_s, u"7.7"_s);
  EXPECT_TRUE(Shown(u"RAPanelRadius"_s));
  EXPECT_EQ(Text(u"RAEditRflRZ"_s), u"7,70"_s);
  EXPECT_EQ(Text(u"RAEditRstRZ"_s), u"7,70"_s);
  EXPECT_FALSE(Shown(u"RAEditRstRZ"_s));
  EXPECT_FALSE(Shown(u"LAPanelRadius"_s));
  // With a steep trial radius shown, the flat one prefills only the flat final radius.
  Choose(u"RAComboBoxMLTyp"_s, kRT);
  Type(u"RAEditRefitRfl"_s, u"7,90"_s);
  EXPECT_EQ(Text(u"RAEditRflRZ"_s), u"7,90"_s);
  EXPECT_EQ(Text(u"RAEditRstRZ"_s), u"7,70"_s);
}

TEST_F(RefitPage, OverRefractionAtVertexDistanceZero) {
  EXPECT_EQ(Text(u"RAEditRefitHSA0"_s), u"0"_s);
  for (auto [sph, cyl, axis] : {std::tuple{"-1,00", "-0,50", "0"}, {"-1,50", "0,50", "90"}}) {
    Type(u"RAEditRefitSph"_s, QString::fromUtf8(sph));
    Type(u"RAEditRefitCyl"_s, QString::fromUtf8(cyl));
    Type(u"RAEditRefitAxis"_s, QString::fromUtf8(axis));
    Type(u"RAEditRefitHSA"_s, u"12"_s);
    EXPECT_EQ(Text(u"RAEditRefitSph0"_s), u"-0,99"_s) << sph;
    EXPECT_EQ(Text(u"RAEditRefitCyl0"_s), u"-0,49"_s) << sph;
    // Emptied vertex distance: the converted values no longer belong to the refraction.
    Type(u"RAEditRefitHSA"_s, u""_s);
    EXPECT_EQ(Text(u"RAEditRefitSph0"_s), u""_s) << sph;
    EXPECT_EQ(Text(u"RAEditRefitCyl0"_s), u""_s) << sph;
  }
  EXPECT_EQ(Text(u"LAEditRefitSph0"_s), u""_s);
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
    Choose(u"RAComboBoxMLTyp"_s, kRT);
    Type(u"RAEditRefitRfl"_s, u"7,80"_s);
    Type(u"RAEditRefitRst"_s, u"7,40"_s);
    Type(u"RAEditRefitDptfl"_s, u"-3,00"_s);
    Choose(u"RAComboBoxHLMat"_s, u"ZYQ"_s);
    Choose(u"RAComboBoxRZMat"_s, u"Boston-EQ-UV"_s);
    Type(u"RAEditRefitSph"_s, u"-0,75"_s);
    Type(u"RAEditRefitCyl"_s, u"-0,75"_s);
    Type(u"RAEditRefitAxis"_s, u"87"_s);
    messages.Clear();
    messages.answers = {c.yes};
    // The question comes while the vertex distance is left, before the result is shown.
    messages.whileShown = [this](const ScriptedMessages::Entry& e) {
      if (e.kind == Kind::Confirm) {
        EXPECT_FALSE(Shown(u"RAGroupBoxFinal"_s));
      }
    };
    Type(u"RAEditRefitHSA"_s, u"12"_s);
    messages.whileShown = nullptr;
    ASSERT_EQ(messages.Texts(Kind::Confirm),
              (std::vector<QString>{u"Die Berechnung der Endlinse ergibt eine BTX - Linse!\n"
                                    "Die Achse des Vordertorus liegt in 87,3° Tabo\n"
                                    "Der errechnete Restastigmatismus beträgt -0,08dpt\n"
                                    "BTX als endgültige Linse berechnen?"_s}))
        << c.yes;
    EXPECT_EQ(messages.log.size(), 1u);
    // Enter in the box keeps the computed axis.
    EXPECT_EQ(messages.log[0].defaultAnswer, TMessages::TAnswer::Yes);
    EXPECT_EQ(Text(u"RAEditFinalCLTyp"_s), QString::fromUtf8(c.code));
    EXPECT_EQ(Caption(u"RALabelFinalParams1"_s), QString::fromUtf8(c.power));
  }
}

TEST_F(RefitPage, DiameterDecidesTheVptDesign) {
  // A spherical trial lens with a cylindrical over-refraction on a spherical final back.
  Choose(u"RAComboBoxMLTyp"_s, kSph);
  Type(u"RAEditRefitRfl"_s, u"7,80"_s);
  Type(u"RAEditRefitDptfl"_s, u"-3,00"_s);
  Choose(u"RAComboBoxHLMat"_s, u"Boston-EQ-UV"_s);
  Choose(u"RAComboBoxRZMat"_s, u"Boston-EQ-UV"_s);
  Type(u"RAEditRefitSph"_s, u"-1,00"_s);
  Type(u"RAEditRefitCyl"_s, u"-0,50"_s);
  Type(u"RAEditRefitAxis"_s, u"0"_s);
  Type(u"RAEditRefitHSA"_s, u"12"_s);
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
    Type(u"RAEditDGRZ"_s, QString::fromUtf8(c.dg));
    EXPECT_EQ(ResultLines(u"RA"_s), (QStringList{QString::fromUtf8(c.design), QString::fromUtf8(c.geometry),
                                              u"sph -4,00  zyl -0,50  Achse 0"_s, QString::fromUtf8(c.code),
                                              u"Boston-EQ-UV"_s}))
        << c.dg;
  }
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(RefitPage, EmptiedDiameterShows96) {
  CompensatedBitoric();
  Type(u"RAEditDGRZ"_s, u""_s);
  EXPECT_EQ(Caption(u"RALabelFinalParams"_s), u"R0 fl. 7,80 / R0 st. 7,40   dg 9,6"_s);
  Type(u"RAEditDGRZ"_s, u"10"_s);
  EXPECT_EQ(Caption(u"RALabelFinalParams"_s), u"R0 fl. 7,80 / R0 st. 7,40   dg 10,0"_s);
}

TEST_F(RefitPage, NoResultOutlivesItsInputs) {
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<QString> errors;
  } cases[] = {
      {"sphere emptied", [this] { Type(u"RAEditRefitSph"_s, u""_s); }, {}},
      {"trial power refused",
       [this] { Type(u"RAEditRefitDptfl"_s, u"31"_s); },
       {u"Der angegebene Wert für [Messlinse F´ flach] ist außerhalb des zulässigen Bereichs von -30,00 bis 30,00"_s}},
      {"unreadable final radius",
       [this] { Type(u"RAEditRflRZ"_s, u"7,8,0"_s); },
       {u"Der angegebene Wert für [Rezeptlinse R0 flach] ist außerhalb des zulässigen Bereichs von 5,00 bis 20,00"_s}},
      {"other trial type", [this] { Choose(u"RAComboBoxMLTyp"_s, kVPT); }, {}},
      {"vertex distance conversion impossible",
       [this] {
         // Only the last value makes the over-refraction unconvertible.
         Type(u"RAEditRefitHSA"_s, u"25"_s);
         Type(u"RAEditRefitCyl"_s, u"10"_s);
         Type(u"RAEditRefitSph"_s, u"30"_s);
       },
       {u"Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden."_s}},
      // Preset fields emptied hold no value, whatever an empty field reads as.
      {"rotation emptied", [this] { Type(u"RAEditRefitStab"_s, u""_s); }, {}},
      {"cylinder emptied", [this] { Type(u"RAEditRefitCyl"_s, u""_s); }, {}},
      {"axis emptied", [this] { Type(u"RAEditRefitAxis"_s, u""_s); }, {}},
  };
  for (const Case& c : cases) {
    form->Reset();
    CompensatedBitoric();
    ASSERT_TRUE(Shown(u"RAGroupBoxFinal"_s)) << c.what;
    messages.Clear();
    c.change();
    EXPECT_EQ(messages.Texts(Kind::Error), c.errors) << c.what;
    EXPECT_FALSE(Shown(u"RAGroupBoxFinal"_s)) << c.what;
    EXPECT_EQ(Caption(u"RALabelFinalType"_s), u""_s) << c.what;
    for (const char* name : {"RAEditRefitSph0", "RAEditRefitCyl0"}) {
      const QString shown = Text(QString::fromUtf8(name));
      EXPECT_FALSE(shown.contains(u"nan"_s) || shown.contains(u"inf"_s) || shown == u"-0,00"_s) << c.what;
    }
    if (std::string(c.what) == "vertex distance conversion impossible") {
      // Said as the vertex-distance page says it, without converted values.
      EXPECT_EQ(messages.log.size(), 1u);
      EXPECT_EQ(Text(u"RAEditRefitSph0"_s), u""_s);
    }
    // Copying a group that shows nothing puts nothing on the clipboard.
    QApplication::clipboard()->setText(u"vorher"_s);
    page->BtnRefitToClipboardClick(TEye::Right);
    EXPECT_EQ(ClipboardText(), u"vorher"_s) << c.what;
  }
}

// An emptied "Stab." is no rotation of -99°: no lens until it holds a value again. A value
// out of range is reported, emptied and keeps the focus; 180 is taken like 0; a typed -99
// is a rotation, as quon-calc refit --stab -99 computes it.
TEST_F(RefitPage, RotationEmptiedOrRefusedGivesNoLens) {
  BackToricTrial(u"RA"_s, u"90"_s);
  ASSERT_EQ(Focused(), u"RAEditRefitStab"_s);
  const QString btc = u"F´ fl. -4,50dpt / F´ st. -6,75dpt"_s;
  ASSERT_EQ(Caption(u"RALabelFinalParams1"_s), btc);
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
    Type(u"RAEditRefitStab"_s, u"0"_s);
    ASSERT_EQ(Caption(u"RALabelFinalParams1"_s), btc) << c.typed;
    messages.Clear();
    messages.answers = {true, true};
    Type(u"RAEditRefitStab"_s, QString::fromUtf8(c.typed));
    EXPECT_EQ(messages.Texts(Kind::Error),
              c.error ? std::vector<QString>{QString::fromUtf8(c.error)} : std::vector<QString>{})
        << c.typed;
    EXPECT_EQ(Shown(u"RAGroupBoxFinal"_s), c.power != nullptr) << c.typed;
    EXPECT_EQ(Caption(u"RALabelFinalParams1"_s), QString::fromUtf8(c.power ? c.power : "")) << c.typed;
    if (c.error) {
      // The refused field is empty and has the focus back.
      EXPECT_EQ(Text(u"RAEditRefitStab"_s), u""_s);
      EXPECT_EQ(Focused(), u"RAEditRefitStab"_s);
    } else if (c.power) {
      EXPECT_EQ(Text(u"RAEditRefitStab"_s), QString::fromUtf8(c.typed));
      const CliRun calc = Calc({"refit", "--trial-type", "RT", "--trial-mat", "ZYQ", "--trial-rfl", "7,80",
                                "--trial-rst", "7,40", "--trial-fl", "-3,00", "--sph", "-0,75", "--cyl", "-0,75",
                                "--axis", "90", "--hsa", "12", "--stab", c.typed, "--final-rfl", "7,80",
                                "--final-mat", "Boston-EQ-UV", "--btx", "yes", "--json"});
      ASSERT_EQ(calc.status, 0) << calc.err;
      EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(calc.out)).object()[u"powerLine"_s].toString(),
                QString::fromUtf8(c.power));
    }
  }
  // Whatever the rotation field left behind, the preset 0 gives the lens again.
  Type(u"RAEditRefitStab"_s, u""_s);
  Type(u"RAEditRefitStab"_s, u"0"_s);
  EXPECT_EQ(Caption(u"RALabelFinalParams1"_s), btc);
}

// Axis 180 is taken on the over-refraction's axis, the trial lens's axis and "Stab." as on
// every other page, and means the same meridian as 0.
TEST_F(RefitPage, Axis180IsTakenLike0) {
  struct Case {
    const char* field;
    std::function<void()> setUp;
  } cases[] = {
      {"RAEditRefitAxis", [this] { BackToricTrial(u"RA"_s, u"0"_s); }},
      {"RAEditRefitStab", [this] { BackToricTrial(u"RA"_s, u"87"_s); }},
      {"RAEditRefitA",
       [this] {
         Choose(u"RAComboBoxMLTyp"_s, kBTX);
         Type(u"RAEditRefitRfl"_s, u"7,80"_s);
         Type(u"RAEditRefitRst"_s, u"7,40"_s);
         Type(u"RAEditRefitDptfl"_s, u"-3,00"_s);
         Type(u"RAEditRefitDptst"_s, u"-5,25"_s);
         Type(u"RAEditRefitA"_s, u"0"_s);
         Choose(u"RAComboBoxHLMat"_s, u"ZYQ"_s);
         Choose(u"RAComboBoxRZMat"_s, u"Boston-EQ-UV"_s);
         Type(u"RAEditRefitSph"_s, u"-0,75"_s);
         Type(u"RAEditRefitCyl"_s, u"-0,75"_s);
         Type(u"RAEditRefitAxis"_s, u"90"_s);
         Type(u"RAEditRefitHSA"_s, u"12"_s);
       }},
  };
  for (const Case& c : cases) {
    form->Reset();
    messages.answers = std::deque<bool>(4, true);
    c.setUp();
    Type(QString::fromUtf8(c.field), u"0"_s);
    ASSERT_TRUE(Shown(u"RAGroupBoxFinal"_s)) << c.field;
    const QStringList atZero = ResultLines(u"RA"_s);
    messages.Clear();
    Type(QString::fromUtf8(c.field), u"180"_s);
    EXPECT_TRUE(messages.Texts(Kind::Error).empty()) << c.field;
    EXPECT_EQ(Text(QString::fromUtf8(c.field)), u"180"_s) << c.field;
    EXPECT_EQ(ResultLines(u"RA"_s), atZero) << c.field;
  }
}

// The page gives every lens quon-calc refit gives: the over-refraction at vertex distance
// 0 is shown whatever its display fields' ranges. A refraction the vertex-distance guard
// refuses is refused in one sentence by this page, quon-calc refit and the
// vertex-distance page.
TEST_F(RefitPage, OverRefractionBeyondItsDisplayFields) {
  Choose(u"RAComboBoxMLTyp"_s, kSph);
  Type(u"RAEditRefitRfl"_s, u"7,80"_s);
  Type(u"RAEditRefitDptfl"_s, u"-10,00"_s);
  Choose(u"RAComboBoxHLMat"_s, u"Boston-EQ-UV"_s);
  Choose(u"RAComboBoxRZMat"_s, u"Boston-EQ-UV"_s);
  struct Case {
    const char *sph, *cyl, *hsa, *sph0, *cyl0;
  } cases[] = {{"23", "0", "12", "31,77", "0,00"}, {"10", "-15", "25", "13,33", "-17,78"}};
  for (const Case& c : cases) {
    messages.Clear();
    Type(u"RAEditRefitSph"_s, QString::fromUtf8(c.sph));
    Type(u"RAEditRefitCyl"_s, QString::fromUtf8(c.cyl));
    Type(u"RAEditRefitAxis"_s, u"0"_s);
    Type(u"RAEditRefitHSA"_s, QString::fromUtf8(c.hsa));
    EXPECT_TRUE(messages.log.empty()) << c.sph;
    EXPECT_EQ(Text(u"RAEditRefitSph0"_s), QString::fromUtf8(c.sph0));
    EXPECT_EQ(Text(u"RAEditRefitCyl0"_s), QString::fromUtf8(c.cyl0));
    ASSERT_TRUE(Shown(u"RAGroupBoxFinal"_s)) << c.sph;
    const CliRun calc = Calc({"refit", "--trial-type", "SPH", "--trial-mat", "Boston-EQ-UV", "--trial-rfl", "7,80",
                              "--trial-fl", "-10,00", "--sph", c.sph, "--cyl", c.cyl, "--axis", "0", "--hsa", c.hsa,
                              "--final-rfl", "7,80", "--final-mat", "Boston-EQ-UV", "--json"});
    ASSERT_EQ(calc.status, 0) << calc.err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(calc.out)).object();
    EXPECT_EQ(ResultLines(u"RA"_s), (QStringList{json[u"designText"_s].toString(), json[u"geometryLine"_s].toString(),
                                              json[u"powerLine"_s].toString(), json[u"typeCode"_s].toString(),
                                              u"Boston-EQ-UV"_s}));
  }

  const QString sentence = u"Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden."_s;
  messages.Clear();
  Type(u"RAEditRefitHSA"_s, u"12"_s);
  Type(u"RAEditRefitSph"_s, u"25"_s);
  Type(u"RAEditRefitCyl"_s, u"12"_s);
  EXPECT_EQ(messages.Texts(Kind::Error), std::vector<QString>{sentence});
  EXPECT_EQ(messages.log.size(), 1u);  // no beep, no second message
  EXPECT_FALSE(Shown(u"RAGroupBoxFinal"_s));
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
    Type(QString::fromUtf8(name), QString::fromUtf8(text));
  EXPECT_EQ(messages.Texts(Kind::Error), std::vector<QString>{sentence});
}

// The BTX question is asked once for a set of inputs, and "Kopieren" copies what the group
// shows once every question is answered: a click while a field has the focus is neither
// lost to a question nor leaves an earlier order on the clipboard.
TEST_F(RefitPage, CopyClickWhileAFieldHasTheFocus) {
  BitoricTrialBeforeItsVertexDistance(u"Boston-EQ-UV"_s);
  messages.Clear();
  messages.answers = {true};
  Type(u"LAEditRefitHSA"_s, u"12"_s);
  ASSERT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  ASSERT_EQ(Focused(), u"LAEditRefitStab"_s);
  const QString btx = u"F´ fl. -4,50dpt / F´ st. -6,00dpt  Ag 1,4°"_s;
  ASSERT_EQ(Caption(u"LALabelFinalParams1"_s), btx);

  // The click with the focus still in "Stab.": no second question, the BTX lens copied.
  QApplication::clipboard()->setText(u"RA:\r\nvoriger Patient"_s);
  UserClick(u"LABtnRefitToClipboard"_s);
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  EXPECT_EQ(ClipboardText(), ShownOrder(u"LA"_s));
  EXPECT_TRUE(ClipboardText().contains(btx));

  // A new rotation typed, not yet left: the click leaves the field, the question for the
  // new inputs comes, and the copy takes the lens of the answer.
  Field(u"LAEditRefitStab"_s)->setFocus();
  QApplication::processEvents();
  TypeHere(u"3"_s);
  QApplication::clipboard()->setText(u"RA:\r\nvoriger Patient"_s);
  messages.answers = {false};
  UserClick(u"LABtnRefitToClipboard"_s);
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 2u);
  EXPECT_EQ(Caption(u"LALabelFinalParams1"_s), u"F´ fl. -4,50dpt / F´ st. -6,00dpt"_s);
  EXPECT_EQ(ClipboardText(), ShownOrder(u"LA"_s));
  EXPECT_EQ(Focused(), u"LABtnRefitToClipboard"_s);

  // The same with QTest's own click, the focus back in "Stab.": nothing asked, same order.
  Field(u"LAEditRefitStab"_s)->setFocus();
  QApplication::processEvents();
  QApplication::clipboard()->setText(u"RA:\r\nvoriger Patient"_s);
  auto* copy = form->FindControl<QPushButton>(u"LABtnRefitToClipboard"_s);
  QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
  QApplication::processEvents();
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 2u);
  EXPECT_EQ(ClipboardText(), ShownOrder(u"LA"_s));

  // A rotation the click's leave refuses: the lens goes, the clipboard holds no earlier
  // order, and the refused field keeps the focus.
  Field(u"LAEditRefitStab"_s)->setFocus();
  QApplication::processEvents();
  TypeHere(u"500"_s);
  QApplication::clipboard()->setText(u"RA:\r\nvoriger Patient"_s);
  messages.Clear();
  UserClick(u"LABtnRefitToClipboard"_s);
  EXPECT_EQ(messages.Texts(Kind::Error).size(), 1u);
  EXPECT_FALSE(Shown(u"LAGroupBoxFinal"_s));
  EXPECT_EQ(ClipboardText(), u""_s);
  EXPECT_EQ(Focused(), u"LAEditRefitStab"_s);
}

// The same with the keyboard: Enter leaves "Stab." unchanged without a second question, and
// leads on to "Kopieren", which Space presses.
TEST_F(RefitPage, CopyByKeyboardAfterTheBtxQuestion) {
  messages.answers = {true};
  BackToricTrial(u"LA"_s, u"87"_s);
  ASSERT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  // After the question the keyboard goes on where Enter took it.
  ASSERT_EQ(Focused(), u"LAEditRefitStab"_s);
  for (int i = 0; i < 12 && Focused() != u"LABtnRefitToClipboard"_s; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
  }
  ASSERT_EQ(Focused(), u"LABtnRefitToClipboard"_s);
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  QApplication::clipboard()->setText(u"RA:\r\nvoriger Patient"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QApplication::processEvents();
  EXPECT_TRUE(Caption(u"LALabelFinalParams1"_s).contains(u"Ag"_s));
  EXPECT_EQ(ClipboardText(), ShownOrder(u"LA"_s));
}

// Passing through a trial radius without changing it leaves the final lens as the
// practitioner set it; a changed trial radius is carried over again.
TEST_F(RefitPage, TrialRadiusCarriedOverOnlyWhenChanged) {
  BackToricTrial(u"RA"_s, u"90"_s);
  ASSERT_TRUE(form->FindControl<QCheckBox>(u"RACheckBoxSetRst"_s)->isChecked());
  Type(u"RAEditRflRZ"_s, u"7,90"_s);
  Click(u"RACheckBoxSetRst"_s);  // a spherical back after all
  const QStringList handSet = ResultLines(u"RA"_s);
  ASSERT_EQ(Caption(u"RALabelFinalParams"_s), u"R0 7,90   dg 9,6"_s);
  Field(u"RAEditRefitRfl"_s)->setFocus();
  QApplication::processEvents();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // through R0 flach
  ASSERT_EQ(Focused(), u"RAEditRefitRst"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // and R0 steil
  QApplication::processEvents();
  EXPECT_EQ(Text(u"RAEditRflRZ"_s), u"7.90"_s);
  EXPECT_FALSE(form->FindControl<QCheckBox>(u"RACheckBoxSetRst"_s)->isChecked());
  EXPECT_FALSE(Shown(u"RAEditRstRZ"_s));
  EXPECT_EQ(ResultLines(u"RA"_s), handSet);

  Type(u"RAEditRefitRfl"_s, u"7,85"_s);
  EXPECT_EQ(Text(u"RAEditRflRZ"_s), u"7,85"_s);
  Type(u"RAEditRefitRst"_s, u"7,35"_s);
  EXPECT_EQ(Text(u"RAEditRstRZ"_s), u"7,35"_s);
  EXPECT_TRUE(form->FindControl<QCheckBox>(u"RACheckBoxSetRst"_s)->isChecked());
  EXPECT_EQ(Caption(u"RALabelFinalParams"_s).left(27), u"R0 fl. 7,85 / R0 st. 7,35  "_s);
}

TEST_F(RefitPage, MaterialChosenWhileTrialFieldsAreEmpty) {
  Choose(u"RAComboBoxMLTyp"_s, kBT);
  Type(u"RAEditRefitSph"_s, u"-1"_s);
  Type(u"RAEditRefitHSA"_s, u"12"_s);
  Choose(u"RAComboBoxHLMat"_s, u"Boston-ES-UV"_s);
  Choose(u"RAComboBoxRZMat"_s, u"Pa-HDS-UV"_s);
  EXPECT_TRUE(messages.log.empty());
  EXPECT_FALSE(Shown(u"RAGroupBoxFinal"_s));
}

TEST_F(RefitPage, ResetRestoresTheStartState) {
  CompensatedBitoric();
  CompensatedBitoric(u"LA"_s);
  Click(u"RARGO"_s);
  // A value typed but not yet left is no leave: the reset reports nothing, and the focus
  // goes from the hidden field to the page's first control.
  TOrvekEdit* rfl = Field(u"RAEditRefitRfl"_s);
  rfl->setFocus();
  QApplication::processEvents();
  rfl->selectAll();
  QTest::keyClicks(rfl, u"30"_s);
  messages.Clear();
  form->Reset();
  QApplication::processEvents();
  EXPECT_EQ(Focused(), u"RAComboBoxMLTyp"_s);
  for (const QString& eye : {u"RA"_s, u"LA"_s}) {
    for (const char* list : {"ComboBoxMLTyp", "ComboBoxHLMat", "ComboBoxRZMat"})
      EXPECT_EQ(form->FindControl<QComboBox>(eye + QString::fromUtf8(list))->currentIndex(), -1) << list;
    for (const char* hidden :
         {"GroupBoxFinal", "PanelRadius", "ComboBoxHLMat", "LabMaterial", "EditRefitRfl", "EditRefitRst",
          "EditRefitDptfl", "EditRefitDptst", "EditRefitA", "LabRefitRfl1", "LabRefitdptfl2", "LabRefitA",
          "EditRstRZ", "LabRstRZ1", "LabRstRZ2"})
      EXPECT_FALSE(Shown(eye + QString::fromUtf8(hidden))) << hidden;
    for (auto [name, text] : {std::pair{"EditRefitRfl", ""}, {"EditRefitDptfl", ""}, {"EditRefitSph", ""},
                              {"EditRefitSph0", ""}, {"EditRefitCyl0", ""}, {"EditRefitHSA", ""},
                              {"EditRflRZ", ""}, {"EditRstRZ", ""}, {"EditRefitCyl", "0"}, {"EditRefitAxis", "0"},
                              {"EditRefitStab", "0"}, {"EditDGRZ", "9,6"}, {"EditRefitHSA0", "0"}})
      EXPECT_EQ(Text(eye + QString::fromUtf8(name)), QString::fromUtf8(text)) << name;
    EXPECT_FALSE(form->FindControl<QCheckBox>(eye + u"CheckBoxSetRst"_s)->isChecked());
    // The next patient's order is "Mit Rückgabe" until chosen otherwise.
    EXPECT_TRUE(form->FindControl<QRadioButton>(eye + u"RGA"_s)->isChecked()) << eye.toStdString();
    EXPECT_FALSE(form->FindControl<QRadioButton>(eye + u"RGO"_s)->isChecked()) << eye.toStdString();
    // Tab reaches the choice on the button chosen again.
    EXPECT_TRUE(form->FindControl<QRadioButton>(eye + u"RGA"_s)->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(form->FindControl<QRadioButton>(eye + u"RGO"_s)->focusPolicy() & Qt::TabFocus);
  }
  EXPECT_TRUE(messages.log.empty());
  // The over-refraction is complete again once sphere and vertex distance are typed.
  SphericalTrial();
  EXPECT_EQ(Caption(u"RALabelFinalType"_s), u"Rotations-symmetrisches Design"_s);
  Click(u"RABtnRefitToClipboard"_s);
  EXPECT_TRUE(ClipboardText().endsWith(u"\r\nMit Rückgabe"_s));
}

TEST_F(RefitPage, TypedWithEnterAlone) {
  // The cursor starts in the trial-type list; lists are chosen by typing, every value is
  // left with Enter, and Enter leads through the column in reading order.
  form->FindControl<QComboBox>(u"RAComboBoxMLTyp"_s)->setFocus();
  QApplication::processEvents();
  const QStringList typed = {u"SPH"_s, u"7,80"_s, u"-3,00"_s, u"Boston-EQ"_s, u"-0,50"_s, u"0"_s, u"0"_s, u"12"_s, u"0"_s, u"Boston-EQ"_s};
  for (const QString& value : typed) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr) << value.toStdString();
    QTest::keyClicks(w, value);
    QTest::keyClick(w, Qt::Key_Return);
    QApplication::processEvents();
  }
  EXPECT_EQ(Focused(), u"RACheckBoxSetRst"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Focused(), u"RAEditRflRZ"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Focused(), u"RAEditRstRZ"_s);
  Field(u"RAEditRstRZ"_s)->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), u"7,40"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Focused(), u"RAEditDGRZ"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(messages.log.empty());
  EXPECT_EQ(Caption(u"RALabelFinalParams1"_s), u"F´ fl. -3,50dpt / F´ st. -5,75dpt"_s);
  // Enter goes on to the left eye's first input; Tab reaches every control of the result,
  // in reading order, before it.
  EXPECT_EQ(Focused(), u"LAComboBoxMLTyp"_s);
  Field(u"RAEditDGRZ"_s)->setFocus();
  QApplication::processEvents();
  // The return choice is one stop for Tab, on the chosen button; the arrow keys move the
  // choice, Space keeps it, and Shift+Tab comes back to the button chosen.
  auto* withReturn = form->FindControl<QRadioButton>(u"RARGA"_s);
  auto* withoutReturn = form->FindControl<QRadioButton>(u"RARGO"_s);
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, mods);
    QApplication::processEvents();
  };
  key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), u"RABtnRefitAccount"_s);
  key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), u"RARGA"_s);
  key(Qt::Key_Right);
  EXPECT_EQ(Focused(), u"RARGO"_s);
  EXPECT_TRUE(withoutReturn->isChecked());
  EXPECT_FALSE(withReturn->isChecked());
  key(Qt::Key_Space);
  EXPECT_TRUE(withoutReturn->isChecked());
  key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), u"RABtnRefitToClipboard"_s);
  key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(Focused(), u"RARGO"_s);
  key(Qt::Key_Up);
  EXPECT_TRUE(withReturn->isChecked());
  key(Qt::Key_Down);
  EXPECT_TRUE(withoutReturn->isChecked());
  key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), u"RABtnRefitToClipboard"_s);
  key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), u"LAComboBoxMLTyp"_s);
  Click(u"RABtnRefitToClipboard"_s);
  EXPECT_TRUE(ClipboardText().endsWith(u"\r\nOhne Rückgabe"_s));
  // After the left eye's last input, Enter leads to the shown result's copy button.
  Field(u"LAEditDGRZ"_s)->setFocus();
  QApplication::processEvents();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Focused(), u"RABtnRefitToClipboard"_s);
  // Then to the account button; the left eye's waits for its final radii.
  for (const char* next : {"RABtnRefitAccount", "RAComboBoxMLTyp"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Focused(), QString::fromUtf8(next));
  }
}

// Typing a material's name into its list moves the choice letter by letter; the lens is
// computed once, when Enter settles the choice, so the BTX question comes once, for the
// material chosen, and no letter typed meanwhile can answer it.
TEST_F(RefitPage, KeyboardSearchInAMaterialListComputesOnceSettled) {
  BitoricTrialBeforeItsVertexDistance(u"Pa-HDS-UV"_s);
  messages.answers = {true};
  Type(u"LAEditRefitHSA"_s, u"12"_s);
  ASSERT_TRUE(Shown(u"LAGroupBoxFinal"_s));
  ASSERT_EQ(Text(u"LAEditFinalMat"_s), u"Pa-HDS-UV"_s);

  auto* list = form->FindControl<QComboBox>(u"LAComboBoxRZMat"_s);
  list->setFocus();
  QApplication::processEvents();
  messages.Clear();
  QTest::keyClicks(list, u"Boston-ES"_s);
  EXPECT_EQ(list->currentText(), u"Boston-ES2-UV"_s);
  EXPECT_TRUE(messages.log.empty());
  // The lens of the material chosen before is gone while the list shows another.
  EXPECT_FALSE(Shown(u"LAGroupBoxFinal"_s));
  messages.answers = {true};
  QTest::keyClick(list, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  ASSERT_TRUE(Shown(u"LAGroupBoxFinal"_s));
  EXPECT_EQ(Text(u"LAEditFinalMat"_s), u"Boston-ES2-UV"_s);
  // Arrow keys on the closed list move it alike; leaving the list settles.
  list->setFocus();
  QApplication::processEvents();
  messages.Clear();
  messages.answers = {false};
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_TRUE(messages.log.empty());
  Field(u"LAEditRefitStab"_s)->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  EXPECT_EQ(Text(u"LAEditFinalMat"_s), u"Boston-EQ-UV"_s);
  EXPECT_TRUE(Shown(u"LAGroupBoxFinal"_s));
  // The trial material's list too.
  auto* trial = form->FindControl<QComboBox>(u"LAComboBoxHLMat"_s);
  trial->setFocus();
  QApplication::processEvents();
  messages.Clear();
  QTest::keyClicks(trial, u"Pa"_s);
  EXPECT_TRUE(messages.log.empty());
  EXPECT_FALSE(Shown(u"LAGroupBoxFinal"_s));
}

// Changed inputs ask the BTX question again; behind it no lens of the earlier inputs is
// shown.
TEST_F(RefitPage, NoEarlierLensBehindTheBtxQuestion) {
  BitoricTrialBeforeItsVertexDistance(u"Boston-EQ-UV"_s);
  messages.answers = {true};
  Type(u"LAEditRefitHSA"_s, u"12"_s);
  ASSERT_TRUE(Caption(u"LALabelFinalParams1"_s).contains(u"Ag"_s));
  int asked = 0;
  messages.whileShown = [&](const ScriptedMessages::Entry& e) {
    if (e.kind != Kind::Confirm) return;
    ++asked;
    EXPECT_FALSE(Shown(u"LAGroupBoxFinal"_s));
    EXPECT_EQ(Caption(u"LALabelFinalParams1"_s), u""_s);
  };
  messages.answers = {false};
  Type(u"LAEditRefitStab"_s, u"3"_s);
  messages.whileShown = nullptr;
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Shown(u"LAGroupBoxFinal"_s));
  EXPECT_EQ(Caption(u"LALabelFinalParams1"_s), u"F´ fl. -4,50dpt / F´ st. -6,00dpt"_s);
}

// An over-refraction that cannot be carried to the cornea is said once for its values:
// leaving other fields, or the page, repeats nothing; a changed value is said again.
TEST_F(RefitPage, NotConvertibleOverRefractionSaidOncePerValues) {
  const QString sentence = u"Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden."_s;
  SphericalTrial();
  ASSERT_TRUE(Shown(u"RAGroupBoxFinal"_s));
  messages.Clear();
  Type(u"RAEditRefitCyl"_s, u"12"_s);
  messages.Clear();
  Type(u"RAEditRefitSph"_s, u"25"_s);
  EXPECT_EQ(messages.Texts(Kind::Error), std::vector<QString>{sentence});
  EXPECT_FALSE(Shown(u"RAGroupBoxFinal"_s));
  Type(u"RAEditRefitStab"_s, u"0"_s);
  Type(u"RAEditDGRZ"_s, u"9,6"_s);
  Choose(u"RAComboBoxRZMat"_s, u"Boston-XO2-UV"_s);
  Field(u"RAEditRefitHSA"_s)->setFocus();
  QApplication::processEvents();
  form->BringToFront(kPageFirstFit);  // switching pages leaves the field too
  QApplication::processEvents();
  form->BringToFront(kPageRefit);
  EXPECT_EQ(messages.Texts(Kind::Error).size(), 1u);
  EXPECT_FALSE(Shown(u"RAGroupBoxFinal"_s));
  Type(u"RAEditRefitSph"_s, u"24"_s);
  EXPECT_EQ(messages.Texts(Kind::Error).size(), 2u);
  EXPECT_FALSE(Shown(u"RAGroupBoxFinal"_s));
  // Convertible again, then the same values once more: said again.
  Type(u"RAEditRefitSph"_s, u"-0,50"_s);
  EXPECT_TRUE(Shown(u"RAGroupBoxFinal"_s));
  EXPECT_EQ(messages.Texts(Kind::Error).size(), 2u);
  Type(u"RAEditRefitSph"_s, u"24"_s);
  EXPECT_EQ(messages.Texts(Kind::Error).size(), 3u);
}

// Each eye's copy button answers to its own Alt letter.
TEST_F(RefitPage, CopyByTheButtonsAltLetter) {
  CompensatedBitoric(u"RA"_s);
  SphericalTrial(u"LA"_s);
  EXPECT_EQ(form->FindControl<QPushButton>(u"RABtnRefitToClipboard"_s)->text(), u"&Kopieren"_s);
  EXPECT_EQ(form->FindControl<QPushButton>(u"LABtnRefitToClipboard"_s)->text(), u"Ko&pieren"_s);
  // Typing the left eye's next values, the right eye's order is copied in between; the
  // keyboard stays where it was, so what is typed next cannot change the right eye's lens.
  Field(u"LAEditRefitStab"_s)->setFocus();
  QApplication::processEvents();
  for (const auto& [key, eye] : {std::pair{Qt::Key_K, "RA"}, std::pair{Qt::Key_P, "LA"}}) {
    QApplication::clipboard()->clear();
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    const QString order = ShownOrder(QString::fromUtf8(eye));
    static_cast<void>(QTest::qWaitFor([&] { return ClipboardText() == order; }));  // then checked below
    EXPECT_EQ(ClipboardText(), order);
    EXPECT_EQ(Focused(), u"LAEditRefitStab"_s);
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
    // The fitting record's row serves both eyes (RecordActionsWidgetTest).
    if (w->parentWidget()->objectName().endsWith(u"RecordRow"_s)) continue;
    const QString objectName = w->objectName();
    EXPECT_TRUE(objectName.startsWith(u"RA"_s) || objectName.startsWith(u"LA"_s)) << objectName.toStdString();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    QString name = a->text(QAccessible::Name);
    if (qobject_cast<QComboBox*>(w)) {
      // A list's name is its chosen item; what it is comes from the label naming it.
      name.clear();
      for (const auto& [label, relation] : a->relations(QAccessible::Label))
        if (qobject_cast<QLabel*>(label->object())) name = label->text(QAccessible::Name);
    }
    EXPECT_TRUE(name.endsWith(objectName.startsWith(u"RA"_s) ? u", rechtes Auge"_s : u", linkes Auge"_s))
        << objectName.toStdString() << ": " << name.toStdString();
    EXPECT_FALSE(seen.contains(name)) << name.toStdString();
    seen.insert(name);
  }
  for (const char* name : {"Messlinse R0 flach, rechtes Auge", "Überrefraktion HSA, linkes Auge",
                           "Messlinsentyp, linkes Auge", "R0 steil setzen, rechtes Auge",
                           "Rezeptlinse kopieren, linkes Auge", "Ohne Rückgabe, rechtes Auge"})
    EXPECT_TRUE(seen.contains(QString::fromUtf8(name))) << name;
  EXPECT_EQ(form->FindControl<QPushButton>(u"RABtnRefitToClipboard"_s)->toolTip(),
            u"Für Email in Zwischenablage kopieren ..."_s);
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
  const QString eye = QString::fromUtf8(c.eye);
  const char* const codes[] = {"RT", "BT", "BTX", "VPT", "SPH"};
  const QString types[] = {kRT, kBT, kBTX, kVPT, kSph};
  QString typeItem;
  for (int i = 0; i < 5; ++i)
    if (QString::fromUtf8(codes[i]) == QString::fromUtf8(c.type)) typeItem = types[i];
  ASSERT_FALSE(typeItem.isEmpty());

  // The page, typed in reading order; the BTX question gets the same answer every time.
  messages.answers = std::deque<bool>(20, c.btx);
  Choose(eye + u"ComboBoxMLTyp"_s, typeItem);
  const std::pair<const char*, const char*> trial[] = {{"EditRefitRfl", c.rfl},   {"EditRefitRst", c.rst},
                                                        {"EditRefitDptfl", c.fl},  {"EditRefitDptst", c.st},
                                                        {"EditRefitA", c.a}};
  for (auto [name, text] : trial)
    if (text) Type(eye + QString::fromUtf8(name), QString::fromUtf8(text));
  Choose(eye + u"ComboBoxHLMat"_s, QString::fromUtf8(c.trialMat));
  for (auto [name, text] : {std::pair{"EditRefitSph", c.sph}, {"EditRefitCyl", c.cyl}, {"EditRefitAxis", c.axis},
                            {"EditRefitHSA", c.hsa}, {"EditRefitStab", c.stab}})
    Type(eye + QString::fromUtf8(name), QString::fromUtf8(text));
  Choose(eye + u"ComboBoxRZMat"_s, QString::fromUtf8(c.finalMat));
  Type(eye + u"EditRflRZ"_s, QString::fromUtf8(c.finalRfl));
  if (c.finalRst) {
    if (!form->FindControl<QCheckBox>(eye + u"CheckBoxSetRst"_s)->isChecked()) Click(eye + u"CheckBoxSetRst"_s);
    Type(eye + u"EditRstRZ"_s, QString::fromUtf8(c.finalRst));
  }
  EXPECT_TRUE(messages.Texts(Kind::Error).empty());
  Type(eye + u"EditDGRZ"_s, QString::fromUtf8(c.dg));
  EXPECT_TRUE(messages.Texts(Kind::Error).empty());
  ASSERT_TRUE(Shown(eye + u"GroupBoxFinal"_s));
  const bool pageAsked = !messages.Texts(Kind::Confirm).empty();
  Click(eye + u"BtnRefitToClipboard"_s);
  const QString pageOrder = ClipboardText().replace(u"\r\n"_s, u"\n"_s);

  // quon-calc with the same values.
  QStringList args = {u"refit"_s, u"--eye"_s, eye,
                      u"--trial-type"_s, QString::fromUtf8(c.type),
                      u"--trial-mat"_s, QString::fromUtf8(c.trialMat),
                      u"--sph"_s, QString::fromUtf8(c.sph),
                      u"--cyl"_s, QString::fromUtf8(c.cyl),
                      u"--axis"_s, QString::fromUtf8(c.axis),
                      u"--hsa"_s, QString::fromUtf8(c.hsa),
                      u"--stab"_s, QString::fromUtf8(c.stab),
                      u"--final-rfl"_s, QString::fromUtf8(c.finalRfl),
                      u"--final-mat"_s, QString::fromUtf8(c.finalMat),
                      u"--dg"_s, QString::fromUtf8(c.dg),
                      u"--btx"_s, c.btx ? u"yes"_s : u"no"_s, u"--json"_s};
  for (auto [option, text] : {std::pair{"--trial-rfl", c.rfl}, {"--trial-rst", c.rst}, {"--trial-fl", c.fl},
                              {"--trial-st", c.st}, {"--trial-a", c.a}, {"--final-rst", c.finalRst}})
    if (text) args << QString::fromUtf8(option) << QString::fromUtf8(text);
  // In process, as the command line runs it.
  std::vector<std::string> argv;
  for (const QString& a : args) argv.push_back(a.toStdString());
  const CliRun calc = Calc(argv, ',');
  ASSERT_EQ(calc.status, 0) << calc.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(calc.out)).object();
  ASSERT_FALSE(json.isEmpty());

  EXPECT_EQ(Caption(eye + u"LabelFinalType"_s), json[u"designText"_s].toString());
  EXPECT_EQ(Caption(eye + u"LabelFinalParams"_s), json[u"geometryLine"_s].toString());
  EXPECT_EQ(Caption(eye + u"LabelFinalParams1"_s), json[u"powerLine"_s].toString());
  EXPECT_EQ(Text(eye + u"EditFinalCLTyp"_s), json[u"typeCode"_s].toString());
  EXPECT_EQ(pageOrder, json[u"orderText"_s].toString());
  EXPECT_EQ(pageAsked, json[u"btxAsked"_s].toBool());
  const TContactLensParams& f = page->CalcuToric().FinalLens;
  EXPECT_EQ(Q(workflows::refit::LensTypeName(f.typ)), json[u"type"_s].toString());
  for (auto [key, value] : {std::pair{"Dptfl", f.Dptfl}, {"Dptst", f.Dptst}, {"Sph", f.Sph}, {"Cyl", f.Cyl},
                            {"A", f.A}, {"AG", f.AG}, {"AGCorr", f.AGCorr}})
    EXPECT_EQ(value, json[QString::fromUtf8(key)].toDouble()) << key;

  // The account of the lens shown is the one quon-calc prints.
  TAccountView* view = OpenAccount(eye);
  std::replace(argv.begin(), argv.end(), std::string("--json"), std::string("--explain"));
  const CliRun explained = Calc(argv, ',');
  ASSERT_EQ(explained.status, 0) << explained.err;
  EXPECT_EQ(ShownAccount(view), ExplainBlock(explained.out));
  EXPECT_NE(page->ShownTrace(eye == u"RA"_s ? 0 : 1), nullptr);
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

// The open "Rechenweg" window follows the lens: another lens gives its account, no lens says
// so, never an account of other inputs.
TEST_F(RefitPage, AccountFollowsTheLens) {
  const QString noResult = Q(workflows::refit::NoResultAccount(true));
  Choose(u"RAComboBoxMLTyp"_s, kSph);
  Type(u"RAEditRefitRfl"_s, u"7,80"_s);
  Type(u"RAEditRefitDptfl"_s, u"-3,00"_s);
  Choose(u"RAComboBoxHLMat"_s, u"Boston-EQ-UV"_s);
  Choose(u"RAComboBoxRZMat"_s, u"Boston-EQ-UV"_s);
  TAccountView* view = OpenAccount(u"RA"_s);
  EXPECT_EQ(ShownAccount(view), noResult);
  struct Step {
    const char* name;
    std::function<void()> act;
    bool result;  // the group shows a lens
  } steps[] = {
      {"lens",
       [&] {
         Type(u"RAEditRefitSph"_s, u"-0,50"_s);
         Type(u"RAEditRefitHSA"_s, u"12"_s);
       },
       true},
      {"changed value", [&] { Type(u"RAEditRefitSph"_s, u"-0,75"_s); }, true},
      {"refused value", [&] { Type(u"RAEditRefitHSA"_s, u"30"_s); }, false},
      {"value again", [&] { Type(u"RAEditRefitHSA"_s, u"12"_s); }, true},
      {"other trial type", [&] { Choose(u"RAComboBoxMLTyp"_s, kRT); }, false},
      {"Neu rechnen", [&] { form->Reset(); }, false},
  };
  QString before;
  for (const Step& step : steps) {
    step.act();
    const QString shown = ShownAccount(view);
    EXPECT_EQ(Shown(u"RAGroupBoxFinal"_s), step.result) << step.name;
    EXPECT_EQ(page->ShownTrace(0) != nullptr, step.result) << step.name;
    if (step.result) {
      EXPECT_TRUE(shown.startsWith(u"Messlinse SPH - Sphärisch"_s)) << step.name << ": " << shown.toStdString();
      EXPECT_NE(shown, before) << step.name;  // each change of the lens has its own account
    } else {
      EXPECT_EQ(shown, noResult) << step.name;
    }
    before = shown;
  }
}

}  // namespace

// A screen reader announces the return choice as what it is: two radio buttons of which one
// is chosen, for its eye.
TEST_F(RefitPage, ReturnChoiceIsAnnouncedAsRadioButtons) {
  for (const QString& eye : {u"RA"_s, u"LA"_s}) {
    for (const QString& name : {eye + u"RGA"_s, eye + u"RGO"_s}) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(form->FindControl<QRadioButton>(name));
      ASSERT_NE(a, nullptr) << name.toStdString();
      EXPECT_EQ(a->role(), QAccessible::RadioButton) << name.toStdString();
      EXPECT_TRUE(a->state().checkable) << name.toStdString();
      EXPECT_EQ(a->state().checked, name.endsWith(u"RGA"_s)) << name.toStdString();
    }
  }
}

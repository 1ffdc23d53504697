// The first-fit page driven as a practitioner drives it: typing into fields and leaving
// them with Enter, answering the program's questions from a script.
#include "pages/FirstFitPage.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <clocale>

#include "ScriptedMessages.h"
#include "TestLocale.h"
#include "cli/CliRun.h"
#include "controls/ImageRadius.h"
#include "controls/OrvekEdit.h"
#include "controls/WidgetFactories.h"
#include "gui/WidgetTestSupport.h"
#include "gui/pages/AccountText.h"
#include "gui/pages/TestPageHost.h"
#include "pages/AccountView.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = ScriptedMessages::Kind;

// What a corneal radius field says it takes.
const QString kReadingHint = u"Radius in mm oder Keratometerwert in dpt (30,00 bis 60,00)"_s;

class FirstFitPage : public OnePageTest<TFirstFitPage, kPageFirstFit> {
 protected:
  void EnterEye(const QString& eye, const QStringList& hh, const QStringList& ref) {
    const char* hhFields[] = {"EditFitRfl", "EditFitRst", "EditFitAflm", "EditFitExz", "EditFitHHdia"};
    const char* refFields[] = {"EditFitSph", "EditFitCyl", "EditFitAxis", "EditFitHSA"};
    for (int i = 0; i < hh.size(); ++i) Type(eye + QString::fromUtf8(hhFields[i]), hh[i]);
    for (int i = 0; i < ref.size(); ++i) Type(eye + QString::fromUtf8(refFields[i]), ref[i]);
  }

  // An eye's "Rechenweg" window, opened with its Alt letter from wherever the keyboard is.
  TAccountView* OpenAccount(const QString& eye) {
    auto* view = form->FindControl<TAccountView>(eye + u"FitAccount"_s);
    EXPECT_NE(view, nullptr);
    QTest::keyClick(QApplication::focusWidget(), eye == u"RA"_s ? Qt::Key_R : Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->isVisible() && view->isActiveWindow(); }));
    // The practitioner goes on typing in the page.
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return view;
  }
};

TEST_F(FirstFitPage, RightEyeProposalAsTyped) {
  EXPECT_FALSE(Shown(u"RAGroupBoxFit"_s));
  EnterEye(u"RA"_s, {u"7,80"_s, u"7,60"_s, u"0"_s, u"0,45"_s, u"11,5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  EXPECT_TRUE(messages.log.empty());
  ASSERT_TRUE(Shown(u"RAGroupBoxFit"_s));
  EXPECT_FALSE(Shown(u"LAGroupBoxFit"_s));
  EXPECT_EQ(Text(u"RAEditFitLensType"_s), u"QUON "_s);
  EXPECT_EQ(Text(u"RAComboBoxFitMat"_s), u"ZYQ"_s);
  EXPECT_EQ(Text(u"RAEditFitR0fl"_s), u"7,85"_s);
  EXPECT_EQ(Text(u"RAEditFitDptfl"_s), u"-2,50"_s);
  EXPECT_EQ(Text(u"RAEditFitDg"_s), u"9,6"_s);
  EXPECT_EQ(Text(u"RAEditFitHHAstig"_s), u"-1,27"_s);
  EXPECT_EQ(Text(u"RAEditFitSph0"_s), u"-2,90"_s);
  EXPECT_EQ(Text(u"RAEditFitCyl0"_s), u"-0,92"_s);
  EXPECT_EQ(Text(u"RAEditFitA0"_s), u"180"_s);
  EXPECT_FALSE(Shown(u"RAEditFitR0st"_s));
  EXPECT_FALSE(Shown(u"RAEditFitDptst"_s));
  EXPECT_FALSE(Shown(u"RAEditFitPrs"_s));
  EXPECT_FALSE(Shown(u"RAEditFitA"_s));
  EXPECT_TRUE(Shown(u"RAImageRadFit"_s));
  EXPECT_FALSE(page->State(0).start);
  EXPECT_TRUE(page->State(1).start);
}

TEST_F(FirstFitPage, SwappedRadiiAreExchanged) {
  Type(u"RAEditFitRfl"_s, u"7.60"_s);
  Type(u"RAEditFitRst"_s, u"7.80"_s);
  EXPECT_EQ(Text(u"RAEditFitRfl"_s), u"7,80"_s);
  EXPECT_EQ(Text(u"RAEditFitRst"_s), u"7,60"_s);
  EXPECT_TRUE(Text(u"RAEditFitHHAstig"_s).startsWith(u"-"_s));
  auto* img = form->FindControl<TImageRadius>(u"RAImageRadFit"_s);
  EXPECT_EQ(img->Rfl(), 7.8);
  EXPECT_EQ(img->Rst(), 7.6);
}

TEST_F(FirstFitPage, AxisBandsDecideTheHorizontalMeridian) {
  // 7.80 / 7.30 with the flat meridian horizontal is a MAC lens; vertical, a toric one.
  struct {
    const char* axis;
    bool flatHorizontal;
  } cases[] = {{"44", true}, {"45", false}, {"134", false}, {"135", true}};
  for (auto c : cases) {
    EnterEye(u"RA"_s, {u"7.80"_s, u"7.30"_s, QString::fromUtf8(c.axis), u"0.45"_s, u"11.5"_s},
             {u"-2"_s, u"-2.5"_s, u"180"_s, u"12"_s});
    EXPECT_EQ(page->Engine(TEye::Right).Cornea().Rh, c.flatHorizontal ? 7.8 : 7.3) << c.axis;
    EXPECT_EQ(Text(u"RAEditFitLensType"_s) == u"QUON MAC"_s, c.flatHorizontal)
        << c.axis << ": " << Text(u"RAEditFitLensType"_s).toStdString();
  }
}

TEST_F(FirstFitPage, SuitabilityBandOnAFreshAndOnAProposedEye) {
  for (const char* e : {"0.19", "0.65"}) {
    messages.Clear();
    EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, QString::fromUtf8(e), u"11.5"_s},
             {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
    EXPECT_FALSE(Shown(u"RAGroupBoxFit"_s)) << e;
    ASSERT_FALSE(messages.Texts(Kind::Information).empty()) << e;
    EXPECT_TRUE(messages.Texts(Kind::Information).back().startsWith(
        u"Für die von Ihnen angegebenen HH-Daten ist die Anpassung einer QUON nicht sinnvoll."_s));
    EXPECT_TRUE(page->State(0).start);
  }
  for (const char* e : {"0.20", "0.64"}) {
    form->Reset();
    messages.Clear();
    EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, QString::fromUtf8(e), u"11.5"_s},
             {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
    EXPECT_TRUE(Shown(u"RAGroupBoxFit"_s)) << e;
    EXPECT_TRUE(messages.log.empty()) << e;
  }
  // Proposed eye: 0.70 passes without a message, with the default design.
  messages.Clear();
  Type(u"RAEditFitExz"_s, u"0.70"_s);
  EXPECT_TRUE(messages.log.empty());
  EXPECT_EQ(Text(u"RAEditFitLensType"_s), u"QUON "_s);
}

TEST_F(FirstFitPage, UnsuitableRightEyeStopsTheLeftEyeToo) {
  EnterEye(u"LA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  ASSERT_TRUE(Shown(u"LAGroupBoxFit"_s));
  EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.70"_s, u"11.5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  EXPECT_FALSE(Shown(u"RAGroupBoxFit"_s));
  // Each further leave of any field shows the message once, and the left eye, though
  // complete and fresh again, is not proposed in that handling.
  page->State(1).start = true;
  Field(u"LAEditFitHSA"_s)->setFocus();
  QApplication::processEvents();
  messages.Clear();
  Type(u"LAEditFitHSA"_s, u"13"_s);
  EXPECT_EQ(messages.Texts(Kind::Information).size(), 1u);
  EXPECT_TRUE(page->State(1).start);
  Field(u"RAEditFitHSA"_s)->setFocus();
  QApplication::processEvents();
  messages.Clear();
  Type(u"RAEditFitHSA"_s, u"12"_s);
  EXPECT_EQ(messages.Texts(Kind::Information).size(), 1u);
}

// A proposal the right eye's new inputs refuse goes from the screen even when the fresh,
// unsuitable left eye then ends the handling.
TEST_F(FirstFitPage, NoEarlierProposalStaysWhenTheOtherEyeEndsTheHandling) {
  messages.answers = {false};  // no prism
  EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.5"_s}, {u"16"_s, u"9.75"_s, u"0"_s, u"5"_s});
  ASSERT_TRUE(Shown(u"RAGroupBoxFit"_s));
  EnterEye(u"LA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.70"_s, u"11.5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  ASSERT_TRUE(Shown(u"RAGroupBoxFit"_s));
  messages.Clear();
  Type(u"RAEditFitHSA"_s, u"25"_s);  // +16 / +9,75 cannot be carried to the cornea at 25 mm
  EXPECT_EQ(messages.Texts(Kind::Error),
            std::vector<QString>{u"Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden."_s});
  EXPECT_FALSE(messages.Texts(Kind::Information).empty());  // the left eye's suitability
  EXPECT_FALSE(Shown(u"RAGroupBoxFit"_s));
}

TEST_F(FirstFitPage, PrismQuestionYesAndNo) {
  struct {
    const char* hhd;
    bool yes;
    const char* type;
    const char* prism;
  } cases[] = {{"11.1", true, "QUON (VP-Classic)", "1,2"},
               {"11.5", true, "QUON (VP-Lenti)", "1,4"},
               {"12.2", true, "QUON (VP-Lenti)", "1,4"},
               {"11.5", false, "QUON ", nullptr}};
  for (auto c : cases) {
    form->Reset();
    page->Engine(TEye::Right).Lens.prs = 0;
    messages.Clear();
    messages.answers = {c.yes};
    EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, QString::fromUtf8(c.hhd)},
             {u"-3"_s, u"-2.25"_s, u"180"_s, u"12"_s});
    ASSERT_EQ(messages.Texts(Kind::Confirm).size(), 1u) << c.hhd;
    EXPECT_EQ(messages.Texts(Kind::Confirm)[0],
              u"Restzylinder (-0,90dpt) erwartet. Stabilisierungs-Prisma gewünscht?"_s);
    // Enter in the box answers No: moving on with Enter orders no prism.
    for (const auto& e : messages.log) {
      if (e.kind == Kind::Confirm) {
        EXPECT_EQ(e.defaultAnswer, TMessages::TAnswer::No);
      }
    }
    EXPECT_EQ(Text(u"RAEditFitLensType"_s), QString::fromUtf8(c.type));
    EXPECT_EQ(Shown(u"RAEditFitPrs"_s), c.yes);
    if (c.prism) {
      EXPECT_EQ(Text(u"RAEditFitPrs"_s), QString::fromUtf8(c.prism));
    }
    EXPECT_EQ(page->State(0).prism, c.yes);
  }
}

TEST_F(FirstFitPage, DiameterChangeUpdatesTheVpText) {
  messages.answers = {true};
  EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.1"_s}, {u"-3"_s, u"-2.25"_s, u"180"_s, u"12"_s});
  ASSERT_EQ(Text(u"RAEditFitLensType"_s), u"QUON (VP-Classic)"_s);
  Type(u"RAEditFitDg"_s, u"9.4"_s);
  EXPECT_EQ(Text(u"RAEditFitLensType"_s), u"QUON (VP-Lenti)"_s);
  Type(u"RAEditFitDg"_s, u"9.3"_s);
  EXPECT_EQ(Text(u"RAEditFitLensType"_s), u"QUON (VP-Classic)"_s);
}

TEST_F(FirstFitPage, EmptiedFieldHidesTheResultBox) {
  EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  ASSERT_TRUE(Shown(u"RAGroupBoxFit"_s));
  Type(u"RAEditFitHSA"_s, u""_s);
  EXPECT_FALSE(Shown(u"RAGroupBoxFit"_s));
  // The converted refraction no longer belongs to the typed one: it is not shown.
  EXPECT_EQ(Text(u"RAEditFitSph0"_s), u""_s);
  EXPECT_EQ(Text(u"RAEditFitA0"_s), u""_s);

  Type(u"RAEditFitHSA"_s, u"12"_s);
  ASSERT_TRUE(Shown(u"RAGroupBoxFit"_s));
  Type(u"RAEditFitHSA"_s, u"30"_s);  // out of range: reported and emptied, then the box hides
  EXPECT_EQ(Text(u"RAEditFitHSA"_s), u""_s);
  EXPECT_FALSE(Shown(u"RAGroupBoxFit"_s));
}

TEST_F(FirstFitPage, ResetRestoresTheStartState) {
  EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  form->Reset();
  EXPECT_FALSE(Shown(u"RAGroupBoxFit"_s));
  EXPECT_FALSE(Shown(u"RAImageRadFit"_s));
  EXPECT_EQ(Text(u"RAEditFitRfl"_s), u""_s);
  EXPECT_EQ(Text(u"RAEditFitAflm"_s), u"0"_s);
  EXPECT_EQ(Text(u"RAEditFitHHdia"_s), u"11.5"_s);
  EXPECT_EQ(Text(u"RAEditFitCyl"_s), u"0"_s);
  EXPECT_EQ(Text(u"RAEditFitAxis"_s), u"0"_s);
  EXPECT_EQ(Text(u"RAEditFitHSA"_s), u""_s);
  EXPECT_EQ(Text(u"RAEditFitSph0"_s), u""_s);
  EXPECT_TRUE(page->State(0).start);
  EXPECT_FALSE(page->State(0).prism);
  EXPECT_EQ(form->FindControl<TImageRadius>(u"RAImageRadFit"_s)->LangIndex(), 2);
}

TEST_F(FirstFitPage, CopyPutsTheOrderLinesOnTheClipboard) {
  messages.answers = {true};
  EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.1"_s}, {u"-3"_s, u"-2.25"_s, u"180"_s, u"12"_s});
  EnterEye(u"LA"_s, {u"8.00"_s, u"7.30"_s, u"0"_s, u"0.45"_s, u"11.5"_s}, {u"-2"_s, u"-3.5"_s, u"180"_s, u"12"_s});
  EnterEye(u"RA"_s, {}, {});

  form->FindControl<QPushButton>(u"RABtnfitToClipboard"_s)->click();
  EXPECT_EQ(ClipboardText(),
            u"RA:\r\nQUON (VP-Classic)\r\nMat=ZYQ\r\nR0=7,85\r\nF´=-2,50\r\nP=1,2\r\nDg=9,2\r\nOhne Rückgabe"_s);
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasHtml());

  form->FindControl<QPushButton>(u"LABtnfitToClipboard"_s)->click();
  EXPECT_EQ(ClipboardText(),
            u"LA:\r\nQUON BTC\r\nMat=ZYQ\r\nR0=8,05\r\nR0st=7,45\r\nF´=-1,75\r\nF´ st=-5,00\r\nDg=9,6\r\n"
            "Ohne Rückgabe"_s);

  // A radius typed into the result box is copied as typed.
  Type(u"LAEditFitR0fl"_s, u"8.1"_s);
  form->FindControl<QPushButton>(u"LABtnfitToClipboard"_s)->click();
  EXPECT_TRUE(ClipboardText().contains(u"R0=8.10\r\n"_s));
}

// "Kopieren" clicked while a field of the other eye is being edited: leaving that field
// asks the prism question; the click is not lost to it, and copies its own eye's proposal.
TEST_F(FirstFitPage, CopyClickNotLostToTheOtherEyesQuestion) {
  EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  ASSERT_TRUE(messages.log.empty());
  EnterEye(u"LA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.5"_s}, {u"-3"_s, u"-2.25"_s, u"180"_s});
  TOrvekEdit* hsa = Field(u"LAEditFitHSA"_s);
  hsa->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(hsa, u"12"_s);  // typed, not yet left
  QApplication::clipboard()->setText(u"RA:\r\nvoriger Patient"_s);
  messages.answers = {false};
  // Press and release as the hand makes them; a box opening on the press takes the release.
  auto* copy = form->FindControl<QPushButton>(u"RABtnfitToClipboard"_s);
  QTest::mousePress(copy, Qt::LeftButton, {}, copy->rect().center());
  QApplication::processEvents();
  if (messages.log.empty()) QTest::mouseRelease(copy, Qt::LeftButton, {}, copy->rect().center());
  QApplication::processEvents();
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  EXPECT_TRUE(Shown(u"LAGroupBoxFit"_s));
  EXPECT_EQ(ClipboardText(),
            u"RA:\r\nQUON \r\nMat=ZYQ\r\nR0=7,85\r\nF´=-2,50\r\nDg=9,6\r\nOhne Rückgabe"_s);
}

TEST_F(FirstFitPage, InfoButtonShowsTheHint) {
  form->FindControl<QPushButton>(u"BtnInfoR"_s)->click();
  ASSERT_EQ(messages.log.size(), 1u);
  EXPECT_EQ(messages.log[0].kind, Kind::Information);
  EXPECT_EQ(messages.log[0].text, u"Wenn kein Wert vorliegt, sollten Sie hier 0,46 eintragen!"_s);
}

// The practitioner's way: the cursor starts in the right flat radius, every value of both
// eyes is typed and left with Enter alone; Enter leads from the right eye's last input to
// the left eye's first and from the left eye's last to the copy buttons, never to
// "Berechnen", and Space or the button's Alt letter copies.
struct LocaleCase {
  const char* locale;
  QStringList typed;  // one eye's values; the left eye's flat radius a keratometer reading
  QString right;
  QString left;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.locale; }

class FirstFitKeyboard : public FirstFitPage, public ::testing::WithParamInterface<LocaleCase> {
 protected:
  void SetUp() override {
    ASSERT_NE(std::setlocale(LC_ALL, GetParam().locale), nullptr) << GetParam().locale;
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale).section(QLatin1Char('.'), 0, 0)));
    FirstFitPage::SetUp();
  }
  void TearDown() override {
    std::setlocale(LC_ALL, kTestLocale);
    QLocale::setDefault(QLocale(QString::fromLatin1(kTestLocale).section(QLatin1Char('.'), 0, 0)));
  }
};

TEST_P(FirstFitKeyboard, BothEyesTypedWithEnterAndCopied) {
  const LocaleCase& c = GetParam();
  Field(u"RAEditFitRfl"_s)->setFocus();
  QApplication::processEvents();
  for (const QString& eye : {u"RA"_s, u"LA"_s}) {
    for (int i = 0; i < c.typed.size(); ++i) {
      QWidget* w = QApplication::focusWidget();
      ASSERT_NE(qobject_cast<TOrvekEdit*>(w), nullptr) << eye.toStdString() << i;
      EXPECT_TRUE(w->objectName().startsWith(eye)) << w->objectName().toStdString();
      QTest::keyClicks(w, eye == u"LA"_s && i == 0 ? QStringLiteral("43,25") : c.typed[i]);
      QTest::keyClick(w, Qt::Key_Return);
      QApplication::processEvents();
    }
    ASSERT_TRUE(Shown(eye + u"GroupBoxFit"_s));
  }
  EXPECT_TRUE(messages.log.empty());
  EXPECT_EQ(Text(u"LAEditFitRfl"_s), u"7.80"_s);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), u"RABtnfitToClipboard"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(ClipboardText(), c.right);
  // Enter goes on through each eye's copy and account buttons, then back to the first input.
  for (const char* next : {"RABtnFitAccount", "LABtnfitToClipboard", "LABtnFitAccount", "RAEditFitRfl"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(next));
  }
  // Alt+P copies the left eye's proposal from wherever the keyboard is.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
  static_cast<void>(QTest::qWaitFor([&] { return ClipboardText() == c.left; }));  // then checked below
  EXPECT_EQ(ClipboardText(), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, FirstFitKeyboard,
    ::testing::Values(
        LocaleCase{"de_DE.UTF-8",
                   {u"7,80"_s, u"7,60"_s, u"0"_s, u"0,45"_s, u"11,5"_s, u"-3,00"_s, u"-1,00"_s, u"180"_s, u"12"_s},
                   u"RA:\r\nQUON \r\nMat=ZYQ\r\nR0=7,85\r\nF´=-2,50\r\nDg=9,6\r\nOhne Rückgabe"_s,
                   u"LA:\r\nQUON \r\nMat=ZYQ\r\nR0=7,85\r\nF´=-2,50\r\nDg=9,6\r\nOhne Rückgabe"_s},
        LocaleCase{"C.UTF-8",
                   {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.5"_s, u"-3.00"_s, u"-1.00"_s, u"180"_s, u"12"_s},
                   u"RA:\r\nQUON \r\nMat=ZYQ\r\nR0=7.85\r\nF´=-2.50\r\nDg=9.6\r\nOhne Rückgabe"_s,
                   u"LA:\r\nQUON \r\nMat=ZYQ\r\nR0=7.85\r\nF´=-2.50\r\nDg=9.6\r\nOhne Rückgabe"_s}));

// Enter after an eye's last input waits for the proposal that leaving it computes and goes
// to the first eye that shows one, never to the buttons of an eye without one; with no
// proposal shown, to the first value still to type.
TEST_F(FirstFitPage, EnterAfterAnEyesLastInputGoesToAShownProposal) {
  const QStringList hh = {u"7,80"_s, u"7,60"_s, u"0"_s, u"0,45"_s, u"11,5"_s};
  const QStringList ref = {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s};
  // Only the left eye typed: from its last input to its own copy button.
  EnterEye(u"LA"_s, hh, ref);
  EXPECT_EQ(FocusedName(), u"LABtnfitToClipboard"_s);
  // The right eye typed after it: from its last input to its copy button, the first shown.
  EnterEye(u"RA"_s, hh, ref);
  EXPECT_EQ(FocusedName(), u"RABtnfitToClipboard"_s);
  // The left eye's vertex distance refused: no proposal there, the right eye's is shown.
  Type(u"LAEditFitHSA"_s, u"99"_s);
  EXPECT_EQ(FocusedName(), u"LAEditFitHSA"_s);
  EXPECT_FALSE(Shown(u"LAGroupBoxFit"_s));
  messages.log.clear();
  // A value deleted on the right: no proposal at all, Enter goes where a value is missing.
  Field(u"RAEditFitSph"_s)->setFocus();
  Field(u"RAEditFitSph"_s)->clear();
  Type(u"RAEditFitHSA"_s, u"12"_s);
  EXPECT_FALSE(Shown(u"RAGroupBoxFit"_s));
  EXPECT_EQ(FocusedName(), u"LAEditFitHSA"_s);
  EXPECT_TRUE(messages.log.empty());
}

// A question that leaving the last input asks takes the window's activation, and the
// window manager hands it back only later: Enter still goes on to the left eye, where the
// keyboard is once the window is active again.
TEST_F(FirstFitPage, EnterGoesOnAfterAQuestionThatTookTheActivation) {
  messages.answers = {false};  // "Nein" to the prism question
  messages.whileShown = [](const ScriptedMessages::Entry&) { QApplication::setActiveWindow(nullptr); };
  EnterEye(u"RA"_s, {u"7,80"_s, u"7,60"_s, u"0"_s, u"0,45"_s, u"11,1"_s}, {u"-3"_s, u"-2,25"_s, u"180"_s, u"12"_s});
  ASSERT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  ASSERT_TRUE(ShowActive(form.get()));
  EXPECT_EQ(FocusedName(), u"LAEditFitRfl"_s);
  EXPECT_TRUE(Shown(u"RAGroupBoxFit"_s));
}

TEST_F(FirstFitPage, TabWalksTheInputsThenTheResultBoxesInReadingOrder) {
  const char* order[] = {"RAEditFitHSA", "LAEditFitRfl"};
  EXPECT_EQ(Field(QString::fromUtf8(order[0]))->nextInFocusChain()->objectName(), QString::fromUtf8(order[1]));
  EXPECT_EQ(Field(u"LAEditFitHSA"_s)->nextInFocusChain()->objectName(), u"RAEditFitR0fl"_s);
  EXPECT_EQ(Field(u"RAEditFitR0st"_s)->nextInFocusChain()->objectName(), u"RAEditFitDg"_s);
  EXPECT_EQ(Field(u"RAEditFitDptst"_s)->nextInFocusChain()->objectName(), u"RAEditFitPrs"_s);
  EXPECT_EQ(form->FindControl<QWidget>(u"RABtnfitToClipboard"_s)->nextInFocusChain()->objectName(),
            u"RABtnFitAccount"_s);
  EXPECT_EQ(form->FindControl<QWidget>(u"RABtnFitAccount"_s)->nextInFocusChain()->objectName(), u"RABtnFitFluo"_s);
  EXPECT_EQ(form->FindControl<QWidget>(u"RABtnFitFluo"_s)->nextInFocusChain()->objectName(), u"RAEditFitA"_s);
  EXPECT_EQ(form->FindControl<QWidget>(u"RAEditFitPrs"_s)->nextInFocusChain()->objectName(), u"RABtnFitToTrial"_s);
  // "Berechnen" only leaves the field by a click; the keyboard passes it by.
  EXPECT_EQ(form->FindControl<QWidget>(u"RABtnCalculate"_s)->focusPolicy(), Qt::ClickFocus);
}

// Each eye's copy button answers to its own Alt letter, shown underlined, while the
// screen reader hears its name without the mark; pressed while a value is being typed, it
// first leaves that field and copies the proposal of the value typed.
TEST_F(FirstFitPage, CopyByTheButtonsAltLetter) {
  EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  auto* copy = form->FindControl<QPushButton>(u"RABtnfitToClipboard"_s);
  EXPECT_EQ(copy->text(), u"&Kopieren"_s);
  EXPECT_EQ(form->FindControl<QPushButton>(u"LABtnfitToClipboard"_s)->text(), u"Ko&pieren"_s);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(copy)->text(QAccessible::Name), u"Vorschlag kopieren, rechtes Auge"_s);
  TOrvekEdit* sph = Field(u"RAEditFitSph"_s);
  sph->setFocus();
  QApplication::processEvents();
  sph->selectAll();
  QTest::keyClicks(sph, u"-4"_s);
  QApplication::clipboard()->clear();
  QTest::keyClick(sph, Qt::Key_K, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !ClipboardText().isEmpty(); }));
  EXPECT_EQ(Text(u"RAEditFitSph"_s), u"-4.00"_s);
  EXPECT_TRUE(ClipboardText().contains(u"F´=-3,50"_s)) << ClipboardText().toStdString();
  EXPECT_TRUE(messages.log.empty());
  // The keyboard is back where it was: typing goes on in the field.
  EXPECT_EQ(QApplication::focusWidget(), sph);
}

// A keratometer's readings in dioptres, typed into the radius fields, give the proposal of
// the radii they stand for; each field says from the start that it takes them, and tells
// what it made of its reading.
TEST_F(FirstFitPage, KeratometerReadingsInDioptres) {
  for (const QString& eye : {u"RA"_s, u"LA"_s}) {
    for (const QString& name : {eye + u"EditFitRfl"_s, eye + u"EditFitRst"_s}) {
      EXPECT_EQ(Field(name)->toolTip(), kReadingHint) << name.toStdString();
      EXPECT_EQ(Field(name)->accessibleDescription(), kReadingHint) << name.toStdString();
    }
  }
  EnterEye(u"RA"_s, {u"43,25"_s, u"44,41"_s, u"0"_s, u"0,45"_s, u"11,5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  EXPECT_EQ(Text(u"RAEditFitRfl"_s), u"7.80"_s);
  EXPECT_EQ(Text(u"RAEditFitRst"_s), u"7.60"_s);
  EXPECT_EQ(Field(u"RAEditFitRfl"_s)->toolTip(), kReadingHint + u"\n43,25 dpt → 7,80 mm"_s);
  EXPECT_EQ(Field(u"RAEditFitRst"_s)->accessibleDescription(), kReadingHint + u"; 44,41 dpt → 7,60 mm"_s);
  EXPECT_EQ(Text(u"RAEditFitHHAstig"_s), u"-1,27"_s);
  EXPECT_EQ(Text(u"RAEditFitR0fl"_s), u"7,85"_s);
  EXPECT_TRUE(messages.log.empty());
  // Swapped readings: the radii are exchanged, and the notes of the values gone with them.
  EnterEye(u"LA"_s, {u"44,41"_s, u"43,25"_s}, {});
  EXPECT_EQ(Text(u"LAEditFitRfl"_s), u"7,80"_s);
  EXPECT_EQ(Text(u"LAEditFitRst"_s), u"7,60"_s);
  EXPECT_EQ(Field(u"LAEditFitRfl"_s)->toolTip(), kReadingHint);
  // Around the readings the range message stays, and says that readings are taken too.
  Type(u"RAEditFitRfl"_s, u"29,99"_s);
  ASSERT_EQ(messages.Texts(Kind::Error).size(), 1u);
  EXPECT_EQ(messages.Texts(Kind::Error)[0],
            u"Der angegebene Wert für [Radius flach] ist außerhalb des zulässigen Bereichs von 5,00 bis 20,00\n"
            u"Keratometerwerte von 30,00 bis 60,00 dpt werden ebenfalls angenommen."_s);
  EXPECT_EQ(Field(u"RAEditFitRfl"_s)->toolTip(), kReadingHint);
}

TEST_F(FirstFitPage, UnreadableTextIsReportedAndEmptied) {
  for (const char* typed : {"7,8,0", "-", "1.2.3"}) {
    messages.Clear();
    EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
    ASSERT_TRUE(Shown(u"RAGroupBoxFit"_s));
    Type(u"RAEditFitRfl"_s, QString::fromUtf8(typed));
    ASSERT_EQ(messages.Texts(Kind::Error).size(), 1u) << typed;
    EXPECT_TRUE(messages.Texts(Kind::Error)[0].startsWith(u"Der angegebene Wert für [Radius flach]"_s)) << typed;
    EXPECT_EQ(Text(u"RAEditFitRfl"_s), u""_s) << typed;
    EXPECT_FALSE(Shown(u"RAGroupBoxFit"_s)) << typed;
    EXPECT_FALSE(Shown(u"RAImageRadFit"_s)) << typed;
  }
}

TEST_F(FirstFitPage, NoDerivedValueOutlivesItsInputs) {
  EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  ASSERT_EQ(Text(u"RAEditFitHHAstig"_s), u"-1,27"_s);
  Type(u"RAEditFitRst"_s, u"25"_s);  // refused as out of range
  EXPECT_EQ(Text(u"RAEditFitHHAstig"_s), u""_s);
  ASSERT_EQ(Text(u"RAEditFitA0"_s), u"180"_s);
  form->Reset();
  for (const char* name : {"RAEditFitSph0", "RAEditFitCyl0", "RAEditFitA0", "RAEditFitHHAstig"})
    EXPECT_EQ(Text(QString::fromUtf8(name)), u""_s) << name;
}

TEST_F(FirstFitPage, ResetFromAResultFieldRunsNoLeaveHandling) {
  EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  TOrvekEdit* dg = Field(u"RAEditFitDg"_s);
  dg->setFocus();
  QApplication::processEvents();
  dg->selectAll();
  QTest::keyClicks(dg, u"12"_s);  // out of range, not yet left
  messages.Clear();
  form->Reset();
  QApplication::processEvents();
  EXPECT_TRUE(messages.log.empty());
  EXPECT_FALSE(Shown(u"RAGroupBoxFit"_s));
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), u"RAEditFitRfl"_s);
}

TEST_F(FirstFitPage, EveryControlSaysWhatItIsAndForWhichEye) {
  EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  QSet<QString> seen;
  QWidget* firstFit = form->Page(kPageFirstFit);
  QList<QWidget*> controls;
  for (auto* w : firstFit->findChildren<TOrvekEdit*>()) controls << w;
  for (auto* w : firstFit->findChildren<QAbstractButton*>()) controls << w;
  ASSERT_GT(controls.size(), 40);
  for (QWidget* w : controls) {
    // The fitting record's row serves both eyes (RecordActionsWidgetTest).
    if (w->parentWidget()->objectName().endsWith(u"RecordRow"_s)) continue;
    ExpectNamedForItsEye(w, seen);
  }
  EXPECT_TRUE(seen.contains(u"Radius flach, rechtes Auge"_s));
  EXPECT_TRUE(seen.contains(u"Vorschlag R0 flach, linkes Auge"_s));
}

TEST_F(FirstFitPage, RefractionThatCannotBeConvertedGivesNoProposal) {
  const QString notConvertible =
      u"Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden."_s;

  messages.answers = {false};  // the residual cylinder of this start asks for a prism
  EnterEye(u"RA"_s, {u"7.80"_s, u"7.60"_s, u"0"_s, u"0.45"_s, u"11.5"_s}, {u"-3"_s, u"9.75"_s, u"0"_s, u"25"_s});
  ASSERT_TRUE(Shown(u"RAGroupBoxFit"_s));
  ASSERT_NE(Text(u"RAEditFitSph0"_s), u""_s);
  messages.Clear();
  Type(u"RAEditFitSph"_s, u"30"_s);  // +30 / +9,75 x 0 at 25 mm: F´ 6360,25 dpt before
  EXPECT_FALSE(Shown(u"RAGroupBoxFit"_s));
  EXPECT_EQ(messages.Texts(Kind::Error), std::vector<QString>{notConvertible});  // once, not twice
  EXPECT_EQ(Text(u"RAEditFitSph0"_s), u""_s);  // no converted value of the earlier refraction stays
  EXPECT_EQ(Text(u"RAEditFitCyl0"_s), u""_s);
  EXPECT_EQ(Text(u"RAEditFitA0"_s), u""_s);

  // Beyond the power field: the range message instead of the proposal.
  EnterEye(u"RA"_s, {}, {u"25"_s, u"0"_s, u"0"_s, u"12"_s});
  EXPECT_FALSE(Shown(u"RAGroupBoxFit"_s));
  ASSERT_FALSE(messages.Texts(Kind::Error).empty());
  EXPECT_EQ(messages.Texts(Kind::Error).back(),
            u"Die berechnete Linsenstärke von 36,00 dpt liegt außerhalb des Bereichs von -30,00 bis 30,00 dpt."_s);
  EXPECT_EQ(Text(u"RAEditFitSph0"_s), u"35,71"_s);

  // Keratometry still missing: the display names the reason itself.
  form->Reset();
  messages.Clear();
  EnterEye(u"LA"_s, {}, {u"30"_s, u"10"_s, u"0"_s, u"25"_s});
  EXPECT_EQ(messages.Texts(Kind::Error), std::vector<QString>{notConvertible});
  EXPECT_FALSE(Shown(u"LAGroupBoxFit"_s));
}

// The "Rechenweg" window and the values shown at a glance give what quon-calc fit gives for
// the same inputs: the account's lines, the tear lens, the expected residual refraction and
// the engine's advice. The window is opened after the proposal, which leaving the field for
// it computes once more, as for an eye that is no longer fresh: it still shows how the
// proposal came about, with the checks and the question of the fresh eye.
struct AccountCase {
  const char* name;
  const char* eye;
  QStringList hh, ref;
  bool prism;  // the answer to the prism question, when it is put
};

void PrintTo(const AccountCase& c, std::ostream* os) { *os << c.name; }

class FirstFitAccount : public FirstFitPage, public ::testing::WithParamInterface<AccountCase> {};

TEST_P(FirstFitAccount, SameAsQuonCalc) {
  const AccountCase& c = GetParam();
  const QString eye = QString::fromUtf8(c.eye);
  messages.answers = {c.prism};
  EnterEye(eye, c.hh, c.ref);
  ASSERT_TRUE(Shown(eye + u"GroupBoxFit"_s));
  TAccountView* view = OpenAccount(eye);

  std::vector<std::string> args = {"fit", "--eye", c.eye, "--prism", c.prism ? "yes" : "no"};
  const char* options[] = {"--rfl", "--rst", "--aflm", "--ecc", "--hhd", "--sph", "--cyl", "--axis", "--hsa"};
  const QStringList values = c.hh + c.ref;
  for (int i = 0; i < values.size(); ++i) args.insert(args.end(), {options[i], values[i].toStdString()});
  args.push_back("--explain");
  const CliRun plain = Calc(args, ',');
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(ShownAccount(view), ExplainBlock(plain.out));
  EXPECT_EQ(view->Text(), ShownAccount(view));
  ASSERT_NE(page->ShownTrace(eye == u"RA"_s ? 0 : 1), nullptr);

  args.push_back("--json");
  const CliRun json = Calc(args, ',');
  ASSERT_EQ(json.status, 0) << json.err;
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
  const double tearLens = o[u"explain"_s][u"values"_s][u"tearLens"_s].toDouble(99);
  const std::pair<const char*, QString> glance[] = {{"EditFitTearLens", LocaleFixed(tearLens, 2)},
                                                    {"EditFitResSph", LocaleFixed(o[u"S"_s].toDouble(), 2)},
                                                    {"EditFitResCyl", LocaleFixed(o[u"C"_s].toDouble(), 2)},
                                                    {"EditFitResA", LocaleFixed(o[u"A"_s].toDouble(), 0)}};
  for (const auto& [name, text] : glance) EXPECT_EQ(Text(eye + QString::fromUtf8(name)), text) << name;
  const QString advice = o[u"infoMsg"_s].toString();
  auto* label = form->FindControl<QLabel>(eye + u"LabelFitAdvice"_s);
  EXPECT_EQ(label->text(), advice);
  EXPECT_EQ(label->isHidden(), advice.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Proposals, FirstFitAccount,
    ::testing::Values(AccountCase{"spherical",
                                  "RA",
                                  {u"7,80"_s, u"7,60"_s, u"0"_s, u"0,45"_s, u"11,5"_s},
                                  {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s},
                                  false},
                      AccountCase{"MAC",
                                  "RA",
                                  {u"7,80"_s, u"7,30"_s, u"0"_s, u"0,45"_s, u"11,5"_s},
                                  {u"-2"_s, u"-2,5"_s, u"180"_s, u"12"_s},
                                  false},
                      AccountCase{"RT",
                                  "LA",
                                  {u"8,00"_s, u"7,30"_s, u"0"_s, u"0,45"_s, u"11,5"_s},
                                  {u"-2"_s, u"-6"_s, u"180"_s, u"12"_s},
                                  false},
                      AccountCase{"BTC_QuonF",
                                  "RA",
                                  {u"8,00"_s, u"7,30"_s, u"90"_s, u"0,55"_s, u"12,4"_s},
                                  {u"-2"_s, u"-3,5"_s, u"90"_s, u"12"_s},
                                  false},
                      // Spherical with a residual cylinder: the question is put, and the engine advises a VPT.
                      AccountCase{"prismYesWithAdvice",
                                  "RA",
                                  {u"7,80"_s, u"7,60"_s, u"0"_s, u"0,45"_s, u"11,5"_s},
                                  {u"-3"_s, u"-2,25"_s, u"180"_s, u"12"_s},
                                  true},
                      AccountCase{"prismNo",
                                  "LA",
                                  {u"7,80"_s, u"7,60"_s, u"0"_s, u"0,45"_s, u"11,1"_s},
                                  {u"-3"_s, u"-2,25"_s, u"180"_s, u"12"_s},
                                  false}),
    [](const ::testing::TestParamInfo<AccountCase>& row) { return std::string(row.param.name); });

// The open window follows the result: another result gives its account, no result says so,
// never an account of other inputs.
TEST_F(FirstFitPage, AccountFollowsTheResult) {
  const QString noResult = Q(workflows::firstfit::NoResultAccount(true));
  TAccountView* view = OpenAccount(u"RA"_s);
  EXPECT_EQ(ShownAccount(view), noResult);
  const QString example = u"Brillenrefraktion: sph -3,00 dpt, zyl -1,00 dpt, Achse 180°, HSA 12 mm"_s;
  struct Step {
    const char* name;
    std::function<void()> act;
    QString contains;  // a line of the account expected
    bool result;       // the box shows a proposal
  } steps[] = {
      {"proposal",
       [&] {
         EnterEye(u"RA"_s, {u"7,80"_s, u"7,60"_s, u"0"_s, u"0,45"_s, u"11,5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
       },
       example, true},
      {"changed value", [&] { Type(u"RAEditFitSph"_s, u"-4"_s); },
       u"Brillenrefraktion: sph -4,00 dpt, zyl -1,00 dpt, Achse 180°, HSA 12 mm"_s, true},
      {"refused value", [&] { Type(u"RAEditFitHSA"_s, u"30"_s); }, noResult, false},
      {"value again", [&] { Type(u"RAEditFitHSA"_s, u"12"_s); },
       u"Brillenrefraktion: sph -4,00 dpt, zyl -1,00 dpt, Achse 180°, HSA 12 mm"_s, true},
      {"Neu rechnen", [&] { form->Reset(); }, noResult, false},
      {"unsuitable",
       [&] {
         EnterEye(u"RA"_s, {u"7,80"_s, u"7,60"_s, u"0"_s, u"0,70"_s, u"11,5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
       },
       u"Abbruch: Eignungsprüfung: Exzentrizität 0,70 liegt über 0,64 (geeignet: 0,20 bis 0,64); die Anpassung "
       u"einer QUON ist nicht sinnvoll, kein Vorschlag"_s,
       false},
  };
  for (const Step& step : steps) {
    step.act();
    const QStringList lines = ShownAccount(view).split(u'\n');
    EXPECT_TRUE(lines.contains(step.contains)) << step.name << ": " << ShownAccount(view).toStdString();
    EXPECT_EQ(Shown(u"RAGroupBoxFit"_s), step.result) << step.name;
    EXPECT_EQ(lines.front() == noResult, !step.result) << step.name;
    EXPECT_EQ(page->ShownTrace(0) != nullptr, step.result) << step.name;
    // The values at a glance go with the proposal.
    EXPECT_EQ(Text(u"RAEditFitTearLens"_s).isEmpty(), !step.result) << step.name;
    EXPECT_EQ(Text(u"RAEditFitResSph"_s).isEmpty(), !step.result) << step.name;
  }
  // The message box keeps its own text.
  ASSERT_FALSE(messages.Texts(Kind::Information).empty());
  EXPECT_EQ(messages.Texts(Kind::Information).back(), Q(workflows::firstfit::kMsgUnsuitable));
}

// An eye the handling did not come to, because the other eye's suitability check ended it,
// shows neither the proposal nor the account of its earlier inputs.
TEST_F(FirstFitPage, AccountOfAnEyeTheHandlingDidNotReach) {
  EnterEye(u"LA"_s, {u"7,80"_s, u"7,60"_s, u"0"_s, u"0,45"_s, u"11,5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  ASSERT_TRUE(Shown(u"LAGroupBoxFit"_s));
  EnterEye(u"RA"_s, {u"7,80"_s, u"7,60"_s, u"0"_s, u"0,70"_s, u"11,5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  auto* left = form->FindControl<TAccountView>(u"LAFitAccount"_s);
  // Left unchanged, its proposal and account stay.
  Type(u"RAEditFitHSA"_s, u"13"_s);
  EXPECT_TRUE(Shown(u"LAGroupBoxFit"_s));
  EXPECT_TRUE(left->Text().startsWith(u"Hornhaut: "_s));
  // Changed, they go, though the right eye ends the handling before the left is proposed.
  Type(u"LAEditFitHSA"_s, u"13"_s);
  EXPECT_FALSE(Shown(u"LAGroupBoxFit"_s));
  EXPECT_EQ(left->Text(), Q(workflows::firstfit::NoResultAccount(false)));
  EXPECT_EQ(page->ShownTrace(1), nullptr);
}

// The keyboard opens the window with the eye's Alt letter, reads and copies the account and
// closes it with Escape, back where it was.
TEST_F(FirstFitPage, AccountByKeyboard) {
  EnterEye(u"RA"_s, {u"7,80"_s, u"7,60"_s, u"0"_s, u"0,45"_s, u"11,5"_s}, {u"-3"_s, u"-1"_s, u"180"_s, u"12"_s});
  Field(u"LAEditFitSph"_s)->setFocus();
  QApplication::processEvents();
  auto* button = form->FindControl<QPushButton>(u"RABtnFitAccount"_s);
  EXPECT_EQ(button->text(), u"&Rechenweg"_s);
  EXPECT_EQ(form->FindControl<QPushButton>(u"LABtnFitAccount"_s)->text(), u"R&echenweg"_s);
  EXPECT_EQ(button->accessibleName(), u"Rechenweg des Vorschlags, rechtes Auge"_s);
  auto* view = form->FindControl<TAccountView>(u"RAFitAccount"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible() && view->isActiveWindow(); }));
  auto* text = view->findChild<QPlainTextEdit*>(u"RAFitAccountText"_s);
  EXPECT_EQ(text->accessibleName(), u"Rechenweg des Vorschlags, rechtes Auge"_s);
  EXPECT_TRUE(text->isReadOnly());
  EXPECT_EQ(QApplication::focusWidget(), text);
  // Select all and copy, or the window's copy button: plain text, one line of the account a line.
  QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), view->Text());
  QApplication::clipboard()->clear();
  view->findChild<QPushButton*>(u"RAFitAccountCopy"_s)->click();
  EXPECT_EQ(QApplication::clipboard()->text(), view->Text());
  QTest::keyClick(text, Qt::Key_Escape);
  EXPECT_FALSE(view->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  EXPECT_EQ(QApplication::focusWidget(), Field(u"LAEditFitSph"_s));
}

// A refraction that cannot be carried to the cornea is said once for its values, whichever
// field is left; a changed value has it said again.
TEST_F(FirstFitPage, RefusedRefractionSaidOncePerValues) {
  const QString refused = Q(workflows::kMsgVertexConversion);
  struct Step {
    const char* name;
    const char* field;
    const char* text;
    size_t said;  // errors said by this step
  } steps[] = {
      {"incomplete eye", "RAEditFitHSA", "25", 1}, {"same value again", "RAEditFitHSA", "25", 0},
      {"other field", "RAEditFitCyl", "9,75", 0},  {"changed value", "RAEditFitHSA", "24", 1},
      {"eye complete", "RAEditFitExz", "0,45", 0}, {"other eye", "LAEditFitRfl", "7,80", 0},
      {"changed again", "RAEditFitHSA", "25", 1},
  };
  // No eccentricity yet: the refraction's conversion alone refuses it, then the proposal.
  EnterEye(u"RA"_s, {u"7,80"_s, u"7,60"_s, u"0"_s}, {u"16"_s, u"9,75"_s, u"0"_s});
  for (const Step& step : steps) {
    messages.Clear();
    Type(QString::fromUtf8(step.field), QString::fromUtf8(step.text));
    EXPECT_EQ(messages.Texts(Kind::Error), std::vector<QString>(step.said, refused)) << step.name;
  }
  EXPECT_FALSE(Shown(u"RAGroupBoxFit"_s));
}

}  // namespace

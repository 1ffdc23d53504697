// The first-fit page driven as a practitioner drives it: typing into fields and leaving
// them with Enter, answering the program's questions from a script.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QSet>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "controls/ImageRadius.h"
#include "controls/OrvekEdit.h"
#include "pages/FirstFitPage.h"
#include "tests/ScriptedMessages.h"
#include "tests/pages/TestPageHost.h"
#include "tests/TestLocale.h"

#include <clocale>

namespace {

using Kind = ScriptedMessages::Kind;

class FirstFitPage : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TTestPageHost>(messages);
    page = new TFirstFitPage(*form, form.get());
    form->ResetAtStart(kPageFirstFit);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->BringToFront(kPageFirstFit);
  }

  TOrvekEdit* Field(const QString& name) {
    auto* f = form->FindControl<TOrvekEdit>(name);
    EXPECT_NE(f, nullptr) << name.toStdString();
    return f;
  }
  QString Text(const QString& name) { return Field(name)->text(); }
  bool Shown(const QString& name) {
    auto* w = form->FindControl<QWidget>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w && !w->isHidden();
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

  void EnterEye(const QString& eye, const QStringList& hh, const QStringList& ref) {
    const char* hhFields[] = {"EditFitRfl", "EditFitRst", "EditFitAflm", "EditFitExz", "EditFitHHdia"};
    const char* refFields[] = {"EditFitSph", "EditFitCyl", "EditFitAxis", "EditFitHSA"};
    for (int i = 0; i < hh.size(); ++i) Type(eye + hhFields[i], hh[i]);
    for (int i = 0; i < ref.size(); ++i) Type(eye + refFields[i], ref[i]);
  }

  ScriptedMessages messages;
  std::unique_ptr<TTestPageHost> form;
  TFirstFitPage* page = nullptr;
};

TEST_F(FirstFitPage, RightEyeProposalAsTyped) {
  EXPECT_FALSE(Shown("RAGroupBoxFit"));
  EnterEye("RA", {"7,80", "7,60", "0", "0,45", "11,5"}, {"-3", "-1", "180", "12"});
  EXPECT_TRUE(messages.log.empty());
  ASSERT_TRUE(Shown("RAGroupBoxFit"));
  EXPECT_FALSE(Shown("LAGroupBoxFit"));
  EXPECT_EQ(Text("RAEditFitLensType"), "QUON ");
  EXPECT_EQ(Text("RAComboBoxFitMat"), "ZYQ");
  EXPECT_EQ(Text("RAEditFitR0fl"), "7,85");
  EXPECT_EQ(Text("RAEditFitDptfl"), "-2,50");
  EXPECT_EQ(Text("RAEditFitDg"), "9,6");
  EXPECT_EQ(Text("RAEditFitHHAstig"), "-1,27");
  EXPECT_EQ(Text("RAEditFitSph0"), "-2,90");
  EXPECT_EQ(Text("RAEditFitCyl0"), "-0,92");
  EXPECT_EQ(Text("RAEditFitA0"), "180");
  EXPECT_FALSE(Shown("RAEditFitR0st"));
  EXPECT_FALSE(Shown("RAEditFitDptst"));
  EXPECT_FALSE(Shown("RAEditFitPrs"));
  EXPECT_FALSE(Shown("RAEditFitA"));
  EXPECT_TRUE(Shown("RAImageRadFit"));
  EXPECT_FALSE(page->State(0).start);
  EXPECT_TRUE(page->State(1).start);
}

TEST_F(FirstFitPage, SwappedRadiiAreExchanged) {
  Type("RAEditFitRfl", "7.60");
  Type("RAEditFitRst", "7.80");
  EXPECT_EQ(Text("RAEditFitRfl"), "7,80");
  EXPECT_EQ(Text("RAEditFitRst"), "7,60");
  EXPECT_TRUE(Text("RAEditFitHHAstig").startsWith("-"));
  auto* img = form->FindControl<TImageRadius>("RAImageRadFit");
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
    EnterEye("RA", {"7.80", "7.30", c.axis, "0.45", "11.5"}, {"-2", "-2.5", "180", "12"});
    EXPECT_EQ(form->objects.RACalc.Cornea().Rh, c.flatHorizontal ? 7.8 : 7.3) << c.axis;
    EXPECT_EQ(Text("RAEditFitLensType") == "QUON MAC", c.flatHorizontal)
        << c.axis << ": " << Text("RAEditFitLensType").toStdString();
  }
}

TEST_F(FirstFitPage, SuitabilityBandOnAFreshAndOnAProposedEye) {
  for (const char* e : {"0.19", "0.65"}) {
    messages.Clear();
    EnterEye("RA", {"7.80", "7.60", "0", e, "11.5"}, {"-3", "-1", "180", "12"});
    EXPECT_FALSE(Shown("RAGroupBoxFit")) << e;
    ASSERT_FALSE(messages.Texts(Kind::Information).empty()) << e;
    EXPECT_TRUE(messages.Texts(Kind::Information).back().startsWith(
        "Für die von Ihnen angegebenen HH-Daten ist die Anpassung einer QUON nicht sinnvoll."));
    EXPECT_TRUE(page->State(0).start);
  }
  for (const char* e : {"0.20", "0.64"}) {
    form->Reset();
    messages.Clear();
    EnterEye("RA", {"7.80", "7.60", "0", e, "11.5"}, {"-3", "-1", "180", "12"});
    EXPECT_TRUE(Shown("RAGroupBoxFit")) << e;
    EXPECT_TRUE(messages.log.empty()) << e;
  }
  // Proposed eye: 0.70 passes without a message, with the default design.
  messages.Clear();
  Type("RAEditFitExz", "0.70");
  EXPECT_TRUE(messages.log.empty());
  EXPECT_EQ(Text("RAEditFitLensType"), "QUON ");
}

TEST_F(FirstFitPage, UnsuitableRightEyeStopsTheLeftEyeToo) {
  EnterEye("LA", {"7.80", "7.60", "0", "0.45", "11.5"}, {"-3", "-1", "180", "12"});
  ASSERT_TRUE(Shown("LAGroupBoxFit"));
  EnterEye("RA", {"7.80", "7.60", "0", "0.70", "11.5"}, {"-3", "-1", "180", "12"});
  EXPECT_FALSE(Shown("RAGroupBoxFit"));
  // Each further leave of any field shows the message once, and the left eye, though
  // complete and fresh again, is not proposed in that handling.
  page->State(1).start = true;
  Field("LAEditFitHSA")->setFocus();
  QApplication::processEvents();
  messages.Clear();
  Type("LAEditFitHSA", "13");
  EXPECT_EQ(messages.Texts(Kind::Information).size(), 1u);
  EXPECT_TRUE(page->State(1).start);
  Field("RAEditFitHSA")->setFocus();
  QApplication::processEvents();
  messages.Clear();
  Type("RAEditFitHSA", "12");
  EXPECT_EQ(messages.Texts(Kind::Information).size(), 1u);
}

// A proposal the right eye's new inputs refuse goes from the screen even when the fresh,
// unsuitable left eye then ends the handling.
TEST_F(FirstFitPage, NoEarlierProposalStaysWhenTheOtherEyeEndsTheHandling) {
  messages.answers = {false};  // no prism
  EnterEye("RA", {"7.80", "7.60", "0", "0.45", "11.5"}, {"16", "9.75", "0", "5"});
  ASSERT_TRUE(Shown("RAGroupBoxFit"));
  EnterEye("LA", {"7.80", "7.60", "0", "0.70", "11.5"}, {"-3", "-1", "180", "12"});
  ASSERT_TRUE(Shown("RAGroupBoxFit"));
  messages.Clear();
  Type("RAEditFitHSA", "25");  // +16 / +9,75 cannot be carried to the cornea at 25 mm
  EXPECT_EQ(messages.Texts(Kind::Error),
            std::vector<QString>{"Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden."});
  EXPECT_FALSE(messages.Texts(Kind::Information).empty());  // the left eye's suitability
  EXPECT_FALSE(Shown("RAGroupBoxFit"));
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
    form->objects.RACalc.Lens.prs = 0;
    messages.Clear();
    messages.answers = {c.yes};
    EnterEye("RA", {"7.80", "7.60", "0", "0.45", c.hhd}, {"-3", "-2.25", "180", "12"});
    ASSERT_EQ(messages.Texts(Kind::Confirm).size(), 1u) << c.hhd;
    EXPECT_EQ(messages.Texts(Kind::Confirm)[0],
              "Restzylinder (-0,90dpt) erwartet. Stabilisierungs-Prisma gewünscht?");
    // Enter in the box answers No: moving on with Enter orders no prism.
    for (const auto& e : messages.log) {
      if (e.kind == Kind::Confirm) {
        EXPECT_EQ(e.defaultAnswer, TMessages::TAnswer::No);
      }
    }
    EXPECT_EQ(Text("RAEditFitLensType"), c.type);
    EXPECT_EQ(Shown("RAEditFitPrs"), c.yes);
    if (c.prism) {
      EXPECT_EQ(Text("RAEditFitPrs"), c.prism);
    }
    EXPECT_EQ(page->State(0).prism, c.yes);
  }
}

TEST_F(FirstFitPage, DiameterChangeUpdatesTheVpText) {
  messages.answers = {true};
  EnterEye("RA", {"7.80", "7.60", "0", "0.45", "11.1"}, {"-3", "-2.25", "180", "12"});
  ASSERT_EQ(Text("RAEditFitLensType"), "QUON (VP-Classic)");
  Type("RAEditFitDg", "9.4");
  EXPECT_EQ(Text("RAEditFitLensType"), "QUON (VP-Lenti)");
  Type("RAEditFitDg", "9.3");
  EXPECT_EQ(Text("RAEditFitLensType"), "QUON (VP-Classic)");
}

TEST_F(FirstFitPage, EmptiedFieldHidesTheResultBox) {
  EnterEye("RA", {"7.80", "7.60", "0", "0.45", "11.5"}, {"-3", "-1", "180", "12"});
  ASSERT_TRUE(Shown("RAGroupBoxFit"));
  Type("RAEditFitHSA", "");
  EXPECT_FALSE(Shown("RAGroupBoxFit"));
  // The converted refraction no longer belongs to the typed one: it is not shown.
  EXPECT_EQ(Text("RAEditFitSph0"), "");
  EXPECT_EQ(Text("RAEditFitA0"), "");

  Type("RAEditFitHSA", "12");
  ASSERT_TRUE(Shown("RAGroupBoxFit"));
  Type("RAEditFitHSA", "30");  // out of range: reported and emptied, then the box hides
  EXPECT_EQ(Text("RAEditFitHSA"), "");
  EXPECT_FALSE(Shown("RAGroupBoxFit"));
}

TEST_F(FirstFitPage, ResetRestoresTheStartState) {
  EnterEye("RA", {"7.80", "7.60", "0", "0.45", "11.5"}, {"-3", "-1", "180", "12"});
  form->Reset();
  EXPECT_FALSE(Shown("RAGroupBoxFit"));
  EXPECT_FALSE(Shown("RAImageRadFit"));
  EXPECT_EQ(Text("RAEditFitRfl"), "");
  EXPECT_EQ(Text("RAEditFitAflm"), "0");
  EXPECT_EQ(Text("RAEditFitHHdia"), "11.5");
  EXPECT_EQ(Text("RAEditFitCyl"), "0");
  EXPECT_EQ(Text("RAEditFitAxis"), "0");
  EXPECT_EQ(Text("RAEditFitHSA"), "");
  EXPECT_EQ(Text("RAEditFitSph0"), "");
  EXPECT_TRUE(page->State(0).start);
  EXPECT_FALSE(page->State(0).prism);
  EXPECT_EQ(form->FindControl<TImageRadius>("RAImageRadFit")->LangIndex(), 2);
}

TEST_F(FirstFitPage, CopyPutsTheOrderLinesOnTheClipboard) {
  messages.answers = {true};
  EnterEye("RA", {"7.80", "7.60", "0", "0.45", "11.1"}, {"-3", "-2.25", "180", "12"});
  EnterEye("LA", {"8.00", "7.30", "0", "0.45", "11.5"}, {"-2", "-3.5", "180", "12"});
  EnterEye("RA", {}, {});

  form->FindControl<QPushButton>("RABtnfitToClipboard")->click();
  EXPECT_EQ(QApplication::clipboard()->text(),
            "RA:\r\nQUON (VP-Classic)\r\nMat=ZYQ\r\nR0=7,85\r\nF´=-2,50\r\nP=1,2\r\nDg=9,2\r\nOhne Rückgabe");
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasHtml());

  form->FindControl<QPushButton>("LABtnfitToClipboard")->click();
  EXPECT_EQ(QApplication::clipboard()->text(),
            "LA:\r\nQUON BTC\r\nMat=ZYQ\r\nR0=8,05\r\nR0st=7,45\r\nF´=-1,75\r\nF´ st=-5,00\r\nDg=9,6\r\n"
            "Ohne Rückgabe");

  // A radius typed into the result box is copied as typed.
  Type("LAEditFitR0fl", "8.1");
  form->FindControl<QPushButton>("LABtnfitToClipboard")->click();
  EXPECT_TRUE(QApplication::clipboard()->text().contains("R0=8.10\r\n"));
}

// "Kopieren" clicked while a field of the other eye is being edited: leaving that field
// asks the prism question; the click is not lost to it, and copies its own eye's proposal.
TEST_F(FirstFitPage, CopyClickNotLostToTheOtherEyesQuestion) {
  EnterEye("RA", {"7.80", "7.60", "0", "0.45", "11.5"}, {"-3", "-1", "180", "12"});
  ASSERT_TRUE(messages.log.empty());
  EnterEye("LA", {"7.80", "7.60", "0", "0.45", "11.5"}, {"-3", "-2.25", "180"});
  TOrvekEdit* hsa = Field("LAEditFitHSA");
  hsa->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(hsa, "12");  // typed, not yet left
  QApplication::clipboard()->setText("RA:\r\nvoriger Patient");
  messages.answers = {false};
  // Press and release as the hand makes them; a box opening on the press takes the release.
  auto* copy = form->FindControl<QPushButton>("RABtnfitToClipboard");
  QTest::mousePress(copy, Qt::LeftButton, {}, copy->rect().center());
  QApplication::processEvents();
  if (messages.log.empty()) QTest::mouseRelease(copy, Qt::LeftButton, {}, copy->rect().center());
  QApplication::processEvents();
  EXPECT_EQ(messages.Texts(Kind::Confirm).size(), 1u);
  EXPECT_TRUE(Shown("LAGroupBoxFit"));
  EXPECT_EQ(QApplication::clipboard()->text(),
            "RA:\r\nQUON \r\nMat=ZYQ\r\nR0=7,85\r\nF´=-2,50\r\nDg=9,6\r\nOhne Rückgabe");
}

TEST_F(FirstFitPage, InfoButtonShowsTheHint) {
  form->FindControl<QPushButton>("BtnInfoR")->click();
  ASSERT_EQ(messages.log.size(), 1u);
  EXPECT_EQ(messages.log[0].kind, Kind::Information);
  EXPECT_EQ(messages.log[0].text, "Wenn kein Wert vorliegt, sollten Sie hier 0,46 eintragen!");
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
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale).section('.', 0, 0)));
    FirstFitPage::SetUp();
  }
  void TearDown() override {
    std::setlocale(LC_ALL, kTestLocale);
    QLocale::setDefault(QLocale(QString::fromLatin1(kTestLocale).section('.', 0, 0)));
  }
};

TEST_P(FirstFitKeyboard, BothEyesTypedWithEnterAndCopied) {
  const LocaleCase& c = GetParam();
  Field("RAEditFitRfl")->setFocus();
  QApplication::processEvents();
  for (const QString eye : {"RA", "LA"}) {
    for (int i = 0; i < c.typed.size(); ++i) {
      QWidget* w = QApplication::focusWidget();
      ASSERT_NE(qobject_cast<TOrvekEdit*>(w), nullptr) << eye.toStdString() << i;
      EXPECT_TRUE(w->objectName().startsWith(eye)) << w->objectName().toStdString();
      QTest::keyClicks(w, eye == "LA" && i == 0 ? QStringLiteral("43,25") : c.typed[i]);
      QTest::keyClick(w, Qt::Key_Return);
      QApplication::processEvents();
    }
    ASSERT_TRUE(Shown(eye + "GroupBoxFit"));
  }
  EXPECT_TRUE(messages.log.empty());
  EXPECT_EQ(Text("LAEditFitRfl"), "7.80");
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "RABtnfitToClipboard");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(QApplication::clipboard()->text(), c.right);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "LABtnfitToClipboard");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "RAEditFitRfl");
  // Alt+P copies the left eye's proposal from wherever the keyboard is.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
  QTRY_COMPARE(QApplication::clipboard()->text(), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, FirstFitKeyboard,
    ::testing::Values(
        LocaleCase{"de_DE.UTF-8",
                   {"7,80", "7,60", "0", "0,45", "11,5", "-3,00", "-1,00", "180", "12"},
                   "RA:\r\nQUON \r\nMat=ZYQ\r\nR0=7,85\r\nF´=-2,50\r\nDg=9,6\r\nOhne Rückgabe",
                   "LA:\r\nQUON \r\nMat=ZYQ\r\nR0=7,85\r\nF´=-2,50\r\nDg=9,6\r\nOhne Rückgabe"},
        LocaleCase{"C.UTF-8",
                   {"7.80", "7.60", "0", "0.45", "11.5", "-3.00", "-1.00", "180", "12"},
                   "RA:\r\nQUON \r\nMat=ZYQ\r\nR0=7.85\r\nF´=-2.50\r\nDg=9.6\r\nOhne Rückgabe",
                   "LA:\r\nQUON \r\nMat=ZYQ\r\nR0=7.85\r\nF´=-2.50\r\nDg=9.6\r\nOhne Rückgabe"}));

TEST_F(FirstFitPage, TabWalksTheInputsThenTheResultBoxesInReadingOrder) {
  const char* order[] = {"RAEditFitHSA", "LAEditFitRfl"};
  EXPECT_EQ(Field(order[0])->nextInFocusChain()->objectName(), order[1]);
  EXPECT_EQ(Field("LAEditFitHSA")->nextInFocusChain()->objectName(), "RAEditFitR0fl");
  EXPECT_EQ(Field("RAEditFitR0st")->nextInFocusChain()->objectName(), "RAEditFitDg");
  EXPECT_EQ(Field("RAEditFitDptst")->nextInFocusChain()->objectName(), "RAEditFitPrs");
  EXPECT_EQ(form->FindControl<QWidget>("RABtnfitToClipboard")->nextInFocusChain()->objectName(), "RAEditFitA");
  // "Berechnen" only leaves the field by a click; the keyboard passes it by.
  EXPECT_EQ(form->FindControl<QWidget>("RABtnCalculate")->focusPolicy(), Qt::ClickFocus);
}

// Each eye's copy button answers to its own Alt letter, shown underlined, while the
// screen reader hears its name without the mark; pressed while a value is being typed, it
// first leaves that field and copies the proposal of the value typed.
TEST_F(FirstFitPage, CopyByTheButtonsAltLetter) {
  EnterEye("RA", {"7.80", "7.60", "0", "0.45", "11.5"}, {"-3", "-1", "180", "12"});
  auto* copy = form->FindControl<QPushButton>("RABtnfitToClipboard");
  EXPECT_EQ(copy->text(), "&Kopieren");
  EXPECT_EQ(form->FindControl<QPushButton>("LABtnfitToClipboard")->text(), "Ko&pieren");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(copy)->text(QAccessible::Name), "Vorschlag kopieren, rechtes Auge");
  TOrvekEdit* sph = Field("RAEditFitSph");
  sph->setFocus();
  QApplication::processEvents();
  sph->selectAll();
  QTest::keyClicks(sph, "-4");
  QApplication::clipboard()->clear();
  QTest::keyClick(sph, Qt::Key_K, Qt::AltModifier);
  QTRY_VERIFY(!QApplication::clipboard()->text().isEmpty());
  EXPECT_EQ(Text("RAEditFitSph"), "-4.00");
  EXPECT_TRUE(QApplication::clipboard()->text().contains("F´=-3,50")) << QApplication::clipboard()->text().toStdString();
  EXPECT_TRUE(messages.log.empty());
  // The keyboard is back where it was: typing goes on in the field.
  EXPECT_EQ(QApplication::focusWidget(), sph);
}

// A keratometer's readings in dioptres, typed into the radius fields, give the proposal of
// the radii they stand for; each field tells what it made of its reading.
TEST_F(FirstFitPage, KeratometerReadingsInDioptres) {
  EnterEye("RA", {"43,25", "44,41", "0", "0,45", "11,5"}, {"-3", "-1", "180", "12"});
  EXPECT_EQ(Text("RAEditFitRfl"), "7.80");
  EXPECT_EQ(Text("RAEditFitRst"), "7.60");
  EXPECT_EQ(Field("RAEditFitRfl")->toolTip(), "43,25 dpt → 7,80 mm");
  EXPECT_EQ(Field("RAEditFitRst")->accessibleDescription(), "44,41 dpt → 7,60 mm");
  EXPECT_EQ(Text("RAEditFitHHAstig"), "-1,27");
  EXPECT_EQ(Text("RAEditFitR0fl"), "7,85");
  EXPECT_TRUE(messages.log.empty());
  // Swapped readings: the radii are exchanged, and the notes of the values gone with them.
  EnterEye("LA", {"44,41", "43,25"}, {});
  EXPECT_EQ(Text("LAEditFitRfl"), "7,80");
  EXPECT_EQ(Text("LAEditFitRst"), "7,60");
  EXPECT_EQ(Field("LAEditFitRfl")->toolTip(), "");
  // Around the readings the range message stays.
  Type("RAEditFitRfl", "25");
  ASSERT_EQ(messages.Texts(Kind::Error).size(), 1u);
  EXPECT_EQ(messages.Texts(Kind::Error)[0],
            "Der angegebene Wert für [Radius flach] ist außerhalb des zulässigen Bereichs von 5,00 bis 20,00");
  EXPECT_EQ(Field("RAEditFitRfl")->toolTip(), "");
}

TEST_F(FirstFitPage, UnreadableTextIsReportedAndEmptied) {
  for (const char* typed : {"7,8,0", "-", "1.2.3"}) {
    messages.Clear();
    EnterEye("RA", {"7.80", "7.60", "0", "0.45", "11.5"}, {"-3", "-1", "180", "12"});
    ASSERT_TRUE(Shown("RAGroupBoxFit"));
    Type("RAEditFitRfl", typed);
    ASSERT_EQ(messages.Texts(Kind::Error).size(), 1u) << typed;
    EXPECT_TRUE(messages.Texts(Kind::Error)[0].startsWith("Der angegebene Wert für [Radius flach]")) << typed;
    EXPECT_EQ(Text("RAEditFitRfl"), "") << typed;
    EXPECT_FALSE(Shown("RAGroupBoxFit")) << typed;
    EXPECT_FALSE(Shown("RAImageRadFit")) << typed;
  }
}

TEST_F(FirstFitPage, NoDerivedValueOutlivesItsInputs) {
  EnterEye("RA", {"7.80", "7.60", "0", "0.45", "11.5"}, {"-3", "-1", "180", "12"});
  ASSERT_EQ(Text("RAEditFitHHAstig"), "-1,27");
  Type("RAEditFitRst", "25");  // refused as out of range
  EXPECT_EQ(Text("RAEditFitHHAstig"), "");
  ASSERT_EQ(Text("RAEditFitA0"), "180");
  form->Reset();
  for (const char* name : {"RAEditFitSph0", "RAEditFitCyl0", "RAEditFitA0", "RAEditFitHHAstig"})
    EXPECT_EQ(Text(name), "") << name;
}

TEST_F(FirstFitPage, ResetFromAResultFieldRunsNoLeaveHandling) {
  EnterEye("RA", {"7.80", "7.60", "0", "0.45", "11.5"}, {"-3", "-1", "180", "12"});
  TOrvekEdit* dg = Field("RAEditFitDg");
  dg->setFocus();
  QApplication::processEvents();
  dg->selectAll();
  QTest::keyClicks(dg, "12");  // out of range, not yet left
  messages.Clear();
  form->Reset();
  QApplication::processEvents();
  EXPECT_TRUE(messages.log.empty());
  EXPECT_FALSE(Shown("RAGroupBoxFit"));
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "RAEditFitRfl");
}

TEST_F(FirstFitPage, EveryControlSaysWhatItIsAndForWhichEye) {
  EnterEye("RA", {"7.80", "7.60", "0", "0.45", "11.5"}, {"-3", "-1", "180", "12"});
  QSet<QString> seen;
  QWidget* firstFit = form->Page(kPageFirstFit);
  QList<QWidget*> controls;
  for (auto* w : firstFit->findChildren<TOrvekEdit*>()) controls << w;
  for (auto* w : firstFit->findChildren<QAbstractButton*>()) controls << w;
  ASSERT_GT(controls.size(), 40);
  for (QWidget* w : controls) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    const QString name = a->text(QAccessible::Name);
    const bool right = w->objectName().startsWith("RA") || w->objectName().endsWith("R");
    EXPECT_TRUE(name.endsWith(right ? ", rechtes Auge" : ", linkes Auge"))
        << w->objectName().toStdString() << ": " << name.toStdString();
    EXPECT_FALSE(seen.contains(name)) << name.toStdString();
    seen.insert(name);
  }
  EXPECT_TRUE(seen.contains("Radius flach, rechtes Auge"));
  EXPECT_TRUE(seen.contains("Vorschlag R0 flach, linkes Auge"));
}

TEST_F(FirstFitPage, RefractionThatCannotBeConvertedGivesNoProposal) {
  const QString notConvertible =
      "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden.";
  messages.answers = {false};  // the residual cylinder of this start asks for a prism
  EnterEye("RA", {"7.80", "7.60", "0", "0.45", "11.5"}, {"-3", "9.75", "0", "25"});
  ASSERT_TRUE(Shown("RAGroupBoxFit"));
  ASSERT_NE(Text("RAEditFitSph0"), "");
  messages.Clear();
  Type("RAEditFitSph", "30");  // +30 / +9,75 x 0 at 25 mm: F´ 6360,25 dpt before
  EXPECT_FALSE(Shown("RAGroupBoxFit"));
  EXPECT_EQ(messages.Texts(Kind::Error), std::vector<QString>{notConvertible});  // once, not twice
  EXPECT_EQ(Text("RAEditFitSph0"), "");  // no converted value of the earlier refraction stays
  EXPECT_EQ(Text("RAEditFitCyl0"), "");
  EXPECT_EQ(Text("RAEditFitA0"), "");

  // Beyond the power field: the range message instead of the proposal.
  EnterEye("RA", {}, {"25", "0", "0", "12"});
  EXPECT_FALSE(Shown("RAGroupBoxFit"));
  ASSERT_FALSE(messages.Texts(Kind::Error).empty());
  EXPECT_EQ(messages.Texts(Kind::Error).back(),
            "Die berechnete Linsenstärke von 36,00 dpt liegt außerhalb des Bereichs von -30,00 bis 30,00 dpt.");
  EXPECT_EQ(Text("RAEditFitSph0"), "35,71");

  // Keratometry still missing: the display names the reason itself.
  form->Reset();
  messages.Clear();
  EnterEye("LA", {}, {"30", "10", "0", "25"});
  EXPECT_EQ(messages.Texts(Kind::Error), std::vector<QString>{notConvertible});
  EXPECT_FALSE(Shown("LAGroupBoxFit"));
}

}  // namespace

// The topography page driven as a practitioner drives it: typing into fields and leaving
// them with Enter; the first-fit page stands beside it on the same window for the transfer.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <array>
#include <string>
#include <vector>

#include "controls/ImageRadius.h"
#include "controls/OrvekEdit.h"
#include "pages/FirstFitPage.h"
#include "pages/TopographyPage.h"
#include "tests/ScriptedMessages.h"
#include "tests/cli/CliRun.h"
#include "tests/pages/TestPageHost.h"

namespace {

using Kind = ScriptedMessages::Kind;

// The right-eye example: flat radius, axis, steep radius, four sagittal radii, angle, in
// the page's reading order.
const QStringList kExample = {"7,80", "0", "7,60", "8,00", "7,90", "8,10", "7,70", "30"};
const char* const kInputs[] = {"EditRfl", "EditAflm", "EditRst", "EditRs1",
                               "EditRs2", "EditRs3",  "EditRs4", "EditMw"};

class TopographyPage : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TTestPageHost>(messages);
    firstFit = new TFirstFitPage(*form, form.get());
    page = new TTopographyPage(*form, form.get());
    form->ResetAtStart(kPageFirstFit);
    form->ResetAtStart(kPageTopographie);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->BringToFront(kPageTopographie);
  }

  template <typename T = TOrvekEdit>
  T* Control(const QString& name) {
    auto* c = form->FindControl<T>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
  }
  QString Text(const QString& name) { return Control(name)->text(); }
  QString LabelText(const QString& name) { return Control<QLabel>(name)->text(); }
  bool Shown(const QString& name) {
    QWidget* w = Control<QWidget>(name);
    return w && !w->isHidden();
  }

  // Types a value into a field and leaves it with Enter.
  void Type(const QString& name, const QString& text) {
    TOrvekEdit* f = Control(name);
    f->setFocus();
    QApplication::processEvents();
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Delete);
    QTest::keyClicks(f, text);
    QTest::keyClick(f, Qt::Key_Return);
    QApplication::processEvents();
  }
  // Types the values of one eye in reading order; an empty value leaves the field as it is.
  void EnterEye(const QString& eye, const QStringList& values) {
    for (int i = 0; i < values.size(); ++i)
      if (!values[i].isNull()) Type(eye + kInputs[i], values[i]);
  }
  std::array<QString, 4> Texts(const QString& eye, const char* stem) {
    std::array<QString, 4> out;
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = Text(eye + stem + QString::number(i + 1));
    return out;
  }
  std::array<QString, 4> Labels(const QString& eye, const char* stem) {
    std::array<QString, 4> out;
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = LabelText(eye + stem + QString::number(i + 1));
    return out;
  }
  void Click(const QString& name) {
    QPushButton* b = Control<QPushButton>(name);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    QApplication::processEvents();
  }

  ScriptedMessages messages;
  std::unique_ptr<TTestPageHost> form;
  TFirstFitPage* firstFit = nullptr;
  TTopographyPage* page = nullptr;
};

using Four = std::array<QString, 4>;
// The meridians of the sagittal radii under the preset axis 0.
const Four kStartDirections = {"0°", "90°", "180°", "270°"};

struct ExampleCase {
  const char* eye;
  const char* axis;
  const char* axis1;
  Four directions;
};

void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.eye << " axis " << c.axis; }

class TopographyExample : public TopographyPage, public ::testing::WithParamInterface<ExampleCase> {};

// Typed with Enter alone, from the flat radius on: every text of the example.
TEST_P(TopographyExample, TypedWithEnterShowsEveryValue) {
  const ExampleCase& c = GetParam();
  const QString eye = c.eye;
  const QString other = eye == "RA" ? "LA" : "RA";
  QStringList typed = kExample;
  typed[1] = c.axis;
  Control(eye + "EditRfl")->setFocus();
  QApplication::processEvents();
  for (int i = 0; i < typed.size(); ++i) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->objectName(), eye + kInputs[i]);
    QTest::keyClicks(w, typed[i]);
    QTest::keyClick(w, Qt::Key_Return);
    QApplication::processEvents();
  }
  EXPECT_TRUE(messages.log.empty());

  EXPECT_EQ(Text(eye + "EditAxis1"), c.axis1);
  EXPECT_EQ(Text(eye + "EditToriCentr"), "0,20");
  EXPECT_EQ(Text(eye + "EditHHAstigCentr"), "-1,27");
  EXPECT_EQ(Text(eye + "EditToriPeri"), "0,65");
  EXPECT_EQ(Texts(eye, "EditE"), (Four{"0,62", "0,32", "0,68", "-0,33"}));
  EXPECT_EQ(Text(eye + "EditEm"), "0,47");
  EXPECT_EQ(Labels(eye, "Label"), c.directions);
  EXPECT_EQ(Labels(eye, "LabelExz"), c.directions);
  EXPECT_EQ(Control(eye + "EditRs2")->accessibleDescription(), "Meridian " + c.directions[1]);

  auto* img = Control<TImageRadius>(eye + "ImageRad");
  EXPECT_FALSE(img->isHidden());
  EXPECT_EQ(img->Axis(), QString(c.axis).toDouble());
  EXPECT_EQ(img->Rfl(), 7.80);
  EXPECT_EQ(img->Rst(), 7.60);
  EXPECT_EQ(img->LangIndex(), 2);
  EXPECT_FALSE(img->Picture().isNull());

  const TCornea& cornea = eye == "RA" ? form->objects.CorneaRA : form->objects.CorneaLA;
  EXPECT_EQ(cornea.R0fl(), 7.80);
  EXPECT_EQ(cornea.Rs3(), 8.10);
  EXPECT_EQ(cornea.MW(), 30);

  EXPECT_TRUE(Shown(eye == "RA" ? "BtnTransferR" : "BtnTransferL"));
  EXPECT_FALSE(Shown(eye == "RA" ? "BtnTransferL" : "BtnTransferR"));
  // Enter after the angle reaches the eye's transfer button (shown since the sagittal
  // radii were complete); Enter there moves on without transferring.
  ASSERT_EQ(QApplication::focusWidget()->objectName(), eye == "RA" ? "BtnTransferR" : "BtnTransferL");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(form->PageInFront(), kPageTopographie);
  if (eye == "RA") {
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "LAEditRfl");
  }
  // The other eye's values stay untouched.
  EXPECT_EQ(Text(other + "EditEm"), "");
  EXPECT_EQ(Labels(other, "Label"), kStartDirections);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, TopographyExample,
    ::testing::Values(ExampleCase{"RA", "0", "90", {"0°", "90°", "180°", "270°"}},
                      ExampleCase{"RA", "90", "180", {"90°", "180°", "270°", "360°"}},
                      ExampleCase{"LA", "0", "90", {"0°", "90°", "180°", "270°"}}));

// Each sagittal radius is labelled with the meridian it is used for from the start, before
// the central radii are typed: a radius typed by its label lands where it belongs. The
// labels follow the axis as it is typed, and a screen reader hears the same meridian.
TEST_F(TopographyPage, SagittalRadiiLabelledByTheirMeridianFromTheStart) {
  struct Case {
    const char* axis;  // typed into the axis field; nullptr: the preset 0 as it stands
    Four meridians;
  } cases[] = {{nullptr, {"0°", "90°", "180°", "270°"}},
               {"30", {"30°", "120°", "210°", "300°"}},
               {"180", {"180°", "270°", "360°", "90°"}},
               {"0", {"0°", "90°", "180°", "270°"}}};
  for (const QString eye : {"RA", "LA"}) {
    for (const Case& c : cases) {
      const std::string what = eye.toStdString() + " " + (c.axis ? c.axis : "preset");
      if (c.axis) Type(eye + "EditAflm", c.axis);
      ASSERT_EQ(Text(eye + "EditRfl"), "") << what;
      EXPECT_EQ(Labels(eye, "Label"), c.meridians) << what;
      EXPECT_EQ(Labels(eye, "LabelExz"), c.meridians) << what;
      for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        const QString spoken = "Meridian " + c.meridians[static_cast<size_t>(i)];
        EXPECT_EQ(Control(eye + "EditRs" + n)->accessibleDescription(), spoken) << what;
        EXPECT_EQ(Control(eye + "EditE" + n)->accessibleDescription(), spoken) << what;
      }
    }
  }
  // Once complete, the radius labelled 90° is the vertical one: the example typed by its
  // labels gives the example's eccentricities, the same as typed in reading order.
  EnterEye("RA", kExample);
  EXPECT_EQ(Labels("RA", "Label"), kStartDirections);
  EXPECT_EQ(Texts("RA", "EditE"), (Four{"0,62", "0,32", "0,68", "-0,33"}));
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(TopographyPage, OnlyTheCentralRadii) {
  Type("RAEditRfl", "7,80");
  Type("RAEditRst", "7,60");
  EXPECT_EQ(Text("RAEditToriCentr"), "0,20");
  EXPECT_EQ(Text("RAEditHHAstigCentr"), "-1,27");
  EXPECT_TRUE(Shown("RAImageRad"));
  EXPECT_EQ(Labels("RA", "Label"), (Four{"0°", "90°", "180°", "270°"}));
  EXPECT_EQ(Text("RAEditToriPeri"), "");
  EXPECT_EQ(Text("RAEditEm"), "");
  EXPECT_EQ(Texts("RA", "EditE"), (Four{"", "", "", ""}));
  EXPECT_FALSE(Shown("BtnTransferR"));
}

// An axis of -99 lies inside the field's range but means "no value": the central group
// and everything drawn from it goes, the sagittal group's value stays.
TEST_F(TopographyPage, AxisTypedAsMinus99CountsAsNoValue) {
  EnterEye("RA", kExample);
  ASSERT_TRUE(Shown("BtnTransferR"));
  Type("RAEditAflm", "-99");
  EXPECT_TRUE(messages.log.empty());
  EXPECT_EQ(Text("RAEditAflm"), "-99");
  for (const char* name : {"RAEditAxis1", "RAEditToriCentr", "RAEditHHAstigCentr", "RAEditEm"})
    EXPECT_EQ(Text(name), "") << name;
  EXPECT_EQ(Texts("RA", "EditE"), (Four{"", "", "", ""}));
  // Without an axis the radii lie at meridians relative to it.
  const Four relative = {"Achse", "Achse+90°", "Achse+180°", "Achse+270°"};
  EXPECT_EQ(Labels("RA", "Label"), relative);
  EXPECT_EQ(Labels("RA", "LabelExz"), relative);
  EXPECT_FALSE(Shown("RAImageRad"));
  EXPECT_FALSE(Shown("BtnTransferR"));
  EXPECT_EQ(Text("RAEditToriPeri"), "0,65");

  Type("RAEditAflm", "0");
  EXPECT_EQ(Text("RAEditEm"), "0,47");
  EXPECT_TRUE(Shown("BtnTransferR"));
}

TEST_F(TopographyPage, RefusedInputIsReportedAndEmptied) {
  struct {
    const char* field;
    const char* typed;
    const char* message;
  } cases[] = {
      {"RAEditMw", "40",
       "Der angegebene Wert für [Messwinkel] ist außerhalb des zulässigen Bereichs von 15,00 bis 35,00"},
      {"RAEditRs1", "7,8,0",
       "Der angegebene Wert für [Sagittalradius 1] ist außerhalb des zulässigen Bereichs von 5,00 bis 20,00"},
      {"RAEditRfl", "4,99",
       "Der angegebene Wert für [Topometrie Radius flach] ist außerhalb des zulässigen Bereichs von 5,00 "
       "bis 20,00"},
  };
  for (const auto& c : cases) {
    EnterEye("RA", kExample);
    ASSERT_TRUE(Shown("BtnTransferR")) << c.field;
    messages.Clear();
    Type(c.field, c.typed);
    ASSERT_EQ(messages.Texts(Kind::Error).size(), 1u) << c.field;
    EXPECT_EQ(messages.Texts(Kind::Error)[0], c.message);
    EXPECT_EQ(Text(c.field), "") << c.field;
    EXPECT_EQ(Text("RAEditEm"), "") << c.field;
    EXPECT_FALSE(Shown("BtnTransferR")) << c.field;
  }
}

// Each eye offers its transfer exactly while its values are complete, whichever eye's
// field was left last.
TEST_F(TopographyPage, EachEyeOffersItsTransferWhileComplete) {
  EnterEye("RA", kExample);
  EnterEye("LA", kExample);
  EXPECT_TRUE(Shown("BtnTransferR"));
  EXPECT_TRUE(Shown("BtnTransferL"));
  Type("RAEditRs2", "");
  EXPECT_FALSE(Shown("BtnTransferR"));
  EXPECT_TRUE(Shown("BtnTransferL"));
  Type("LAEditMw", "25");
  EXPECT_FALSE(Shown("BtnTransferR"));
  EXPECT_TRUE(Shown("BtnTransferL"));
  Type("RAEditRs2", "7,90");
  EXPECT_TRUE(Shown("BtnTransferR"));
}

TEST_F(TopographyPage, ResetClearsEverythingAndTakesTheTransferAway) {
  EnterEye("RA", kExample);
  Type("RAEditAflm", "90");
  ASSERT_TRUE(Shown("BtnTransferR"));
  form->Reset();
  for (const QString eye : {"RA", "LA"}) {
    EXPECT_EQ(Text(eye + "EditAflm"), "0");
    EXPECT_EQ(Text(eye + "EditAxis1"), "90");
    EXPECT_EQ(Text(eye + "EditMw"), "30");
    for (const char* name : {"EditRfl", "EditRst", "EditRs1", "EditRs4", "EditEm", "EditToriCentr",
                             "EditToriPeri", "EditHHAstigCentr", "EditE1", "EditE4"})
      EXPECT_EQ(Text(eye + name), "") << (eye + name).toStdString();
    EXPECT_EQ(Labels(eye, "Label"), kStartDirections);
    EXPECT_FALSE(Shown(eye + "ImageRad"));
    EXPECT_EQ(Control<TImageRadius>(eye + "ImageRad")->LangIndex(), 2);
  }
  // A transfer now would empty the first-fit page's radii.
  EXPECT_FALSE(Shown("BtnTransferR"));
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "RAEditRfl");
  EXPECT_TRUE(messages.log.empty());

  // The reset at start, with another page in front, leaves the focus where it is.
  form->BringToFront(kPageFirstFit);
  Control("RAEditFitSph")->setFocus();
  form->ResetAtStart(kPageTopographie);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "RAEditFitSph");
}

// Each eye's button fills the first-fit fields of that eye only and brings the page to
// the front as the practitioner would leave it after typing those values: the diagram, the
// astigmatism and, for a complete eye, the proposal with its question; the focus on the
// eye's first empty input, or on its proposal's copy button.
TEST_F(TopographyPage, TransferActsAsTypingTheValues) {
  for (const QString eye : {"LA", "RA"}) {
    const QString other = eye == "RA" ? "LA" : "RA";
    form->BringToFront(kPageFirstFit);
    Type(eye + "EditFitSph", "-3");
    Type(eye + "EditFitCyl", "-2,25");  // a residual cylinder: the prism question
    Type(eye + "EditFitAxis", "180");
    Type(eye + "EditFitHSA", "12");
    ASSERT_FALSE(Shown(eye + "GroupBoxFit"));
    form->BringToFront(kPageTopographie);
    EnterEye(eye, kExample);
    messages.Clear();
    messages.answers = {false};
    const QString otherBefore = Text(other + "EditFitRfl");

    Click(eye == "RA" ? "BtnTransferR" : "BtnTransferL");
    EXPECT_EQ(form->PageInFront(), kPageFirstFit);
    EXPECT_EQ(Text(eye + "EditFitRfl"), "7.80");
    EXPECT_EQ(Text(eye + "EditFitRst"), "7.60");
    EXPECT_EQ(Text(eye + "EditFitExz"), "0,47");
    EXPECT_EQ(Text(eye + "EditFitAflm"), "0");
    EXPECT_EQ(Text(other + "EditFitRfl"), otherBefore) << eye.toStdString();
    EXPECT_EQ(messages.Texts(Kind::Confirm),
              std::vector<QString>{"Restzylinder (-0,90dpt) erwartet. Stabilisierungs-Prisma gewünscht?"});
    EXPECT_TRUE(Shown(eye + "GroupBoxFit"));
    EXPECT_TRUE(Shown(eye + "ImageRadFit"));
    EXPECT_EQ(Text(eye + "EditFitHHAstig"), "-1,27");
    EXPECT_EQ(Text(eye + "EditFitR0fl"), "7,85");
    EXPECT_FALSE(firstFit->State(eye == "RA" ? 0 : 1).start);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), eye + "BtnfitToClipboard");
  }

  // Without a refraction: the cornea's values, no proposal, the focus where typing goes on.
  form->BringToFront(kPageFirstFit);
  form->Reset();
  form->BringToFront(kPageTopographie);
  messages.Clear();
  Click("BtnTransferL");
  EXPECT_TRUE(messages.log.empty());
  EXPECT_FALSE(Shown("LAGroupBoxFit"));
  EXPECT_TRUE(Shown("LAImageRadFit"));
  EXPECT_EQ(Text("LAEditFitHHAstig"), "-1,27");
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "LAEditFitSph");
}

// A proposal made from other radii gives way to the one of the transferred radii.
TEST_F(TopographyPage, TransferReplacesTheProposalOfTheOldValues) {
  form->BringToFront(kPageFirstFit);
  for (const auto& [field, value] : {std::pair{"EditFitRfl", "8.20"}, {"EditFitRst", "8.00"}, {"EditFitAflm", "0"},
                                     {"EditFitExz", "0.45"}, {"EditFitHHdia", "11.5"}, {"EditFitSph", "-3"},
                                     {"EditFitCyl", "-1"}, {"EditFitAxis", "180"}, {"EditFitHSA", "12"}})
    Type(QString("RA") + field, value);
  ASSERT_TRUE(Shown("RAGroupBoxFit"));
  ASSERT_EQ(Text("RAEditFitR0fl"), "8,25");
  form->BringToFront(kPageTopographie);
  EnterEye("RA", kExample);
  Click("BtnTransferR");
  EXPECT_TRUE(Shown("RAGroupBoxFit"));
  EXPECT_EQ(Text("RAEditFitR0fl"), "7,85");
  EXPECT_EQ(Text("RAEditFitHHAstig"), "-1,27");
}

// Alt+W while a sagittal radius is being typed: the radius is left first, so the mean
// eccentricity transferred is the one of the value typed.
TEST_F(TopographyPage, TransferByItsAltLetterLeavesTheFieldFirst) {
  EnterEye("RA", kExample);
  ASSERT_EQ(Text("RAEditEm"), "0,47");
  EXPECT_EQ(Control<QPushButton>("BtnTransferR")->text(), "&Werte übertragen");
  EXPECT_EQ(Control<QPushButton>("BtnTransferL")->text(), "Werte über&tragen");
  TOrvekEdit* rs1 = Control("RAEditRs1");
  rs1->setFocus();
  QApplication::processEvents();
  rs1->selectAll();
  QTest::keyClicks(rs1, "8,20");
  QTest::keyClick(rs1, Qt::Key_W, Qt::AltModifier);
  QTRY_COMPARE(form->PageInFront(), static_cast<int>(kPageFirstFit));
  EXPECT_EQ(Text("RAEditEm"), "0,52");
  EXPECT_EQ(Text("RAEditFitExz"), "0,52");
}

// A mean eccentricity beyond the first-fit field's range is refused there as if typed.
// The example typed as keratometer readings: the same values, and each radius field says
// what it made of its reading beside the meridian it stands for.
TEST_F(TopographyPage, RadiiTypedAsKeratometerReadings) {
  EnterEye("RA", kExample);
  const auto expected = Texts("RA", "EditE");
  const QString em = Text("RAEditEm");
  EnterEye("LA", {"43,25", "0", "44,41", "42,19", "42,72", "41,67", "43,83", "30"});
  EXPECT_EQ(Texts("LA", "EditE"), expected);
  EXPECT_EQ(Text("LAEditEm"), em);
  EXPECT_EQ(Text("LAEditRs2"), "7.90");
  EXPECT_EQ(Control("LAEditRs2")->accessibleDescription(), "Meridian 90°; 42,72 dpt → 7,90 mm");
  EXPECT_EQ(Control("LAEditRst")->toolTip(), "44,41 dpt → 7,60 mm");
  // The axis moves the meridians; the note stays with its value.
  Type("LAEditAflm", "90");
  EXPECT_EQ(Control("LAEditRs2")->accessibleDescription(), "Meridian 180°; 42,72 dpt → 7,90 mm");
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(TopographyPage, TransferredValueOutOfTheFirstFitRangeIsRefused) {
  EnterEye("RA", {"7,80", "0", "7,60", "9,50", "9,40", "9,60", "9,20", "30"});
  ASSERT_EQ(Text("RAEditEm"), "1,15");
  Click("BtnTransferR");
  ASSERT_EQ(messages.Texts(Kind::Error).size(), 1u);
  EXPECT_EQ(messages.Texts(Kind::Error)[0],
            "Der angegebene Wert für [Exzentrizität] ist außerhalb des zulässigen Bereichs von -1,00 bis 1,00");
  EXPECT_EQ(Text("RAEditFitExz"), "");
  EXPECT_EQ(Text("RAEditFitRfl"), "7.80");
  EXPECT_EQ(QApplication::focusWidget(), Control("RAEditFitExz"));
}

TEST_F(TopographyPage, FieldsNamesAndEnterOrder) {
  struct Field {
    const char* name;
    int digits;
    double step, min, max;
    const char* displayName;
  };
  const Field fields[] = {
      {"EditRfl", 2, 0.01, 5, 20, "Topometrie Radius flach"},
      {"EditAflm", 0, 1, -100, 180, "Topometrie Achse flach"},
      {"EditRst", 2, 0.01, 5, 20, "Topometrie Radius steil"},
      {"EditRs1", 2, 0.01, 5, 20, "Sagittalradius 1"},
      {"EditRs2", 2, 0.01, 5, 20, "Sagittalradius 2"},
      {"EditRs3", 2, 0.01, 5, 20, "Sagittalradius 3"},
      {"EditRs4", 2, 0.01, 5, 20, "Sagittalradius 4"},
      {"EditMw", 0, 1, 15, 35, "Messwinkel"},
  };
  std::vector<QWidget*> order;
  for (const QString eye : {"RA", "LA"}) {
    for (const Field& f : fields) {
      TOrvekEdit* e = Control(eye + f.name);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->Digits(), f.digits) << f.name;
      EXPECT_EQ(e->RoundIt(), f.step) << f.name;
      EXPECT_EQ(e->MinValue(), f.min) << f.name;
      EXPECT_EQ(e->MaxValue(), f.max) << f.name;
      EXPECT_EQ(e->DefaultValue(), -99) << f.name;
      EXPECT_EQ(e->DATField(), f.displayName) << f.name;
      order.push_back(e);
    }
    order.push_back(Control<QWidget>(eye == "RA" ? "BtnTransferR" : "BtnTransferL"));
    EXPECT_FALSE(Control(eye + "EditAxis1")->isEnabled());
    EXPECT_NE(Control<QWidget>(eye == "RA" ? "GroupBoxTopoRA" : "GroupBoxTopoLA"), nullptr);
  }
  for (size_t i = 0; i + 1 < order.size(); ++i)
    EXPECT_EQ(order[i]->nextInFocusChain(), order[i + 1])
        << order[i]->objectName().toStdString() << " -> " << order[i + 1]->objectName().toStdString();
  // Enter goes the same way; after the left eye's transfer comes the right eye's flat radius
  // again, never the tab bar.
  EnterEye("RA", kExample);
  EnterEye("LA", kExample);
  ASSERT_EQ(QApplication::focusWidget()->objectName(), "BtnTransferL");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "RAEditRfl");
  EXPECT_EQ(form->PageInFront(), kPageTopographie);

  // Every field and button says what it is and for which eye, each name once on the page.
  EnterEye("RA", kExample);
  QWidget* topo = form->Page(kPageTopographie);
  QList<QWidget*> controls;
  for (auto* w : topo->findChildren<TOrvekEdit*>()) controls << w;
  for (auto* w : topo->findChildren<QAbstractButton*>()) controls << w;
  ASSERT_EQ(controls.size(), 2 * (8 + 1 + 8 + 1));
  QSet<QString> seen;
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
  EXPECT_TRUE(seen.contains("Sagittalradius 1, linkes Auge"));
  EXPECT_TRUE(seen.contains("Werte in den Anpassvorschlag übertragen, rechtes Auge"));
}

// What the page shows equals what quon-calc topo prints for the same typed values.
TEST_F(TopographyPage, ShowsWhatTheCommandLinePrints) {
  const QStringList cases[] = {
      kExample,
      {"7,80", "90", "7,60", "8,00", "7,90", "8,10", "7,70", "30"},
      {"7,45", "120", "7,85", "7,20", "8,30", "7,95", "8,05", "20"},
      {"8,10", "45", "7,30", "7,90", "7,70", "8,60", "7,00", "35"},
      {"7,70", "180", "7,70", "7,70", "7,70", "7,70", "7,70", "15"},
  };
  for (const QStringList& typed : cases) {
    EnterEye("RA", typed);
    std::vector<std::string> args = {"topo"};
    const char* options[] = {"--rfl", "--aflm", "--rst", "--rs1", "--rs2", "--rs3", "--rs4", "--mw"};
    for (int i = 0; i < typed.size(); ++i) {
      args.push_back(options[i]);
      args.push_back(typed[i].toStdString());
    }
    const CliRun cli = Calc(args, ',');
    ASSERT_EQ(cli.status, 0) << cli.err;
    std::string shown = "Torizität zentral: " + Text("RAEditToriCentr").toStdString() + " mm\n" +
                        "Astig. HH zentral: " + Text("RAEditHHAstigCentr").toStdString() + " dpt\n" +
                        "Torizität peripher: " + Text("RAEditToriPeri").toStdString() + " mm\n" +
                        "Exzentr. gesamt: " + Text("RAEditEm").toStdString() + "\n";
    for (int i = 1; i <= 4; ++i)
      shown += "Exzentr. " + LabelText(QString("RALabelExz%1").arg(i)).toStdString() + ": " +
               Text(QString("RAEditE%1").arg(i)).toStdString() + "\n";
    shown += "Achse steil: " + Text("RAEditAxis1").toStdString() + "°\n";
    EXPECT_EQ(shown, cli.out) << typed.join(' ').toStdString();
  }
}

}  // namespace

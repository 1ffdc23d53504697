// The topography page driven as a practitioner drives it: typing into fields and leaving
// them with Enter; the first-fit page stands beside it on the same window for the transfer.
#include "pages/TopographyPage.h"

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

#include "ScriptedMessages.h"
#include "cli/CliRun.h"
#include "controls/ImageRadius.h"
#include "controls/OrvekEdit.h"
#include "gui/WidgetTestSupport.h"
#include "gui/pages/TestPageHost.h"
#include "pages/FirstFitPage.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = ScriptedMessages::Kind;

// The right-eye example: flat radius, axis, steep radius, four sagittal radii, angle, in
// the page's reading order.
const QStringList kExample = {u"7,80"_s, u"0"_s, u"7,60"_s, u"8,00"_s, u"7,90"_s, u"8,10"_s, u"7,70"_s, u"30"_s};
const char* const kInputs[] = {"EditRfl", "EditAflm", "EditRst", "EditRs1",
                               "EditRs2", "EditRs3",  "EditRs4", "EditMw"};

class TopographyPage : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TTestPageHost>(messages);
    firstFit = new TFirstFitPage(*form, form.get());
    page = new TTopographyPage(*form, form.get());
    // As the window's table of pages connects them.
    QObject::connect(page, &TTopographyPage::KeratometryForFirstFit, firstFit, &TFirstFitPage::TakeKeratometry);
    form->ResetAtStart(kPageFirstFit);
    form->ResetAtStart(kPageTopographie);
    ASSERT_TRUE(ShowActive(form.get()));
    form->BringToFront(kPageTopographie);
  }

  template <typename T = TOrvekEdit>
  T* Control(const QString& name) {
    return ControlNamed<T>(*form, name);
  }
  QString Text(const QString& name) { return Control(name)->text(); }
  QString LabelText(const QString& name) { return Control<QLabel>(name)->text(); }
  bool Shown(const QString& name) {
    QWidget* w = Control<QWidget>(name);
    return w && !w->isHidden();
  }

  // Types a value into a field and leaves it with Enter.
  void Type(const QString& name, const QString& text) {
    TypeAndEnter(Control(name), text);
  }
  // Types the values of one eye in reading order; an empty value leaves the field as it is.
  void EnterEye(const QString& eye, const QStringList& values) {
    for (int i = 0; i < values.size(); ++i)
      if (!values[i].isNull()) Type(eye + QString::fromUtf8(kInputs[i]), values[i]);
  }
  std::array<QString, 4> Texts(const QString& eye, const char* stem) {
    std::array<QString, 4> out;
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = Text(eye + QString::fromUtf8(stem) + QString::number(i + 1));
    return out;
  }
  std::array<QString, 4> Labels(const QString& eye, const char* stem) {
    std::array<QString, 4> out;
    for (int i = 0; i < 4; ++i)
      out[static_cast<size_t>(i)] = LabelText(eye + QString::fromUtf8(stem) + QString::number(i + 1));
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
const Four kStartDirections = {u"0°"_s, u"90°"_s, u"180°"_s, u"270°"_s};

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
  const QString eye = QString::fromUtf8(c.eye);
  const QString other = eye == u"RA"_s ? u"LA"_s : u"RA"_s;
  QStringList typed = kExample;
  typed[1] = QString::fromUtf8(c.axis);
  Control(eye + u"EditRfl"_s)->setFocus();
  QApplication::processEvents();
  for (int i = 0; i < typed.size(); ++i) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->objectName(), eye + QString::fromUtf8(kInputs[i]));
    QTest::keyClicks(w, typed[i]);
    QTest::keyClick(w, Qt::Key_Return);
    QApplication::processEvents();
  }
  EXPECT_TRUE(messages.log.empty());

  EXPECT_EQ(Text(eye + u"EditAxis1"_s), QString::fromUtf8(c.axis1));
  EXPECT_EQ(Text(eye + u"EditToriCentr"_s), u"0,20"_s);
  EXPECT_EQ(Text(eye + u"EditHHAstigCentr"_s), u"-1,27"_s);
  EXPECT_EQ(Text(eye + u"EditToriPeri"_s), u"0,65"_s);
  EXPECT_EQ(Texts(eye, "EditE"), (Four{u"0,62"_s, u"0,32"_s, u"0,68"_s, u"-0,33"_s}));
  EXPECT_EQ(Text(eye + u"EditEm"_s), u"0,47"_s);
  EXPECT_EQ(Labels(eye, "Label"), c.directions);
  EXPECT_EQ(Labels(eye, "LabelExz"), c.directions);
  EXPECT_EQ(Control(eye + u"EditRs2"_s)->accessibleDescription(),
            u"Meridian "_s + c.directions[1] + u"; Radius in mm oder Keratometerwert in dpt (30,00 bis 60,00)"_s);

  auto* img = Control<TImageRadius>(eye + u"ImageRad"_s);
  EXPECT_FALSE(img->isHidden());
  EXPECT_EQ(img->Axis(), QString::fromUtf8(c.axis).toDouble());
  EXPECT_EQ(img->Rfl(), 7.80);
  EXPECT_EQ(img->Rst(), 7.60);
  EXPECT_EQ(img->LangIndex(), 2);
  EXPECT_FALSE(img->Picture().isNull());

  const TCornea& cornea = page->Cornea(eye == u"RA"_s ? TEye::Right : TEye::Left);
  EXPECT_EQ(cornea.R0fl(), 7.80);
  EXPECT_EQ(cornea.Rs3(), 8.10);
  EXPECT_EQ(cornea.MW(), 30);

  EXPECT_TRUE(Shown(eye == u"RA"_s ? u"BtnTransferR"_s : u"BtnTransferL"_s));
  EXPECT_FALSE(Shown(eye == u"RA"_s ? u"BtnTransferL"_s : u"BtnTransferR"_s));
  // Enter after the angle reaches the eye's transfer button (shown since the sagittal
  // radii were complete); Enter there moves on without transferring.
  ASSERT_EQ(QApplication::focusWidget()->objectName(), eye == u"RA"_s ? u"BtnTransferR"_s : u"BtnTransferL"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(form->PageInFront(), kPageTopographie);
  if (eye == u"RA"_s) {
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"LAEditRfl"_s);
  }
  // The other eye's values stay untouched.
  EXPECT_EQ(Text(other + u"EditEm"_s), u""_s);
  EXPECT_EQ(Labels(other, "Label"), kStartDirections);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, TopographyExample,
    ::testing::Values(ExampleCase{"RA", "0", "90", {u"0°"_s, u"90°"_s, u"180°"_s, u"270°"_s}},
                      ExampleCase{"RA", "90", "180", {u"90°"_s, u"180°"_s, u"270°"_s, u"360°"_s}},
                      ExampleCase{"LA", "0", "90", {u"0°"_s, u"90°"_s, u"180°"_s, u"270°"_s}}));

// Each sagittal radius is labelled with the meridian it is used for from the start, before
// the central radii are typed: a radius typed by its label lands where it belongs. The
// labels follow the axis as it is typed, and a screen reader hears the same meridian.
TEST_F(TopographyPage, SagittalRadiiLabelledByTheirMeridianFromTheStart) {
  struct Case {
    const char* axis;  // typed into the axis field; nullptr: the preset 0 as it stands
    Four meridians;
  } cases[] = {{nullptr, {u"0°"_s, u"90°"_s, u"180°"_s, u"270°"_s}},
               {"30", {u"30°"_s, u"120°"_s, u"210°"_s, u"300°"_s}},
               {"180", {u"180°"_s, u"270°"_s, u"360°"_s, u"90°"_s}},
               {"0", {u"0°"_s, u"90°"_s, u"180°"_s, u"270°"_s}}};
  for (const QString& eye : {u"RA"_s, u"LA"_s}) {
    for (const Case& c : cases) {
      const std::string what = eye.toStdString() + " " + (c.axis ? c.axis : "preset");
      if (c.axis) Type(eye + u"EditAflm"_s, QString::fromUtf8(c.axis));
      ASSERT_EQ(Text(eye + u"EditRfl"_s), u""_s) << what;
      EXPECT_EQ(Labels(eye, "Label"), c.meridians) << what;
      EXPECT_EQ(Labels(eye, "LabelExz"), c.meridians) << what;
      for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        const QString spoken = u"Meridian "_s + c.meridians[static_cast<size_t>(i)];
        EXPECT_EQ(Control(eye + u"EditRs"_s + n)->accessibleDescription(),
                  spoken + u"; Radius in mm oder Keratometerwert in dpt (30,00 bis 60,00)"_s)
            << what;
        EXPECT_EQ(Control(eye + u"EditE"_s + n)->accessibleDescription(), spoken) << what;
      }
    }
  }
  // Once complete, the radius labelled 90° is the vertical one: the example typed by its
  // labels gives the example's eccentricities, the same as typed in reading order.
  EnterEye(u"RA"_s, kExample);
  EXPECT_EQ(Labels(u"RA"_s, "Label"), kStartDirections);
  EXPECT_EQ(Texts(u"RA"_s, "EditE"), (Four{u"0,62"_s, u"0,32"_s, u"0,68"_s, u"-0,33"_s}));
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(TopographyPage, OnlyTheCentralRadii) {
  Type(u"RAEditRfl"_s, u"7,80"_s);
  Type(u"RAEditRst"_s, u"7,60"_s);
  EXPECT_EQ(Text(u"RAEditToriCentr"_s), u"0,20"_s);
  EXPECT_EQ(Text(u"RAEditHHAstigCentr"_s), u"-1,27"_s);
  EXPECT_TRUE(Shown(u"RAImageRad"_s));
  EXPECT_EQ(Labels(u"RA"_s, "Label"), (Four{u"0°"_s, u"90°"_s, u"180°"_s, u"270°"_s}));
  EXPECT_EQ(Text(u"RAEditToriPeri"_s), u""_s);
  EXPECT_EQ(Text(u"RAEditEm"_s), u""_s);
  EXPECT_EQ(Texts(u"RA"_s, "EditE"), (Four{u""_s, u""_s, u""_s, u""_s}));
  EXPECT_FALSE(Shown(u"BtnTransferR"_s));
}

// An axis of -99 lies inside the field's range but means "no value": the central group
// and everything drawn from it goes, the sagittal group's value stays.
TEST_F(TopographyPage, AxisTypedAsMinus99CountsAsNoValue) {
  EnterEye(u"RA"_s, kExample);
  ASSERT_TRUE(Shown(u"BtnTransferR"_s));
  Type(u"RAEditAflm"_s, u"-99"_s);
  EXPECT_TRUE(messages.log.empty());
  EXPECT_EQ(Text(u"RAEditAflm"_s), u"-99"_s);
  for (const char* name : {"RAEditAxis1", "RAEditToriCentr", "RAEditHHAstigCentr", "RAEditEm"})
    EXPECT_EQ(Text(QString::fromUtf8(name)), u""_s) << name;
  EXPECT_EQ(Texts(u"RA"_s, "EditE"), (Four{u""_s, u""_s, u""_s, u""_s}));
  // Without an axis the radii lie at meridians relative to it.
  const Four relative = {u"Achse"_s, u"Achse+90°"_s, u"Achse+180°"_s, u"Achse+270°"_s};
  EXPECT_EQ(Labels(u"RA"_s, "Label"), relative);
  EXPECT_EQ(Labels(u"RA"_s, "LabelExz"), relative);
  EXPECT_FALSE(Shown(u"RAImageRad"_s));
  EXPECT_FALSE(Shown(u"BtnTransferR"_s));
  EXPECT_EQ(Text(u"RAEditToriPeri"_s), u"0,65"_s);

  Type(u"RAEditAflm"_s, u"0"_s);
  EXPECT_EQ(Text(u"RAEditEm"_s), u"0,47"_s);
  EXPECT_TRUE(Shown(u"BtnTransferR"_s));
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
       "Der angegebene Wert für [Sagittalradius 1] ist außerhalb des zulässigen Bereichs von 5,00 bis 20,00\n"
       "Keratometerwerte von 30,00 bis 60,00 dpt werden ebenfalls angenommen."},
      {"RAEditRfl", "4,99",
       "Der angegebene Wert für [Topometrie Radius flach] ist außerhalb des zulässigen Bereichs von 5,00 "
       "bis 20,00\nKeratometerwerte von 30,00 bis 60,00 dpt werden ebenfalls angenommen."},
  };
  for (const auto& c : cases) {
    EnterEye(u"RA"_s, kExample);
    ASSERT_TRUE(Shown(u"BtnTransferR"_s)) << c.field;
    messages.Clear();
    Type(QString::fromUtf8(c.field), QString::fromUtf8(c.typed));
    ASSERT_EQ(messages.Texts(Kind::Error).size(), 1u) << c.field;
    EXPECT_EQ(messages.Texts(Kind::Error)[0], QString::fromUtf8(c.message));
    EXPECT_EQ(Text(QString::fromUtf8(c.field)), u""_s) << c.field;
    EXPECT_EQ(Text(u"RAEditEm"_s), u""_s) << c.field;
    EXPECT_FALSE(Shown(u"BtnTransferR"_s)) << c.field;
  }
}

// Each eye offers its transfer exactly while its values are complete, whichever eye's
// field was left last.
TEST_F(TopographyPage, EachEyeOffersItsTransferWhileComplete) {
  EnterEye(u"RA"_s, kExample);
  EnterEye(u"LA"_s, kExample);
  EXPECT_TRUE(Shown(u"BtnTransferR"_s));
  EXPECT_TRUE(Shown(u"BtnTransferL"_s));
  Type(u"RAEditRs2"_s, u""_s);
  EXPECT_FALSE(Shown(u"BtnTransferR"_s));
  EXPECT_TRUE(Shown(u"BtnTransferL"_s));
  Type(u"LAEditMw"_s, u"25"_s);
  EXPECT_FALSE(Shown(u"BtnTransferR"_s));
  EXPECT_TRUE(Shown(u"BtnTransferL"_s));
  Type(u"RAEditRs2"_s, u"7,90"_s);
  EXPECT_TRUE(Shown(u"BtnTransferR"_s));
}

TEST_F(TopographyPage, ResetClearsEverythingAndTakesTheTransferAway) {
  EnterEye(u"RA"_s, kExample);
  Type(u"RAEditAflm"_s, u"90"_s);
  ASSERT_TRUE(Shown(u"BtnTransferR"_s));
  form->Reset();
  for (const QString& eye : {u"RA"_s, u"LA"_s}) {
    EXPECT_EQ(Text(eye + u"EditAflm"_s), u"0"_s);
    EXPECT_EQ(Text(eye + u"EditAxis1"_s), u"90"_s);
    EXPECT_EQ(Text(eye + u"EditMw"_s), u"30"_s);
    for (const char* name : {"EditRfl", "EditRst", "EditRs1", "EditRs4", "EditEm", "EditToriCentr",
                             "EditToriPeri", "EditHHAstigCentr", "EditE1", "EditE4"})
      EXPECT_EQ(Text(eye + QString::fromUtf8(name)), u""_s) << (eye + QString::fromUtf8(name)).toStdString();
    EXPECT_EQ(Labels(eye, "Label"), kStartDirections);
    EXPECT_FALSE(Shown(eye + u"ImageRad"_s));
    EXPECT_EQ(Control<TImageRadius>(eye + u"ImageRad"_s)->LangIndex(), 2);
  }
  // A transfer now would empty the first-fit page's radii.
  EXPECT_FALSE(Shown(u"BtnTransferR"_s));
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), u"RAEditRfl"_s);
  EXPECT_TRUE(messages.log.empty());

  // The reset at start, with another page in front, leaves the focus where it is.
  form->BringToFront(kPageFirstFit);
  Control(u"RAEditFitSph"_s)->setFocus();
  form->ResetAtStart(kPageTopographie);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), u"RAEditFitSph"_s);
}

// Each eye's button fills the first-fit fields of that eye only and brings the page to
// the front as the practitioner would leave it after typing those values: the diagram, the
// astigmatism and, for a complete eye, the proposal with its question; the focus on the
// eye's first empty input, or on its proposal's copy button.
TEST_F(TopographyPage, TransferActsAsTypingTheValues) {
  for (const QString& eye : {u"LA"_s, u"RA"_s}) {
    const QString other = eye == u"RA"_s ? u"LA"_s : u"RA"_s;
    form->BringToFront(kPageFirstFit);
    Type(eye + u"EditFitSph"_s, u"-3"_s);
    Type(eye + u"EditFitCyl"_s, u"-2,25"_s);  // a residual cylinder: the prism question
    Type(eye + u"EditFitAxis"_s, u"180"_s);
    Type(eye + u"EditFitHSA"_s, u"12"_s);
    ASSERT_FALSE(Shown(eye + u"GroupBoxFit"_s));
    form->BringToFront(kPageTopographie);
    EnterEye(eye, kExample);
    messages.Clear();
    messages.answers = {false};
    const QString otherBefore = Text(other + u"EditFitRfl"_s);

    Click(eye == u"RA"_s ? u"BtnTransferR"_s : u"BtnTransferL"_s);
    EXPECT_EQ(form->PageInFront(), kPageFirstFit);
    EXPECT_EQ(Text(eye + u"EditFitRfl"_s), u"7.80"_s);
    EXPECT_EQ(Text(eye + u"EditFitRst"_s), u"7.60"_s);
    EXPECT_EQ(Text(eye + u"EditFitExz"_s), u"0,47"_s);
    EXPECT_EQ(Text(eye + u"EditFitAflm"_s), u"0"_s);
    EXPECT_EQ(Text(other + u"EditFitRfl"_s), otherBefore) << eye.toStdString();
    EXPECT_EQ(messages.Texts(Kind::Confirm),
              std::vector<QString>{u"Restzylinder (-0,90dpt) erwartet. Stabilisierungs-Prisma gewünscht?"_s});
    EXPECT_TRUE(Shown(eye + u"GroupBoxFit"_s));
    EXPECT_TRUE(Shown(eye + u"ImageRadFit"_s));
    EXPECT_EQ(Text(eye + u"EditFitHHAstig"_s), u"-1,27"_s);
    EXPECT_EQ(Text(eye + u"EditFitR0fl"_s), u"7,85"_s);
    EXPECT_FALSE(firstFit->State(eye == u"RA"_s ? 0 : 1).start);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), eye + u"BtnfitToClipboard"_s);
  }

  // Without a refraction: the cornea's values, no proposal, the focus where typing goes on.
  form->BringToFront(kPageFirstFit);
  form->Reset();
  form->BringToFront(kPageTopographie);
  messages.Clear();
  Click(u"BtnTransferL"_s);
  EXPECT_TRUE(messages.log.empty());
  EXPECT_FALSE(Shown(u"LAGroupBoxFit"_s));
  EXPECT_TRUE(Shown(u"LAImageRadFit"_s));
  EXPECT_EQ(Text(u"LAEditFitHHAstig"_s), u"-1,27"_s);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), u"LAEditFitSph"_s);
}

// A proposal made from other radii gives way to the one of the transferred radii.
TEST_F(TopographyPage, TransferReplacesTheProposalOfTheOldValues) {
  form->BringToFront(kPageFirstFit);
  for (const auto& [field, value] : {std::pair{"EditFitRfl", "8.20"}, {"EditFitRst", "8.00"}, {"EditFitAflm", "0"},
                                     {"EditFitExz", "0.45"}, {"EditFitHHdia", "11.5"}, {"EditFitSph", "-3"},
                                     {"EditFitCyl", "-1"}, {"EditFitAxis", "180"}, {"EditFitHSA", "12"}})
    Type(u"RA"_s + QString::fromUtf8(field), QString::fromUtf8(value));
  ASSERT_TRUE(Shown(u"RAGroupBoxFit"_s));
  ASSERT_EQ(Text(u"RAEditFitR0fl"_s), u"8,25"_s);
  form->BringToFront(kPageTopographie);
  EnterEye(u"RA"_s, kExample);
  Click(u"BtnTransferR"_s);
  EXPECT_TRUE(Shown(u"RAGroupBoxFit"_s));
  EXPECT_EQ(Text(u"RAEditFitR0fl"_s), u"7,85"_s);
  EXPECT_EQ(Text(u"RAEditFitHHAstig"_s), u"-1,27"_s);
}

// Alt+W while a sagittal radius is being typed: the radius is left first, so the mean
// eccentricity transferred is the one of the value typed.
TEST_F(TopographyPage, TransferByItsAltLetterLeavesTheFieldFirst) {
  EnterEye(u"RA"_s, kExample);
  ASSERT_EQ(Text(u"RAEditEm"_s), u"0,47"_s);
  EXPECT_EQ(Control<QPushButton>(u"BtnTransferR"_s)->text(), u"&Werte übertragen"_s);
  EXPECT_EQ(Control<QPushButton>(u"BtnTransferL"_s)->text(), u"Werte über&tragen"_s);
  TOrvekEdit* rs1 = Control(u"RAEditRs1"_s);
  rs1->setFocus();
  QApplication::processEvents();
  rs1->selectAll();
  QTest::keyClicks(rs1, u"8,20"_s);
  QTest::keyClick(rs1, Qt::Key_W, Qt::AltModifier);
  static_cast<void>(QTest::qWaitFor([&] { return form->PageInFront() == static_cast<int>(kPageFirstFit); }));  // then checked below
  EXPECT_EQ(form->PageInFront(), static_cast<int>(kPageFirstFit));
  EXPECT_EQ(Text(u"RAEditEm"_s), u"0,52"_s);
  EXPECT_EQ(Text(u"RAEditFitExz"_s), u"0,52"_s);
}

// A mean eccentricity beyond the first-fit field's range is refused there as if typed.
// The example typed as keratometer readings: the same values, and each radius field says
// what it made of its reading beside the meridian it stands for.
TEST_F(TopographyPage, RadiiTypedAsKeratometerReadings) {
  EnterEye(u"RA"_s, kExample);
  const auto expected = Texts(u"RA"_s, "EditE");
  const QString em = Text(u"RAEditEm"_s);
  EnterEye(u"LA"_s, {u"43,25"_s, u"0"_s, u"44,41"_s, u"42,19"_s, u"42,72"_s, u"41,67"_s, u"43,83"_s, u"30"_s});
  EXPECT_EQ(Texts(u"LA"_s, "EditE"), expected);
  EXPECT_EQ(Text(u"LAEditEm"_s), em);
  EXPECT_EQ(Text(u"LAEditRs2"_s), u"7.90"_s);
  const QString hint = u"Radius in mm oder Keratometerwert in dpt (30,00 bis 60,00)"_s;
  EXPECT_EQ(Control(u"LAEditRs2"_s)->accessibleDescription(), u"Meridian 90°; "_s + hint + u"; 42,72 dpt → 7,90 mm"_s);
  EXPECT_EQ(Control(u"LAEditRst"_s)->toolTip(), hint + u"\n44,41 dpt → 7,60 mm"_s);
  // The axis moves the meridians; the note stays with its value.
  Type(u"LAEditAflm"_s, u"90"_s);
  EXPECT_EQ(Control(u"LAEditRs2"_s)->accessibleDescription(), u"Meridian 180°; "_s + hint + u"; 42,72 dpt → 7,90 mm"_s);
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(TopographyPage, TransferredValueOutOfTheFirstFitRangeIsRefused) {
  EnterEye(u"RA"_s, {u"7,80"_s, u"0"_s, u"7,60"_s, u"9,50"_s, u"9,40"_s, u"9,60"_s, u"9,20"_s, u"30"_s});
  ASSERT_EQ(Text(u"RAEditEm"_s), u"1,15"_s);
  Click(u"BtnTransferR"_s);
  ASSERT_EQ(messages.Texts(Kind::Error).size(), 1u);
  EXPECT_EQ(messages.Texts(Kind::Error)[0],
            u"Der angegebene Wert für [Exzentrizität] ist außerhalb des zulässigen Bereichs von -1,00 bis 1,00"_s);
  EXPECT_EQ(Text(u"RAEditFitExz"_s), u""_s);
  EXPECT_EQ(Text(u"RAEditFitRfl"_s), u"7.80"_s);
  EXPECT_EQ(QApplication::focusWidget(), Control(u"RAEditFitExz"_s));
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
  for (const QString& eye : {u"RA"_s, u"LA"_s}) {
    for (const Field& f : fields) {
      TOrvekEdit* e = Control(eye + QString::fromUtf8(f.name));
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->Digits(), f.digits) << f.name;
      EXPECT_EQ(e->RoundIt(), f.step) << f.name;
      EXPECT_EQ(e->MinValue(), f.min) << f.name;
      EXPECT_EQ(e->MaxValue(), f.max) << f.name;
      EXPECT_EQ(e->DefaultValue(), -99) << f.name;
      EXPECT_EQ(e->DATField(), QString::fromUtf8(f.displayName)) << f.name;
      order.push_back(e);
    }
    order.push_back(Control<QWidget>(eye == u"RA"_s ? u"BtnTransferR"_s : u"BtnTransferL"_s));
    EXPECT_FALSE(Control(eye + u"EditAxis1"_s)->isEnabled());
    EXPECT_NE(Control<QWidget>(eye == u"RA"_s ? u"GroupBoxTopoRA"_s : u"GroupBoxTopoLA"_s), nullptr);
  }
  for (size_t i = 0; i + 1 < order.size(); ++i)
    EXPECT_EQ(order[i]->nextInFocusChain(), order[i + 1])
        << order[i]->objectName().toStdString() << " -> " << order[i + 1]->objectName().toStdString();
  // Enter goes the same way; after the left eye's transfer comes the right eye's flat radius
  // again, never the tab bar.
  EnterEye(u"RA"_s, kExample);
  EnterEye(u"LA"_s, kExample);
  ASSERT_EQ(QApplication::focusWidget()->objectName(), u"BtnTransferL"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), u"RAEditRfl"_s);
  EXPECT_EQ(form->PageInFront(), kPageTopographie);

  // Every field and button says what it is and for which eye, each name once on the page.
  EnterEye(u"RA"_s, kExample);
  QWidget* topo = form->Page(kPageTopographie);
  QList<QWidget*> controls;
  for (auto* w : topo->findChildren<TOrvekEdit*>()) controls << w;
  for (auto* w : topo->findChildren<QAbstractButton*>()) controls << w;
  ASSERT_EQ(controls.size(), 2 * (8 + 1 + 8 + 1));
  QSet<QString> seen;
  for (QWidget* w : controls) {
    ExpectNamedForItsEye(w, seen);
  }
  EXPECT_TRUE(seen.contains(u"Sagittalradius 1, linkes Auge"_s));
  EXPECT_TRUE(seen.contains(u"Werte in den Anpassvorschlag übertragen, rechtes Auge"_s));
}

// What the page shows equals what quon-calc topo prints for the same typed values.
TEST_F(TopographyPage, ShowsWhatTheCommandLinePrints) {
  const QStringList cases[] = {
      kExample,
      {u"7,80"_s, u"90"_s, u"7,60"_s, u"8,00"_s, u"7,90"_s, u"8,10"_s, u"7,70"_s, u"30"_s},
      {u"7,45"_s, u"120"_s, u"7,85"_s, u"7,20"_s, u"8,30"_s, u"7,95"_s, u"8,05"_s, u"20"_s},
      {u"8,10"_s, u"45"_s, u"7,30"_s, u"7,90"_s, u"7,70"_s, u"8,60"_s, u"7,00"_s, u"35"_s},
      {u"7,70"_s, u"180"_s, u"7,70"_s, u"7,70"_s, u"7,70"_s, u"7,70"_s, u"7,70"_s, u"15"_s},
  };
  for (const QStringList& typed : cases) {
    EnterEye(u"RA"_s, typed);
    std::vector<std::string> args = {"topo"};
    const char* options[] = {"--rfl", "--aflm", "--rst", "--rs1", "--rs2", "--rs3", "--rs4", "--mw"};
    for (int i = 0; i < typed.size(); ++i) {
      args.push_back(options[i]);
      args.push_back(typed[i].toStdString());
    }
    const CliRun cli = Calc(args, ',');
    ASSERT_EQ(cli.status, 0) << cli.err;
    std::string shown = "Torizität zentral: " + Text(u"RAEditToriCentr"_s).toStdString() + " mm\n" +
                        "Astig. HH zentral: " + Text(u"RAEditHHAstigCentr"_s).toStdString() + " dpt\n" +
                        "Torizität peripher: " + Text(u"RAEditToriPeri"_s).toStdString() + " mm\n" +
                        "Exzentr. gesamt: " + Text(u"RAEditEm"_s).toStdString() + "\n";
    for (int i = 1; i <= 4; ++i)
      shown += "Exzentr. " + LabelText(u"RALabelExz%1"_s.arg(i)).toStdString() + ": " +
               Text(u"RAEditE%1"_s.arg(i)).toStdString() + "\n";
    shown += "Achse steil: " + Text(u"RAEditAxis1"_s).toStdString() + "°\n";
    EXPECT_EQ(shown, cli.out) << typed.join(QLatin1Char(' ')).toStdString();

  }
}

}  // namespace

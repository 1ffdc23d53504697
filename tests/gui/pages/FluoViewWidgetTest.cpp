// The fluorescein picture of the first-fit page, used as a practitioner uses it: the eye's
// Alt letter opens it beside the page, it follows the proposal shown, its assumption is
// typed and counts at once, "Neu rechnen" empties it and Escape closes it.
#include "pages/FluoView.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <sstream>

#include "QtWriters.h"
#include "QuonCalc.h"
#include "controls/OrvekEdit.h"
#include "controls/WidgetFactories.h"
#include "fluo/FluoPicture.h"
#include "gui/pages/TestPageHost.h"
#include "pages/FirstFitPage.h"
#include "render/PdfFiles.h"
#include "workflows/FirstFit.h"
#include "workflows/Fluo.h"

using namespace Qt::StringLiterals;

namespace {

class FluoView : public OnePageTest<TFirstFitPage, kPageFirstFit> {
 protected:
  void Example(const QString& eye) {
    const QStringList values = {u"7,80"_s, u"7,60"_s, u"0"_s, u"0,45"_s, u"11,5"_s,
                                u"-3"_s,   u"-1"_s,   u"180"_s, u"12"_s};
    const char* fields[] = {"EditFitRfl", "EditFitRst", "EditFitAflm", "EditFitExz", "EditFitHHdia",
                            "EditFitSph", "EditFitCyl", "EditFitAxis", "EditFitHSA"};
    for (int i = 0; i < values.size(); ++i) Type(eye + QString::fromUtf8(fields[i]), values[i]);
  }
  // The eye's window, opened with its Alt letter from wherever the keyboard is.
  TFluoView* Open(const QString& eye) {
    auto* view = form->FindControl<TFluoView>(eye + u"FitFluo"_s);
    EXPECT_NE(view, nullptr);
    QTest::keyClick(QApplication::focusWidget(), eye == u"RA"_s ? Qt::Key_F : Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->isVisible() && view->isActiveWindow(); }));
    return view;
  }
  // The practitioner goes on in the page, the window open beside it.
  void BackToThePage() {
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  // The picture the page's proposal gives with the assumption of its window.
  fluo::TearLayer Expected(TEye eye) {
    const auto input = page->ShownTearLayer(eye);
    EXPECT_TRUE(input);
    return fluo::TearLayer(*input);
  }
};

TEST_F(FluoView, OpensOnTheEyesLetterAndFollowsTheProposal) {
  const QString noResult = Q(workflows::firstfit::NoResultAccount(true));
  Example(u"RA"_s);
  auto* button = form->FindControl<QPushButton>(u"RABtnFitFluo"_s);
  EXPECT_EQ(button->text(), u"&Fluo-Bild"_s);
  EXPECT_EQ(form->FindControl<QPushButton>(u"LABtnFitFluo"_s)->text(), u"Fl&uo-Bild"_s);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
            u"Fluo-Bild des Vorschlags, rechtes Auge"_s);
  TFluoView* view = Open(u"RA"_s);
  ASSERT_NE(view->Shown(), nullptr);
  // The proposal's lens on the typed cornea, with the assumed default edge lift.
  const fluo::TearLayerInput& in = view->Shown()->Input();
  EXPECT_EQ(in.cornea.rfl, 7.80);
  EXPECT_EQ(in.cornea.rst, 7.60);
  EXPECT_EQ(in.cornea.ecc, 0.45);
  EXPECT_EQ(in.lens.r0fl, 7.85);
  EXPECT_EQ(in.lens.ecc, 0.3);
  EXPECT_EQ(in.lens.dg, 9.6);
  EXPECT_EQ(in.edge.lift, fluo::kDefaultEdgeLift);
  const auto texts = workflows::fluo::TextsOf(Expected(TEye::Right), ',');
  EXPECT_TRUE(view->Text().contains(Q(texts.apical))) << view->Text().toStdString();
  EXPECT_TRUE(view->Text().contains(u"Annahme: Randabhebung 0,10 mm, Randzone 0,8 mm"_s));

  // A diameter typed into the result box: the picture follows what the box shows.
  BackToThePage();
  Type(u"RAEditFitDg"_s, u"10,0"_s);
  ASSERT_NE(view->Shown(), nullptr);
  EXPECT_EQ(view->Shown()->Input().lens.dg, 10.0);
  // A value the proposal needs deleted: no picture of other inputs stays.
  Type(u"RAEditFitSph"_s, QString());
  EXPECT_EQ(view->Shown(), nullptr);
  EXPECT_EQ(view->Text(), noResult);
  Type(u"RAEditFitSph"_s, u"-3"_s);
  ASSERT_NE(view->Shown(), nullptr);
  // The next patient: nothing shown, the assumption back at its defaults.
  Type(u"RAEditFluoLift"_s, u"0,05"_s);
  form->Reset();
  EXPECT_EQ(view->Shown(), nullptr);
  EXPECT_EQ(view->Text(), noResult);
  EXPECT_EQ(view->Edge().lift, fluo::kDefaultEdgeLift);
  EXPECT_EQ(Text(u"RAEditFluoLift"_s), u"0,10"_s);
  EXPECT_TRUE(messages.log.empty());
}

// The assumption counts as it is typed; a value out of its range gets the range message and
// the picture keeps the assumption it had.
TEST_F(FluoView, AssumptionCountsAtOnce) {
  Example(u"LA"_s);
  TFluoView* view = Open(u"LA"_s);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), u"LAFitFluoClose"_s);
  TOrvekEdit* lift = Field(u"LAEditFluoLift"_s);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(lift)->text(QAccessible::Name),
            u"Annahme Randabhebung in mm, linkes Auge"_s);
  lift->setFocus();
  lift->selectAll();
  QTest::keyClicks(lift, u"0,00"_s);
  ASSERT_NE(view->Shown(), nullptr);
  EXPECT_EQ(view->Shown()->Input().edge.lift, 0.0);  // before the field is left
  EXPECT_TRUE(view->Text().contains(u"Annahme: Randabhebung 0,00 mm"_s));
  QTest::keyClick(lift, Qt::Key_Return);
  EXPECT_EQ(FocusedName(), u"LAEditFluoBand"_s);  // Enter moves on as in the window
  TOrvekEdit* band = Field(u"LAEditFluoBand"_s);
  band->setFocus();
  band->selectAll();
  QTest::keyClicks(band, u"1,2"_s);
  QTest::keyClick(band, Qt::Key_Tab);
  EXPECT_EQ(view->Edge().band, 1.2);
  EXPECT_EQ(page->ShownTearLayer(TEye::Left)->edge.band, 1.2);

  band->setFocus();
  band->selectAll();
  QTest::keyClicks(band, u"5"_s);
  QTest::keyClick(band, Qt::Key_Tab);
  ASSERT_EQ(messages.Texts(ScriptedMessages::Kind::Error).size(), 1u);
  EXPECT_EQ(messages.Texts(ScriptedMessages::Kind::Error)[0],
            u"Der angegebene Wert für [Randzone] ist außerhalb des zulässigen Bereichs von 0,20 bis 2,00"_s);
  EXPECT_EQ(view->Edge().band, 1.2);
  EXPECT_EQ(view->Shown()->Input().edge.band, 1.2);

  // "2,5" passes through 2,0, in range, on its way: refused, it leaves the assumption as
  // it was left before, in the picture and in the field.
  band->setFocus();
  band->selectAll();
  QTest::keyClicks(band, u"2,5"_s);
  EXPECT_EQ(view->Shown()->Input().edge.band, 1.2);  // while typed
  QTest::keyClick(band, Qt::Key_Tab);
  EXPECT_EQ(messages.Texts(ScriptedMessages::Kind::Error).size(), 2u);
  EXPECT_EQ(view->Edge().band, 1.2);
  EXPECT_EQ(view->Shown()->Input().edge.band, 1.2);
  EXPECT_EQ(Text(u"LAEditFluoBand"_s), u"1,2"_s);
}

// Escape closes the window and the keyboard goes back to the page, where it was.
TEST_F(FluoView, EscapeClosesAndTheKeyboardGoesBack) {
  Example(u"RA"_s);
  Field(u"LAEditFitRfl"_s)->setFocus();
  QApplication::processEvents();
  TFluoView* view = Open(u"RA"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(view->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  EXPECT_EQ(FocusedName(), u"LAEditFitRfl"_s);
}

// quon-calc fit --fluo writes the picture the window draws for the same inputs: the same
// drawing of the same tear layer, pixel for pixel.
TEST_F(FluoView, CommandLinePictureIsTheWindows) {
  Example(u"RA"_s);
  TFluoView* view = Open(u"RA"_s);
  BackToThePage();
  ASSERT_NE(view->Shown(), nullptr);
  pdf_files::ScratchFolder scratch;
  const std::string file = (scratch.Path() / "Fluo-Bild.png").string();
  std::ostringstream out, err;
  const cli::PictureWriter writer = cli::WriteFluoPng;
  const int status = cli::RunQuonCalc({"fit", "--rfl", "7,80", "--rst", "7,60", "--aflm", "0", "--ecc", "0,45", "--hhd",
                                       "11,5", "--sph", "-3", "--cyl", "-1", "--axis", "180", "--hsa", "12", "--fluo", file},
                                      out, err, ',', nullptr, &writer);
  ASSERT_EQ(status, 0) << err.str();
  QImage written(QString::fromStdString(file));
  ASSERT_FALSE(written.isNull());
  const QImage window = fluo::RenderFluoPicture(*view->Shown(), written.size(), ',');
  EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), window.convertToFormat(QImage::Format_RGB32));
  // The window's own canvas draws that picture too, at the size it has.
  auto* canvas = view->findChild<QWidget*>(u"RAFitFluoPicture"_s);
  ASSERT_NE(canvas, nullptr);
  const QImage onScreen = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(onScreen, fluo::RenderFluoPicture(*view->Shown(), onScreen.size(), ',').convertToFormat(QImage::Format_RGB32));
}

}  // namespace

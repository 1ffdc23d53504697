// The vertex-distance and Q-value pages driven from the keyboard, as a practitioner
// uses them: values typed and left with Enter.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <string>
#include <vector>

#include "controls/OrvekEdit.h"
#include "pages/ConverterPages.h"
#include "tests/ScriptedMessages.h"
#include "tests/cli/CliRun.h"
#include "tests/pages/TestPageHost.h"

namespace {

using Kind = ScriptedMessages::Kind;

class ConverterPages : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TTestPageHost>(messages);
    new THsaPage(*form, form.get());
    new TQWertPage(*form, form.get());
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->BringToFront(kPageHSA);
  }

  template <typename T = TOrvekEdit>
  T* Control(const QString& name) {
    auto* c = form->FindControl<T>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
  }
  QString Text(const QString& name) { return Control(name)->text(); }
  bool Shown(const QString& name) {
    QWidget* w = Control<QWidget>(name);
    return w && !w->isHidden();
  }
  QString Focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
  }
  // Types into the focused field and presses Enter.
  void TypeHere(const QString& text) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Return);
    QApplication::processEvents();
  }
  void Type(const QString& name, const QString& text) {
    TOrvekEdit* f = Control(name);
    f->setFocus();
    QApplication::processEvents();
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Delete);
    TypeHere(text);
  }
  std::vector<QString> Results() {
    return {Text("EditHSASph0"), Text("EditHSACyl0"), Text("EditHSAAxis0"), Text("OrvekEdit8")};
  }

  ScriptedMessages messages;
  std::unique_ptr<TTestPageHost> form;
};

// A meridian at or beyond the vertex-distance pole: the message instead of numbers, as
// quon-calc hsa refuses it.
TEST_F(ConverterPages, UnconvertibleRefractionShowsTheMessageNotNumbers) {
  Control("EditHSASph")->setFocus();
  QApplication::processEvents();
  for (const char* typed : {"25", "12", "0", "25"}) TypeHere(typed);
  EXPECT_EQ(messages.Texts(Kind::Error),
            std::vector<QString>{"Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden."});
  EXPECT_EQ(Text("EditHSASph0"), "");
  EXPECT_EQ(Text("EditHSACyl0"), "");
  EXPECT_EQ(Calc({"hsa", "--sph", "25", "--cyl", "12", "--axis", "0", "--hsa", "25"}, ',').status, 3);
}

// Typed with Enter alone from the sphere on; an empty cylinder needs no axis. The page
// shows what quon-calc hsa prints for the same values.
TEST_F(ConverterPages, VertexDistanceExamplesAsTyped) {
  struct Case {
    QString sph, cyl, axis, hsa;  // a null axis: the field is not offered
    const char *sph0, *cyl0, *axis0;
  };
  const Case cases[] = {
      {"-5,00", "-1,00", "180", "12", "-4,72", "-0,88", "180"},
      {"-2", "+1", "90", "12", "-0,99", "-0,96", "0"},
      {"+3", "", QString(), "12", "3,11", "0,00", "0"},
      {"+10", "+2", "45", "12", "14,02", "-2,66", "135"},
  };
  for (const Case& c : cases) {
    for (const char* name : {"EditHSASph", "EditHSACyl", "EditHSAAxis", "EditHSAHSA"}) Control(name)->clear();
    Control("EditHSASph")->setFocus();
    QApplication::processEvents();
    TypeHere(c.sph);
    ASSERT_EQ(Focused(), "EditHSACyl");
    TypeHere(c.cyl);
    EXPECT_EQ(Shown("EditHSAAxis"), !c.axis.isNull()) << c.sph.toStdString();
    EXPECT_EQ(Shown("LabelHSAAxis"), !c.axis.isNull());
    EXPECT_EQ(Shown("EditHSAAxis0"), !c.axis.isNull());
    if (!c.axis.isNull()) {
      ASSERT_EQ(Focused(), "EditHSAAxis");
      TypeHere(c.axis);
    } else {
      EXPECT_EQ(Text("EditHSACyl"), "0");
    }
    ASSERT_EQ(Focused(), "EditHSAHSA");
    TypeHere(c.hsa);
    EXPECT_TRUE(messages.log.empty());
    EXPECT_EQ(Results(), (std::vector<QString>{c.sph0, c.cyl0, c.axis0, "0"})) << c.sph.toStdString();

    std::vector<std::string> args = {"hsa", "--sph", c.sph.toStdString()};
    if (!c.cyl.isEmpty()) args.insert(args.end(), {"--cyl", c.cyl.toStdString()});
    if (!c.axis.isNull()) args.insert(args.end(), {"--axis", c.axis.toStdString()});
    args.insert(args.end(), {"--hsa", c.hsa.toStdString()});
    const CliRun cli = Calc(args, ',');
    ASSERT_EQ(cli.status, 0) << cli.err;
    std::string shown = "Auf HSA0 umgerechnete Werte:\nSph.: " + Text("EditHSASph0").toStdString() +
                        "\nZyl.: " + Text("EditHSACyl0").toStdString() + "\n";
    if (Shown("EditHSAAxis0")) shown += "Achse: " + Text("EditHSAAxis0").toStdString() + "\n";
    shown += "HSA: " + Text("OrvekEdit8").toStdString() + "\n";
    EXPECT_EQ(shown, cli.out);
  }
}

// Leaving the cylinder: an empty or refused one becomes 0, the axis is offered exactly
// when the cylinder needs one, and the focus goes to the axis or the vertex distance.
TEST_F(ConverterPages, CylinderDecidesAxisAndFocus) {
  struct Case {
    const char* typed;
    const char* after;
    bool axis;
    const char* refused;  // the range message, if any
  };
  const Case cases[] = {
      {"", "0", false, nullptr},
      {"0,25", "0.25", true, nullptr},
      {"-12", "-12.00", true, nullptr},
      {"0,1", "0.00", false, nullptr},
      {"15", "0", false,
       "Der angegebene Wert für [Zyl.] ist außerhalb des zulässigen Bereichs von -12,00 bis 12,00"},
      {"+-1", "0", false,
       "Der angegebene Wert für [Zyl.] ist außerhalb des zulässigen Bereichs von -12,00 bis 12,00"},
  };
  for (const Case& c : cases) {
    messages.Clear();
    Type("EditHSACyl", "-1");
    ASSERT_TRUE(Shown("EditHSAAxis"));
    Type("EditHSACyl", c.typed);
    EXPECT_EQ(Text("EditHSACyl"), c.after) << c.typed;
    EXPECT_EQ(Shown("EditHSAAxis"), c.axis) << c.typed;
    EXPECT_EQ(Shown("LabelHSAAxis0"), c.axis) << c.typed;
    EXPECT_EQ(Focused(), c.axis ? "EditHSAAxis" : "EditHSAHSA") << c.typed;
    const auto errors = messages.Texts(Kind::Error);
    if (c.refused) {
      ASSERT_EQ(errors.size(), 1u) << c.typed;
      EXPECT_EQ(errors[0], c.refused);
    } else {
      EXPECT_TRUE(errors.empty()) << c.typed;
    }
  }
  // Going back to the sphere does not drag the focus on to the vertex distance.
  Control("EditHSACyl")->setFocus();
  QTest::keyClick(Control("EditHSACyl"), Qt::Key_Backtab);
  EXPECT_EQ(Focused(), "EditHSASph");
}

// Results show only beside the values they come from.
TEST_F(ConverterPages, IncompleteOrRefusedInputLeavesNoResult) {
  const std::vector<QString> none = {"", "", "", "0"};
  Type("EditHSASph", "-5");
  Type("EditHSACyl", "-1");
  Type("EditHSAAxis", "180");
  Type("EditHSAHSA", "12");
  ASSERT_EQ(Results(), (std::vector<QString>{"-4,72", "-0,88", "180", "0"}));
  Type("EditHSAAxis", "");
  EXPECT_EQ(Results(), none);
  Type("EditHSAAxis", "180");
  ASSERT_EQ(Text("EditHSASph0"), "-4,72");
  messages.Clear();
  Type("EditHSAHSA", "0");  // below 5: reported, emptied, never converted
  EXPECT_EQ(messages.Texts(Kind::Error).size(), 1u);
  EXPECT_EQ(Text("EditHSAHSA"), "");
  EXPECT_EQ(Results(), none);
  // A cylinder that newly needs an axis: nothing until the axis is there.
  Type("EditHSAHSA", "12");
  Type("EditHSACyl", "0");
  ASSERT_EQ(Text("EditHSASph0"), "-4,72");
  Control("EditHSAAxis")->clear();
  Type("EditHSACyl", "0,25");
  EXPECT_EQ(Results(), none);
}

// Q-value and eccentricity convert into each other; nothing on this page reports a range.
// The page shows what quon-calc q prints.
TEST_F(ConverterPages, QValueAndEccentricityBothWays) {
  form->BringToFront(kPageQWert);
  struct Case {
    const char* field;
    const char* typed;
    const char* other;
    const char* otherText;
  };
  // An oblate surface (Q above 0) shows a negative eccentricity, and back.
  const Case cases[] = {
      {"EditQ", "-0,25", "EditExc", "0,50"},  {"EditQ", "0,25", "EditExc", "-0,50"},
      {"EditQ", "0,30", "EditExc", "-0,55"},  {"EditQ", "-0,30", "EditExc", "0,55"},
      {"EditQ", "40", "EditExc", "-6,32"},    {"EditExc", "-0,5", "EditQ", "0,25"},
      {"EditExc", "-0,55", "EditQ", "0,30"},  {"EditExc", "0,55", "EditQ", "-0,30"},
      {"EditExc", "20", "EditQ", "-400,00"},  {"EditQ", "0", "EditExc", "0,00"},
  };
  for (const Case& c : cases) {
    Control("EditQ")->clear();
    Control("EditExc")->clear();
    Type(c.field, c.typed);
    EXPECT_EQ(Text(c.other), c.otherText) << c.typed;
    const bool fromQ = QString(c.field) == "EditQ";
    const CliRun cli = Calc({"q", fromQ ? "--q" : "--ecc", c.typed}, ',');
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ((fromQ ? "Mittlere Exzentrizität: " : "Q-Wert: ") + Text(c.other).toStdString() + "\n", cli.out);
  }
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(ConverterPages, QValueRoundTripKeepsWhatWasTyped) {
  form->BringToFront(kPageQWert);
  // Enter in the Q field converts and moves on to the eccentricity.
  Control("EditQ")->setFocus();
  TypeHere("0,25");
  EXPECT_EQ(Focused(), "EditExc");
  EXPECT_EQ(Text("EditExc"), "-0,50");
  // Passing through the converted eccentricity leaves the typed Q-value alone.
  QTest::keyClick(Control("EditExc"), Qt::Key_Return);
  EXPECT_EQ(Text("EditQ"), "0.25");
  Type("EditQ", "-10");
  EXPECT_EQ(Text("EditExc"), "3,16");
  Control("EditExc")->setFocus();
  QTest::keyClick(Control("EditExc"), Qt::Key_Tab);
  EXPECT_EQ(Text("EditQ"), "-10.00");  // not the -9,99 of 3,16 squared
  // A typed eccentricity converts back.
  Type("EditExc", "0,5");
  EXPECT_EQ(Text("EditQ"), "-0,25");
  // Emptying a field takes away what was converted from it, not what the user typed.
  Type("EditExc", "");
  EXPECT_EQ(Text("EditQ"), "");
  Type("EditQ", "-0,36");
  Type("EditQ", "");
  EXPECT_EQ(Text("EditExc"), "");
  Type("EditExc", "0,6");
  Type("EditQ", "");
  EXPECT_EQ(Text("EditExc"), "0.60");
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(ConverterPages, NamesAndEnterOrder) {
  const char* hsaOrder[] = {"EditHSASph", "EditHSACyl", "EditHSAAxis", "EditHSAHSA"};
  for (size_t i = 0; i + 1 < std::size(hsaOrder); ++i)
    EXPECT_EQ(Control(hsaOrder[i])->nextInFocusChain(), Control(hsaOrder[i + 1])) << hsaOrder[i];
  EXPECT_EQ(Control("EditQ")->nextInFocusChain(), Control("EditExc"));

  struct Field {
    const char* name;
    int digits;
    double step, min, max, defaultValue;
    const char* displayName;
  };
  const Field fields[] = {
      {"EditHSASph", 2, 0.25, -25, 25, -1, "Sph."},   {"EditHSACyl", 2, 0.25, -12, 12, -1, "Zyl."},
      {"EditHSAAxis", 0, 1, -100, 180, -1, "Achse"},  {"EditHSAHSA", 0, 1, 5, 25, -1, "HSA"},
      {"EditQ", 2, 0.01, -25, 25, -999, "Q-Wert"},    {"EditExc", 2, 0.01, -12, 12, -999, "Mittlere Exzentrizität"},
  };
  for (const Field& f : fields) {
    TOrvekEdit* e = Control(f.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Digits(), f.digits) << f.name;
    EXPECT_EQ(e->RoundIt(), f.step) << f.name;
    EXPECT_EQ(e->MinValue(), f.min) << f.name;
    EXPECT_EQ(e->MaxValue(), f.max) << f.name;
    EXPECT_EQ(e->DefaultValue(), f.defaultValue) << f.name;
    EXPECT_EQ(e->DATField(), f.displayName) << f.name;
  }

  for (int index : {kPageHSA, kPageQWert}) {
    QSet<QString> seen;
    for (auto* w : form->Page(index)->findChildren<TOrvekEdit*>()) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      ASSERT_NE(a, nullptr);
      const QString name = a->text(QAccessible::Name);
      EXPECT_FALSE(name.isEmpty()) << w->objectName().toStdString();
      EXPECT_FALSE(seen.contains(name)) << name.toStdString();
      seen.insert(name);
    }
  }
}

}  // namespace

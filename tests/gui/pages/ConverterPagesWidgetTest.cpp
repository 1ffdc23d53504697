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

#include "ScriptedMessages.h"
#include "cli/CliRun.h"
#include "controls/OrvekEdit.h"
#include "gui/WidgetTestSupport.h"
#include "gui/pages/TestPageHost.h"
#include "pages/HsaPage.h"
#include "pages/QWertPage.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = ScriptedMessages::Kind;

class ConverterPages : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TTestPageHost>(messages);
    new THsaPage(*form, form.get());
    new TQWertPage(*form, form.get());
    ASSERT_TRUE(ShowActive(form.get()));
    form->BringToFront(kPageHSA);
  }

  template <typename T = TOrvekEdit>
  T* Control(const QString& name) {
    return ControlNamed<T>(*form, name);
  }
  QString Text(const QString& name) { return Control(name)->text(); }
  bool Shown(const QString& name) {
    QWidget* w = Control<QWidget>(name);
    return w && !w->isHidden();
  }
  QString Focused() {
    return FocusedName();
  }
  // Types into the focused field and presses Enter.
  void TypeHere(const QString& text) {
    TypeHereAndEnter(text);
  }
  void Type(const QString& name, const QString& text) {
    TypeAndEnter(Control(name), text);
  }
  std::vector<QString> Results() {
    return {Text(u"EditHSASph0"_s), Text(u"EditHSACyl0"_s), Text(u"EditHSAAxis0"_s), Text(u"OrvekEdit8"_s)};
  }

  ScriptedMessages messages;
  std::unique_ptr<TTestPageHost> form;
};

// A meridian at or beyond the vertex-distance pole: the message instead of numbers, as
// quon-calc hsa refuses it.
TEST_F(ConverterPages, UnconvertibleRefractionShowsTheMessageNotNumbers) {
  Control(u"EditHSASph"_s)->setFocus();
  QApplication::processEvents();
  for (const char* typed : {"25", "12", "0", "25"}) TypeHere(QString::fromUtf8(typed));
  EXPECT_EQ(messages.Texts(Kind::Error),
            std::vector<QString>{u"Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden."_s});
  EXPECT_EQ(Text(u"EditHSASph0"_s), u""_s);
  EXPECT_EQ(Text(u"EditHSACyl0"_s), u""_s);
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
      {u"-5,00"_s, u"-1,00"_s, u"180"_s, u"12"_s, "-4,72", "-0,88", "180"},
      {u"-2"_s, u"+1"_s, u"90"_s, u"12"_s, "-0,99", "-0,96", "0"},
      {u"+3"_s, u""_s, QString(), u"12"_s, "3,11", "0,00", "0"},
      {u"+10"_s, u"+2"_s, u"45"_s, u"12"_s, "14,02", "-2,66", "135"},
  };
  for (const Case& c : cases) {
    for (const char* name : {"EditHSASph", "EditHSACyl", "EditHSAAxis", "EditHSAHSA"}) Control(QString::fromUtf8(name))->clear();
    Control(u"EditHSASph"_s)->setFocus();
    QApplication::processEvents();
    TypeHere(c.sph);
    ASSERT_EQ(Focused(), u"EditHSACyl"_s);
    TypeHere(c.cyl);
    EXPECT_EQ(Shown(u"EditHSAAxis"_s), !c.axis.isNull()) << c.sph.toStdString();
    EXPECT_EQ(Shown(u"LabelHSAAxis"_s), !c.axis.isNull());
    EXPECT_EQ(Shown(u"EditHSAAxis0"_s), !c.axis.isNull());
    if (!c.axis.isNull()) {
      ASSERT_EQ(Focused(), u"EditHSAAxis"_s);
      TypeHere(c.axis);
    } else {
      EXPECT_EQ(Text(u"EditHSACyl"_s), u"0"_s);
    }
    ASSERT_EQ(Focused(), u"EditHSAHSA"_s);
    TypeHere(c.hsa);
    EXPECT_TRUE(messages.log.empty());
    EXPECT_EQ(Results(), (std::vector<QString>{QString::fromUtf8(c.sph0), QString::fromUtf8(c.cyl0), QString::fromUtf8(c.axis0), u"0"_s})) << c.sph.toStdString();

    std::vector<std::string> args = {"hsa", "--sph", c.sph.toStdString()};
    if (!c.cyl.isEmpty()) args.insert(args.end(), {"--cyl", c.cyl.toStdString()});
    if (!c.axis.isNull()) args.insert(args.end(), {"--axis", c.axis.toStdString()});
    args.insert(args.end(), {"--hsa", c.hsa.toStdString()});
    const CliRun cli = Calc(args, ',');
    ASSERT_EQ(cli.status, 0) << cli.err;
    std::string shown = "Auf HSA0 umgerechnete Werte:\nSph.: " + Text(u"EditHSASph0"_s).toStdString() +
                        "\nZyl.: " + Text(u"EditHSACyl0"_s).toStdString() + "\n";
    if (Shown(u"EditHSAAxis0"_s)) shown += "Achse: " + Text(u"EditHSAAxis0"_s).toStdString() + "\n";
    shown += "HSA: " + Text(u"OrvekEdit8"_s).toStdString() + "\n";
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
    Type(u"EditHSACyl"_s, u"-1"_s);
    ASSERT_TRUE(Shown(u"EditHSAAxis"_s));
    Type(u"EditHSACyl"_s, QString::fromUtf8(c.typed));
    EXPECT_EQ(Text(u"EditHSACyl"_s), QString::fromUtf8(c.after)) << c.typed;
    EXPECT_EQ(Shown(u"EditHSAAxis"_s), c.axis) << c.typed;
    EXPECT_EQ(Shown(u"LabelHSAAxis0"_s), c.axis) << c.typed;
    EXPECT_EQ(Focused(), c.axis ? u"EditHSAAxis"_s : u"EditHSAHSA"_s) << c.typed;
    const auto errors = messages.Texts(Kind::Error);
    if (c.refused) {
      ASSERT_EQ(errors.size(), 1u) << c.typed;
      EXPECT_EQ(errors[0], QString::fromUtf8(c.refused));
    } else {
      EXPECT_TRUE(errors.empty()) << c.typed;
    }
  }
  // Going back to the sphere does not drag the focus on to the vertex distance.
  Control(u"EditHSACyl"_s)->setFocus();
  QTest::keyClick(Control(u"EditHSACyl"_s), Qt::Key_Backtab);
  EXPECT_EQ(Focused(), u"EditHSASph"_s);
}

// Results show only beside the values they come from.
TEST_F(ConverterPages, IncompleteOrRefusedInputLeavesNoResult) {
  const std::vector<QString> none = {u""_s, u""_s, u""_s, u"0"_s};
  Type(u"EditHSASph"_s, u"-5"_s);
  Type(u"EditHSACyl"_s, u"-1"_s);
  Type(u"EditHSAAxis"_s, u"180"_s);
  Type(u"EditHSAHSA"_s, u"12"_s);
  ASSERT_EQ(Results(), (std::vector<QString>{u"-4,72"_s, u"-0,88"_s, u"180"_s, u"0"_s}));
  Type(u"EditHSAAxis"_s, u""_s);
  EXPECT_EQ(Results(), none);
  Type(u"EditHSAAxis"_s, u"180"_s);
  ASSERT_EQ(Text(u"EditHSASph0"_s), u"-4,72"_s);
  messages.Clear();
  Type(u"EditHSAHSA"_s, u"0"_s);  // below 5: reported, emptied, never converted
  EXPECT_EQ(messages.Texts(Kind::Error).size(), 1u);
  EXPECT_EQ(Text(u"EditHSAHSA"_s), u""_s);
  EXPECT_EQ(Results(), none);
  // A cylinder that newly needs an axis: nothing until the axis is there.
  Type(u"EditHSAHSA"_s, u"12"_s);
  Type(u"EditHSACyl"_s, u"0"_s);
  ASSERT_EQ(Text(u"EditHSASph0"_s), u"-4,72"_s);
  Control(u"EditHSAAxis"_s)->clear();
  Type(u"EditHSACyl"_s, u"0,25"_s);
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
    Control(u"EditQ"_s)->clear();
    Control(u"EditExc"_s)->clear();
    Type(QString::fromUtf8(c.field), QString::fromUtf8(c.typed));
    EXPECT_EQ(Text(QString::fromUtf8(c.other)), QString::fromUtf8(c.otherText)) << c.typed;
    const bool fromQ = QString::fromUtf8(c.field) == u"EditQ"_s;
    const CliRun cli = Calc({"q", fromQ ? "--q" : "--ecc", c.typed}, ',');
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ((fromQ ? "Mittlere Exzentrizität: " : "Q-Wert: ") + Text(QString::fromUtf8(c.other)).toStdString() + "\n", cli.out);
  }
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(ConverterPages, QValueRoundTripKeepsWhatWasTyped) {
  form->BringToFront(kPageQWert);
  // Enter in the Q field converts and moves on to the eccentricity.
  Control(u"EditQ"_s)->setFocus();
  TypeHere(u"0,25"_s);
  EXPECT_EQ(Focused(), u"EditExc"_s);
  EXPECT_EQ(Text(u"EditExc"_s), u"-0,50"_s);
  // Passing through the converted eccentricity leaves the typed Q-value alone.
  QTest::keyClick(Control(u"EditExc"_s), Qt::Key_Return);
  EXPECT_EQ(Text(u"EditQ"_s), u"0.25"_s);
  Type(u"EditQ"_s, u"-10"_s);
  EXPECT_EQ(Text(u"EditExc"_s), u"3,16"_s);
  Control(u"EditExc"_s)->setFocus();
  QTest::keyClick(Control(u"EditExc"_s), Qt::Key_Tab);
  EXPECT_EQ(Text(u"EditQ"_s), u"-10.00"_s);  // not the -9,99 of 3,16 squared
  // A typed eccentricity converts back.
  Type(u"EditExc"_s, u"0,5"_s);
  EXPECT_EQ(Text(u"EditQ"_s), u"-0,25"_s);
  // Emptying a field takes away what was converted from it, not what the user typed.
  Type(u"EditExc"_s, u""_s);
  EXPECT_EQ(Text(u"EditQ"_s), u""_s);
  Type(u"EditQ"_s, u"-0,36"_s);
  Type(u"EditQ"_s, u""_s);
  EXPECT_EQ(Text(u"EditExc"_s), u""_s);
  Type(u"EditExc"_s, u"0,6"_s);
  Type(u"EditQ"_s, u""_s);
  EXPECT_EQ(Text(u"EditExc"_s), u"0.60"_s);
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(ConverterPages, NamesAndEnterOrder) {
  const char* hsaOrder[] = {"EditHSASph", "EditHSACyl", "EditHSAAxis", "EditHSAHSA"};
  for (size_t i = 0; i + 1 < std::size(hsaOrder); ++i)
    EXPECT_EQ(Control(QString::fromUtf8(hsaOrder[i]))->nextInFocusChain(), Control(QString::fromUtf8(hsaOrder[i + 1])))
        << hsaOrder[i];
  EXPECT_EQ(Control(u"EditQ"_s)->nextInFocusChain(), Control(u"EditExc"_s));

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
    TOrvekEdit* e = Control(QString::fromUtf8(f.name));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Digits(), f.digits) << f.name;
    EXPECT_EQ(e->RoundIt(), f.step) << f.name;
    EXPECT_EQ(e->MinValue(), f.min) << f.name;
    EXPECT_EQ(e->MaxValue(), f.max) << f.name;
    EXPECT_EQ(e->DefaultValue(), f.defaultValue) << f.name;
    EXPECT_EQ(e->DATField(), QString::fromUtf8(f.displayName)) << f.name;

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

// The first-fit proposal carried to the prescription-lens page as the eye's trial lens
// ("Als Messlinse übernehmen"): filled as if typed, then over-refracted with the keyboard as
// a practitioner does; compared with quon-calc refit given the same trial lens.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QTest>

#include <clocale>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedMessages.h"
#include "TestLocale.h"
#include "cli/CliRun.h"
#include "controls/OrvekEdit.h"
#include "controls/WidgetFactories.h"
#include "gui/WidgetTestSupport.h"
#include "gui/pages/TestPageHost.h"
#include "pages/RefitPage.h"
#include "workflows/FirstFit.h"
#include "workflows/TrialLens.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = ScriptedMessages::Kind;
using workflows::firstfit::EyeInput;
namespace triallens = workflows::triallens;

class TrialLensCarry : public OnePageTest<TRefitPage, kPageRefit> {
 protected:
  void SetUp() override {
    OnePageTest::SetUp();
    // The first-fit page in front, the keyboard on a stand-in for its button "Als Messlinse
    // übernehmen".
    takeButton = new QPushButton(u"Als Messlinse übernehmen"_s, form->Page(kPageFirstFit));
    takeButton->setObjectName(u"BtnTakeTrialLens"_s);
    takeButton->show();
    form->BringToFront(kPageFirstFit);
    takeButton->setFocus();
    QApplication::processEvents();
  }

  // The proposal of the first-fit page for these values, as its result box shows it.
  static triallens::TrialLensCarry ProposalFor(const EyeInput& in, bool prism, bool right,
                                               workflows::firstfit::ResultView* edit = nullptr) {
    TKiroCalculate engine;
    workflows::firstfit::EyeState state;
    auto out = workflows::firstfit::ProposeEye(
        engine, in, state, [prism](double) { return prism; }, LocaleDecimalSeparator());
    EXPECT_EQ(out.status, workflows::firstfit::ProposalStatus::Proposed);
    if (edit) *edit = out.view;
    return triallens::CarryTrialLens(engine.LensDesign(), engine.LensType(), out.view, right);
  }

  void Take(const QString& eye, const triallens::TrialLensCarry& lens) {
    page->TakeTrialLens(eye == u"RA"_s ? TEye::Right : TEye::Left, lens);
    QApplication::processEvents();
  }

  // Types into whatever has the focus and leaves it with Enter; a list takes the text as
  // its keyboard search.
  void Key(const QString& text) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr) << text.toStdString();
    if (!text.isEmpty()) QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Return);
    QApplication::processEvents();
  }
  QString Caption(const QString& name) { return ControlNamed<QLabel>(*form, name)->text(); }
  QString ListText(const QString& name) { return ControlNamed<QComboBox>(*form, name)->currentText(); }

  // What a practitioner sees of one eye's controls, by name without the eye's prefix.
  QMap<QString, QString> EyeControls(const QString& eye) {
    QMap<QString, QString> seen;
    for (QWidget* w : form->findChildren<QWidget*>()) {
      // The page's controls; the "Rechenweg" window names its eye in its title.
      if (!w->objectName().startsWith(eye) || w->window() != form.get()) continue;
      QString v = w->isHidden() ? u"hidden "_s : u"shown "_s;
      if (auto* e = qobject_cast<QLineEdit*>(w))
        v += e->text();
      else if (auto* c = qobject_cast<QComboBox*>(w))
        v += QString::number(c->currentIndex()) + u' ' + c->currentText();
      else if (auto* b = qobject_cast<QAbstractButton*>(w))
        v += b->isChecked() ? u"checked"_s : u"unchecked"_s;
      else if (auto* l = qobject_cast<QLabel*>(w))
        v += l->text();
      else
        continue;
      seen.insert(w->objectName().mid(2), v);
    }
    return seen;
  }

  QPushButton* takeButton = nullptr;
};

// Two views of an eye's controls are alike, control by control.
void ExpectSame(const QMap<QString, QString>& seen, const QMap<QString, QString>& expected, const std::string& what) {
  EXPECT_EQ(seen.keys(), expected.keys()) << what;
  for (auto it = expected.begin(); it != expected.end(); ++it)
    EXPECT_EQ(seen.value(it.key()), it.value()) << what << ": " << it.key().toStdString();
}

// One carry and the over-refraction after it: the proposal, the values typed from the
// sphere on with Enter, and the same trial lens as quon-calc refit takes it.
struct CarryCase {
  const char* name;
  const char* locale;
  const char* eye;
  EyeInput proposal;
  bool prism;
  // quon-calc's --trial-… options.
  std::vector<std::pair<const char*, const char*>> trial;
  // Sphere, cylinder, axis, vertex distance and rotation, typed from the sphere on.
  std::vector<const char*> typed;
  // The final material: what is typed into its list, and the item that chooses.
  const char* finalMatTyped;
  const char* finalMat;
  bool btx;  // the answer to the BTX question, whenever it comes
};

void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name << " " << c.locale; }

class TrialLensCarryAndCli : public TrialLensCarry, public ::testing::WithParamInterface<CarryCase> {
 protected:
  void SetUp() override {
    ASSERT_NE(std::setlocale(LC_ALL, GetParam().locale), nullptr) << GetParam().locale;
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale).section(u'.', 0, 0)));
    TrialLensCarry::SetUp();
  }
  void TearDown() override {
    std::setlocale(LC_ALL, kTestLocale);
    QLocale::setDefault(QLocale(QString::fromLatin1(kTestLocale).section(u'.', 0, 0)));
  }
};

TEST_P(TrialLensCarryAndCli, SameLensAsTyped) {
  const CarryCase& c = GetParam();
  const QString eye = QString::fromUtf8(c.eye);
  const QString other = eye == u"RA"_s ? u"LA"_s : u"RA"_s;
  const char sep = LocaleDecimalSeparator();
  const auto otherBefore = EyeControls(other);
  messages.answers = std::deque<bool>(20, c.btx);

  const triallens::TrialLensCarry lens = ProposalFor(c.proposal, c.prism, eye == u"RA"_s);
  ASSERT_TRUE(lens.Carried()) << lens.refusal;
  Take(eye, lens);
  EXPECT_TRUE(messages.log.empty());
  EXPECT_EQ(form->PageInFront(), kPageRefit);
  EXPECT_EQ(ListText(eye + u"ComboBoxMLTyp"_s), Q(lens.trialType));
  EXPECT_EQ(ListText(eye + u"ComboBoxHLMat"_s), u"ZYQ"_s);
  // The trial values stand as typed ones do, editable; the final radii are prefilled.
  for (const triallens::CarriedField& f : lens.fields) {
    TOrvekEdit* field = Field(eye + Q(f.field->name));
    EXPECT_TRUE(Shown(eye + Q(f.field->name)));
    EXPECT_TRUE(field->isEnabled() && !field->isReadOnly());
    EXPECT_EQ(field->text(), Q(orvek::FormatOnExit(f.text, *f.field).text)) << f.field->name;
  }
  EXPECT_EQ(Text(eye + u"EditRflRZ"_s), Q(lens.fields[0].text));
  EXPECT_EQ(FocusedName(), eye + u"EditRefitSph"_s);

  // The over-refraction and the final material, typed from there on with Enter alone.
  for (const char* value : c.typed) Key(QString::fromUtf8(value));
  EXPECT_EQ(FocusedName(), eye + u"ComboBoxRZMat"_s);
  Key(QString::fromUtf8(c.finalMatTyped));
  EXPECT_TRUE(messages.Texts(Kind::Error).empty());
  ASSERT_TRUE(Shown(eye + u"GroupBoxFinal"_s));
  const bool pageAsked = !messages.Texts(Kind::Confirm).empty();
  ControlNamed<QPushButton>(*form, eye + u"BtnRefitToClipboard"_s)->click();
  const QString order = ClipboardText().replace(u"\r\n"_s, u"\n"_s);

  // quon-calc with the trial lens typed as options; the final radii as the page prefills them.
  std::vector<std::string> argv = {"refit", "--eye", c.eye, "--trial-mat", "ZYQ"};
  for (const auto& [option, value] : c.trial) argv.insert(argv.end(), {option, value});
  const char* overOptions[] = {"--sph", "--cyl", "--axis", "--hsa", "--stab"};
  for (size_t i = 0; i < c.typed.size(); ++i) argv.insert(argv.end(), {overOptions[i], c.typed[i]});
  argv.insert(argv.end(), {"--final-rfl", Text(eye + u"EditRflRZ"_s).toStdString(), "--final-mat", c.finalMat, "--dg",
                           std::string("9") + sep + "6", "--btx", c.btx ? "yes" : "no", "--json"});
  const CliRun calc = Calc(argv, sep);
  ASSERT_EQ(calc.status, 0) << calc.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(calc.out)).object();
  EXPECT_EQ(Caption(eye + u"LabelFinalType"_s), json[u"designText"_s].toString());
  EXPECT_EQ(Caption(eye + u"LabelFinalParams"_s), json[u"geometryLine"_s].toString());
  EXPECT_EQ(Caption(eye + u"LabelFinalParams1"_s), json[u"powerLine"_s].toString());
  EXPECT_EQ(Text(eye + u"EditFinalCLTyp"_s), json[u"typeCode"_s].toString());
  EXPECT_EQ(order, json[u"orderText"_s].toString());
  EXPECT_EQ(pageAsked, json[u"btxAsked"_s].toBool());
  ExpectSame(EyeControls(other), otherBefore, "other eye");
}

INSTANTIATE_TEST_SUITE_P(
    Proposals, TrialLensCarryAndCli,
    ::testing::Values(
        CarryCase{"SPH",
                  "de_DE.UTF-8",
                  "RA",
                  {7.80, 7.60, 0, 0.45, 11.5, -3, -1, 180, 12},
                  false,
                  {{"--trial-type", "SPH"}, {"--trial-rfl", "7,85"}, {"--trial-fl", "-2,50"}},
                  {"-0,25", "-0,50", "180", "12", "0"},
                  "Boston-EQ",
                  "Boston-EQ-UV",
                  false},
        CarryCase{"VP-Classic as VPT",
                  "C.UTF-8",
                  "LA",
                  {7.80, 7.60, 0, 0.45, 11.1, -3, -2.25, 180, 12},
                  true,
                  {{"--trial-type", "VPT"},
                   {"--trial-rfl", "7.85"},
                   {"--trial-fl", "-2.50"},
                   {"--trial-st", "0"},
                   {"--trial-a", "0"}},
                  {"0.25", "-1.00", "175", "12", "4"},
                  "Boston-ES-",
                  "Boston-ES-UV",
                  false},
        CarryCase{"RT from a toric back",
                  "de_DE.UTF-8",
                  "RA",
                  {8.00, 7.30, 0, 0.45, 11.5, -2, -6, 180, 12},
                  false,
                  {{"--trial-type", "RT"}, {"--trial-rfl", "8,05"}, {"--trial-rst", "7,45"}, {"--trial-fl", "-1,75"}},
                  {"-0,50", "-1,25", "5", "12", "0"},
                  "Boston-XO",
                  "Boston-XO2-UV",
                  true},
        CarryCase{"RT from MAC",
                  "C.UTF-8",
                  "RA",
                  {7.80, 7.30, 0, 0.45, 11.5, -2, -4, 180, 12},
                  false,
                  {{"--trial-type", "RT"}, {"--trial-rfl", "7.85"}, {"--trial-rst", "7.50"}, {"--trial-fl", "-1.75"}},
                  {"-0.25", "-0.75", "90", "13", "0"},
                  "Boston-EQ",
                  "Boston-EQ-UV",
                  false},
        CarryCase{"QUON-F BTC as BT/BTC",
                  "de_DE.UTF-8",
                  "LA",
                  {8.00, 7.30, 0, 0.55, 11.5, -2, -3.5, 180, 12},
                  false,
                  {{"--trial-type", "BT"},
                   {"--trial-rfl", "8,00"},
                   {"--trial-rst", "7,45"},
                   {"--trial-fl", "-2,00"},
                   {"--trial-st", "-5,00"}},
                  {"0,50", "0", "0", "12", "0"},
                  "Pa-",
                  "Pa-HDS-UV",
                  false}));

// A proposal with no trial lens says why and changes nothing, not even the page in front.
TEST_F(TrialLensCarry, RefusedTypeChangesNothing) {
  Choose(u"RAComboBoxMLTyp"_s, u"SPH - Sphärisch"_s);
  Type(u"RAEditRefitRfl"_s, u"7,80"_s);
  form->BringToFront(kPageFirstFit);
  takeButton->setFocus();
  QApplication::processEvents();
  const auto right = EyeControls(u"RA"_s);
  const auto left = EyeControls(u"LA"_s);
  messages.Clear();

  const triallens::TrialLensCarry mac = ProposalFor({7.80, 7.30, 0, 0.45, 11.5, -2, -2.5, 180, 12}, false, true);
  ASSERT_FALSE(mac.Carried());
  Take(u"RA"_s, mac);
  ASSERT_EQ(messages.log.size(), 1u);
  EXPECT_EQ(messages.log[0].kind, Kind::Information);
  EXPECT_EQ(messages.log[0].text, Q(triallens::kMsgNoTypeMac));
  EXPECT_EQ(form->PageInFront(), kPageFirstFit);
  EXPECT_EQ(FocusedName(), u"BtnTakeTrialLens"_s);
  ExpectSame(EyeControls(u"RA"_s), right, "right eye");
  ExpectSame(EyeControls(u"LA"_s), left, "left eye");
}

// An eye that holds a trial lens is asked before it is replaced, "Nein" pressed by Enter:
// "Nein" keeps every control of the page as it was, "Ja" replaces that eye's trial lens as a
// whole and the lens follows it; the other eye stays as it is either way.
TEST_F(TrialLensCarry, ReplacingAsksFirst) {
  for (const QString& eye : {u"RA"_s, u"LA"_s}) {
    Choose(eye + u"ComboBoxMLTyp"_s, u"BTX - Bitorisch schiefgekreuzt"_s);
    Type(eye + u"EditRefitRfl"_s, u"7,80"_s);
    Type(eye + u"EditRefitRst"_s, u"7,40"_s);
    Type(eye + u"EditRefitDptfl"_s, u"-3,00"_s);
    Type(eye + u"EditRefitDptst"_s, u"-5,00"_s);
    Type(eye + u"EditRefitA"_s, u"10"_s);
    Choose(eye + u"ComboBoxHLMat"_s, u"Boston-EQ-UV"_s);
    Type(eye + u"EditRefitSph"_s, u"-0,50"_s);
    Type(eye + u"EditRefitHSA"_s, u"12"_s);
    messages.answers = {true};
    Choose(eye + u"ComboBoxRZMat"_s, u"Boston-ES-UV"_s);
    ASSERT_TRUE(Shown(eye + u"GroupBoxFinal"_s));
  }
  const triallens::TrialLensCarry sph = ProposalFor({7.80, 7.60, 0, 0.45, 11.5, -3, -1, 180, 12}, false, true);
  const auto right = EyeControls(u"RA"_s);
  const auto left = EyeControls(u"LA"_s);
  form->BringToFront(kPageFirstFit);
  takeButton->setFocus();
  messages.Clear();

  messages.answers = {false};
  Take(u"RA"_s, sph);
  ASSERT_EQ(messages.log.size(), 1u);
  EXPECT_EQ(messages.log[0].kind, Kind::Confirm);
  EXPECT_EQ(messages.log[0].text, u"Die Messlinse des rechten Auges ersetzen?"_s);
  EXPECT_EQ(messages.log[0].defaultAnswer, TMessages::TAnswer::No);
  EXPECT_EQ(form->PageInFront(), kPageRefit);  // what was kept is in sight
  EXPECT_EQ(FocusedName(), u"RAComboBoxMLTyp"_s);
  ExpectSame(EyeControls(u"RA"_s), right, "right eye");
  ExpectSame(EyeControls(u"LA"_s), left, "left eye");

  messages.Clear();
  messages.answers = {true};
  Take(u"LA"_s, ProposalFor({7.80, 7.60, 0, 0.45, 11.5, -3, -1, 180, 12}, false, false));
  ASSERT_FALSE(messages.log.empty());
  EXPECT_EQ(messages.log[0].text, u"Die Messlinse des linken Auges ersetzen?"_s);
  EXPECT_TRUE(messages.Texts(Kind::Error).empty());
  ExpectSame(EyeControls(u"RA"_s), right, "right eye");
  EXPECT_EQ(ListText(u"LAComboBoxMLTyp"_s), u"SPH - Sphärisch"_s);
  EXPECT_EQ(ListText(u"LAComboBoxHLMat"_s), u"ZYQ"_s);
  // No value of the lens before stays, not even where the spherical type hides it.
  EXPECT_EQ(Text(u"LAEditRefitRfl"_s), u"7.85"_s);
  EXPECT_EQ(Text(u"LAEditRefitDptfl"_s), u"-2.50"_s);
  for (const char* hidden : {"LAEditRefitRst", "LAEditRefitDptst", "LAEditRefitA"}) {
    EXPECT_FALSE(Shown(QString::fromUtf8(hidden)));
    EXPECT_EQ(Text(QString::fromUtf8(hidden)), u""_s) << hidden;
  }
  // The over-refraction typed before is kept and now gives the lens of the new trial lens;
  // the keyboard is on its sphere, whose value the next key replaces.
  ASSERT_TRUE(Shown(u"LAGroupBoxFinal"_s));
  EXPECT_EQ(FocusedName(), u"LAEditRefitSph"_s);
  EXPECT_EQ(Field(u"LAEditRefitSph"_s)->selectedText(), Text(u"LAEditRefitSph"_s));
  Key(u"-0,75"_s);
  EXPECT_EQ(Text(u"LAEditRefitSph"_s), u"-0.75"_s);
  // The left eye's lens as quon-calc gives it for the spherical trial lens 7,85 with this
  // power: the final radii as the trial radius prefilled both, the over-refraction kept.
  const auto cliLens = [](const char* trialPower) {
    const CliRun calc =
        Calc({"refit", "--eye",       "LA",       "--trial-type", "SPH",          "--trial-mat", "ZYQ", "--trial-rfl",
              "7,85",  "--trial-fl",  trialPower, "--sph",        "-0,75",        "--hsa",       "12",  "--final-rfl",
              "7,85",  "--final-rst", "7,85",     "--final-mat",  "Boston-ES-UV", "--dg",        "9,6", "--json"});
    EXPECT_EQ(calc.status, 0) << calc.err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(calc.out)).object();
    return QStringList{json[u"geometryLine"_s].toString(), json[u"powerLine"_s].toString()};
  };
  EXPECT_EQ((QStringList{Caption(u"LALabelFinalParams"_s), Caption(u"LALabelFinalParams1"_s)}), cliLens("-2,50"));

  // The carried values are the fields' values, no more: one changed by hand changes the lens.
  Type(u"LAEditRefitDptfl"_s, u"-3,00"_s);
  EXPECT_EQ((QStringList{Caption(u"LALabelFinalParams"_s), Caption(u"LALabelFinalParams1"_s)}), cliLens("-3,00"));
  ExpectSame(EyeControls(u"RA"_s), right, "right eye");
}

// A value the practitioner emptied in the box is left for them to type: the rest is carried,
// and the keyboard waits on the empty field.
TEST_F(TrialLensCarry, EmptiedValueIsLeftToType) {
  workflows::firstfit::ResultView box;
  ProposalFor({8.00, 7.30, 0, 0.45, 11.5, -2, -3.5, 180, 12}, false, true, &box);
  box.dptfl.clear();
  Take(u"RA"_s, triallens::CarryTrialLens(CLD_QUON, CLT_BTC, box, true));
  EXPECT_TRUE(messages.log.empty());
  EXPECT_EQ(Text(u"RAEditRefitDptst"_s), u"-5.00"_s);
  EXPECT_EQ(ListText(u"RAComboBoxHLMat"_s), u"ZYQ"_s);
  EXPECT_EQ(FocusedName(), u"RAEditRefitDptfl"_s);
  Key(u"-1,75"_s);
  EXPECT_TRUE(messages.log.empty());
  EXPECT_EQ(FocusedName(), u"RAEditRefitDptst"_s);
}

// A carried value that the page's checks refuse does what the same value typed does: its
// message, the focus kept on it, and nothing typed after it. The box edited by the
// practitioner is carried into the right eye and typed by hand into the left.
TEST_F(TrialLensCarry, RefusedValueBehavesAsTyped) {
  const EyeInput btc = {8.00, 7.30, 0, 0.45, 11.5, -2, -3.5, 180, 12};
  struct Case {
    const char* name;
    const char* field;  // edited in the box
    const char* text;
    std::vector<const char*> message;  // error messages, in order
    const char* focus;
  } cases[] = {
      {"radii too close", "r0st", "7,90", {"Rfl-Rst <0.2mm"}, "EditRefitRst"},
      {"steep radius flatter", "r0st", "8,20", {"Rfl < Rst"}, "EditRefitRst"},
      {"steep power above flat", "dptst", "-1,50", {"BT: dptfl<dptst"}, "EditRefitDptst"},
      {"flat radius out of range", "r0fl", "25", {}, "EditRefitRfl"},
  };
  for (const Case& c : cases) {
    form->Reset();
    form->BringToFront(kPageFirstFit);
    takeButton->setFocus();
    messages.Clear();
    workflows::firstfit::ResultView box;
    ProposalFor(btc, false, true, &box);
    std::string& edited = std::string(c.field) == "r0st"    ? box.r0st
                          : std::string(c.field) == "dptst" ? box.dptst
                                                            : box.r0fl;
    edited = c.text;
    const triallens::TrialLensCarry lens = triallens::CarryTrialLens(CLD_QUON, CLT_BTC, box, true);
    Take(u"RA"_s, lens);
    const std::vector<ScriptedMessages::Entry> carried = messages.log;
    EXPECT_EQ(FocusedName(), u"RA"_s + QString::fromUtf8(c.focus)) << c.name;
    EXPECT_EQ(ListText(u"RAComboBoxHLMat"_s), u""_s) << c.name;  // the material is not chosen yet
    const auto right = EyeControls(u"RA"_s);

    // The same typed by hand, up to the refused value, once the keyboard has left the
    // refused value without leaving it (which would check it again).
    {
      TOrvekEdit::TExitSuspension quiet;
      ControlNamed<QComboBox>(*form, u"LAComboBoxMLTyp"_s)->setFocus();
      QApplication::processEvents();
    }
    messages.Clear();
    Choose(u"LAComboBoxMLTyp"_s, Q(lens.trialType));
    for (const triallens::CarriedField& f : lens.fields) {
      Type(u"LA"_s + Q(f.field->name), Q(f.text));
      if (FocusedName() == u"LA"_s + Q(f.field->name)) break;
    }
    ASSERT_EQ(messages.log.size(), carried.size()) << c.name;
    for (size_t i = 0; i < carried.size(); ++i) {
      EXPECT_EQ(messages.log[i].kind, carried[i].kind) << c.name;
      EXPECT_EQ(messages.log[i].text, carried[i].text) << c.name;
    }
    std::vector<QString> expected;
    for (const char* m : c.message) expected.push_back(QString::fromUtf8(m));
    if (!expected.empty()) {
      EXPECT_EQ(messages.Texts(Kind::Error), expected) << c.name;
    }
    EXPECT_EQ(FocusedName(), u"LA"_s + QString::fromUtf8(c.focus)) << c.name;
    ExpectSame(EyeControls(u"LA"_s), right, c.name);
  }
}

}  // namespace

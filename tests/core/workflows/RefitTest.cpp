/*
 * Tests the refit page's helpers and its calculation of the final lens from a trial lens and an
 * over-refraction. The helpers are checked first: they turn list texts into lens types and
 * refraction indices, set which trial fields are shown, run the checks made when a trial field is
 * left, carry trial radii into the final fields, and convert the over-refraction to vertex
 * distance zero. The RefitLens fixture then fills one eye's RefitInputs and passes them through
 * CalculateRefitLens, whose outcome, message and display texts are checked. The BTX question
 * reaches a caller callback, the engine's own callback, or a BtxAnswerMemory. The last suites feed
 * in extreme and non-finite values, and check the order text and the range check on the final
 * powers.
 */
#include "workflows/Refit.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Used to put NaN and both infinities into each input field, where they must count as an empty
// field and never as a number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using namespace workflows::refit;
using workflows::kNoValue;
using T = TContactLensTypes;

// The front-toric axis is shown to one decimal and the residual to two, both with the given
// separator. So 87.29 becomes "87,3" and -0.0832 becomes "-0,08".
TEST(RefitPage, BtxQuestionShowsAxisAndResidual) {
  EXPECT_EQ(workflows::refit::BtxQuestionText({87.29, -0.0832}, ','),
            "Die Berechnung der Endlinse ergibt eine BTX - Linse!\n"
            "Die Achse des Vordertorus liegt in 87,3° Tabo\n"
            "Der errechnete Restastigmatismus beträgt -0,08dpt\n"
            "BTX als endgültige Linse berechnen?");
  // A residual that rounds to zero is shown without a sign.
  EXPECT_NE(workflows::refit::BtxQuestionText({87.3, -0.001}, '.').find("beträgt 0.00dpt"), std::string::npos);
}

// Each list text is matched twice. GetLensType gives the type for the calculation and
// ContactLensType gives the type for the leave checks. The two differ on the BT/BTC item (sBTC
// against sBT). A padded lower-case spelling of that item is accepted only by GetLensType.
TEST(RefitPage, LensTypeFromListText) {
  struct Case {
    std::string_view text;
    T forCalculation;  // GetLensType
    T forChecks;       // ContactLensType
  };
  const Case cases[] = {
      {kTrialTypeItems[0], T::sRT, T::sRT},     {kTrialTypeItems[1], T::sBTC, T::sBT},
      {kTrialTypeItems[2], T::sBTX, T::sBTX},   {kTrialTypeItems[3], T::sVPT, T::sVPT},
      {kTrialTypeItems[4], T::sSPH, T::sSPH},   {kTrialTypePrompt, T::sNone, T::sNone},
      {"  bt/btc - bitorisch ", T::sBTC, T::sNone}, {"", T::sNone, T::sNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetLensType(c.text), c.forCalculation) << c.text;
    EXPECT_EQ(ContactLensType(c.text), c.forChecks) << c.text;
  }
}

// The prompt and the empty text fall back to 1.439. A padded lower-case name, and a name with
// different capitals, get the same index as the listed spelling.
TEST(RefitPage, RefractionIndexOfMaterial) {
  struct Case {
    std::string_view text;
    double index;
  };
  const Case cases[] = {{"ZYQ", 1.427},           {"Boston-EQ-UV", 1.439},
                        {" boston-es-uv ", 1.444}, {"Boston-ES2-UV", 1.428},
                        {"Boston-XO2-UV", 1.422},  {"PA-HDS-UV", 1.449},
                        {"Pa-HDS-UV", 1.449},      {kFinalMaterialPrompt, 1.439},
                        {"", 1.439}};
  // The check below relies on 1.439 being the fallback. Any listed material other than the one
  // named in the loop that returned 1.439 would mean its name was not recognised.
  for (const Case& c : cases) EXPECT_EQ(GetRefractionIndex(c.text), c.index) << c.text;
  // Every material of the lists has its own index, except Boston-EQ-UV that equals the fallback.
  for (bool right : {true, false})
    for (auto item : TrialMaterialItems(right))
      EXPECT_TRUE(GetRefractionIndex(item) != 1.439 || item == "Boston-EQ-UV") << item;
  // A text counts as chosen only against the list it is checked with. The same name is chosen in
  // the left-eye list but not in the right-eye list. The prompt never counts as chosen. An empty
  // text counts as chosen only when the last argument is true.
  EXPECT_TRUE(MaterialChosen("Pa-HDS-UV", TrialMaterialItems(false), false));
  EXPECT_FALSE(MaterialChosen("Pa-HDS-UV", TrialMaterialItems(true), false));
  EXPECT_FALSE(MaterialChosen(kTrialMaterialPrompt, TrialMaterialItems(true), false));
  EXPECT_TRUE(MaterialChosen("", TrialMaterialItems(true), true));
}

// Gives the caption the layout assigns to a label, or "<unchanged>" when the layout leaves that
// label out. This lets the case table state that a label keeps its current caption.
std::string CaptionOf(const TrialTypeLayout& layout, std::string_view label) {
  for (const auto& c : layout.captions)
    if (c.label == label) return std::string(c.caption);
  return "<unchanged>";
}

// Only the indices 0 to 4 of the type list give a layout; -1 (nothing selected) and 5 give none.
TEST(RefitPage, TrialTypeLayout) {
  EXPECT_FALSE(TrialTypeSelected(-1));
  EXPECT_FALSE(TrialTypeSelected(5));
  struct Case {
    int index;
    bool rst, dptst, a;
    const char *dptfl1, *dptfl2, *dptst1, *dptst2, *labA;
  };
  // Index by index: RT shows the steep radius only, BT adds the steep power, and BTX adds the axis
  // captioned "Ag". VPT hides the steep radius and relabels the power and axis captions. SPH hides
  // all three and leaves the steep captions as they were.
  const Case cases[] = {
      {0, true, false, false, "F´", "Flach", "F´", "Steil", "<unchanged>"},
      {1, true, true, false, "F´", "Flach", "F´", "Steil", "<unchanged>"},
      {2, true, true, true, "F´", "Flach", "F´", "Steil", "Ag"},
      {3, false, true, true, "Sph.", "", "Zyl.", "", "Achse"},
      {4, false, false, false, "F´", "", "<unchanged>", "<unchanged>", "<unchanged>"},
  };
  for (const Case& c : cases) {
    const auto layout = TrialTypeSelected(c.index);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->rstVisible, c.rst) << c.index;
    EXPECT_EQ(layout->dptstVisible, c.dptst) << c.index;
    EXPECT_EQ(layout->aVisible, c.a) << c.index;
    EXPECT_EQ(CaptionOf(*layout, "LabRefitRfl1"), "R0");
    EXPECT_EQ(CaptionOf(*layout, "LabRefitdptfl1"), c.dptfl1) << c.index;
    EXPECT_EQ(CaptionOf(*layout, "LabRefitdptfl2"), c.dptfl2) << c.index;
    EXPECT_EQ(CaptionOf(*layout, "LabRefitdptst1"), c.dptst1) << c.index;
    EXPECT_EQ(CaptionOf(*layout, "LabRefitdptst2"), c.dptst2) << c.index;
    EXPECT_EQ(CaptionOf(*layout, "LabRefitA"), c.labA) << c.index;
  }
}

TEST(RefitPage, TrialFieldNamesFollowTheType) {
  // On a front-toric trial lens the power fields hold sphere and cylinder; every other type
  // keeps the fields' own names.
  for (int index = 0; index < 5; ++index) {
    const auto layout = TrialTypeSelected(index);
    ASSERT_TRUE(layout);
    const bool vpt = index == 3;
    // kDptfl, kDptst and kA are the field descriptors whose display names the layout keeps for
    // every type except VPT.
    EXPECT_EQ(layout->dptflName, vpt ? "Messlinse Sph." : kDptfl.displayName) << index;
    EXPECT_EQ(layout->dptstName, vpt ? "Messlinse Zyl." : kDptst.displayName) << index;
    EXPECT_EQ(layout->aName, kA.displayName) << index;
  }
}

// CheckTrialField runs only the check that belongs to the field just left and to the lens type. A
// radius field left on RT, BT or BTX checks the radii, and only when both hold values. A power
// field left on BT or BTX checks the powers. An empty message means the check passed.
// showFinalSteep is true only when a radius check has passed.
TEST(RefitPage, ChecksOnLeavingATrialField) {
  struct Case {
    const char* what;
    T type;
    LeftField left;
    double rfl, rst, dptfl, dptst;
    const char* message;
    bool showFinalSteep;
  };
  // kNoValue stands for an empty field throughout the case table.
  const double no = kNoValue;
  // On BT and BTX the flat power must not lie below the steep one. -3.00 against -2.50 is refused,
  // while -3.00 against -5.25 passes.
  const Case cases[] = {
      {"radii 0.20 apart", T::sRT, LeftField::TrialRst, 7.80, 7.60, no, no, "Rfl-Rst <0.2mm", false},
      {"radii 0.25 apart", T::sRT, LeftField::TrialRst, 7.80, 7.55, no, no, "", true},
      {"flat radius left", T::sBTX, LeftField::TrialRfl, 7.80, 7.55, no, no, "", true},
      {"steep larger", T::sBT, LeftField::TrialRfl, 7.60, 7.80, no, no, "Rfl < Rst", false},
      {"steep radius empty", T::sRT, LeftField::TrialRfl, 7.80, no, no, no, "", false},
      {"no radius check on VPT", T::sVPT, LeftField::TrialRfl, 7.80, 7.80, no, no, "", false},
      {"other field left", T::sRT, LeftField::Other, 7.80, 7.80, -3, -2.5, "", false},
      {"BT powers", T::sBT, LeftField::TrialDptst, 7.80, 7.40, -3.00, -2.50, "BT: dptfl<dptst", false},
      {"BTX powers", T::sBTX, LeftField::TrialDptfl, 7.80, 7.40, -3.00, -2.50, "BT: dptfl<dptst", false},
      {"BT powers fine", T::sBT, LeftField::TrialDptfl, 7.80, 7.40, -3.00, -5.25, "", false},
      {"no power check on RT", T::sRT, LeftField::TrialDptst, 7.80, 7.40, -3.00, -2.50, "", false},
      {"steep power empty", T::sBT, LeftField::TrialDptfl, 7.80, 7.40, -3.00, no, "", false},
  };
  for (const Case& c : cases) {
    const LeaveCheck check = CheckTrialField(c.type, c.left, c.rfl, c.rst, c.dptfl, c.dptst);
    EXPECT_EQ(check.message, c.message) << c.what;
    EXPECT_EQ(check.showFinalSteep, c.showFinalSteep) << c.what;
  }
  // Only the trial fields' control names map to a LeftField; a final-lens control such as the
  // final steep radius maps to Other.
  EXPECT_EQ(LeftFieldOf("EditRefitRst"), LeftField::TrialRst);
  EXPECT_EQ(LeftFieldOf("EditRstRZ"), LeftField::Other);
}

// The left trial radius is carried as text, with the separator, into the matching final field, and
// the panel is shown. When the trial flat radius is left and the fourth argument is false, the
// flat value fills both final fields. When that argument is true, only the flat final field is
// filled. The third argument is the value carried last time.
TEST(RefitPage, PrefillOfFinalRadii) {
  Prefill p = PrefillFinalRadii(LeftField::TrialRfl, 7.70, kNoValue, false, ',');
  EXPECT_EQ(p.rflRZ, "7,70");
  EXPECT_EQ(p.rstRZ, "7,70");
  EXPECT_TRUE(p.showPanel);
  EXPECT_TRUE(p.Carried());
  p = PrefillFinalRadii(LeftField::TrialRfl, 7.70, 7.80, true, ',');
  EXPECT_EQ(p.rflRZ, "7,70");
  EXPECT_FALSE(p.rstRZ);
  p = PrefillFinalRadii(LeftField::TrialRst, 7.35, kNoValue, true, '.');
  EXPECT_FALSE(p.rflRZ);
  EXPECT_EQ(p.rstRZ, "7.35");
  // Nothing to carry: no value, another field, or the value carried last time (the final
  // radii may have been set by hand since).
  for (const auto& [left, value, carried] :
       {std::tuple{LeftField::TrialRfl, kNoValue, kNoValue}, {LeftField::TrialDptfl, -3.0, kNoValue},
        {LeftField::TrialRfl, 7.80, 7.80}, {LeftField::TrialRst, 7.40, 7.40}}) {
    // Nothing is carried when the value is missing, when the field left is not a trial radius, or
    // when the value equals the one carried before.
    p = PrefillFinalRadii(left, value, carried, false, ',');
    EXPECT_FALSE(p.rflRZ || p.rstRZ || p.showPanel || p.Carried()) << value;
  }
}

// Completeness needs all four values, the vertex distance included. The same refraction in
// minus-cylinder form (-1.00 / -0.50 × 180) and in plus-cylinder form (-1.50 / +0.50 × 90) gives
// the same minus-cylinder texts. At 12 mm, -1 / (1 + 0.012) = -0.988, shown as -0,99. The other
// meridian, -1.5 / 1.018 = -1.474, leaves a cylinder of -0.486, shown as -0,49.
TEST(RefitPage, OverRefractionAtVertexDistanceZero) {
  TCalculationToric engine;
  EXPECT_TRUE(OverRefractionComplete(-1, 0, 0, 12));
  EXPECT_FALSE(OverRefractionComplete(-1, 0, 0, kNoValue));
  for (auto [sph, cyl, axis] : {std::tuple{-1.00, -0.50, 180.0}, {-1.50, 0.50, 90.0}}) {
    const auto t = OverRefractionAtZero(engine, sph, cyl, axis, 12, ',');
    ASSERT_TRUE(t);
    EXPECT_EQ(t->sph0, "-0,99");
    EXPECT_EQ(t->cyl0, "-0,49");
  }
  // 100 D at 10 mm lies on the conversion's pole, because 1 - 0.010 × 100 is zero, so no texts are
  // given.
  EXPECT_FALSE(OverRefractionAtZero(engine, 100, 0, 0, 10, ','));
  // Axis 180 is axis 0.
  EXPECT_EQ(OverRefractionAtZero(engine, -1.5, 0.5, 180, 12, ',')->cyl0,
            OverRefractionAtZero(engine, -1.5, 0.5, 0, 12, ',')->cyl0);
}

// One eye's inputs as the page holds them after a typical entry.
class RefitLens : public ::testing::Test {
 protected:
  // Each field carries a value and a visible flag. Fields written {kNoValue, true, true} stand for
  // a preset field the user emptied.
  RefitInputs in;
  // One engine serves every Run in a test, so what it keeps between runs, such as its own BTX
  // callback, carries over.
  TCalculationToric engine;

  // A spherical trial lens with a -0.50 over-refraction and final radii of 7.80 / 7.40. With these
  // inputs the calculation proposes a compensated bitoric lens.
  void SetUp() override {
    in.trialTypeText = std::string(kTrialTypeItems[4]);  // SPH: steep, power and axis hidden
    in.trialMaterialText = "Boston-EQ-UV";
    in.trialMaterialChosen = true;
    in.finalMaterialText = "Boston-EQ-UV";
    in.finalMaterialChosen = true;
    in.rfl = {7.80};
    in.rst = {kNoValue, false};
    in.dptfl = {-3.00};
    in.dptst = {kNoValue, false};
    in.a = {kNoValue, false};
    in.sph = {-0.50};
    in.cyl = {0.0};
    in.axis = {0.0};
    in.hsa = {12.0};
    in.stab = {0.0};
    in.rflRZ = {7.80};
    in.rstRZ = {7.40};
    in.dgRZ = {9.6};
  }

  // An empty answer leaves the BTX question to the engine's own callback, if one has been set.
  RefitResult Run(const TBtxAnswer& answer = {}) {
    return CalculateRefitLens(engine, in, ',', answer);
  }
};

TEST_F(RefitLens, CompensatedBitoricAndItsOrderText) {
  // result stays 0 on every path these tests check, and outcome carries the decision.
  const RefitResult r = Run();
  ASSERT_EQ(r.outcome, RefitResult::Outcome::Shown);
  EXPECT_EQ(r.result, 0);
  EXPECT_TRUE(r.message.empty());
  EXPECT_EQ(r.display.designText, "Bitorisch, kompensiertes Design (BTC)");
  // The first argument chooses "RA" or "LA" and the last chooses "Mit Rückgabe" or "Ohne
  // Rückgabe". OrderText joins the same lines with '\n'.
  EXPECT_EQ(OrderLines(true, r.display, true),
            (std::vector<std::string>{"RA:", "QUON-BTC ", "Boston-EQ-UV",
                                      "R0 fl. 7,80 / R0 st. 7,40   dg 9,6",
                                      "F´ fl. -3,50dpt / F´ st. -5,75dpt", "Mit Rückgabe"}));
  EXPECT_EQ(OrderText(false, r.display, false),
            "LA:\nQUON-BTC \nBoston-EQ-UV\nR0 fl. 7,80 / R0 st. 7,40   dg 9,6\n"
            "F´ fl. -3,50dpt / F´ st. -5,75dpt\nOhne Rückgabe");
}

TEST_F(RefitLens, HiddenFinalSteepRadiusGivesSphericalBack) {
  in.rstRZ = {kNoValue, false};
  const RefitResult r = Run();
  ASSERT_EQ(r.outcome, RefitResult::Outcome::Shown);
  // With no final steep value the engine copies the flat radius into R0st. The lens then turns
  // rotationally symmetric, and the texts switch to the single-radius form.
  EXPECT_EQ(engine.FinalLens.R0st, 7.80);
  EXPECT_EQ(r.display.designText, "Rotations-symmetrisches Design");
  EXPECT_EQ(r.display.typeCode, "QUON");
  EXPECT_EQ(r.display.geometryLine, "R0 7,80   dg 9,6");
  EXPECT_EQ(r.display.powerLine, "F´ -3,50dpt");
  // An empty but visible steep field (-99) counts the same.
  in.rstRZ = {kNoValue, true};
  EXPECT_EQ(Run().display.typeCode, "QUON");
}

TEST_F(RefitLens, EmptyDiameterShows96) {
  in.dgRZ = {kNoValue};
  // An empty final diameter is shown as the preset 9,6 rather than as an empty slot.
  EXPECT_EQ(Run().display.geometryLine, "R0 fl. 7,80 / R0 st. 7,40   dg 9,6");
}

// Each change alone makes the inputs incomplete. "visible trial steep radius" shows the SPH
// fixture's empty steep field, which is then required.
TEST_F(RefitLens, IncompleteDataComputesNothing) {
  struct Change {
    const char* what;
    void (*apply)(RefitInputs&);
  };
  const Change changes[] = {
      {"trial material", [](RefitInputs& i) { i.trialMaterialChosen = false; }},
      {"final material", [](RefitInputs& i) { i.finalMaterialChosen = false; }},
      {"sphere", [](RefitInputs& i) { i.sph.value = kNoValue; }},
      {"vertex distance", [](RefitInputs& i) { i.hsa.value = kNoValue; }},
      {"trial flat power", [](RefitInputs& i) { i.dptfl.value = kNoValue; }},
      {"visible trial steep radius", [](RefitInputs& i) { i.rst.visible = true; }},
      {"final flat radius", [](RefitInputs& i) { i.rflRZ.value = kNoValue; }},
      // An emptied preset field is no value, whatever it reads as.
      {"rotation emptied", [](RefitInputs& i) { i.stab = {kNoValue, true, true}; }},
      {"cylinder emptied", [](RefitInputs& i) { i.cyl = {kNoValue, true, true}; }},
      {"axis emptied", [](RefitInputs& i) { i.axis = {kNoValue, true, true}; }},
  };
  for (const Change& c : changes) {
    // SetUp runs again on each pass, so only one change is in force at a time.
    SetUp();
    c.apply(in);
    // A sentinel the calculation would overwrite; it must survive to prove the engine never ran.
    engine.Results.Dptfl = 42.0;  // untouched when nothing runs
    const RefitResult r = Run();
    EXPECT_EQ(r.outcome, RefitResult::Outcome::Incomplete) << c.what;
    EXPECT_EQ(r.result, 0) << c.what;
    EXPECT_TRUE(r.message.empty()) << c.what;
    EXPECT_EQ(engine.Results.Dptfl, 42.0) << c.what;
  }
}

// An RT trial lens whose radii are 0.20 mm apart stops before the calculation. The cursor goes to
// the final steep field only when that field is visible.
TEST_F(RefitLens, TrialRadiiTooCloseStopsWithMessage) {
  in.trialTypeText = std::string(kTrialTypeItems[0]);
  in.rst = {7.60};
  for (bool finalSteepVisible : {true, false}) {
    in.rstRZ.visible = finalSteepVisible;
    const RefitResult r = Run();
    EXPECT_EQ(r.outcome, RefitResult::Outcome::TrialRadiiTooClose);
    EXPECT_EQ(r.message, "R0 flach - R0 steil <0.2mm");
    EXPECT_EQ(r.focusFinalSteep, finalSteepVisible);
    EXPECT_EQ(r.result, 0);
  }
  in.rst = {7.55};
  EXPECT_EQ(Run().outcome, RefitResult::Outcome::Shown);
}

// Both radius checks decide on the decimal difference of the trial radii: 0,25 mm apart
// passes wherever the radii lie (8,20 / 7,95 among them), 0,20 is refused everywhere, 0,30
// passes. Swept over the trial fields' range (5,00 to 20,00 mm on their 0,05 grid).
TEST_F(RefitLens, TrialRadiiChecksDecideOnTheDecimalDifferenceAcrossTheRange) {
  // The radii are built from whole hundredths, so each pair has an exact decimal difference. The
  // decision must not follow the binary difference: 8.20 - 7.95 in doubles is about
  // 0.2499999999999991, just below 0.25.
  in.trialTypeText = std::string(kTrialTypeItems[0]);  // RT: steep radius shown
  for (int difference : {20, 25, 30}) {
    const bool passes = difference >= 25;
    int wrong = 0;
    // The flat radius runs from 5,00 plus the difference up to 20,00, so the steep radius never
    // drops below 5,00.
    for (int rfl = 500 + difference; rfl <= 2000; rfl += 5) {
      const double flat = rfl / 100.0, steep = (rfl - difference) / 100.0;
      for (LeftField left : {LeftField::TrialRfl, LeftField::TrialRst}) {
        const LeaveCheck check = CheckTrialField(T::sRT, left, flat, steep, kNoValue, kNoValue);
        if (check.message.empty() != passes || check.showFinalSteep != passes) ++wrong;
      }
      // The calculation's own check (below 0,24) decides alike.
      in.rfl = {flat};
      in.rst = {steep};
      in.rflRZ = {flat};
      in.rstRZ = {steep};
      // Any pair where the calculation's verdict disagrees with the expected verdict is counted as
      // wrong.
      if ((Run().outcome == RefitResult::Outcome::TrialRadiiTooClose) == passes) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "radii " << difference << " hundredths apart";
  }
}

// A bitoric trial lens 8,20 / 7,95 passes the checks and calculates, and the
// account names the difference it decided on.
TEST_F(RefitLens, BitoricTrialLensQuarterMillimetreApartCalculates) {
  in.trialTypeText = std::string(kTrialTypeItems[1]);
  in.rfl = {8.20};
  in.rst = {7.95};
  in.dptst = {-5.00};
  in.rflRZ = {8.20};
  in.rstRZ = {7.95};
  TTrace t;
  const LeaveCheck check =
      CheckTrialField(T::sBT, LeftField::TrialRst, 8.20, 7.95, -3.00, -5.00, &t);
  EXPECT_EQ(check.message, "");
  EXPECT_TRUE(check.showFinalSteep);
  ASSERT_EQ(t.Entries().size(), 1u);
  EXPECT_EQ(t.Entries()[0].numbers[2].value, 0.25);
  EXPECT_EQ(Run().outcome, RefitResult::Outcome::Shown);
  // The same quarter-millimetre difference far up the range, where the binary error of the
  // subtraction differs.
  in.rfl = {16.15};
  in.rst = {15.90};
  in.rflRZ = {16.15};
  in.rstRZ = {15.90};
  EXPECT_EQ(CheckTrialField(T::sBT, LeftField::TrialRfl, 16.15, 15.90, -3.00, -5.00).message, "");
  EXPECT_NE(Run().outcome, RefitResult::Outcome::TrialRadiiTooClose);
}

// A trial lens the leave checks refuse gives no lens, whatever starts the calculation, with
// the leave check's message (quon-calc refuses it too).
TEST_F(RefitLens, TrialLensRefusedByItsLeaveChecksGivesNoLens) {
  // CheckTrialLens returns the same messages as the leave checks. A trial lens it refuses gives
  // TrialLensRefused, even with a caller that would accept a BTX. The RT case at 0.24 mm is not
  // below the calculation's own 0,24 limit, so it reaches this refusal rather than
  // TrialRadiiTooClose. The refusal is still written to the trace.
  struct Case {
    const char* what;
    size_t type;
    double rfl, rst, dptfl, dptst;
    const char* message;
  };
  const Case cases[] = {
      {"RT radii 0,24 apart", 0, 7.80, 7.56, -3.00, kNoValue, "Rfl-Rst <0.2mm"},
      {"BT flat power below steep", 1, 8.20, 7.90, -5.00, -3.00, "BT: dptfl<dptst"},
      {"BTX flat power below steep", 2, 8.20, 7.90, -5.00, -3.00, "BT: dptfl<dptst"},
  };
  for (const Case& c : cases) {
    SetUp();
    in.trialTypeText = std::string(kTrialTypeItems[c.type]);
    in.rfl = {c.rfl};
    in.rst = {c.rst};
    in.dptfl = {c.dptfl};
    // The steep power is visible only when the case gives one, and the axis field only for BTX
    // (type 2).
    in.dptst = {c.dptst, workflows::HoldsValue(c.dptst)};
    in.a = {0.0, c.type == 2};
    in.rflRZ = {c.rfl};
    in.rstRZ = {c.rst};
    ASSERT_EQ(CheckTrialLens(in).message, c.message) << c.what;
    TTrace t;
    const RefitResult r = CalculateRefitLens(engine, in, ',', [](const TBtxQuestion&) { return true; }, &t);
    EXPECT_EQ(r.outcome, RefitResult::Outcome::TrialLensRefused) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
    ASSERT_FALSE(t.Entries().empty()) << c.what;
  }
  // The same lens with its powers the right way round is computed.
  in.dptfl = {-3.00};
  in.dptst = {-5.00};
  EXPECT_EQ(Run([](const TBtxQuestion&) { return true; }).outcome, RefitResult::Outcome::Shown);
}

// An RT trial lens with a 0.75 D oblique cylinder at 87° makes the engine ask the BTX question.
// Yes gives BTX with its axis shown as Ag, no gives BTC.
TEST_F(RefitLens, BtxQuestionAnsweredByCaller) {
  in.trialTypeText = std::string(kTrialTypeItems[0]);
  in.trialMaterialText = "ZYQ";
  in.rst = {7.40};
  in.sph = {-0.75};
  in.cyl = {-0.75};
  in.axis = {87};
  RefitResult r = Run([](const TBtxQuestion&) { return true; });
  EXPECT_TRUE(r.btxAsked);
  EXPECT_EQ(r.display.typeCode, "QUON-BTX ");
  EXPECT_EQ(r.display.powerLine, "F´ fl. -4,50dpt / F´ st. -6,75dpt  Ag 1,0°");
  r = Run([](const TBtxQuestion&) { return false; });
  EXPECT_TRUE(r.btxAsked);
  EXPECT_EQ(r.display.typeCode, "QUON-BTC ");
  // The engine's own callback answers when the caller gives none, and is kept.
  int calls = 0;
  // The engine's own callback answers only when Run passes no answer. A caller answer replaces it
  // for that run without calling it, and the engine keeps it for the next run without an answer.
  engine.SetBtxAnswer([&calls](const TBtxQuestion&) {
    ++calls;
    return false;
  });
  EXPECT_EQ(Run().display.typeCode, "QUON-BTC ");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Run([](const TBtxQuestion&) { return true; }).display.typeCode, "QUON-BTX ");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Run().display.typeCode, "QUON-BTC ");
  EXPECT_EQ(calls, 2);
}

// The rotation counts whenever its field holds a number. A typed -99 reaches the engine
// (Uref().Stab) and changes the powers. A field the user emptied gives Incomplete.
TEST_F(RefitLens, RotationIsWhatTheFieldHolds) {
  // The rotation counts from the field holding a number, not from the number: a typed
  // -99 is a rotation like any other, not the empty field.
  in.trialTypeText = std::string(kTrialTypeItems[0]);
  in.trialMaterialText = "ZYQ";
  in.rst = {7.40};
  in.sph = {-0.75};
  in.cyl = {-0.75};
  in.axis = {90};
  const std::string unrotated = Run().display.powerLine;
  EXPECT_EQ(unrotated, "F´ fl. -4,50dpt / F´ st. -6,75dpt");
  in.stab = {-99.0};
  const RefitResult r = Run([](const TBtxQuestion&) { return true; });
  ASSERT_EQ(r.outcome, RefitResult::Outcome::Shown);
  EXPECT_EQ(engine.Uref().Stab, -99.0);
  EXPECT_NE(r.display.powerLine, unrotated);
  in.stab = {kNoValue, true, true};
  EXPECT_EQ(Run().outcome, RefitResult::Outcome::Incomplete);
}

// A pointer to a RefitInputs member lets one loop set whichever axis field is being tested.
TEST_F(RefitLens, Axis180IsAxis0) {
  // Each axis the page takes up to 180: the over-refraction's, the trial lens's (BTX, VPT)
  // and the rotation. 180 and 0 name the same meridian and give the same lens.
  struct Case {
    const char* what;
    int trialType;  // index into kTrialTypeItems
    RefitField RefitInputs::*field;
  };
  const Case cases[] = {{"over-refraction axis", 0, &RefitInputs::axis},
                        {"rotation", 0, &RefitInputs::stab},
                        {"BTX trial axis", 2, &RefitInputs::a},
                        {"VPT trial axis", 3, &RefitInputs::a}};
  for (const Case& c : cases) {
    SetUp();
    in.trialTypeText = std::string(kTrialTypeItems[static_cast<size_t>(c.trialType)]);
    in.trialMaterialText = "ZYQ";
    in.rst = {7.40, c.trialType != 3};
    // The VPT trial lens carries a cylinder of -1.25 in its steep-power field. The other types
    // carry a steep power of -5.25, which is hidden on RT.
    in.dptst = {c.trialType == 3 ? -1.25 : -5.25, c.trialType != 0};
    in.a = {0.0, c.trialType >= 2};
    in.rstRZ = {c.trialType == 3 ? 7.80 : 7.40};
    in.sph = {-0.75};
    // The rotation is taken off the over-refraction axis, so that axis is set to 87 rather than 0
    // to make the rotation matter.
    if (c.field == &RefitInputs::stab) in.axis = {87};  // the rotation is taken off it
    for (double cyl : {-0.75, 0.75, -1.25}) {
      in.cyl = {cyl};
      (in.*c.field).value = 0.0;
      const RefitResult zero = Run([](const TBtxQuestion&) { return true; });
      (in.*c.field).value = 180.0;
      const RefitResult half = Run([](const TBtxQuestion&) { return true; });
      ASSERT_EQ(zero.outcome, RefitResult::Outcome::Shown) << c.what << " " << cyl;
      EXPECT_EQ(half.display.typeCode, zero.display.typeCode) << c.what << " " << cyl;
      EXPECT_EQ(half.display.powerLine, zero.display.powerLine) << c.what << " " << cyl;
      EXPECT_EQ(half.btxAsked, zero.btxAsked) << c.what << " " << cyl;
    }
  }
  // All three axis fields take values up to 180, which is why 180 must read as 0.
  for (const auto* field : {&kA, &kAxis, &kStab}) EXPECT_EQ(field->maxValue, 180) << field->name;
}

// BtxAnswerMemory::For wraps the user's answer and replays it while the inputs that decide the
// question stay the same; the diameter is not among them. A changed axis asks again and keeps the
// new answer. Returning to 87 asks again as well. Inputs that raise no question clear the memory.
// Forget clears it explicitly, so the count of questions climbs 1, 1, 2, 3, 4, 5.
TEST_F(RefitLens, BtxAnswerKeptForTheSameInputs) {
  in.trialTypeText = std::string(kTrialTypeItems[0]);
  in.trialMaterialText = "ZYQ";
  in.rst = {7.40};
  in.sph = {-0.75};
  in.cyl = {-0.75};
  in.axis = {87};
  int asked = 0;
  bool reply = true;
  const TBtxAnswer user = [&](const TBtxQuestion&) {
    ++asked;
    return reply;
  };
  BtxAnswerMemory memory;
  auto run = [&] { return CalculateRefitLens(engine, in, ',', memory.For(in, user)); };
  EXPECT_EQ(run().display.typeCode, "QUON-BTX ");
  EXPECT_EQ(asked, 1);
  // The same inputs again, and a changed diameter: the answer stands.
  reply = false;
  EXPECT_EQ(run().display.typeCode, "QUON-BTX ");
  in.dgRZ = {9.2};
  EXPECT_EQ(run().display.typeCode, "QUON-BTX ");
  EXPECT_EQ(asked, 1);
  // A changed input asks again, and keeps the new answer.
  in.axis = {88};
  EXPECT_EQ(run().display.typeCode, "QUON-BTC ");
  EXPECT_EQ(asked, 2);
  in.axis = {87};
  EXPECT_EQ(run().display.typeCode, "QUON-BTC ");
  EXPECT_EQ(asked, 3);
  // Inputs that raise no question forget the answer too: back at 87 it is asked again.
  in.axis = {0};
  reply = true;
  EXPECT_EQ(run().btxAsked, false);
  in.axis = {87};
  EXPECT_EQ(run().display.typeCode, "QUON-BTX ");
  EXPECT_EQ(asked, 4);
  memory.Forget();
  run();
  EXPECT_EQ(asked, 5);
}

TEST_F(RefitLens, RefusedConversionSaysWhy) {
  // At 12 mm, 1 - 0.012 × (1000 / 12) is zero, so the vertex conversion has no result.
  in.sph = {1000.0 / 12.0};  // the vertex-distance conversion divides by zero
  const RefitResult r = Run();
  EXPECT_EQ(r.outcome, RefitResult::Outcome::NotConvertible);
  EXPECT_EQ(r.message, "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden.");
  // The message is the shared kMsgVertexConversion constant, not a text built locally.
  EXPECT_EQ(r.message, workflows::kMsgVertexConversion);
  EXPECT_EQ(r.result, 0);
}

TEST_F(RefitLens, EngineFailureGivesItsMessage) {
  // A zero trial radius makes the engine return -1. That code is passed out as engineResult next
  // to the engine's failure message.
  in.rfl = {0.0};  // the trial lens's back surface divides by zero
  const RefitResult r = Run();
  EXPECT_EQ(r.outcome, RefitResult::Outcome::EngineFailed);
  EXPECT_EQ(r.engineResult, -1);
  EXPECT_EQ(r.message, "FEHLER>>> Berechnung der Rezeptlinse fehlgeschlagen!...");
  EXPECT_EQ(r.result, 0);
}

// ShowResults builds the texts from the lens record alone. The VPT diameter chooses the variant
// and prism: 9.3 gives Classic with 1,2, and 9.4 gives Lenti with 1,4. A missing diameter shows as
// 9,6. sNone is shown like SPH. The axis A is printed as a whole number and AG to one decimal.
TEST(RefitPage, ResultTextsPerType) {
  TContactLensParams f;
  f.R0fl = 7.8;
  f.R0st = 7.4;
  f.Dptfl = -3.5;
  f.Dptst = -5.75;
  f.Sph = -4.0;
  f.Cyl = -0.5;
  f.A = 175.0;
  f.AG = 6.8;
  struct Case {
    T type;
    double dg;
    const char *code, *design, *geometry, *power;
  };
  const Case cases[] = {
      {T::sRT, 9.6, "QUON-RT ", "Rücktorisches Design (RT)", "R0 fl. 7,80 / R0 st. 7,40   dg 9,6",
       "F´ -3,50dpt"},
      {T::sBT, 9.6, "QUON-BT ", "Bitorisches Design (BT)", "R0 fl. 7,80 / R0 st. 7,40   dg 9,6",
       "F´ fl. -3,50dpt / F´ st. -5,75dpt"},
      {T::sBTX, 9.6, "QUON-BTX ", "Bitorisches, schiefgekreuztes Design (BTX)",
       "R0 fl. 7,80 / R0 st. 7,40   dg 9,6", "F´ fl. -3,50dpt / F´ st. -5,75dpt  Ag 6,8°"},
      {T::sVPT, 9.3, "QUON-VPT (Classic)", "Vorder-prismatisch-torisches Design (VPT-Classic)",
       "R0 7,80    dg 9,3   P 1,2", "sph -4,00  zyl -0,50  Achse 175"},
      {T::sVPT, 9.4, "QUON-VPT (Lenti)", "Vorder-prismatisch-torisches Design (VPT-Lenti)",
       "R0 7,80    dg 9,4   P 1,4", "sph -4,00  zyl -0,50  Achse 175"},
      {T::sBTC, 10.0, "QUON-BTC ", "Bitorisch, kompensiertes Design (BTC)",
       "R0 fl. 7,80 / R0 st. 7,40   dg 10,0", "F´ fl. -3,50dpt / F´ st. -5,75dpt"},
      {T::sSPH, kNoValue, "QUON", "Rotations-symmetrisches Design", "R0 7,80   dg 9,6",
       "F´ -3,50dpt"},
      {T::sNone, 9.6, "QUON", "Rotations-symmetrisches Design", "R0 7,80   dg 9,6", "F´ -3,50dpt"},
  };
  for (const Case& c : cases) {
    f.typ = c.type;
    const RefitDisplay d = ShowResults(f, c.dg, "Pa-HDS-UV", ',');
    EXPECT_EQ(d.typeCode, c.code);
    EXPECT_EQ(d.designText, c.design);
    EXPECT_EQ(d.geometryLine, c.geometry);
    EXPECT_EQ(d.powerLine, c.power);
    EXPECT_EQ(d.material, "Pa-HDS-UV");
  }
  // LensTypeName gives the enumerator's own spelling.
  EXPECT_EQ(LensTypeName(T::sBTC), "sBTC");
  EXPECT_EQ(LensTypeName(T::sVPTinBT), "sVPTinBT");
}

// Extreme over-refractions on the fixture's trial lens: what the eye then gets.
struct RefitExtremeCase {
  const char* label;
  double trialPower, sph, cyl, hsa;
  RefitResult::Outcome outcome;
  const char* message;
};

// Lets the test framework print the case label in its output instead of the struct's bytes.
void PrintTo(const RefitExtremeCase& c, std::ostream* os) { *os << c.label; }

class RefitExtremeInput : public ::testing::TestWithParam<RefitExtremeCase> {};

// A spherical trial lens faces each extreme over-refraction. A refused case leaves the power line
// empty, so no lens is ever shown with an out-of-range or flipped power.
TEST_P(RefitExtremeInput, NoUnorderableLens) {
  const auto& c = GetParam();
  // quon-calc refit --trial-type SPH --trial-mat ZYQ --trial-rfl 7.8 --trial-fl ... --sph ...
  //   --cyl ... --axis 0 --hsa ... --final-rfl 7.8 --final-mat Boston-EQ-UV
  RefitInputs in;
  in.trialTypeText = std::string(kTrialTypeItems[4]);
  in.trialMaterialText = "ZYQ";
  in.trialMaterialChosen = true;
  in.finalMaterialText = "Boston-EQ-UV";
  in.finalMaterialChosen = true;
  in.rfl = {7.80};
  // A chained assignment hides the steep radius, the steep power and the axis.
  in.rst = in.dptst = in.a = {kNoValue, false};
  in.dptfl = {c.trialPower};
  in.sph = {c.sph};
  in.cyl = {c.cyl};
  in.axis = {0.0};
  in.hsa = {c.hsa};
  in.stab = {0.0};
  in.rflRZ = {7.80};
  in.rstRZ = {kNoValue, false};
  in.dgRZ = {9.6};
  TCalculationToric engine;
  const RefitResult r = CalculateRefitLens(engine, in, ',');
  EXPECT_EQ(r.outcome, c.outcome);
  EXPECT_EQ(r.message, c.message);
  EXPECT_EQ(r.result, 0);
  if (c.outcome != RefitResult::Outcome::Shown) {
    EXPECT_EQ(r.display.powerLine, "");
  }
}

// At 25 mm the conversion's pole is 40 D, since 1 - 0.025 × 40 is zero. The first three cases put
// the plus meridian at 39.75, 40 and 45 D, just below, on and beyond that pole, and each one is
// refused. The ±30 dpt order range decides the "beyond what can be ordered" case.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefitExtremeInput,
    ::testing::Values(
        RefitExtremeCase{"sph 6357 zyl -6240 before", -3, 30, 9.75, 25, RefitResult::Outcome::NotConvertible,
                         "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden."},
        RefitExtremeCase{"the pole", -3, 30, 10, 25, RefitResult::Outcome::NotConvertible,
                         "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden."},
        RefitExtremeCase{"plus turned minus", -3, 30, 15, 25, RefitResult::Outcome::NotConvertible,
                         "Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden."},
        // At the cornea beyond the over-refraction's own fields, yet an orderable lens.
        RefitExtremeCase{"+23 at 12 mm on a -10 lens", -10, 23, 0, 12, RefitResult::Outcome::Shown, ""},
        RefitExtremeCase{"+10 / -15 at 25 mm", -3, 10, -15, 25, RefitResult::Outcome::Shown, ""},
        RefitExtremeCase{"beyond what can be ordered", 10, 25, 0, 12, RefitResult::Outcome::OutOfRange,
                         "Die berechnete Linsenstärke von 45,75 dpt liegt außerhalb des Bereichs von -30,00 bis 30,00 dpt."},
        RefitExtremeCase{"a strong over-refraction on a strong trial lens", -25, 25, 0, 12,
                         RefitResult::Outcome::Shown, ""}));

// Each field is first checked to give Shown, so the non-finite value alone turns the outcome into
// Incomplete.
TEST(RefitExtremeValues, NonFiniteValuesAreRefusedAtTheEntry) {
  TCalculationToric engine;
  for (double bad : {kNaN, kInf, -kInf}) {
    // Every shown field: the data count as incomplete, nothing is computed or shown.
    for (RefitField RefitInputs::*field : {&RefitInputs::rfl, &RefitInputs::dptfl, &RefitInputs::sph,
                                           &RefitInputs::cyl, &RefitInputs::axis, &RefitInputs::hsa,
                                           &RefitInputs::stab, &RefitInputs::rflRZ, &RefitInputs::rstRZ,
                                           &RefitInputs::dgRZ}) {
      RefitInputs in;
      in.trialTypeText = std::string(kTrialTypeItems[4]);
      in.trialMaterialText = in.finalMaterialText = "Boston-EQ-UV";
      in.trialMaterialChosen = in.finalMaterialChosen = true;
      in.rfl = {7.8};
      in.rst = in.dptst = in.a = {kNoValue, false};
      in.dptfl = {-3};
      in.sph = {-0.5};
      in.cyl = in.axis = in.stab = {0.0};
      in.hsa = {12};
      in.rflRZ = {7.8};
      in.rstRZ = {7.4};
      in.dgRZ = {9.6};
      ASSERT_EQ(CalculateRefitLens(engine, in, ',').outcome, RefitResult::Outcome::Shown);
      (in.*field).value = bad;
      const RefitResult r = CalculateRefitLens(engine, in, ',');
      EXPECT_EQ(r.outcome, RefitResult::Outcome::Incomplete);
      EXPECT_EQ(r.message, "");
    }
    // The helpers of the leave handling take it for an empty field.
    const Prefill p = PrefillFinalRadii(LeftField::TrialRfl, bad, kNoValue, false, ',');
    EXPECT_FALSE(p.rflRZ || p.rstRZ || p.showPanel);
    EXPECT_EQ(CheckTrialField(T::sBT, LeftField::TrialRst, 7.8, bad, -3, -2).message, "");
    EXPECT_FALSE(OverRefractionComplete(bad, 0, 0, 12));
    EXPECT_FALSE(OverRefractionAtZero(engine, -1, bad, 0, 12, ','));
    // A diameter that is no number shows as the preset 9.6, never as an empty slot.
    TContactLensParams f;
    f.typ = T::sVPT;
    f.R0fl = 7.8;
    // A non-finite diameter shows the preset 9,6 together with the prism 1,4, the pairing seen
    // above for 9.4.
    EXPECT_EQ(ShowResults(f, bad, "Boston-EQ-UV", ',').geometryLine, "R0 7,80    dg 9,6   P 1,4");
  }
}

// At 12 mm, 25 / (1 - 0.3) = 35.71. At 25 mm, 0 / +15 turns its plus meridian into 15 / (1 -
// 0.375) = 24, giving the minus form 24,00 / -24,00. At 5 mm, -30 / 1.15 = -26.09.
TEST(RefitExtremeValues, OverRefractionAtZeroShowsWhatTheConversionGives) {
  // The display fields' ranges withhold nothing; only the conversion's own guard refuses.
  TCalculationToric engine;
  struct Case {
    double sph, cyl, hsa;
    const char *sph0, *cyl0;  // nullptr: refused
  } cases[] = {
      {-30, -15, 5, "-26,09", "-10,65"},
      {25, 0, 12, "35,71", "0,00"},
      {23, 0, 12, "31,77", "0,00"},
      {0, 15, 25, "24,00", "-24,00"},    // minus form +15 / -15
      {10, -15, 25, "13,33", "-17,78"},  // the cylinder beyond its field's 15
      {30, 9.75, 25, nullptr, nullptr},  // refused by the conversion itself
  };
  for (const Case& c : cases) {
    const auto zero = OverRefractionAtZero(engine, c.sph, c.cyl, 0, c.hsa, ',');
    ASSERT_EQ(zero.has_value(), c.sph0 != nullptr) << c.sph << " / " << c.cyl << " at " << c.hsa;
    if (!zero) continue;
    EXPECT_EQ(zero->sph0, c.sph0) << c.sph << " / " << c.cyl << " at " << c.hsa;
    EXPECT_EQ(zero->cyl0, c.cyl0) << c.sph << " / " << c.cyl << " at " << c.hsa;
  }
}

// Only the powers that the type's power line shows are checked, with ±30 inclusive. BTC checks
// both powers, RT only the flat one, and VPT its sphere and cylinder, so a cylinder of -30 passes
// while -30.25 fails.
TEST(RefitExtremeValues, FinalLensPowersWithinTheFields) {
  TContactLensParams f;
  f.typ = T::sBTC;
  f.Dptfl = -28.0;
  f.Dptst = -31.25;
  EXPECT_EQ(FinalLensOutOfRange(f, ','),
            "Die berechnete Linsenstärke von -31,25 dpt liegt außerhalb des Bereichs von -30,00 bis 30,00 dpt.");
  f.typ = T::sRT;  // the steep power is not shown
  EXPECT_FALSE(FinalLensOutOfRange(f, ','));
  f.typ = T::sVPT;  // the power line shows sphere and cylinder
  f.Sph = 4;
  f.Cyl = -30.25;
  EXPECT_EQ(FinalLensOutOfRange(f, '.'),
            "Die berechnete Linsenstärke von -30.25 dpt liegt außerhalb des Bereichs von -30.00 bis 30.00 dpt.");
  f.Cyl = -30;
  EXPECT_FALSE(FinalLensOutOfRange(f, '.'));
}

}  // namespace

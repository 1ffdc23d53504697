// The fitting record as the builders fill it from the page workflows: the order lines are
// the copy button's, the account is the one --explain writes, values carry the separator
// and the labels the page shows for the chosen trial lens.
#include "record/FittingRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/record/RecordCases.h"
#include "workflows/Explain.h"

namespace firstfit = workflows::firstfit;

namespace {

using record::EyeRecord;

// "label value unit" of every input entry.
std::vector<std::string> InputTexts(const EyeRecord& eye) {
  std::vector<std::string> texts;
  for (const auto& section : eye.inputs)
    for (const auto& e : section.entries) texts.push_back(e.label + " " + e.value + (e.unit.empty() ? "" : " " + e.unit));
  return texts;
}

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(FittingRecord, FirstFitEyeHoldsThePagesValuesOrderAndAccount) {
  for (const char sep : {',', '.'}) {
    SCOPED_TRACE(std::string(1, sep));
    const auto in = record_cases::FitEye(7.80, 7.60, 0, 0.45, 11.5, -3, -1, 180, 12);
    TKiroCalculate engine;
    firstfit::EyeState state;
    TTrace trace;
    firstfit::ProposeOptions options;
    options.trace = &trace;
    const auto outcome = firstfit::ProposeEye(engine, in, state, [](double) { return false; }, sep, options);
    ASSERT_EQ(outcome.status, firstfit::ProposalStatus::Proposed);

    const EyeRecord eye = record::FirstFitEyeRecord(in, outcome.view, false, &trace, sep);
    EXPECT_EQ(eye.orderLines, firstfit::OrderLines("LA", outcome.view));
    EXPECT_EQ(eye.account, workflows::ExplainLines(trace, sep));
    EXPECT_FALSE(eye.account.empty());
    ASSERT_TRUE(eye.diagram);
    EXPECT_EQ(eye.diagram->rfl, 7.80);
    EXPECT_EQ(eye.diagram->rst, 7.60);

    const auto d = [sep](std::string text) {
      std::replace(text.begin(), text.end(), ',', sep);
      return text;
    };
    const auto inputs = InputTexts(eye);
    for (const std::string& expected :
         {d("Radius Flach 7,80 mm"), d("Exzentrizität 0,45"), d("HH-Durchm. 11,5 mm"), d("Astig. HH -1,27 dpt"),
          d("Sph. -3,00 dpt"), std::string("Achse 180 °"), d("Sph. bei HSA 0 -2,90 dpt"), d("Zyl. bei HSA 0 -0,92 dpt")})
      EXPECT_TRUE(Holds(inputs, expected)) << expected;
    // A spherical lens: one radius and one power, without "Flach"; below them what the box
    // shows at a glance, under its labels: the tear lens and the residual refraction.
    std::vector<std::string> result;
    for (const auto& e : eye.result.entries) result.push_back(e.label + "=" + e.value + " " + e.unit);
    EXPECT_EQ(result,
              (std::vector<std::string>{"CL-Typ=QUON  ", "Material=ZYQ ", d("R0=7,85 mm"), d("F´=-2,50 dpt"),
                                        d("dg=9,6 mm"), d("Tränenlinse=-0,27 dpt"), d("Restrefr. Sph.=0,10 dpt"),
                                        d("Restrefr. Zyl.=-0,22 dpt"), "Restrefr. Achse=90 °"}));
    EXPECT_EQ(eye.result.note, "");
  }
}

// The engine's advice stands in the record as the box shows it, below the values.
TEST(FittingRecord, FirstFitEyeHoldsTheEnginesAdvice) {
  const auto in = record_cases::FitEye(7.80, 7.60, 0, 0.45, 11.5, -3, -2.25, 180, 12);
  TKiroCalculate engine;
  firstfit::EyeState state;
  TTrace trace;
  firstfit::ProposeOptions options;
  options.trace = &trace;
  const auto outcome = firstfit::ProposeEye(
      engine, in, state, [](double) { return false; }, ',', options);
  ASSERT_EQ(outcome.status, firstfit::ProposalStatus::Proposed);
  const EyeRecord eye = record::FirstFitEyeRecord(in, outcome.view, true, &trace, ',');
  EXPECT_EQ(eye.result.note,
            "ACHTUNG! Die Berechnung ergibt eine VPT. Bei ZYQ-Bestellung bitte Prisma über Optionen mit bestellen.");
  std::vector<std::string> glance;
  for (const auto& e : eye.result.entries)
    if (e.label == "Tränenlinse" || e.label.rfind("Restrefr. ", 0) == 0) glance.push_back(e.value);
  EXPECT_EQ(glance, (std::vector<std::string>{outcome.view.tearLens, outcome.view.residualSph, outcome.view.residualCyl,
                                              outcome.view.residualAxis}));
}

TEST(FittingRecord, RefitEyeLabelsFollowTheTrialTypeAndHiddenFieldsStayOut) {
  namespace refit = workflows::refit;
  struct {
    const char* name;
    refit::RefitInputs in;
    std::vector<std::string> expected;
    std::vector<std::string> absent;
  } const cases[] = {
      {"SPH", record_cases::RefitEye(true), {"R0 7,80 mm", "F´ -3,00 dpt", "R0 Steil 7,40 mm"}, {"F´ Steil", "Ag"}},
      {"VPT", record_cases::VptEye(false), {"R0 7,80 mm", "Sph. -3,00 dpt", "Zyl. -1,00 dpt", "Achse 90 °", "Durchmesser 9,3 mm"},
       {"R0 Steil", "F´"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCalculationToric engine;
    TTrace trace;
    const auto r = refit::CalculateRefitLens(engine, c.in, ',', {}, &trace);
    ASSERT_EQ(r.outcome, refit::RefitResult::Outcome::Shown);
    const EyeRecord eye = record::RefitEyeRecord(c.in, r.display, false, &trace, ',');
    EXPECT_EQ(eye.orderLines, refit::OrderLines(c.in.rightEye, r.display, false));
    EXPECT_EQ(eye.account, workflows::ExplainLines(trace, ','));
    EXPECT_FALSE(eye.diagram);
    const auto inputs = InputTexts(eye);
    for (const auto& e : c.expected) EXPECT_TRUE(Holds(inputs, e)) << e;
    for (const auto& text : inputs)
      for (const auto& a : c.absent) EXPECT_NE(text.rfind(a + " ", 0), 0u) << text;
    ASSERT_EQ(eye.result.entries.size(), 4u);
    EXPECT_EQ(eye.result.entries[0].value, r.display.designText);
    EXPECT_EQ(eye.result.entries[3].value, "Ohne Rückgabe");
  }
}

TEST(FittingRecord, PatientReferenceKeepsItsTextOnOneLine) {
  const struct {
    const char* typed;
    const char* shown;
    std::size_t characters;
  } cases[] = {
      {"  Müller, Hans  ", "Müller, Hans", 12},
      {"Zeile 1\nZeile\t2\r", "Zeile 1 Zeile 2", 15},
      {"\xC2\x85Öztürk\x7F", "Öztürk", 6},
      {"\n\t ", "", 0},
      // Format characters go: a direction override, zero-width characters, a soft hyphen,
      // a byte order mark, a tag.
      {"Anna \u202E\u2066FDP.exe\u200B\u200D\u00AD\uFEFF\U000E0041", "Anna FDP.exe", 12},
      // The line and paragraph separators break the line as the controls do.
      {"Hans\u2028M\u00FCller\u2029\u2029", "Hans Müller", 11},
      // An emoji outside the Basic Multilingual Plane is one character.
      {"Kind \U0001F600", "Kind \U0001F600", 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(record::PatientReference(c.typed), c.shown) << c.typed;
    EXPECT_EQ(record::CharacterCount(record::PatientReference(c.typed)), c.characters) << c.typed;
  }
  // A broken byte counts as one character.
  EXPECT_EQ(record::CharacterCount("a\xC3"), 2u);
}

TEST(FittingRecord, FirstCharactersCutsBetweenCharacters) {
  const std::string text = "ab\U0001F600ü\xC3";
  const std::vector<std::string> expected{"", "a", "ab", "ab\U0001F600", "ab\U0001F600ü", text, text};
  for (std::size_t n = 0; n < expected.size(); ++n) EXPECT_EQ(record::FirstCharacters(text, n), expected[n]) << n;
}

}  // namespace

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
    // A spherical lens: one radius and one power, without "Flach".
    std::vector<std::string> result;
    for (const auto& e : eye.result.entries) result.push_back(e.label + "=" + e.value);
    EXPECT_EQ(result, (std::vector<std::string>{"CL-Typ=QUON ", "Material=ZYQ", d("R0=7,85"), d("F´=-2,50"), d("dg=9,6")}));
  }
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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(record::PatientReference(c.typed), c.shown) << c.typed;
    EXPECT_EQ(record::CharacterCount(record::PatientReference(c.typed)), c.characters) << c.typed;
  }
  // A broken byte counts as one character.
  EXPECT_EQ(record::CharacterCount("a\xC3"), 2u);
}

}  // namespace

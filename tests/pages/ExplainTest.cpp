/*
 * Checks that a calculation trace renders as readable lines, and that recording one never changes
 * what the first-fit proposal or the refit calculation produce. Each recording test runs the same
 * input through two fresh engines, one untraced and one traced, and compares their results field
 * by field. Where a lens came out, it then checks that the last number the trace recorded under a
 * given name equals the lens's value. The inputs are grids built from nested loops over the rules.
 */
#include "pages/Explain.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "pages/FirstFit.h"
#include "pages/Refit.h"

namespace {

using trace::Degrees;
using trace::Dpt;
using trace::Mm;
using trace::Plain;

TEST(ExplainLine, NumbersTakeSeparatorDecimalsAndUnit) {
  TTrace t;
  // Placeholders are filled in order by the listed numbers, each with its own decimals and unit:
  // Degrees(87.25, {}, 1) shows as "87,3°", Plain(0.4799, 4) keeps four decimals, and the braced
  // number prints 0.010005 with six decimals and "1/mm".
  t.Value("R0 {} + {} = {}, Achse {}, e {}, X {}",
          {Mm(7.8), Mm(0.05), Mm(7.85, "r0fl"), Degrees(87.25, {}, 1), Plain(0.4799, 4),
           {0.010005, 6, "1/mm", {}}});
  // Only the decision's text reaches the line, not its key or choice, and a NaN value prints as a
  // dash.
  t.Decision("design", "CLD_QUON", "Wert {} fehlt", {Dpt(std::numeric_limits<double>::quiet_NaN())});
  // Rounded to two decimals, -0.0001 shows as "0,00" with no minus sign; in the full list a stop
  // line gets the "Abbruch: " prefix.
  t.Stop("suitability", "Exzentrizität {} über {}", {Plain(-0.0001, 2), Plain(0.65, 2)});
  EXPECT_EQ(pages::ExplainLines(t, ','),
            (std::vector<std::string>{
                "R0 7,80 mm + 0,05 mm = 7,85 mm, Achse 87,3°, e 0,4799, X 0,010005 1/mm",
                "Wert – fehlt",
                "Abbruch: Exzentrizität 0,00 über 0,65"}));
  // A single entry rendered alone carries no "Abbruch: " prefix and uses the separator passed in,
  // here a point.
  EXPECT_EQ(pages::ExplainText(t.Entries().back(), '.'), "Exzentrizität 0.00 über 0.65");
}

// Sets of first-fit values over the rules: flat meridian horizontal or vertical, spherical,
// MAC and toric backs, spherical and plus-cylinder refractions, every diameter band, a
// refraction that cannot be carried to the cornea and one beyond the power field.
std::vector<firstfit::EyeInput> FirstFitInputs() {
  std::vector<firstfit::EyeInput> inputs;
  // The grid gives 5 × 3 × 6 × 2 × 3 = 540 inputs; the fourth value is 0.55 with the 12.4 diameter
  // and 0.45 with 11.1.
  for (double rst : {7.80, 7.60, 7.45, 7.30, 7.10})
    for (double aflm : {0.0, 90.0, 160.0})
      for (double cyl : {0.0, -1.0, -2.25, -3.5, 2.0, -6.0})
        for (double hhdia : {11.1, 12.4})
          for (double sph : {-3.0, 0.5, 25.0})
            inputs.push_back({7.80, rst, aflm, hhdia > 12 ? 0.55 : 0.45, hhdia, sph, cyl, 170, 12});
  // One more input is added after the grid, with sphere, cylinder and last value outside what the
  // grid covers.
  inputs.push_back({7.8, 7.6, 0, 0.45, 11.5, 30, 10, 0, 25});
  return inputs;
}

// The last value recorded under name.
std::optional<double> Named(const TTrace& t, const std::string& name) {
  // Stays empty when the name never occurs, so a missing record fails the comparison with the lens
  // value instead of matching a default.
  std::optional<double> value;
  for (const TTraceEntry& e : t.Entries())
    for (const TTraceNumber& n : e.numbers)
      if (n.name == name) value = n.value;
  return value;
}

// Recording changes nothing: with and without a trace the proposal, the lens record and
// the engine's messages are the same to the bit, and the account's values are the lens's.
TEST(ExplainRecord, FirstFitProposalIsTheSameWithAndWithoutTheRecord) {
  for (const firstfit::EyeInput& in : FirstFitInputs()) {
    for (bool prism : {false, true}) {
      TKiroCalculate plain, traced;
      firstfit::EyeState plainState, tracedState;
      TTrace t;
      firstfit::ProposeOptions options;
      options.trace = &t;
      // The prism answer ignores its argument, so each input runs once with every question
      // answered no and once with yes.
      const auto answer = [prism](double) { return prism; };
      const auto a = firstfit::ProposeEye(plain, in, plainState, answer, ',');
      // Only this call gets the trace; separate engines and states keep the two runs from sharing
      // anything.
      const auto b = firstfit::ProposeEye(traced, in, tracedState, answer, ',', options);
      const std::string what = std::to_string(in.rst) + " " + std::to_string(in.aflm) + " " +
                               std::to_string(in.sph) + " " + std::to_string(in.cyl);
      ASSERT_EQ(a.status, b.status) << what;
      EXPECT_EQ(a.message, b.message) << what;
      EXPECT_EQ(a.askedPrism, b.askedPrism) << what;
      EXPECT_EQ(firstfit::OrderLines("RA", a.view), firstfit::OrderLines("RA", b.view)) << what;
      const TKiroContactLensData& x = plain.Lens;
      const TKiroContactLensData& y = traced.Lens;
      EXPECT_EQ(x.clDesign, y.clDesign) << what;
      EXPECT_EQ(x.clTyp, y.clTyp) << what;
      for (auto field : {&TKiroContactLensData::r0fl, &TKiroContactLensData::r0st,
                         &TKiroContactLensData::dg, &TKiroContactLensData::eps,
                         &TKiroContactLensData::fv, &TKiroContactLensData::fvst,
                         &TKiroContactLensData::prs, &TKiroContactLensData::S,
                         &TKiroContactLensData::C, &TKiroContactLensData::A})
        EXPECT_EQ(x.*field, y.*field) << what;
      EXPECT_EQ(x.OptionalPrs, y.OptionalPrs) << what;
      EXPECT_EQ(plain.InfoMsg(), traced.InfoMsg()) << what;
      EXPECT_EQ(plain.ErrCode(), traced.ErrCode()) << what;
      // After the proposal returns, the traced engine holds no pointer to the trace.
      EXPECT_EQ(traced.Trace(), nullptr);  // the engine records only while it proposes
      ASSERT_FALSE(t.Empty());
      // A stop entry ends the trace exactly when no proposal was made; those inputs have no lens
      // values to compare.
      const bool stopped = t.Entries().back().kind == TTraceEntry::Kind::Stop;
      EXPECT_EQ(stopped, b.status != firstfit::ProposalStatus::Proposed) << what;
      if (b.status != firstfit::ProposalStatus::Proposed) continue;
      EXPECT_EQ(Named(t, "r0fl"), y.r0fl) << what;
      EXPECT_EQ(Named(t, "r0st"), y.r0st) << what;
      EXPECT_EQ(Named(t, "fv"), y.fv) << what;
      EXPECT_EQ(Named(t, "dg"), y.dg) << what;
      // The steep-meridian power is recorded and compared only for lenses of type CLT_BTC.
      if (y.clTyp == CLT_BTC) {
        EXPECT_EQ(Named(t, "fvst"), y.fvst) << what;
      }
    }
  }
}

// Refit inputs over the rules: every trial type, front axes near and far from the
// principal meridians, spherical and toric final backs, equal and changed flat radii,
// trial materials of different index.
std::vector<pages::refit::RefitInputs> RefitInputs() {
  using pages::kNoValue;
  using namespace pages::refit;
  std::vector<pages::refit::RefitInputs> inputs;
  for (size_t type = 0; type < kTrialTypeItems.size(); ++type) {
    // Each trial type has its own layout, whose visibility flags mark the steep radius, steep
    // power and a as entered or not; per type the loops give 5 × 3 × 3 × 2 × 2 = 180 inputs.
    const auto layout = TrialTypeSelected(static_cast<int>(type));
    for (double axis : {0.0, 60.0, 87.0, 90.0, 178.0})
      for (double cyl : {0.0, -0.75, 1.25})
        for (double finalRst : {kNoValue, 7.40, 7.70})
          for (const char* material : {"ZYQ", "Boston-EQ-UV"})
            for (double finalRfl : {7.80, 7.85}) {
              pages::refit::RefitInputs in;
              in.trialTypeText = std::string(kTrialTypeItems[type]);
              in.trialMaterialText = material;
              in.trialMaterialChosen = true;
              in.finalMaterialText = "Boston-EQ-UV";
              in.finalMaterialChosen = true;
              in.rfl = {7.80};
              in.rst = {7.40, layout->rstVisible};
              in.dptfl = {-3.00};
              in.dptst = {-5.25, layout->dptstVisible};
              in.a = {10, layout->aVisible};
              in.sph = {-0.50};
              in.cyl = {cyl};
              in.axis = {axis};
              in.hsa = {12};
              in.stab = {5};
              in.rflRZ = {finalRfl};
              // The final steep radius counts as entered only when it is a real value rather than
              // kNoValue.
              in.rstRZ = {finalRst, finalRst != kNoValue};
              in.dgRZ = {9.6};
              inputs.push_back(in);
            }
  }
  return inputs;
}

TEST(ExplainRecord, RefitLensIsTheSameWithAndWithoutTheRecord) {
  using namespace pages::refit;
  for (const pages::refit::RefitInputs& in : RefitInputs()) {
    for (bool btx : {false, true}) {
      // The BTX answer ignores the question, so every question asked in a run gets the same
      // answer.
      const TBtxAnswer answer = [btx](const TBtxQuestion&) { return btx; };
      TCalculationToric plain, traced;
      TTrace t;
      const RefitResult a = CalculateRefitLens(plain, in, ',', answer);
      // The trace is passed only to this second call, into an engine separate from the first.
      const RefitResult b = CalculateRefitLens(traced, in, ',', answer, &t);
      const std::string what = in.trialTypeText + " " + in.trialMaterialText + " " +
                               std::to_string(in.axis.value) + " " + std::to_string(in.cyl.value) +
                               " " + std::to_string(in.rflRZ.value) + " " + std::to_string(in.rstRZ.value);
      ASSERT_EQ(a.outcome, b.outcome) << what;
      EXPECT_EQ(a.engineResult, b.engineResult) << what;
      EXPECT_EQ(a.btxAsked, b.btxAsked) << what;
      EXPECT_EQ(OrderText(true, a.display, true), OrderText(true, b.display, true)) << what;
      EXPECT_EQ(plain.FinalLens.typ, traced.FinalLens.typ) << what;
      for (auto field : {&TCalculatedValues::Sph, &TCalculatedValues::Cyl, &TCalculatedValues::A,
                         &TCalculatedValues::AG, &TCalculatedValues::Dptfl, &TCalculatedValues::Dptst,
                         &TCalculatedValues::AGCorr, &TCalculatedValues::DptflUncorr,
                         &TCalculatedValues::DptstUncorr})
        EXPECT_EQ(plain.Results.*field, traced.Results.*field) << what;
      EXPECT_EQ(traced.Trace(), nullptr);
      // Lens values are compared with the trace only when the refit result is shown.
      if (b.outcome != RefitResult::Outcome::Shown) continue;
      EXPECT_EQ(Named(t, "Dptfl"), traced.Results.Dptfl) << what;
      EXPECT_EQ(Named(t, "Dptst"), traced.Results.Dptst) << what;
      EXPECT_EQ(Named(t, "DptflUncorr"), traced.Results.DptflUncorr) << what;
      EXPECT_EQ(Named(t, "AG"), traced.Results.AG) << what;
      // The BTX question is in the account exactly when it was asked, with its answer.
      std::string asked;
      // The last btxQuestion entry wins; if none is recorded, asked stays empty and cannot equal
      // "notAsked", so the trace must record the question even when it was not asked.
      for (const TTraceEntry& e : t.Entries())
        if (e.key == "btxQuestion") asked = e.choice;
      EXPECT_EQ(asked, b.btxAsked ? (btx ? "yes" : "no") : "notAsked") << what;
    }
  }
}

}  // namespace

#include "workflows/Explain.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/Bound.h"
#include "fields/OrvekValue.h"
#include "workflows/FirstFit.h"
#include "workflows/Refit.h"

namespace firstfit = workflows::firstfit;

namespace {

using trace::Degrees;
using trace::Dpt;
using trace::Mm;
using trace::Plain;

TEST(ExplainLine, NumbersTakeSeparatorDecimalsAndUnit) {
  TTrace t;
  t.Value("R0 {} + {} = {}, Achse {}, e {}, X {}",
          {Mm(7.8), Mm(0.05), Mm(7.85, "r0fl"), Degrees(87.25, {}, 1), Plain(0.4799, 4),
           {0.010005, 6, "1/mm", {}}});
  t.Decision("design", "CLD_QUON", "Wert {} fehlt", {Dpt(std::numeric_limits<double>::quiet_NaN())});
  t.Stop("suitability", "Exzentrizität {} über {}", {Plain(-0.0001, 2), Plain(0.65, 2)});
  EXPECT_EQ(workflows::ExplainLines(t, ','),
            (std::vector<std::string>{
                "R0 7,80 mm + 0,05 mm = 7,85 mm, Achse 87,3°, e 0,4799, X 0,010005 1/mm",
                "Wert – fehlt",
                "Abbruch: Exzentrizität 0,00 über 0,65"}));
  EXPECT_EQ(workflows::ExplainText(t.Entries().back(), '.'), "Exzentrizität 0.00 über 0.65");
}

// A strict comparison reads true however close its two numbers lie: where they would be
// written alike, the value takes more decimals, and where even those show nothing, the line
// says that only the stored number lies beyond.
TEST(ExplainLine, StrictComparisonsReadTrue) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<TTraceNumber> numbers;
    const char* line;
  };
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"apart at its decimals", "{>} über {}", {Dpt(0.81), Dpt(0.74)}, "0,81 dpt über 0,74 dpt"},
      {"alike at two decimals", "{>} über {}", {Dpt(0.7401), Dpt(0.74)}, "0,7401 dpt über 0,74 dpt"},
      {"alike at three decimals", "{<} unter {}", {Dpt(0.12996, {}, 3), Dpt(0.13)},
       "0,12996 dpt unter 0,13 dpt"},
      {"the wrong way round", "Exzentrizität {<} unter {}", {Plain(0.4798, 2), Plain(0.4799, 4)},
       "Exzentrizität 0,4798 unter 0,4799"},
      {"only the stored number", "Exzentrizität {>} liegt über {}", {Plain(0.65, 2), Plain(0.65, 2)},
       "Exzentrizität 0,65 (gespeichert knapp über 0,65) liegt über 0,65"},
      {"a partner further back", "{} liegt innerhalb {} ± {} ({<-3} bis {>-4})",
       {Dpt(0.25), Dpt(0.125, {}, 3), Dpt(0.125, {}, 3), Dpt(0.0000004, {}, 3), Dpt(0.2500004, {}, 3)},
       "0,25 dpt liegt innerhalb 0,125 dpt ± 0,125 dpt (0,000 dpt bis 0,2500004 dpt)"},
      {"a partner further on", "|d| = {>2} und {>} über {}", {Dpt(0.5001, {}, 3), Dpt(0.7, {}, 3), Dpt(0.5)},
       "|d| = 0,5001 dpt und 0,700 dpt über 0,50 dpt"},
      {"no number", "{>} über {}", {Dpt(kNaN), Dpt(0.5)}, "– über 0,50 dpt"},
      {"no partner", "Wert {<}", {Dpt(0.5)}, "Wert 0,50 dpt"},
      {"not a placeholder", "{x} {<3 {}", {Dpt(0.5)}, "{x} {<3 0,50 dpt"},
  };
  for (const Case& c : cases) {
    TTrace t;
    t.Value(c.text, c.numbers);
    EXPECT_EQ(workflows::ExplainText(t.Entries()[0], ','), c.line) << c.what;
  }
}

// The account's bounds are the numbers the fields hold: every value of the step that
// bound::EdgeOf names is the value its field reads from the same decimals, over the ranges
// of the fields whose limits the accounts state.
TEST(ExplainBounds, StepValuesAreTheFieldsValues) {
  using workflows::kNoValue;
  for (const orvek::FieldSpec* field :
       {&firstfit::kFitExz, &firstfit::kFitHHdia, &firstfit::kFitAflm, &firstfit::kFitDg, &firstfit::kFitSph,
        &workflows::refit::kRst, &workflows::refit::kRstRZ, &workflows::refit::kDptst}) {
    const long long first = std::llround(field->minValue / field->step);
    const long long last = std::llround(field->maxValue / field->step);
    for (long long i = first; i < last; ++i) {
      const long double between = (static_cast<long double>(i) + 0.5L) * static_cast<long double>(field->step);
      const bound::Edge e = bound::EdgeOf(between, bound::Compare::Below, field->step);
      const double typed = static_cast<double>(i) * field->step;
      const double next = static_cast<double>(i + 1) * field->step;
      EXPECT_EQ(e.upTo, orvek::ReadValue(orvek::FormatFixed(typed, field->digits), field->step, kNoValue))
          << field->name << " " << i;
      EXPECT_EQ(e.from, orvek::ReadValue(orvek::FormatFixed(next, field->digits), field->step, kNoValue))
          << field->name << " " << i;
    }
  }
}

// Lines of an account that state a comparison whose numbers, as written, contradict it:
// strict ones ("a über b", "a liegt unter b", "a kleiner als b") and where a value lies
// among the practitioner's bounds ("a liegt zwischen b und c", "a liegt im Bereich bis b",
// "a liegt im Bereich ab b").
std::vector<std::string> ContradictingLines(const TTrace& t) {
  static const std::string kNumber = R"((-?\d+(?:,\d+)?)(?:°| (?:mm|dpt|1/mm|m)\b)?)";
  static const std::regex kComparison(kNumber + " (?:liegt )?(über|unter|kleiner als) " + kNumber);
  static const std::regex kBand(kNumber + " liegt (zwischen|im Bereich bis|im Bereich ab) " + kNumber + "(?: und " +
                                kNumber + ")?");
  auto number = [](std::string text) {
    for (char& c : text)
      if (c == ',') c = '.';
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  };
  std::vector<std::string> found;
  for (const std::string& line : workflows::ExplainLines(t, ',')) {
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kComparison); it != std::sregex_iterator(); ++it) {
      const double a = number((*it)[1]), b = number((*it)[3]);
      const bool above = (*it)[2] == "über";
      if (above ? !(a > b) : !(a < b)) found.push_back(line);
    }
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kBand); it != std::sregex_iterator(); ++it) {
      const double a = number((*it)[1]), b = number((*it)[3]);
      const std::string how = (*it)[2];
      const bool holds = how == "zwischen"         ? (*it)[4].matched && b <= a && a <= number((*it)[4])
                         : how == "im Bereich bis" ? a <= b
                                                   : a >= b;
      if (!holds) found.push_back(line);
    }
  }
  return found;
}

// Sets of first-fit values over the rules: flat meridian horizontal or vertical, spherical,
// MAC and toric backs, spherical and plus-cylinder refractions, every diameter band, a
// refraction that cannot be carried to the cornea and one beyond the power field.
std::vector<firstfit::EyeInput> FirstFitInputs() {
  std::vector<firstfit::EyeInput> inputs;
  for (double rst : {7.80, 7.60, 7.45, 7.30, 7.10})
    for (double aflm : {0.0, 90.0, 160.0})
      for (double cyl : {0.0, -1.0, -2.25, -3.5, 2.0, -6.0})
        for (double hhdia : {11.1, 12.4})
          for (double sph : {-3.0, 0.5, 25.0})
            inputs.push_back({7.80, rst, aflm, hhdia > 12 ? 0.55 : 0.45, hhdia, sph, cyl, 170, 12});
  inputs.push_back({7.8, 7.6, 0, 0.45, 11.5, 30, 10, 0, 25});
  return inputs;
}

// The last value recorded under name.
std::optional<double> Named(const TTrace& t, const std::string& name) {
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
      const auto answer = [prism](double) { return prism; };
      const auto a = firstfit::ProposeEye(plain, in, plainState, answer, ',');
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
      EXPECT_EQ(traced.Trace(), nullptr);  // the engine records only while it proposes
      ASSERT_FALSE(t.Empty());
      const bool stopped = t.Entries().back().kind == TTraceEntry::Kind::Stop;
      EXPECT_EQ(stopped, b.status != firstfit::ProposalStatus::Proposed) << what;
      if (b.status != firstfit::ProposalStatus::Proposed) continue;
      EXPECT_EQ(Named(t, "r0fl"), y.r0fl) << what;
      EXPECT_EQ(Named(t, "r0st"), y.r0st) << what;
      EXPECT_EQ(Named(t, "fv"), y.fv) << what;
      EXPECT_EQ(Named(t, "dg"), y.dg) << what;
      if (y.clTyp == CLT_BTC) {
        EXPECT_EQ(Named(t, "fvst"), y.fvst) << what;
      }
    }
  }
}

// Refit inputs over the rules: every trial type, front axes near and far from the
// principal meridians, spherical and toric final backs, equal and changed flat radii,
// trial materials of different index.
std::vector<workflows::refit::RefitInputs> RefitInputs() {
  using workflows::kNoValue;
  using namespace workflows::refit;
  std::vector<workflows::refit::RefitInputs> inputs;
  for (size_t type = 0; type < kTrialTypeItems.size(); ++type) {
    const auto layout = TrialTypeSelected(static_cast<int>(type));
    for (double axis : {0.0, 60.0, 87.0, 90.0, 178.0})
      for (double cyl : {0.0, -0.75, 1.25})
        for (double finalRst : {kNoValue, 7.40, 7.70})
          for (const char* material : {"ZYQ", "Boston-EQ-UV"})
            for (double finalRfl : {7.80, 7.85}) {
              workflows::refit::RefitInputs in;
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
              in.rstRZ = {finalRst, finalRst != kNoValue};
              in.dgRZ = {9.6};
              inputs.push_back(in);
            }
  }
  return inputs;
}

TEST(ExplainRecord, RefitLensIsTheSameWithAndWithoutTheRecord) {
  using namespace workflows::refit;
  for (const workflows::refit::RefitInputs& in : RefitInputs()) {
    for (bool btx : {false, true}) {
      const TBtxAnswer answer = [btx](const TBtxQuestion&) { return btx; };
      TCalculationToric plain, traced;
      TTrace t;
      const RefitResult a = CalculateRefitLens(plain, in, ',', answer);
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
      if (b.outcome != RefitResult::Outcome::Shown) continue;
      EXPECT_EQ(Named(t, "Dptfl"), traced.Results.Dptfl) << what;
      EXPECT_EQ(Named(t, "Dptst"), traced.Results.Dptst) << what;
      EXPECT_EQ(Named(t, "DptflUncorr"), traced.Results.DptflUncorr) << what;
      EXPECT_EQ(Named(t, "AG"), traced.Results.AG) << what;
      // The BTX question is in the account exactly when it was asked, with its answer.
      std::string asked;
      for (const TTraceEntry& e : t.Entries())
        if (e.key == "btxQuestion") asked = e.choice;
      EXPECT_EQ(asked, b.btxAsked ? (btx ? "yes" : "no") : "notAsked") << what;
    }
  }
}

// No account says "0,65 liegt über 0,65": over the first-fit and refit values above, the
// eccentricities at the suitability and design limits and residual cylinders near the
// prism limits, every strict comparison reads true with the numbers as written.
TEST(ExplainRecord, NoStrictComparisonContradictsItsNumbers) {
  {
    // The check itself finds each kind of contradiction.
    TTrace wrong;
    wrong.Value("{} liegt zwischen {} und {}", {Plain(0.70, 2), Plain(0.20, 2), Plain(0.64, 2)});
    wrong.Value("{} liegt im Bereich bis {}", {Dpt(0.80), Dpt(0.74)});
    wrong.Value("{} liegt im Bereich ab {}", {Mm(12.2, {}, 1), Mm(12.3, {}, 1)});
    wrong.Value("{} liegt über {}", {Degrees(44), Degrees(45)});
    EXPECT_EQ(ContradictingLines(wrong).size(), 4u);
  }
  std::vector<firstfit::EyeInput> inputs = FirstFitInputs();
  // Also eccentricities between the field's hundredths, which only a caller of the workflow
  // can pass: the words place them as their limits did.
  for (double exz : {0.19, 0.20, 0.47, 0.48, 0.64, 0.65, 0.1985, 0.199, 0.475, 0.4799, 0.645, 0.6505})
    inputs.push_back({7.80, 7.60, 0, exz, 11.5, -3, -1, 180, 12});
  for (int quarter = 0; quarter <= 12; ++quarter)
    for (double rst : {7.80, 7.70, 7.60, 7.50})
      inputs.push_back({7.80, rst, 0, 0.45, 11.5, -2, -0.25 * quarter, 180, 12});
  for (const firstfit::EyeInput& in : inputs) {
    TKiroCalculate engine;
    firstfit::EyeState state;
    TTrace t;
    firstfit::ProposeOptions options;
    options.trace = &t;
    firstfit::ProposeEye(engine, in, state, [](double) { return false; }, ',', options);
    EXPECT_EQ(ContradictingLines(t), std::vector<std::string>{})
        << in.rfl << "/" << in.rst << " e " << in.exz << " cyl " << in.cyl;
  }
  for (const workflows::refit::RefitInputs& in : RefitInputs()) {
    TCalculationToric engine;
    TTrace t;
    workflows::refit::CalculateRefitLens(engine, in, ',', [](const TBtxQuestion&) { return true; }, &t);
    EXPECT_EQ(ContradictingLines(t), std::vector<std::string>{}) << in.trialTypeText;
  }
  // The suitability check at 0,65 in words.
  TKiroCalculate engine;
  firstfit::EyeState state;
  TTrace t;
  firstfit::ProposeOptions options;
  options.trace = &t;
  firstfit::ProposeEye(engine, {7.80, 7.60, 0, 0.65, 11.5, -3, -1, 180, 12}, state, {}, ',', options);
  ASSERT_FALSE(t.Empty());
  EXPECT_EQ(workflows::ExplainLine(t.Entries().back(), ','),
            "Abbruch: Eignungsprüfung: Exzentrizität 0,65 liegt über 0,64 (geeignet: 0,20 bis 0,64); die "
            "Anpassung einer QUON ist nicht sinnvoll, kein Vorschlag");
}

// The design's account names the eccentricity's band at the field's step; an eccentricity
// finer than the field's hundredths, which only the engine itself takes, lies between two
// steps, and the line says on which side of them, as the limit decided.
TEST(ExplainRecord, DesignLineNamesTheBandOrTheSideBetweenSteps) {
  const std::string bands = " (bis 0,47: QUON, 0,48 bis 0,64: QUON-F, ab 0,65: QUON)";
  const struct {
    double e;
    std::string line;
  } cases[] = {
      {0.47, "Design QUON: Exzentrizität 0,47 liegt im Bereich bis 0,47" + bands},
      {0.48, "Design QUON-F: Exzentrizität 0,48 liegt zwischen 0,48 und 0,64" + bands},
      {0.64, "Design QUON-F: Exzentrizität 0,64 liegt zwischen 0,48 und 0,64" + bands},
      {0.65, "Design QUON, das vorgegebene: Exzentrizität 0,65 liegt im Bereich ab 0,65" + bands},
      {0.4799, "Design QUON: Exzentrizität 0,4799 liegt unter 0,48" + bands},
      {0.4799999, "Design QUON-F: Exzentrizität 0,48 liegt über 0,47 und unter 0,65" + bands},
      {0.6499, "Design QUON, das vorgegebene: Exzentrizität 0,65 liegt über 0,64" + bands},
  };
  for (const auto& c : cases) {
    TKiroCalculate engine;
    firstfit::SetUpEngine(engine, {7.80, 7.60, 0, c.e, 11.5, -3, -1, 180, 12});
    TTrace t;
    engine.SetTrace(&t);
    engine.ProposeLensDesignNew();
    ASSERT_EQ(t.Entries().size(), 1u);
    EXPECT_EQ(workflows::ExplainLine(t.Entries()[0], ','), c.line) << c.e;
  }
}

}  // namespace

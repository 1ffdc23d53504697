#include "workflows/TrialLens.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "workflows/FirstFit.h"
#include "workflows/Refit.h"

namespace {

using namespace workflows::triallens;
using workflows::firstfit::EyeInput;
using workflows::firstfit::EyeState;
using workflows::firstfit::ResultView;
namespace refit = workflows::refit;

// The base names of the carried fields, in their order.
std::vector<std::string_view> FieldNames(const TrialLensCarry& c) {
  std::vector<std::string_view> names;
  for (const CarriedField& f : c.fields) names.push_back(f.field->name);
  return names;
}

std::vector<std::string> FieldTexts(const TrialLensCarry& c) {
  std::vector<std::string> texts;
  for (const CarriedField& f : c.fields) texts.push_back(f.text);
  return texts;
}

// The result box of a proposal of `type` as the first-fit page shows it.
ResultView BoxOf(TKiroContactLensType type, bool prism) {
  TKiroCalculate engine;
  engine.SetLensDesign(CLD_QUON);
  engine.SetLensType(type);
  engine.Lens = {};
  engine.Lens.r0fl = 8.05;
  engine.Lens.r0st = 7.45;
  engine.Lens.fv = -1.75;
  engine.Lens.fvst = -5.0;
  engine.Lens.Axis = 10;
  engine.Lens.prs = 1.4;
  engine.Lens.dg = 9.6;
  return workflows::firstfit::MakeResultView(engine, prism, ',');
}

// Every type the fitting engine has, with and without the stabilising prism: a trial type
// with the fields it shows on the prescription-lens page, or the sentence why there is none.
// The prism decides only for a spherical lens, the one type whose box shows it.
TEST(TrialLensCarry, EveryLensTypeWithAndWithoutPrism) {
  const std::vector<std::string_view> sph = {"EditRefitRfl", "EditRefitDptfl"};
  const std::vector<std::string_view> vpt = {"EditRefitRfl", "EditRefitDptfl", "EditRefitDptst", "EditRefitA"};
  const std::vector<std::string_view> rt = {"EditRefitRfl", "EditRefitRst", "EditRefitDptfl"};
  const std::vector<std::string_view> bt = {"EditRefitRfl", "EditRefitRst", "EditRefitDptfl", "EditRefitDptst"};
  struct Row {
    TKiroContactLensType type;
    bool prism;
    std::string_view trialType;  // empty: refused
    std::vector<std::string_view> fields;
    std::vector<std::string> texts;
    std::string_view refusal;
  } rows[] = {
      {CLT_SPH, false, "SPH - Sphärisch", sph, {"8,05", "-1,75"}, {}},
      {CLT_SPH, true, "VPT - Vorderprismatisch torisch", vpt, {"8,05", "-1,75", "0", "0"}, {}},
      {CLT_RT, false, "RT - Rücktorisch", rt, {"8,05", "7,45", "-1,75"}, {}},
      {CLT_RT, true, "RT - Rücktorisch", rt, {"8,05", "7,45", "-1,75"}, {}},
      {CLT_BTC, false, "BT/BTC - Bitorisch", bt, {"8,05", "7,45", "-1,75", "-5,00"}, {}},
      {CLT_BTC, true, "BT/BTC - Bitorisch", bt, {"8,05", "7,45", "-1,75", "-5,00"}, {}},
      {CLT_BT, false, "BT/BTC - Bitorisch", bt, {"8,05", "7,45", "-1,75", "-5,00"}, {}},
      {CLT_BT, true, "BT/BTC - Bitorisch", bt, {"8,05", "7,45", "-1,75", "-5,00"}, {}},
      {CLT_MAC, false, {}, {}, {}, kMsgNoTypeMac},
      {CLT_MAC, true, {}, {}, {}, kMsgNoTypeMac},
      {CLT_TORIC, false, {}, {}, {}, kMsgNoTypeToric},
      {CLT_TORIC, true, {}, {}, {}, kMsgNoTypeToric},
      {CLT_VPT, false, {}, {}, {}, kMsgNoTypeVpt},
      {CLT_VPT, true, {}, {}, {}, kMsgNoTypeVpt},
      {CLT_NONE, false, {}, {}, {}, kMsgNoType},
      {CLT_NONE, true, {}, {}, {}, kMsgNoType},
  };
  for (const Row& r : rows) {
    const std::string what = std::string(ToString(r.type)) + (r.prism ? " with prism" : "");
    const TrialLensCarry c = CarryTrialLens(CLD_QUON, r.type, BoxOf(r.type, r.prism), true);
    if (r.trialType.empty()) {
      EXPECT_FALSE(c.Carried()) << what;
      EXPECT_EQ(c.refusal, r.refusal) << what;
      EXPECT_TRUE(c.trialType.empty() && c.material.empty() && c.fields.empty()) << what;
      continue;
    }
    ASSERT_TRUE(c.Carried()) << what << ": " << c.refusal;
    EXPECT_EQ(c.trialType, r.trialType) << what;
    EXPECT_EQ(c.material, "ZYQ") << what;
    EXPECT_EQ(FieldNames(c), r.fields) << what;
    EXPECT_EQ(FieldTexts(c), r.texts) << what;
    // Exactly the fields the trial type shows on the page, in its Enter order.
    int index = -1;
    for (size_t i = 0; i < refit::kTrialTypeItems.size(); ++i)
      if (refit::kTrialTypeItems[i] == c.trialType) index = static_cast<int>(i);
    const auto layout = refit::TrialTypeSelected(index);
    ASSERT_TRUE(layout) << what;
    std::vector<std::string_view> shown = {refit::kRfl.name};
    if (layout->rstVisible) shown.push_back(refit::kRst.name);
    shown.push_back(refit::kDptfl.name);
    if (layout->dptstVisible) shown.push_back(refit::kDptst.name);
    if (layout->aVisible) shown.push_back(refit::kA.name);
    EXPECT_EQ(FieldNames(c), shown) << what;
  }
}

// Real proposals of the first-fit page's examples, with either decimal separator: what the
// box shows is carried as it is written, and the carried trial lens passes the checks the
// prescription-lens page makes when its fields are left.
TEST(TrialLensCarry, ProposalsOfEachType) {
  struct Row {
    const char* name;
    EyeInput in;
    bool prism;  // the answer to the prism question
    TKiroContactLensType type;
    std::string_view trialType;      // empty: refused
    std::vector<std::string> texts;  // with a point; the comma case is derived
  } rows[] = {
      {"spherical", {7.80, 7.60, 0, 0.45, 11.5, -3, -1, 180, 12}, false, CLT_SPH, "SPH - Sphärisch", {"7.85", "-2.50"}},
      {"spherical, prism declined",
       {7.80, 7.60, 0, 0.45, 11.5, -3, -2.25, 180, 12},
       false,
       CLT_SPH,
       "SPH - Sphärisch",
       {"7.85", "-2.50"}},
      {"VP-Classic",
       {7.80, 7.60, 0, 0.45, 11.1, -3, -2.25, 180, 12},
       true,
       CLT_SPH,
       "VPT - Vorderprismatisch torisch",
       {"7.85", "-2.50", "0", "0"}},
      {"VP-Lenti",
       {7.80, 7.60, 0, 0.45, 11.5, -3, -2.25, 180, 12},
       true,
       CLT_SPH,
       "VPT - Vorderprismatisch torisch",
       {"7.85", "-2.50", "0", "0"}},
      {"MAC", {7.80, 7.30, 0, 0.45, 11.5, -2, -2.5, 180, 12}, false, CLT_MAC, {}, {}},
      {"RT from MAC",
       {7.80, 7.30, 0, 0.45, 11.5, -2, -4, 180, 12},
       false,
       CLT_RT,
       "RT - Rücktorisch",
       {"7.85", "7.50", "-1.75"}},
      {"RT, flat meridian vertical",
       {7.30, 7.80, 90, 0.45, 11.5, -2, -4, 90, 12},
       false,
       CLT_RT,
       "RT - Rücktorisch",
       {"7.85", "7.50", "-1.75"}},
      {"RT from toric",
       {8.00, 7.30, 0, 0.45, 11.5, -2, -6, 180, 12},
       false,
       CLT_RT,
       "RT - Rücktorisch",
       {"8.05", "7.45", "-1.75"}},
      {"BTC",
       {8.00, 7.30, 0, 0.45, 11.5, -2, -3.5, 180, 12},
       false,
       CLT_BTC,
       "BT/BTC - Bitorisch",
       {"8.05", "7.45", "-1.75", "-5.00"}},
      {"QUON-F BTC",
       {8.00, 7.30, 0, 0.55, 11.5, -2, -3.5, 180, 12},
       false,
       CLT_BTC,
       "BT/BTC - Bitorisch",
       {"8.00", "7.45", "-2.00", "-5.00"}},
  };
  for (const char separator : {',', '.'}) {
    for (const Row& r : rows) {
      const std::string what = std::string(r.name) + " with '" + separator + "'";
      TKiroCalculate engine;
      EyeState state;
      const auto out = workflows::firstfit::ProposeEye(
          engine, r.in, state, [&r](double) { return r.prism; }, separator);
      ASSERT_EQ(out.status, workflows::firstfit::ProposalStatus::Proposed) << what;
      ASSERT_EQ(engine.LensType(), r.type) << what;
      for (const bool right : {true, false}) {
        const TrialLensCarry c = CarryTrialLens(engine.LensDesign(), engine.LensType(), out.view, right);
        if (r.trialType.empty()) {
          EXPECT_EQ(c.refusal, kMsgNoTypeMac) << what;
          continue;
        }
        ASSERT_TRUE(c.Carried()) << what;
        EXPECT_EQ(c.trialType, r.trialType) << what;
        EXPECT_EQ(c.material, "ZYQ") << what;
        std::vector<std::string> texts = r.texts;
        for (std::string& t : texts)
          for (char& ch : t)
            if (ch == '.') ch = separator;
        EXPECT_EQ(FieldTexts(c), texts) << what;

        // The page's checks, as leaving the steep radius and the steep power makes them.
        refit::RefitInputs in;
        in.trialTypeText = c.trialType;
        for (refit::RefitField* f : {&in.rfl, &in.rst, &in.dptfl, &in.dptst, &in.a}) f->visible = false;
        for (const CarriedField& f : c.fields) {
          refit::RefitField* target = f.field == &refit::kRfl     ? &in.rfl
                                      : f.field == &refit::kRst   ? &in.rst
                                      : f.field == &refit::kDptfl ? &in.dptfl
                                      : f.field == &refit::kDptst ? &in.dptst
                                                                  : &in.a;
          *target = {orvek::ReadValue(f.text, f.field->step, workflows::kNoValue), true};
          EXPECT_TRUE(workflows::HoldsValue(target->value)) << what << " " << f.field->name;
        }
        EXPECT_EQ(refit::CheckTrialLens(in).message, "") << what;
      }
    }
  }
}

// What the practitioner changed in the box is carried, not what was proposed; an emptied
// value is carried empty, for the practitioner to type.
TEST(TrialLensCarry, TheBoxAsEdited) {
  ResultView box = BoxOf(CLT_BTC, false);
  box.r0st = "7,50";
  box.dptst = "";
  const TrialLensCarry c = CarryTrialLens(CLD_QUONF, CLT_BTC, box, true);
  ASSERT_TRUE(c.Carried());
  EXPECT_EQ(FieldTexts(c), (std::vector<std::string>{"8,05", "7,50", "-1,75", ""}));

  // A box that does not show a value the trial type needs carries nothing.
  box = BoxOf(CLT_RT, false);
  box.r0stShown = false;
  EXPECT_EQ(CarryTrialLens(CLD_QUON, CLT_RT, box, true).refusal, kMsgValuesNotShown);
  box = BoxOf(CLT_BTC, false);
  box.dptstShown = false;
  EXPECT_EQ(CarryTrialLens(CLD_QUON, CLT_BTC, box, true).refusal, kMsgValuesNotShown);
}

// The material is the trial material the box names, spelt as the eye's list spells it; a
// material the fitting set has no trial lens in, and a design other than QUON and QUON-F,
// carry nothing.
TEST(TrialLensCarry, MaterialAndDesign) {
  ResultView box = BoxOf(CLT_SPH, false);
  box.material = "pa-hds-uv";
  EXPECT_EQ(CarryTrialLens(CLD_QUON, CLT_SPH, box, true).material, "PA-HDS-UV");
  EXPECT_EQ(CarryTrialLens(CLD_QUON, CLT_SPH, box, false).material, "Pa-HDS-UV");
  box.material = " zyq ";
  EXPECT_EQ(CarryTrialLens(CLD_QUON, CLT_SPH, box, false).material, "ZYQ");
  box.material = "PMMA";
  EXPECT_EQ(CarryTrialLens(CLD_QUON, CLT_SPH, box, true).refusal,
            "Das Material „PMMA“ ist kein Messlinsenmaterial; bitte die Messlinse von Hand eintragen.");
  box.material = "ZYQ";
  for (const TKiroContactLensDesign design : {CLD_NONE, CLD_VELTA, CLD_RN, CLD_UNKNOWN})
    EXPECT_EQ(CarryTrialLens(design, CLT_SPH, box, true).refusal, kMsgNoDesign) << ToString(design);
}

}  // namespace

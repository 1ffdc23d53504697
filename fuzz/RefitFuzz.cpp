// The prescription-lens workflow of one eye as the page runs it: choosing the trial type,
// the checks when a trial field is left, the prefilled final radii, the over-refraction at
// vertex distance 0, the calculation with its BTX question, the result texts and the
// order text.
//
// Input (see FuzzSupport.h): the trial type, the trial material and the final material,
// each a digit (the list's item, 9 for none chosen) or a text as typed into the list;
// a line of flags ("l": left eye, "r": without return, "h": the optional trial fields
// hidden whatever the type shows); the fields rfl, rst, dptfl, dptst, a, sph, cyl, axis,
// hsa, stab, final rfl, final rst, final diameter; then the answers.
#include "workflows/Refit.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"

namespace {

using namespace workflows::refit;
using workflows::kNoValue;

// A list's text: its item by digit, the prompt for 9, else the typed text.
std::string ListText(std::string_view line, const std::vector<std::string_view>& items, std::string_view prompt,
                     bool& chosen, int* index = nullptr) {
  chosen = false;
  if (index) *index = -1;
  if (line.size() == 1 && line[0] >= '0' && line[0] <= '9') {
    const auto i = static_cast<size_t>(line[0] - '0');
    if (i < items.size()) {
      chosen = true;
      if (index) *index = static_cast<int>(i);
      return std::string(items[i]);
    }
    return std::string(prompt);
  }
  chosen = MaterialChosen(line, items, false);
  return std::string(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const char sep = input.separator;

  RefitInputs in;
  bool chosen = false;
  int typeIndex = -1;
  const std::vector<std::string_view> types(kTrialTypeItems.begin(), kTrialTypeItems.end());
  const std::string_view typeLine = input.Next();
  const std::string_view trialMatLine = input.Next();
  const std::string_view finalMatLine = input.Next();
  const std::string_view flags = input.Next();
  in.rightEye = flags.find('l') == std::string_view::npos;
  in.trialTypeText = ListText(typeLine, types, kTrialTypePrompt, chosen, &typeIndex);
  in.trialMaterialText = ListText(trialMatLine, TrialMaterialItems(in.rightEye), kTrialMaterialPrompt,
                                  in.trialMaterialChosen);
  const std::vector<std::string_view> finals(kFinalMaterialItems.begin(), kFinalMaterialItems.end());
  in.finalMaterialText = ListText(finalMatLine, finals, kFinalMaterialPrompt, in.finalMaterialChosen);

  RefitField* const fields[] = {&in.rfl, &in.rst,  &in.dptfl, &in.dptst, &in.a,     &in.sph,  &in.cyl,
                                &in.axis, &in.hsa, &in.stab,  &in.rflRZ, &in.rstRZ, &in.dgRZ};
  const orvek::FieldSpec* const specs[] = {&kRfl, &kRst, &kDptfl, &kDptst, &kA,     &kSph,  &kCyl,
                                           &kAxis, &kHSA, &kStab, &kRflRZ, &kRstRZ, &kDGRZ};
  for (size_t i = 0; i < std::size(fields); ++i) fields[i]->value = fuzz::FieldValue(input.Next(), *specs[i]);

  // What the chosen type shows.
  if (const auto layout = TrialTypeSelected(typeIndex)) {
    in.rst.visible = layout->rstVisible;
    in.dptst.visible = layout->dptstVisible;
    in.a.visible = layout->aVisible;
  }
  if (flags.find('h') != std::string_view::npos) in.rst.visible = in.dptst.visible = in.a.visible = false;

  // Leaving each trial field: the checks and the prefilled final radii.
  const TContactLensTypes checked = ContactLensType(in.trialTypeText);
  for (const char* name : {"EditRefitRfl", "EditRefitRst", "EditRefitDptfl", "EditRefitDptst"}) {
    const LeftField left = LeftFieldOf(name);
    fuzz::CheckShown("trial check", CheckTrialField(checked, left, in.rfl.value, in.rst.value, in.dptfl.value,
                                                    in.dptst.value).message);
    const double value = left == LeftField::TrialRst ? in.rst.value : in.rfl.value;
    if (value != kNoValue) {
      const Prefill prefill = PrefillFinalRadii(left, value, kNoValue, in.rst.visible, sep);
      if (prefill.rflRZ) fuzz::CheckShown("final flat radius", *prefill.rflRZ);
      if (prefill.rstRZ) fuzz::CheckShown("final steep radius", *prefill.rstRZ);
    }
  }

  TCalculationToric engine;
  if (const auto zero = OverRefractionAtZero(engine, in.sph.value, in.cyl.value, in.axis.value, in.hsa.value, sep)) {
    fuzz::CheckShown("sphere at 0", zero->sph0);
    fuzz::CheckShown("cylinder at 0", zero->cyl0);
  }

  const RefitResult r = CalculateRefitLens(engine, in, sep, [&](const TBtxQuestion& question) {
    fuzz::Require(std::isfinite(question.Axis) && std::isfinite(question.Residual),
                  "the BTX question names a finite axis and residual");
    fuzz::CheckShown("BTX question", BtxQuestionText(question, sep));
    return input.Answer();
  });
  fuzz::Require(r.result == 0 || r.result == -1, "the calculation returns 0 or -1");
  fuzz::CheckShown("message", r.message);
  if (r.outcome != RefitResult::Outcome::Shown) return 0;
  // The final material shows as chosen, typed or not.
  const auto typed = fuzz::TypedWords(input);
  const RefitDisplay& d = r.display;
  for (const auto& text : {d.typeCode, d.designText, d.geometryLine, d.powerLine}) fuzz::CheckShown("result", text);
  fuzz::CheckShown("material", d.material, typed);
  const bool withReturn = flags.find('r') == std::string_view::npos;
  for (const auto& line : OrderLines(in.rightEye, d, withReturn)) fuzz::CheckShown("order line", line, typed);
  fuzz::CheckShown("order text", OrderText(in.rightEye, d, withReturn), typed);
  return 0;
}

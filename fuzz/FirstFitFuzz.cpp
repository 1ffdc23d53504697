// The first-fit workflow of one eye as the page runs it: the corneal astigmatism, the
// refraction at vertex distance 0, the proposal with its prism question, the result box,
// the lens type after prism or diameter were edited, and the order text.
//
// Input (see FuzzSupport.h): the nine fields of the eye (flat and steep radius, axis of
// the flat meridian, eccentricity, corneal diameter, sphere, cylinder, axis, vertex
// distance), a line of flags ("s": no suitability check, "o": not a fresh eye, "p": prism
// wanted), the prism and the diameter typed into the result box, then the answers.
#include "workflows/FirstFit.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const char sep = input.separator;
  using namespace workflows::firstfit;
  using workflows::HoldsValue;
  using workflows::kNoValue;
  EyeInput in;
  double* const values[] = {&in.rfl, &in.rst, &in.aflm, &in.exz, &in.hhdia, &in.sph, &in.cyl, &in.axis, &in.hsa};
  for (size_t i = 0; i < InputFields().size(); ++i) *values[i] = fuzz::FieldValue(input.Next(), *InputFields()[i]);
  const std::string_view flags = input.Next();
  const double prism = fuzz::FieldValue(input.Next(), kFitPrs);
  const double dg = fuzz::FieldValue(input.Next(), kFitDg);

  // The page keeps the flat radius the larger one.
  if (RadiiNeedExchange(in.rfl, in.rst)) std::swap(in.rfl, in.rst);
  if (HoldsValue(in.rfl) && HoldsValue(in.rst))
    if (const auto astig = CornealAstigmatism(in.rfl, in.rst))
      fuzz::CheckShown("corneal astigmatism", orvek::FormatFixed(*astig, 2, sep));

  if (RefractionComplete(in)) {
    TCalculationToric calculate1;
    const RefractionAtZeroView zero = RefractionAtZero(calculate1, in, sep);
    for (const auto& text : {zero.sph0, zero.cyl0, zero.a0, zero.message}) fuzz::CheckShown("refraction at 0", text);
  }

  TKiroCalculate engine;
  EyeState state;
  state.start = flags.find('o') == std::string_view::npos;
  state.prism = flags.find('p') != std::string_view::npos;
  ProposeOptions options;
  options.checkSuitability = flags.find('s') == std::string_view::npos;
  const ProposalOutcome outcome = ProposeEye(
      engine, in, state,
      [&](double residual) {
        fuzz::Require(std::isfinite(residual), "the prism question names a finite cylinder");
        fuzz::CheckShown("prism question", PrismQuestion(residual, sep));
        return input.Answer();
      },
      sep, options);
  fuzz::CheckShown("message", outcome.message);
  if (outcome.status != ProposalStatus::Proposed) return 0;

  const ResultView& view = outcome.view;
  for (const auto& text : {view.lensType, view.material, view.r0fl, view.r0st, view.dptfl, view.dptst, view.a,
                           view.prs, view.dg})
    fuzz::CheckShown("result box", text);
  for (const double v : {engine.Lens.r0fl, engine.Lens.r0st, engine.Lens.fv, engine.Lens.fvst, engine.Lens.dg})
    fuzz::Require(std::isfinite(v), "a proposed lens has finite radii, powers and diameter");
  // A shown field holds a number (an empty one would hide a value that is no number).
  fuzz::Require(!view.r0fl.empty() && !view.dptfl.empty() && !view.dg.empty() && (!view.r0stShown || !view.r0st.empty()) &&
                    (!view.dptstShown || !view.dptst.empty()) && (!view.prsShown || !view.prs.empty()) &&
                    (!view.aShown || !view.a.empty()),
                "every shown field of the result box holds a number");
  for (const auto& line : OrderLines("RA", view)) fuzz::CheckShown("order line", line);
  fuzz::CheckShown("order text", JoinLines(OrderLines("LA", view)));

  // The user edits prism and diameter in the result box.
  if (prism != kNoValue || dg != kNoValue) {
    const double shownPrism = prism != kNoValue ? prism : DefaultPrism(dg != kNoValue ? dg : engine.Lens.dg);
    fuzz::CheckShown("lens type after an edit",
                     UpdateTypeTextForPrism(view.lensType, shownPrism, dg != kNoValue ? dg : engine.Lens.dg, view.prsShown));
    fuzz::CheckShown("lens type", LensTypeText(engine.LensDesign(), engine.LensType(), state.prism,
                                                dg != kNoValue ? dg : engine.Lens.dg));
  }
  return 0;
}

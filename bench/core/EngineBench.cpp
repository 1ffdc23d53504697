// Speed of the calculations behind the pages, one eye at a time, as the pages run them:
// the first-fit proposal, the prescription-lens calculation, the cornea model from central
// and sagittal radii, and the numeric field's reading and rounding of a typed text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/CalculationTORIC.h"
#include "engine/CorneaObject.h"
#include "engine/KiroCalculate.h"
#include "fields/OrvekValue.h"
#include "workflows/FirstFit.h"
#include "workflows/Refit.h"
#include "workflows/Topography.h"

namespace firstfit = workflows::firstfit;

namespace {

// The fastest of the repetitions: on a machine shared with other work, the best estimate
// of the time on a quiet one.
double MinOf(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// A typical first-fit eye: toric cornea, myopic refraction with some astigmatism.
firstfit::EyeInput FirstFitEye() { return {7.80, 7.60, 0, 0.45, 11.5, -3.00, -1.00, 180, 12}; }

// The proposal of one eye through the workflow the page uses: engine set-up, suitability
// check, Propose, range checks and the result box's texts.
void BM_FirstFitProposal(benchmark::State& state) {
  TKiroCalculate engine;
  const firstfit::EyeInput in = FirstFitEye();
  for (auto _ : state) {
    firstfit::EyeState eye;  // a fresh eye each time, so the suitability check runs
    auto outcome = firstfit::ProposeEye(engine, in, eye, [](double) { return false; }, ',');
    benchmark::DoNotOptimize(outcome);
  }
}
BENCHMARK(BM_FirstFitProposal)->ComputeStatistics("min", MinOf);

// The engine alone: set-up and Propose.
void BM_FirstFitEngine(benchmark::State& state) {
  TKiroCalculate engine;
  const firstfit::EyeInput in = FirstFitEye();
  for (auto _ : state) {
    firstfit::SetUpEngine(engine, in);
    benchmark::DoNotOptimize(engine.Propose());
  }
}
BENCHMARK(BM_FirstFitEngine)->ComputeStatistics("min", MinOf);

workflows::refit::RefitInputs RefitEye(std::string_view trialType) {
  workflows::refit::RefitInputs in;
  in.trialTypeText = std::string(trialType);
  in.trialMaterialText = "Boston-EQ-UV";
  in.trialMaterialChosen = true;
  in.finalMaterialText = "Boston-EQ-UV";
  in.finalMaterialChosen = true;
  in.rfl = {7.80};
  in.rst = {7.40};
  in.dptfl = {-3.00};
  in.dptst = {-5.00};
  in.a = {0.0, false};
  in.sph = {-0.50};
  in.cyl = {-0.75};
  in.axis = {10.0};
  in.hsa = {12.0};
  in.stab = {0.0};
  in.rflRZ = {7.80};
  in.rstRZ = {7.40};
  in.dgRZ = {9.6};
  return in;
}

// The prescription lens of one eye through the page's workflow: the over-refraction at
// vertex distance 0, Calculate, range checks and the result texts. A bitoric trial lens
// with an oblique over-refraction, so the BTX question is put (and answered no).
void BM_RefitCalculation(benchmark::State& state) {
  TCalculationToric engine;
  const auto in = RefitEye(workflows::refit::kTrialTypeItems[1]);
  const TBtxAnswer no = [](const TBtxQuestion&) { return false; };
  for (auto _ : state) {
    auto result = workflows::refit::CalculateRefitLens(engine, in, ',', no);
    benchmark::DoNotOptimize(result);
  }
  if (workflows::refit::CalculateRefitLens(engine, in, ',', no).outcome !=
      workflows::refit::RefitResult::Outcome::Shown)
    state.SkipWithError("the calculation showed no lens");
}
BENCHMARK(BM_RefitCalculation)->ComputeStatistics("min", MinOf);

// The refit engine alone, a back-toric trial lens: InitObj, the lenses and Calculate.
void BM_RefitEngine(benchmark::State& state) {
  TCalculationToric engine;
  for (auto _ : state) {
    engine.InitObj();
    engine.SetUref({-0.50, -0.75, 10, 0, 0, 12});
    engine.TrialLens.typ = TContactLensTypes::sRT;
    engine.TrialLens.Nh = 1.439;
    engine.TrialLens.R0fl = 7.80;
    engine.TrialLens.R0st = 7.40;
    engine.TrialLens.Dptfl = -3.00;
    engine.TrialLens.Dptst = -5.00;
    engine.FinalLens.Nh = 1.439;
    engine.FinalLens.R0fl = 7.80;
    engine.FinalLens.R0st = 7.40;
    benchmark::DoNotOptimize(engine.Calculate());
  }
}
BENCHMARK(BM_RefitEngine)->ComputeStatistics("min", MinOf);

// The cornea model from central and sagittal radii: everything the topography page reads.
void BM_CorneaModel(benchmark::State& state) {
  TCornea cornea;
  for (auto _ : state) {
    cornea.SetR0fl(7.80);
    cornea.SetR0st(7.60);
    cornea.SetAflm(10);
    cornea.SetMW(30);
    cornea.SetRS1(8.00);
    cornea.SetRS2(7.90);
    cornea.SetRS3(8.10);
    cornea.SetRS4(7.70);
    benchmark::DoNotOptimize(cornea.CentralAstig());
    benchmark::DoNotOptimize(cornea.HHAstig());
    benchmark::DoNotOptimize(cornea.PeripherAstig());
    benchmark::DoNotOptimize(cornea.epsMittel());
  }
}
BENCHMARK(BM_CorneaModel)->ComputeStatistics("min", MinOf);

// One run of the topography page's leave handling for an eye with every value: the cornea
// model and all texts.
void BM_TopographyEye(benchmark::State& state) {
  TCornea cornea;
  workflows::topo::TopoEye eye;
  eye.rfl = 7.80;
  eye.rst = 7.60;
  eye.aflm = 10;
  eye.rs = {8.00, 7.90, 8.10, 7.70};
  eye.mw = 30;
  for (auto _ : state) {
    auto result = workflows::topo::UpdateEye(cornea, eye, ',');
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_TopographyEye)->ComputeStatistics("min", MinOf);

// The numeric field leaving a typed value: reading either separator, rounding to the step
// exactly in decimal and writing the fixed-point text; then reading the text back.
void BM_FieldRounding(benchmark::State& state) {
  const std::string typed[] = {"7,83", "-1.125", "12", "0,4449", "-30,00"};
  size_t i = 0;
  for (auto _ : state) {
    const std::string& text = typed[i++ % std::size(typed)];
    auto r = orvek::FormatOnExit(text, 0.05, 2);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(orvek::ReadValue(r.text, 0.05, -99.0));
  }
}
BENCHMARK(BM_FieldRounding)->ComputeStatistics("min", MinOf);

// Fixed-point writing alone, as every shown result uses it.
void BM_FormatFixed(benchmark::State& state) {
  double v = -3.125;
  for (auto _ : state) {
    benchmark::DoNotOptimize(orvek::FormatFixed(v, 2, ','));
    v += 0.25;
    if (v > 30) v = -30;
  }
}
BENCHMARK(BM_FormatFixed)->ComputeStatistics("min", MinOf);

}  // namespace

BENCHMARK_MAIN();

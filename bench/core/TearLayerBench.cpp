// Speed of the fluorescein picture's model for one eye: the placement of the lens with its
// clearances and both profiles, and the same with the tear layer of every pixel of a
// 200 × 200 map, as the picture draws it (goal: under 2 ms).
#include "engine/TearLayer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The fastest of the repetitions: on a machine shared with other work, the best estimate
// of the time on a quiet one.
double MinOf(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// A typical first fit: a QUON lens on a toric cornea at an oblique axis, the default edge lift.
fluo::TearLayerInput Eye() { return {{7.80, 7.50, 20, 0.45, 11.5}, {7.85, 7.85, 0.3, 9.6}, {}}; }

constexpr int kMapSize = 200;

// The tear layer of every pixel of the map over the lens's square, as the picture asks it.
double MapSum(const fluo::TearLayer& layer) {
  const double half = layer.LensRadius();
  double sum = 0.0;
  for (int row = 0; row < kMapSize; ++row) {
    const double y = half - (row + 0.5) * 2 * half / kMapSize;
    for (int column = 0; column < kMapSize; ++column) {
      const double x = (column + 0.5) * 2 * half / kMapSize - half;
      if (const std::optional<double> t = layer.Thickness(x, y)) sum += *t;
    }
  }
  return sum;
}

// Placement, clearances, edge, reading and both profiles.
void BM_TearLayerModel(benchmark::State& state) {
  const fluo::TearLayerInput in = Eye();
  for (auto _ : state) {
    fluo::TearLayer layer(in);
    benchmark::DoNotOptimize(layer);
  }
}
BENCHMARK(BM_TearLayerModel)->ComputeStatistics("min", MinOf);

// The same and a 200 × 200 map.
void BM_TearLayerMapAndProfiles(benchmark::State& state) {
  const fluo::TearLayerInput in = Eye();
  for (auto _ : state) {
    const fluo::TearLayer layer(in);
    benchmark::DoNotOptimize(MapSum(layer));
  }
}
BENCHMARK(BM_TearLayerMapAndProfiles)->ComputeStatistics("min", MinOf);

}  // namespace

BENCHMARK_MAIN();

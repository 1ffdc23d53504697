#include "engine/TearLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using fluo::CentreReading;
using fluo::Refusal;
using fluo::StopCause;
using fluo::TearLayer;
using fluo::TearLayerInput;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TearLayerInput Eye(double rfl, double rst, double axis, double ecc, double r0fl, double r0st, double eps, double dg,
                   double lift, double band = 0.8, double hhd = 11.5) {
  return {{rfl, rst, axis, ecc, hhd}, {r0fl, r0st, eps, dg}, {lift, band}};
}

// Tear layer (µm) at a distance from the centre along a meridian, in the picture's axes.
double At(const TearLayer& layer, double mm, double meridian) {
  const double a = meridian * std::numbers::pi / 180.0;
  const auto t = layer.Thickness(mm * std::cos(a), mm * std::sin(a));
  EXPECT_TRUE(t.has_value()) << mm << " mm, " << meridian << "°";
  return t.value_or(kNaN);
}

// The worked numbers, to 0.1 µm: the first two rows as the fitting rules give them, the
// others derived independently (brute force over a polar grid, refined).
struct WorkedCase {
  const char* name;
  TearLayerInput in;
  double lift;  // µm
  double meridian;
  std::vector<double> um;  // at kDistances, then the edge (dg / 2)
};
const double kDistances[] = {0, 1, 2, 3, 4};

class WorkedNumbers : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedNumbers, TearLayerAlongTheMeridian) {
  const WorkedCase& c = GetParam();
  const TearLayer layer(c.in);
  ASSERT_TRUE(layer.Computed());
  EXPECT_NEAR(layer.ApicalClearance(), c.lift, 0.05);
  EXPECT_EQ(layer.Smallest().um, 0.0);
  std::vector<double> at(std::begin(kDistances), std::end(kDistances));
  at.push_back(c.in.lens.dg / 2);
  ASSERT_EQ(at.size(), c.um.size());
  for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(At(layer, at[i], c.meridian), c.um[i], 0.05) << at[i] << " mm";
}

INSTANTIATE_TEST_SUITE_P(
    TearLayer, WorkedNumbers,
    ::testing::Values(
        WorkedCase{"SphericalOnProlate",
                   Eye(7.80, 7.80, 0, 0.5, 7.85, 7.85, 0, 9.6, 0),
                   38.5,
                   0,
                   {38.5, 38.9, 39.1, 36.5, 24.9, 0.0}},
        WorkedCase{"ToricCorneaFlat",
                   Eye(7.80, 7.50, 0, 0.5, 7.85, 7.85, 0, 9.6, 0),
                   38.5,
                   0,
                   {38.5, 38.9, 39.1, 36.5, 24.9, 0.0}},
        WorkedCase{"ToricCorneaSteep",
                   Eye(7.80, 7.50, 0, 0.5, 7.85, 7.85, 0, 9.6, 0),
                   38.5,
                   90,
                   {38.5, 41.5, 49.8, 61.8, 73.5, 76.5}},
        WorkedCase{"FlatterLensTouchesAtTheApex",
                   Eye(7.80, 7.80, 0, 0.5, 8.10, 8.10, 0, 9.6, 0),
                   0.0,
                   0,
                   {0.0, 2.3, 8.9, 17.8, 25.4, 24.6}},
        WorkedCase{
            "ToricBackFlat", Eye(7.80, 7.40, 0, 0.4, 7.85, 7.50, 0.3, 9.6, 0), 1.7, 0, {1.7, 2.1, 3.1, 4.1, 3.6, 0.0}},
        WorkedCase{"ToricBackOblique45",
                   Eye(7.80, 7.40, 0, 0.4, 7.85, 7.50, 0.3, 9.6, 0),
                   1.7,
                   45,
                   {1.7, 2.3, 4.1, 6.4, 7.9, 6.5}},
        WorkedCase{"ToricBackSteep",
                   Eye(7.80, 7.40, 0, 0.4, 7.85, 7.50, 0.3, 9.6, 0),
                   1.7,
                   90,
                   {1.7, 2.6, 5.1, 8.8, 12.4, 13.2}},
        // The toric cornea turned to 30°: its flat meridian carries the flat row, 120° the steep.
        WorkedCase{"ObliqueAxisFlat",
                   Eye(7.80, 7.50, 30, 0.5, 7.85, 7.85, 0, 9.6, 0),
                   38.5,
                   30,
                   {38.5, 38.9, 39.1, 36.5, 24.9, 0.0}},
        WorkedCase{"ObliqueAxisSteep",
                   Eye(7.80, 7.50, 30, 0.5, 7.85, 7.85, 0, 9.6, 0),
                   38.5,
                   120,
                   {38.5, 41.5, 49.8, 61.8, 73.5, 76.5}},
        WorkedCase{"ObliqueAxisMirrored",
                   Eye(7.80, 7.50, 30, 0.5, 7.85, 7.85, 0, 9.6, 0),
                   38.5,
                   210,
                   {38.5, 38.9, 39.1, 36.5, 24.9, 0.0}},
        // The default edge lift, 0.10 mm over 0.8 mm: the edge rises off the cornea and the
        // lens settles until it touches where the band begins.
        WorkedCase{"DefaultEdgeLift",
                   Eye(7.80, 7.80, 0, 0.5, 7.85, 7.85, 0, 9.6, 0.10),
                   14.3,
                   0,
                   {14.3, 14.7, 14.9, 12.3, 0.7, 75.8}},
        WorkedCase{"ProposalOnToricCorneaFlat",
                   Eye(7.80, 7.60, 0, 0.45, 7.85, 7.85, 0.3, 9.6, 0.10),
                   1.8,
                   0,
                   {1.8, 2.2, 3.0, 3.2, 0.1, 91.6}},
        WorkedCase{"ProposalOnToricCorneaSteep",
                   Eye(7.80, 7.60, 0, 0.45, 7.85, 7.85, 0.3, 9.6, 0.10),
                   1.8,
                   90,
                   {1.8, 3.9, 10.1, 19.9, 32.4, 142.7}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Where the lens touches and what the edge shows, as the picture's numbers state them.
TEST(TearLayer, TouchAndEdgeLieWhereTheGeometryPutsThem) {
  // A spherical lens on a spherical cornea touches on a ring at the edge, all around.
  const TearLayer ring(Eye(7.80, 7.80, 0, 0.5, 7.85, 7.85, 0, 9.6, 0));
  EXPECT_NEAR(ring.Smallest().mm, 4.8, 1e-9);
  EXPECT_TRUE(ring.Smallest().allAround);
  ASSERT_TRUE(ring.Edge());
  EXPECT_NEAR(ring.Edge()->um, 0.0, 1e-6);
  // On a with-the-rule toric cornea turned to 30° the flat meridian carries the touch and
  // the smallest edge clearance; neither lies all around or in a mirror meridian.
  const TearLayer toric(Eye(7.80, 7.50, 30, 0.5, 7.85, 7.85, 0, 9.6, 0.10));
  EXPECT_NEAR(toric.Smallest().meridian, 30.0, 0.01);
  EXPECT_NEAR(toric.Smallest().mm, 4.07, 0.01);
  EXPECT_FALSE(toric.Smallest().allAround);
  EXPECT_FALSE(toric.Smallest().mirrored);
  ASSERT_TRUE(toric.Edge());
  EXPECT_NEAR(toric.Edge()->meridian, 30.0, 0.01);
  EXPECT_NEAR(toric.Edge()->um, At(toric, 4.8, 30), 1e-6);
  EXPECT_EQ(toric.FlatMeridian(), 30.0);
  EXPECT_EQ(toric.SteepMeridian(), 120.0);
  // A flatter lens rests on the apex.
  const TearLayer flat(Eye(7.80, 7.80, 0, 0.5, 8.10, 8.10, 0, 9.6, 0.10));
  EXPECT_EQ(flat.Smallest().mm, 0.0);
  EXPECT_EQ(flat.ApicalClearance(), 0.0);
}

// The lift is the largest gap over the whole lens: no point of a dense polar grid may lie
// below the placement by 0.01 µm, and the grid comes close to the touch.
TEST(TearLayer, SmallestClearanceIsFoundOverTheWholeLens) {
  const TearLayerInput cases[] = {
      Eye(7.80, 7.40, 17, 0.4, 7.85, 7.50, 0.3, 9.6, 0.10),  // toric back, oblique axis
      Eye(7.60, 7.20, 100, -0.3, 7.50, 7.50, 0.3, 9.6, 0.30, 1.5),
      Eye(8.20, 7.50, 145, 0.9, 8.00, 7.60, 0.0, 10.4, 0.05, 0.4),
      Eye(7.40, 7.38, 80, 0.6, 7.90, 7.70, 0.6, 8.2, 0.0),  // lens toric against a near-spherical cornea
  };
  for (const auto& in : cases) {
    const TearLayer layer(in);
    ASSERT_TRUE(layer.Computed());
    double least = kInf;
    for (int m = 0; m < 720; ++m)
      for (int i = 0; i <= 400; ++i) {
        const double rho = layer.ShownRadius() * i / 400, a = m * std::numbers::pi / 360;
        least = std::min(least, *layer.Thickness(rho * std::cos(a), rho * std::sin(a)));
      }
    EXPECT_GT(least, -0.01) << in.cornea.axis;
    EXPECT_LT(least, 0.5) << in.cornea.axis;
    // The stated touch point holds the smallest clearance.
    EXPECT_NEAR(At(layer, layer.Smallest().mm, layer.Smallest().meridian), 0.0, 1e-6);
  }
}

// What the practitioner reads from the picture, checked on the computed thickness.
TEST(TearLayer, PatternsPractitionersKnow) {
  // With-the-rule toric cornea under a spherical lens: a dark band along the flat meridian,
  // pooling along the steep one.
  const TearLayer wtr(Eye(7.80, 7.40, 0, 0.5, 7.85, 7.85, 0.3, 9.6, 0.10));
  for (double mm = 0.5; mm <= 4.0; mm += 0.5) {
    EXPECT_LT(At(wtr, mm, 0), fluo::kVisibleFrom) << mm;
    EXPECT_LT(At(wtr, mm, 180), fluo::kVisibleFrom) << mm;
    EXPECT_GT(At(wtr, mm, 90), At(wtr, mm, 0)) << mm;
    EXPECT_GT(At(wtr, mm, 270), At(wtr, mm, 0)) << mm;
    if (mm >= 2.5) {
      EXPECT_GT(At(wtr, mm, 90), fluo::kVisibleFrom) << mm;
    }
  }
  EXPECT_EQ(wtr.Smallest().meridian, 0.0);
  const auto& flat = wtr.FlatProfile();
  const auto& steep = wtr.SteepProfile();
  ASSERT_EQ(flat.size(), static_cast<size_t>(TearLayer::kProfileSteps + 1));
  for (size_t i = 1; i < flat.size(); ++i) EXPECT_LT(flat[i].um, steep[i].um) << flat[i].mm;
  EXPECT_EQ(wtr.Read().centre, CentreReading::FlatMeridianBand);
  EXPECT_EQ(fluo::ReadingText(wtr.Read()), "Bandförmige Auflage im flachen Meridian");
  // The same band with its least clearance in the centre: still a band, as the flat
  // meridian does not rise (a central touch would call for a steeper lens).
  const TearLayer alongFlat(Eye(7.90, 7.45, 0, 0.3, 7.95, 7.95, 0.3, 9.6, 0.10));
  EXPECT_LE(alongFlat.Smallest().mm, fluo::kCentralZoneRadius);
  EXPECT_LT(At(alongFlat, 3.5, 0), fluo::kVisibleFrom);
  EXPECT_EQ(alongFlat.Read().centre, CentreReading::FlatMeridianBand);

  // A lens flatter than the cornea: dark centre, the layer rising towards the periphery.
  const TearLayer flatLens(Eye(7.80, 7.80, 0, 0.3, 8.20, 8.20, 0, 9.6, 0.10));
  EXPECT_LT(flatLens.ApicalClearance(), fluo::kVisibleFrom);
  EXPECT_GT(At(flatLens, 3.5, 45), flatLens.ApicalClearance() + fluo::kEvenWithin);
  EXPECT_EQ(flatLens.Read().centre, CentreReading::CentralTouch);

  // A lens steeper than the cornea: a central pool, bearing further out.
  const TearLayer steepLens(Eye(7.80, 7.80, 0, 0.5, 7.60, 7.60, 0, 9.6, 0.10));
  EXPECT_GT(steepLens.ApicalClearance(), 50.0);
  EXPECT_LT(At(steepLens, 4.0, 45), steepLens.ApicalClearance() - fluo::kEvenWithin);
  EXPECT_EQ(steepLens.Read().centre, CentreReading::CentralPooling);

  // The proposal's lens on its cornea lies even; without edge lift it seals off the edge.
  const TearLayer proposal(Eye(7.80, 7.80, 0, 0.45, 7.85, 7.85, 0.3, 9.6, 0.10));
  EXPECT_EQ(fluo::ReadingText(proposal.Read()), "Parallel");
  const TearLayer sealed(Eye(7.80, 7.80, 0, 0.45, 7.85, 7.85, 0.3, 9.6, 0.0));
  EXPECT_EQ(fluo::ReadingText(sealed.Read()), "Parallel, Randabstand gering");
  EXPECT_EQ(fluo::ReadingText({CentreReading::CentralTouch, true}), "Zentrale Auflage, Randabstand gering");
  EXPECT_EQ(fluo::ReadingText({CentreReading::CentralPooling, false}), "Zentral freier Sitz");
}

// Where the picture stops before the edge it says so, with its numbers over the area shown.
TEST(TearLayer, StopsWhereTheCorneaOrTheBackSurfaceEnds) {
  struct Row {
    const char* name;
    TearLayerInput in;
    StopCause stop;
    double shown;
  } rows[] = {
      {"cornea's conic", Eye(5.0, 5.0, 0, -1.0, 5.0, 5.0, 0, 9.6, 0.10), StopCause::CorneaEnds, 5.0 / std::sqrt(2.0)},
      {"steep meridian's conic", Eye(7.0, 5.0, 0, -1.0, 5.0, 5.0, 0, 9.6, 0.10), StopCause::CorneaEnds,
       5.0 / std::sqrt(2.0)},
      {"lens wider than the cornea", Eye(7.8, 7.8, 0, 0.5, 7.85, 7.85, 0, 11.8, 0.10, 0.8, 10.0),
       StopCause::CorneaSmaller, 5.0},
      {"back surface's conic", Eye(20.0, 20.0, 0, 0.0, 5.0, 5.0, 0.3, 11.8, 0.10), StopCause::BackSurfaceEnds,
       5.0 / std::sqrt(0.91)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const TearLayer layer(row.in);
    ASSERT_TRUE(layer.Computed());
    EXPECT_EQ(layer.Stop(), row.stop);
    EXPECT_NEAR(layer.ShownRadius(), row.shown, 1e-12);
    EXPECT_FALSE(layer.Edge());
    EXPECT_FALSE(layer.Read().lowEdge);
    EXPECT_FALSE(layer.StopNote().text.empty());
    ASSERT_GE(layer.StopNote().numbers.size(), 2u);
    EXPECT_EQ(layer.StopNote().numbers[0].value, layer.ShownRadius());
    EXPECT_NEAR(layer.StopNote().numbers[1].value, row.in.lens.dg / 2 - row.shown, 1e-12);
    EXPECT_NEAR(layer.FlatProfile().back().mm, row.shown, 1e-12);
    EXPECT_TRUE(layer.Thickness(row.shown * 0.999, 0));
    EXPECT_FALSE(layer.Thickness(row.shown * 1.001, 0));
    EXPECT_FALSE(layer.Thickness(0, row.shown * 1.001));
  }
  const TearLayer whole(Eye(7.8, 7.8, 0, 0.5, 7.85, 7.85, 0, 9.6, 0.10));
  EXPECT_EQ(whole.Stop(), StopCause::None);
  EXPECT_TRUE(whole.StopNote().text.empty());
  EXPECT_EQ(whole.ShownRadius(), 4.8);
}

// Inputs that are not numbers, not positive where a length is needed, or an edge assumption
// outside its range give a sentence and no numbers.
TEST(TearLayer, RefusesUnusableInputs) {
  const TearLayerInput good = Eye(7.8, 7.6, 0, 0.5, 7.85, 7.85, 0.3, 9.6, 0.10);
  struct Row {
    const char* name;
    void (*spoil)(TearLayerInput&);
    Refusal refusal;
  } rows[] = {
      {"flat radius NaN", [](TearLayerInput& in) { in.cornea.rfl = kNaN; }, Refusal::CorneaRadius},
      {"steep radius 0", [](TearLayerInput& in) { in.cornea.rst = 0; }, Refusal::CorneaRadius},
      {"eccentricity inf", [](TearLayerInput& in) { in.cornea.ecc = kInf; }, Refusal::CorneaEccentricity},
      {"axis NaN", [](TearLayerInput& in) { in.cornea.axis = kNaN; }, Refusal::CorneaAxis},
      {"corneal diameter negative", [](TearLayerInput& in) { in.cornea.hhd = -11; }, Refusal::CorneaDiameter},
      {"back radius -inf", [](TearLayerInput& in) { in.lens.r0st = -kInf; }, Refusal::LensRadius},
      {"back eccentricity NaN", [](TearLayerInput& in) { in.lens.ecc = kNaN; }, Refusal::LensEccentricity},
      {"total diameter 0", [](TearLayerInput& in) { in.lens.dg = 0; }, Refusal::LensDiameter},
      {"edge lift above range", [](TearLayerInput& in) { in.edge.lift = 0.31; }, Refusal::EdgeLift},
      {"edge lift negative", [](TearLayerInput& in) { in.edge.lift = -0.01; }, Refusal::EdgeLift},
      {"band NaN", [](TearLayerInput& in) { in.edge.band = kNaN; }, Refusal::EdgeBand},
      {"band below range", [](TearLayerInput& in) { in.edge.band = 0.1; }, Refusal::EdgeBand},
      {"band wider than the lens",
       [](TearLayerInput& in) {
         in.lens.dg = 3.0;
         in.edge.band = 2.0;
       },
       Refusal::BandWiderThanLens},
      {"radius beyond the model", [](TearLayerInput& in) { in.lens.r0fl = 1e300; }, Refusal::BeyondModel},
      {"eccentricity beyond the model", [](TearLayerInput& in) { in.cornea.ecc = -1e6; }, Refusal::BeyondModel},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TearLayerInput in = good;
    row.spoil(in);
    const TearLayer layer(in);
    EXPECT_EQ(layer.Refused(), row.refusal);
    EXPECT_FALSE(layer.Computed());
    const std::string_view text = fluo::RefusalText(layer.Refused());
    EXPECT_TRUE(text.starts_with("Kein Fluoreszeinbild: "));
    EXPECT_TRUE(text.ends_with("."));
    EXPECT_EQ(text.find_first_of("0123456789"), std::string_view::npos);
    EXPECT_FALSE(layer.Thickness(0, 0));
    EXPECT_TRUE(layer.FlatProfile().empty());
    EXPECT_FALSE(layer.Edge());
  }
  EXPECT_TRUE(TearLayer(good).Computed());
}

// Whether every number of a computed layer is finite and no profile dips below 0.
bool AllFinite(const TearLayer& layer) {
  bool ok = true;
  for (const double v : {layer.ApicalClearance(), layer.Smallest().mm, layer.Smallest().meridian,
                         layer.OpticZoneThinnest(), layer.OpticZoneThickest(), layer.ShownRadius()})
    ok = ok && std::isfinite(v);
  ok = ok && (!layer.Edge() || std::isfinite(layer.Edge()->um));
  for (const auto* profile : {&layer.FlatProfile(), &layer.SteepProfile()})
    for (const auto& p : *profile) ok = ok && std::isfinite(p.mm) && std::isfinite(p.um) && p.um > -1e-6;
  for (const auto& n : layer.StopNote().numbers) ok = ok && std::isfinite(n.value);
  for (int i = -10; i <= 10; ++i) {
    const auto t = layer.Thickness(i * layer.ShownRadius() / 10, i * 0.03);
    ok = ok && (!t || std::isfinite(*t));
  }
  return ok;
}

// Every corner of the fields' ranges gives finite numbers, and the picture reaches at least
// as far as the most steepening cornea's conic (e -1, r 5 mm: 3.54 mm).
TEST(TearLayer, ExtremesOfTheRangesGiveNumbers) {
  for (const double rc : {5.0, 20.0})
    for (const double rs : {5.0, 20.0})
      for (const double e : {-1.0, 0.0, 1.0})
        for (const double r0 : {5.0, 20.0})
          for (const double eps : {0.0, 0.3, 1.0})
            for (const double dg : {8.0, 11.8})
              for (const double hhd : {10.0, 15.0})
                for (const double lift : {0.0, 0.3}) {
                  const double axis = lift > 0 ? -100.0 : 180.0;
                  const TearLayer layer(Eye(rc, rs, axis, e, r0, r0, eps, dg, lift, 2.0, hhd));
                  EXPECT_TRUE(layer.Computed() && AllFinite(layer) && layer.ShownRadius() > 3.5)
                      << rc << "/" << rs << " e " << e << " r0 " << r0 << " eps " << eps << " dg " << dg << " HHd "
                      << hhd << " lift " << lift;
                }
}

}  // namespace

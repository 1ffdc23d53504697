#include "workflows/Fluo.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using workflows::fluo::TextsOf;

fluo::TearLayerInput Eye(double rfl, double rst, double axis, double ecc, double r0fl, double r0st, double eps,
                         double dg, double lift = fluo::kDefaultEdgeLift, double hhd = 11.5) {
  return {{rfl, rst, axis, ecc, hhd}, {r0fl, r0st, eps, dg}, {lift, fluo::kDefaultEdgeBand}};
}

// Each line with the user's separator, whatever the process locale (German in the tests).
TEST(TearLayerText, LinesOfAComputedPicture) {
  // A spherical lens on a toric cornea turned to 20°: the touch lies on the flat meridian.
  const fluo::TearLayer toric(Eye(7.80, 7.50, 20, 0.5, 7.85, 7.85, 0, 9.6));
  auto t = TextsOf(toric, ',');
  EXPECT_EQ(t.refusal, "");
  EXPECT_EQ(t.reading, "Bandförmige Auflage im flachen Meridian");
  EXPECT_EQ(t.apical, "Zentraler Abstand: 14 µm");
  EXPECT_EQ(t.smallest, "Geringster Abstand: 0 µm bei 4,07 mm, Meridian 20°");
  EXPECT_EQ(t.edge, "Randabstand: 76 µm, Meridian 20°");
  EXPECT_EQ(t.assumption, "Annahme: Randabhebung 0,10 mm, Randzone 0,8 mm");
  EXPECT_EQ(t.stop, "");
  t = TextsOf(toric, '.');
  EXPECT_EQ(t.smallest, "Geringster Abstand: 0 µm bei 4.07 mm, Meridian 20°");
  EXPECT_EQ(t.assumption, "Annahme: Randabhebung 0.10 mm, Randzone 0.8 mm");

  // Without edge lift a spherical pair touches all around the edge; a flatter lens at the
  // centre.
  t = TextsOf(fluo::TearLayer(Eye(7.80, 7.80, 0, 0.5, 7.85, 7.85, 0, 9.6, 0.0)), ',');
  EXPECT_EQ(t.smallest, "Geringster Abstand: 0 µm bei 4,80 mm, ringsum");
  EXPECT_EQ(t.edge, "Randabstand: 0 µm, ringsum");
  EXPECT_EQ(t.reading, "Parallel, Randabstand gering");
  EXPECT_EQ(t.assumption, "Annahme: Randabhebung 0,00 mm, Randzone 0,8 mm");
  t = TextsOf(fluo::TearLayer(Eye(7.80, 7.80, 0, 0.3, 8.20, 8.20, 0, 9.6)), ',');
  EXPECT_EQ(t.smallest, "Geringster Abstand: 0 µm im Zentrum");
  EXPECT_EQ(t.reading, "Zentrale Auflage");
}

TEST(TearLayerText, PictureThatStopsOrIsRefused) {
  const auto stop = TextsOf(fluo::TearLayer(Eye(5.0, 5.0, 0, -1.0, 5.0, 5.0, 0, 9.6)), ',');
  EXPECT_EQ(stop.stop,
            "Das Bild endet 3,54 mm von der Mitte, 1,26 mm vor dem Linsenrand: Weiter reicht die Hornhaut mit Radius "
            "5,00 mm und Exzentrizität -1,00 im Modell nicht. Die Zahlen gelten bis dorthin, der Randabstand bleibt "
            "offen.");
  EXPECT_EQ(stop.edge, "Randabstand: offen, das Bild endet vorher");
  const auto wide = TextsOf(fluo::TearLayer(Eye(7.8, 7.8, 0, 0.5, 7.85, 7.85, 0, 11.8, 0.1, 10.0)), '.');
  EXPECT_EQ(wide.stop,
            "Das Bild endet 5.00 mm von der Mitte, 0.90 mm vor dem Linsenrand: Die Linse (Gesamtdurchmesser 11.8 mm) "
            "ist größer als die Hornhaut (HH-Durchmesser 10.0 mm). Die Zahlen gelten bis dorthin, der Randabstand "
            "bleibt offen.");

  const auto refused =
      TextsOf(fluo::TearLayer(Eye(std::numeric_limits<double>::quiet_NaN(), 7.8, 0, 0.5, 7.85, 7.85, 0, 9.6)), ',');
  EXPECT_EQ(refused.refusal, "Kein Fluoreszeinbild: Die Hornhautradien fehlen oder sind keine positiven Zahlen.");
  EXPECT_EQ(refused.reading + refused.apical + refused.smallest + refused.edge + refused.stop, "");
  EXPECT_EQ(refused.assumption, "Annahme: Randabhebung 0,10 mm, Randzone 0,8 mm");
}

}  // namespace

// The picture's inputs are those of the proposal the result box shows: the cornea as typed,
// the back optic zone and diameter as the box shows them (an edited diameter included), the
// back-surface eccentricity the proposal sets.
TEST(ProposalTearLayer, TakesWhatTheResultBoxShows) {
  namespace firstfit = workflows::firstfit;
  firstfit::EyeInput in{7.80, 7.60, 0, 0.45, 11.5, -3, -1, 180, 12};
  TKiroCalculate engine;
  firstfit::EyeState state;
  const auto outcome = firstfit::ProposeEye(engine, in, state, [](double) { return false; }, ',');
  ASSERT_EQ(outcome.status, firstfit::ProposalStatus::Proposed);
  firstfit::ResultView view = outcome.view;
  const fluo::EdgeLift edge{0.05, 1.0};
  auto input = workflows::fluo::ProposalTearLayer(in, view, engine.Lens.eps, edge);
  ASSERT_TRUE(input);
  EXPECT_EQ(input->cornea.rfl, 7.80);
  EXPECT_EQ(input->cornea.rst, 7.60);
  EXPECT_EQ(input->cornea.ecc, 0.45);
  EXPECT_EQ(input->cornea.hhd, 11.5);
  EXPECT_EQ(input->lens.r0fl, 7.85);
  EXPECT_EQ(input->lens.r0st, 7.85);  // spherical: R0 steil not shown
  EXPECT_EQ(input->lens.ecc, 0.3);
  EXPECT_EQ(input->lens.dg, 9.6);
  EXPECT_EQ(input->edge.lift, 0.05);
  EXPECT_EQ(input->edge.band, 1.0);

  view.dg = "10,0";
  view.r0stShown = true;
  view.r0st = "7,50";
  input = workflows::fluo::ProposalTearLayer(in, view, engine.Lens.eps, edge);
  ASSERT_TRUE(input);
  EXPECT_EQ(input->lens.dg, 10.0);
  EXPECT_EQ(input->lens.r0st, 7.50);

  // Nothing while an input is missing or the box shows no number.
  in.hsa = workflows::kNoValue;
  EXPECT_FALSE(workflows::fluo::ProposalTearLayer(in, view, engine.Lens.eps, edge));
  in.hsa = 12;
  view.r0fl = "";
  EXPECT_FALSE(workflows::fluo::ProposalTearLayer(in, view, engine.Lens.eps, edge));
}

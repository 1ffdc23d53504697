// The fluorescein picture's model of one eye: the placement of the proposed lens on the
// modelled cornea, its clearances, profiles, reading, stop note and refusal, and the tear
// layer over a grid of the map.
//
// Input (see FuzzSupport.h): the cornea's fields (flat and steep radius, axis of the flat
// meridian, eccentricity, corneal diameter) as the first-fit page reads them, the lens's
// (back optic zone radius flat and steep, total diameter), then the back-surface
// eccentricity, the edge lift and the band's width, each either typed into a field of its
// range or "#" and a raw number.
#include "engine/TearLayer.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "workflows/Explain.h"
#include "workflows/FirstFit.h"

namespace {

// Fields for the values the first-fit page does not type: the back-surface eccentricity
// (empty: spherical) and the edge assumption (empty: its default), over their ranges.
const orvek::FieldSpec kBackEccentricity{.name = "Eps",
                                         .digits = 2,
                                         .step = 0.01,
                                         .minValue = 0,
                                         .maxValue = 1,
                                         .defaultValue = 0.0,
                                         .displayName = "Exzentrizität"};
const orvek::FieldSpec kEdgeLift{.name = "Lift",
                                 .digits = 2,
                                 .step = 0.01,
                                 .minValue = fluo::kEdgeLiftMin,
                                 .maxValue = fluo::kEdgeLiftMax,
                                 .defaultValue = fluo::kDefaultEdgeLift,
                                 .displayName = "Randabhebung"};
const orvek::FieldSpec kEdgeBand{.name = "Band",
                                 .digits = 1,
                                 .step = 0.1,
                                 .minValue = fluo::kEdgeBandMin,
                                 .maxValue = fluo::kEdgeBandMax,
                                 .defaultValue = fluo::kDefaultEdgeBand,
                                 .displayName = "Randzone"};

// Grid points of the map over the lens's square, per side.
constexpr int kGrid = 41;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const char sep = input.separator;
  using namespace workflows::firstfit;

  fluo::TearLayerInput in;
  in.cornea.rfl = fuzz::FieldValue(input.Next(), kFitRfl);
  in.cornea.rst = fuzz::FieldValue(input.Next(), kFitRst);
  in.cornea.axis = fuzz::FieldValue(input.Next(), kFitAflm);
  in.cornea.ecc = fuzz::FieldValue(input.Next(), kFitExz);
  in.cornea.hhd = fuzz::FieldValue(input.Next(), kFitHHdia);
  in.lens.r0fl = fuzz::FieldValue(input.Next(), kFitR0fl);
  in.lens.r0st = fuzz::FieldValue(input.Next(), kFitR0st);
  in.lens.dg = fuzz::FieldValue(input.Next(), kFitDg);
  in.lens.ecc = fuzz::FieldValue(input.Next(), kBackEccentricity);
  in.edge.lift = fuzz::FieldValue(input.Next(), kEdgeLift);
  in.edge.band = fuzz::FieldValue(input.Next(), kEdgeBand);

  const fluo::TearLayer layer(in);
  if (!layer.Computed()) {
    const std::string_view text = fluo::RefusalText(layer.Refused());
    fuzz::Require(!text.empty(), "a refusal says why");
    fuzz::Require(text.find_first_of("0123456789") == std::string_view::npos, "a refusal names no number");
    fuzz::Require(!layer.Thickness(0, 0) && layer.FlatProfile().empty() && !layer.Edge(),
                  "a refused layer gives no numbers");
    return 0;
  }

  const double lift = layer.ApicalClearance();
  for (const double v : {lift, layer.Smallest().um, layer.Smallest().mm, layer.Smallest().meridian,
                         layer.OpticZoneThinnest(), layer.OpticZoneThickest(), layer.LensRadius(), layer.BandFrom(),
                         layer.ShownRadius(), layer.FlatMeridian(), layer.SteepMeridian()})
    fuzz::Require(std::isfinite(v), "every number of the layer is finite");
  fuzz::Require(lift >= 0 && layer.ShownRadius() > 0 && layer.ShownRadius() <= layer.LensRadius(),
                "the lens rests above the apex within its own radius");
  if (const auto& edge = layer.Edge()) {
    fuzz::Require(std::isfinite(edge->um) && std::isfinite(edge->meridian), "the edge clearance is finite");
    fuzz::Require(layer.Stop() == fluo::StopCause::None, "the edge clearance is known only where the edge is shown");
  } else {
    fuzz::Require(layer.Stop() != fluo::StopCause::None, "a picture that reaches the edge knows its clearance");
  }

  // Nothing lies below the lens: the placement found the first touch (to 0.01 µm, and to
  // the rounding of a deep layer).
  const double below = -(0.01 + 1e-9 * lift);
  for (const auto* profile : {&layer.FlatProfile(), &layer.SteepProfile()})
    for (const auto& p : *profile)
      fuzz::Require(std::isfinite(p.mm) && std::isfinite(p.um) && p.um > below,
                    "a profile point is finite, not below 0");
  const double half = layer.LensRadius();
  for (int row = 0; row < kGrid; ++row)
    for (int column = 0; column < kGrid; ++column) {
      const double x = half * (2.0 * column / (kGrid - 1) - 1), y = half * (2.0 * row / (kGrid - 1) - 1);
      if (const std::optional<double> t = layer.Thickness(x, y))
        fuzz::Require(std::isfinite(*t) && *t > below, "the map's tear layer is finite, not below 0");
    }

  fuzz::CheckShown("reading", fluo::ReadingText(layer.Read()));
  const std::string note = workflows::ExplainText(layer.StopNote(), sep);
  fuzz::CheckShown("stop note", note);
  fuzz::Require(note.empty() == (layer.Stop() == fluo::StopCause::None), "the picture says where it stops");
  for (const auto& n : layer.StopNote().numbers)
    fuzz::Require(std::isfinite(n.value), "the stop note's numbers are finite");
  return 0;
}

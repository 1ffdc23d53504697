#pragma once
// The fluorescein picture's workflow (engine/TearLayer.h), free of widgets: the model's
// inputs from the proposal an eye's result box shows, and its texts with the user's decimal
// separator (the one-line reading, the clearances and where they lie, the assumed edge
// lift, where the picture stops, or why there is no picture). The first-fit page, its
// drawing (render/), the fitting record and quon-calc use the same code.

#include <optional>
#include <string>

#include "engine/TearLayer.h"
#include "workflows/FirstFit.h"

namespace workflows::fluo {

// The assumption's fields (object names without the eye's prefix): the edge lift in mm
// (0,00 to 0,30, step 0,01) and the width of the band it spreads over (0,2 to 2,0, step 0,1);
// they start from the model's defaults (::fluo::EdgeLift). The picture's window and
// quon-calc's --edge-lift and --edge-band read them alike.
extern const orvek::FieldSpec kEdgeLift;
extern const orvek::FieldSpec kEdgeBand;

// The tear layer under the proposal an eye's result box shows: the cornea as typed (radii,
// flat meridian's axis, mean eccentricity, corneal diameter), the back optic zone radii and
// the total diameter as the box shows them (R0 steil only where the box shows it, else the
// back is spherical), the back-surface eccentricity the proposal sets (TKiroContactLensData::
// eps) and the assumed edge lift. Empty while the eye's inputs are incomplete or a value the
// box shows is no number.
std::optional<::fluo::TearLayerInput> ProposalTearLayer(const firstfit::EyeInput& in, const firstfit::ResultView& view,
                                                        double backEccentricity, const ::fluo::EdgeLift& edge);

struct TearLayerTexts {
  // Empty when the layer was computed; otherwise the refusal, and of the lines below only
  // the assumption holds text.
  std::string refusal;
  std::string reading;     // "Parallel, Randabstand gering"
  std::string apical;      // "Zentraler Abstand: 14 µm"
  std::string smallest;    // "Geringster Abstand: 0 µm bei 4,07 mm, Meridian 20° und 160°"
  std::string edge;        // "Randabstand: 76 µm, Meridian 0°"; "Randabstand: offen, …" when not reached
  std::string assumption;  // "Annahme: Randabhebung 0,10 mm, Randzone 0,8 mm"
  std::string stop;        // where and why the picture stops; empty when it reaches the edge
};

TearLayerTexts TextsOf(const ::fluo::TearLayer& layer, char separator);

// The picture's numbers as its texts show them (µm and degrees whole, mm with two
// decimals), for quon-calc's JSON: empty where the picture has none (every number of a
// refused picture, the edge clearance of one that stops early), `note` then says why.
struct TearLayerNumbers {
  std::optional<double> apicalUm;
  std::optional<double> minimumUm;
  std::optional<double> minimumAtMm;
  std::optional<double> minimumMeridian;
  std::optional<double> edgeUm;
  double edgeLiftMm = 0.0;
  double edgeBandMm = 0.0;
  std::string reading;  // empty when refused
  std::string note;     // the refusal or where the picture stops; empty otherwise
};
TearLayerNumbers NumbersOf(const ::fluo::TearLayer& layer, char separator);

// The assumption alone: the edge lift with two decimals, the band with one.
std::string AssumptionText(const ::fluo::EdgeLift& edge, char separator);

}  // namespace workflows::fluo

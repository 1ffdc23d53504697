#pragma once
// The texts of the fluorescein picture (engine/TearLayer.h), free of widgets, with the
// user's decimal separator: the one-line reading, the clearances and where they lie, the
// assumed edge lift, where the picture stops, or why there is no picture. The drawing
// (render/), the fitting record and quon-calc show the same lines.

#include <string>

#include "engine/TearLayer.h"

namespace workflows::fluo {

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

// The assumption alone: the edge lift with two decimals, the band with one.
std::string AssumptionText(const ::fluo::EdgeLift& edge, char separator);

}  // namespace workflows::fluo

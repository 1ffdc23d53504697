/*
 * Builds the tear-layer model's input from an eye's typed cornea and the proposal its result box
 * shows, and turns the computed or refused layer into texts and rounded numbers. ProposalTearLayer
 * reads the box's texts back as numbers, so the picture describes the lens as shown rather than as
 * the engine computed it. TextsOf formats clearances, positions and meridians with the caller's
 * separator. NumbersOf takes the reading and notes from TextsOf and rounds each number to the
 * digits its text shows, so the JSON and the page report the same values.
 */
#include "workflows/Fluo.h"

#include <algorithm>

#include "fields/OrvekValue.h"
#include "workflows/Explain.h"

namespace workflows::fluo {

// Two decimals at a step of 0.01, bounded by the model's limits; the field starts with no value.
const orvek::FieldSpec kEdgeLift{"EditFluoLift", 2, 0.01, ::fluo::kEdgeLiftMin, ::fluo::kEdgeLiftMax, kNoValue,
                                 "Randabhebung", ""};
// One decimal at a step of 0.1; NumbersOf rounds the band to these digits.
const orvek::FieldSpec kEdgeBand{"EditFluoBand", 1, 0.1, ::fluo::kEdgeBandMin, ::fluo::kEdgeBandMax, kNoValue,
                                 "Randzone", ""};

namespace {

// A touch nearer the centre than this (mm) lies at the centre: its distance shows as 0,00.
constexpr double kAtCentreBelow = 0.005;

std::string Um(double value, char separator) { return orvek::FormatFixed(value, 0, separator) + " µm"; }
std::string Mm(double value, char separator) { return orvek::FormatFixed(value, 2, separator) + " mm"; }
std::string Degrees(double value) { return orvek::FormatFixed(value, 0) + "°"; }

// "Meridian 20°", "Meridian 20° und 160°" (a touch off the principal meridians lies in both
// mirror images), "ringsum" (the same in every meridian).
std::string Where(const ::fluo::Clearance& c) {
  // A clearance that is the same in every meridian is described as "ringsum", whatever its
  // meridian fields hold.
  if (c.allAround) return "ringsum";
  std::string text = "Meridian " + Degrees(c.meridian);
  if (c.mirrored) text += " und " + Degrees(c.mirror);
  return text;
}

}  // namespace

std::optional<::fluo::TearLayerInput> ProposalTearLayer(const firstfit::EyeInput& in, const firstfit::ResultView& view,
                                                        double backEccentricity, const ::fluo::EdgeLift& edge) {
  // Nothing is built unless the cornea and refraction are complete and the back-surface
  // eccentricity is a number.
  if (!firstfit::Complete(in) || !IsNumber(backEccentricity)) return std::nullopt;
  const auto r0fl = orvek::StringToFloat(view.r0fl);
  // When the box hides R0 steil, the flat radius is used for both meridians, which makes the back
  // spherical.
  const auto r0st = view.r0stShown ? orvek::StringToFloat(view.r0st) : r0fl;
  const auto dg = orvek::StringToFloat(view.dg);
  // If any shown text fails to parse, the whole input is refused rather than built in part.
  if (!r0fl || !r0st || !dg) return std::nullopt;
  ::fluo::TearLayerInput input;
  // The flat meridian is the one of the larger radius, as the page keeps it.
  input.cornea = {std::max(in.rfl, in.rst), std::min(in.rfl, in.rst), in.aflm, in.exz, in.hhdia};
  input.lens = {*r0fl, *r0st, backEccentricity, *dg};
  input.edge = edge;
  return input;
}

TearLayerNumbers NumbersOf(const ::fluo::TearLayer& layer, char separator) {
  // As shown: the number the text writes, read back.
  const auto shown = [](double value, int digits) {
    // Rounds by formatting and reading back, e.g. 13.6 µm at 0 digits becomes 14. If the text
    // cannot be read back, the raw value is kept.
    return orvek::StringToFloat(orvek::FormatFixed(value, digits)).value_or(value);
  };
  TearLayerNumbers numbers;
  numbers.edgeLiftMm = shown(layer.Input().edge.lift, kEdgeLift.digits);
  numbers.edgeBandMm = shown(layer.Input().edge.band, kEdgeBand.digits);
  const TearLayerTexts texts = TextsOf(layer, separator);
  // A refused layer gets only the edge assumption and the refusal note; every optional number
  // stays empty.
  if (!layer.Computed()) {
    numbers.note = texts.refusal;
    return numbers;
  }
  numbers.reading = texts.reading;
  numbers.note = texts.stop;
  numbers.apicalUm = shown(layer.ApicalClearance(), 0);
  // The smallest clearance's depth, its distance from the centre and its meridian are each rounded
  // to the digits TextsOf shows them with.
  numbers.minimumUm = shown(layer.Smallest().um, 0);
  numbers.minimumAtMm = shown(layer.Smallest().mm, 2);
  numbers.minimumMeridian = shown(layer.Smallest().meridian, 0);
  // The edge clearance stays empty when the picture stops before reaching the edge.
  if (const auto& edge = layer.Edge()) numbers.edgeUm = shown(edge->um, 0);
  return numbers;
}

std::string AssumptionText(const ::fluo::EdgeLift& edge, char separator) {
  return "Annahme: Randabhebung " + orvek::FormatFixed(edge.lift, 2, separator) + " mm, Randzone " +
         orvek::FormatFixed(edge.band, 1, separator) + " mm";
}

TearLayerTexts TextsOf(const ::fluo::TearLayer& layer, char separator) {
  TearLayerTexts texts;
  // The assumption line is filled for refused layers too, so the user always sees which edge lift
  // was assumed.
  texts.assumption = AssumptionText(layer.Input().edge, separator);
  if (!layer.Computed()) {
    texts.refusal = std::string(::fluo::RefusalText(layer.Refused()));
    return texts;
  }
  texts.reading = ::fluo::ReadingText(layer.Read());
  texts.apical = "Zentraler Abstand: " + Um(layer.ApicalClearance(), separator);
  const ::fluo::Clearance& least = layer.Smallest();
  texts.smallest = "Geringster Abstand: " + Um(least.um, separator);
  // A minimum at 0.004 mm falls below kAtCentreBelow and reads "im Zentrum" instead of "bei 0,00
  // mm".
  if (least.mm < kAtCentreBelow)
    texts.smallest += " im Zentrum";
  else
    texts.smallest += " bei " + Mm(least.mm, separator) + ", " + Where(least);
  if (const auto& edge = layer.Edge())
    texts.edge = "Randabstand: " + Um(edge->um, separator) + ", " + Where(*edge);
  else
    texts.edge = "Randabstand: offen, das Bild endet vorher";
  // The stop note is empty when the picture reaches the edge.
  texts.stop = ExplainText(layer.StopNote(), separator);
  return texts;
}

}  // namespace workflows::fluo

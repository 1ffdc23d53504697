#pragma once
// The trial lens a first-fit proposal stands for. The practitioner puts the lens of the
// fitting set that the proposal names on the eye, over-refracts and computes the final lens
// on the prescription-lens page; this gives that page's trial type, trial material and
// trial field texts from the proposal as its result box shows it (edits included), or,
// for a proposal that no trial type describes, the sentence that says why.

#include <string>
#include <string_view>
#include <vector>

#include "engine/KiroCalculate.h"
#include "fields/OrvekValue.h"
#include "workflows/FirstFit.h"

namespace workflows::triallens {

// Why a proposal is carried as no trial lens; the sentence is said instead, and nothing
// changes.
inline constexpr std::string_view kMsgNoTypeMac =
    "Für eine MAC-Linse gibt es keinen Messlinsentyp, und ihr steiler Radius steht nicht im "
    "Vorschlag; bitte die Messlinse von Hand eintragen.";
inline constexpr std::string_view kMsgNoTypeToric =
    "Der Vorschlag hat für die torische Rückfläche weder RT noch BTC bestimmt; bitte die "
    "Messlinse von Hand eintragen.";
inline constexpr std::string_view kMsgNoTypeVpt =
    "Eine VPT-Messlinse braucht Sphäre, Zylinder und Achse, die der Vorschlag nicht berechnet; "
    "bitte die Messlinse von Hand eintragen.";
inline constexpr std::string_view kMsgNoType =
    "Der Vorschlag nennt keinen Linsentyp; bitte die Messlinse von Hand eintragen.";
inline constexpr std::string_view kMsgNoDesign =
    "Der Vorschlag hat kein QUON- oder QUON-F-Design; bitte die Messlinse von Hand eintragen.";
inline constexpr std::string_view kMsgValuesNotShown =
    "Der Vorschlag zeigt nicht alle Werte dieser Messlinse; bitte die Messlinse von Hand "
    "eintragen.";
// A material that is no trial material, named as the result box shows it.
std::string NoTrialMaterialMessage(std::string_view material);
// The question before an eye's trial lens on the prescription-lens page is replaced:
// "Die Messlinse des rechten Auges ersetzen?" (the left: "... des linken Auges ...").
std::string ReplaceQuestion(bool rightEye);

// A trial field of the prescription-lens page and the text to type into it.
struct CarriedField {
  const orvek::FieldSpec* field = nullptr;  // refit::kRfl, kRst, kDptfl, kDptst or kA
  std::string text;                         // as the result box shows it; may be empty

  bool operator==(const CarriedField&) const = default;
};

struct TrialLensCarry {
  // Why nothing is carried; empty when the trial lens is carried.
  std::string refusal;
  std::string trialType;  // an item of refit::kTrialTypeItems
  std::string material;   // an item of refit::TrialMaterialItems for the eye
  // The fields the trial type shows, in the order a practitioner types them.
  std::vector<CarriedField> fields;

  bool Carried() const { return refusal.empty(); }
  bool operator==(const TrialLensCarry&) const = default;
};

// The trial lens of a proposal of `design` and `type` whose result box shows `view` (its
// texts and which of its fields are shown; a shown prism field is the stabilising prism):
//   spherical without prism    -> "SPH - Sphärisch": R0, F´
//   spherical with prism (VP)  -> "VPT - Vorderprismatisch torisch": R0, Sph. = F´,
//                                 Zyl. 0 and Achse 0 (the proposal has no front cylinder)
//   back-toric (RT)            -> "RT - Rücktorisch": R0 flach, R0 steil, F´
//   bitoric (BTC, BT)          -> "BT/BTC - Bitorisch": R0 flach, R0 steil, F´ flach, F´ steil
//   MAC, undecided toric back (CLT_TORIC), front-toric (VPT), no type, a design other than
//   QUON and QUON-F: refused with their sentence above.
// The prism value and the diameter have no trial field and are not carried. The material is
// the eye's spelling of the trial material the box names (letter case aside).
TrialLensCarry CarryTrialLens(TKiroContactLensDesign design, TKiroContactLensType type,
                              const firstfit::ResultView& view, bool rightEye);

}  // namespace workflows::triallens

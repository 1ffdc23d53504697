/*
 * Turns a first-fit proposal's result box into the trial lens the prescription-lens page is given:
 * its trial type, its trial fields with their texts, and the eye's trial material. CarryTrialLens
 * runs the checks in a fixed order: design first, then lens type and the shown fields, then
 * material. A refusal from any step returns at once through Refused. Because the material is
 * looked up last, a refused type is reported with its own sentence and never with the material
 * message.
 */
#include "workflows/TrialLens.h"

#include <optional>

#include "workflows/Refit.h"

namespace workflows::triallens {

namespace {

namespace refit = workflows::refit;

// The trial types, as the prescription-lens page's list names them.
constexpr std::string_view kTypeRT = refit::kTrialTypeItems[0];
// Item 2 of the list is not taken as a trial type here.
constexpr std::string_view kTypeBT = refit::kTrialTypeItems[1];
constexpr std::string_view kTypeVPT = refit::kTrialTypeItems[3];
constexpr std::string_view kTypeSPH = refit::kTrialTypeItems[4];

// A VP lens (spherical with a stabilising prism) as a front-toric trial lens: its front
// has no cylinder, so the cylinder is 0, and its axis, which then decides nothing, 0.
constexpr std::string_view kNoCylinder = "0";
constexpr std::string_view kNoAxis = "0";

// The eye's trial-material item the box's material names.
std::optional<std::string_view> TrialMaterial(std::string_view material, bool rightEye) {
  // The first item that SameLetters matches against the trimmed box text wins, and the item's own
  // spelling is returned. Where no item matches, the result is empty and the caller refuses with
  // the material message.
  for (std::string_view item : refit::TrialMaterialItems(rightEye))
    if (SameLetters(item, Trimmed(material))) return item;
  return std::nullopt;
}

// Only the refusal is set, so Carried() is false and the trial type, material and fields all stay
// empty.
TrialLensCarry Refused(std::string_view why) {
  TrialLensCarry c;
  c.refusal = std::string(why);
  return c;
}

}  // namespace

std::string NoTrialMaterialMessage(std::string_view material) {
  return "Das Material „" + std::string(material) +
         "“ ist kein Messlinsenmaterial; bitte die Messlinse von Hand eintragen.";
}

std::string ReplaceQuestion(bool rightEye) {
  return std::string("Die Messlinse des ") + (rightEye ? "rechten" : "linken") + " Auges ersetzen?";
}

TrialLensCarry CarryTrialLens(TKiroContactLensDesign design, TKiroContactLensType type,
                              const firstfit::ResultView& view, bool rightEye) {
  // This check runs before the type switch, so a design other than QUON or QUON-F is refused
  // whatever lens type the proposal has.
  if (design != CLD_QUON && design != CLD_QUONF) return Refused(kMsgNoDesign);

  TrialLensCarry c;
  const CarriedField rfl{&refit::kRfl, view.r0fl};
  const CarriedField rst{&refit::kRst, view.r0st};
  const CarriedField dptfl{&refit::kDptfl, view.dptfl};
  const CarriedField dptst{&refit::kDptst, view.dptst};
  switch (type) {
    case CLT_SPH:
      // A shown prism field decides between VPT and SPH. VPT also carries the cylinder and axis
      // fields, typed as "0", after R0 and the power.
      if (view.prsShown) {
        c.trialType = kTypeVPT;
        c.fields = {rfl, dptfl, {&refit::kDptst, std::string(kNoCylinder)}, {&refit::kA, std::string(kNoAxis)}};
      } else {
        c.trialType = kTypeSPH;
        c.fields = {rfl, dptfl};
      }
      break;
    case CLT_RT:
      // A back-toric trial lens needs the steep radius, so a box that hides it is refused rather
      // than carried with a missing field.
      if (!view.r0stShown) return Refused(kMsgValuesNotShown);
      c.trialType = kTypeRT;
      c.fields = {rfl, rst, dptfl};
      break;
    case CLT_BTC:
    case CLT_BT:
      if (!view.r0stShown || !view.dptstShown) return Refused(kMsgValuesNotShown);
      c.trialType = kTypeBT;
      c.fields = {rfl, rst, dptfl, dptst};
      break;
    case CLT_MAC: return Refused(kMsgNoTypeMac);
    case CLT_TORIC: return Refused(kMsgNoTypeToric);
    case CLT_VPT: return Refused(kMsgNoTypeVpt);
    default: return Refused(kMsgNoType);
  }
  // A material is needed for every carried type, so this check runs only once the type switch has
  // accepted the proposal.
  const auto material = TrialMaterial(view.material, rightEye);
  if (!material) return Refused(NoTrialMaterialMessage(view.material));
  c.material = *material;
  return c;
}

}  // namespace workflows::triallens

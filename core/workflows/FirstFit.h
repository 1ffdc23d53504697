#pragma once
// Workflow of the first-fit page "Anpassvorschlag" without widgets: the field table, the
// records the engine is fed with, the suitability check, the proposal of one eye with its
// prism question, the texts and visibilities of the result box, the lens-type update when
// prism or diameter change, and the order text of the copy button. The page widget and
// `quon-calc fit` both run this code.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/CalculationTORIC.h"
#include "engine/KiroCalculate.h"
#include "engine/Trace.h"
#include "fields/OrvekValue.h"
#include "workflows/Common.h"

namespace workflows::firstfit {

// Input fields of one eye (object names without the "RA"/"LA" prefix).
extern const orvek::FieldSpec kFitRfl;
extern const orvek::FieldSpec kFitRst;
extern const orvek::FieldSpec kFitAflm;
extern const orvek::FieldSpec kFitExz;
extern const orvek::FieldSpec kFitHHdia;
extern const orvek::FieldSpec kFitSph;
extern const orvek::FieldSpec kFitCyl;
extern const orvek::FieldSpec kFitAxis;
extern const orvek::FieldSpec kFitHSA;
// Typed fields of the result box.
extern const orvek::FieldSpec kFitR0fl;
extern const orvek::FieldSpec kFitR0st;
extern const orvek::FieldSpec kFitDptfl;
extern const orvek::FieldSpec kFitDptst;
extern const orvek::FieldSpec kFitA;
extern const orvek::FieldSpec kFitPrs;
extern const orvek::FieldSpec kFitDg;

const std::array<const orvek::FieldSpec*, 9>& InputFields();
const std::array<const orvek::FieldSpec*, 7>& ResultFields();

// Messages of the page.
extern const std::string kMsgUnsuitable;     // eccentricity outside the range of the lens
extern const char* const kMsgProposeFailed;  // the engine could not propose a lens
extern const char* const kMsgEccentricityHint;
// The prism question, with the expected residual cylinder (signed, two decimals).
std::string PrismQuestion(double residualCylinder, char separator);

// Values of one eye as read from its fields; kNoValue where a field holds no value.
struct EyeInput {
  double rfl = kNoValue;
  double rst = kNoValue;
  double aflm = kNoValue;
  double exz = kNoValue;
  double hhdia = kNoValue;
  double sph = kNoValue;
  double cyl = kNoValue;
  double axis = kNoValue;
  double hsa = kNoValue;

  bool operator==(const EyeInput&) const = default;
};

bool KeratometryComplete(const EyeInput& in);
bool RefractionComplete(const EyeInput& in);
inline bool Complete(const EyeInput& in) { return KeratometryComplete(in) && RefractionComplete(in); }

// The flat radius must be the larger one; when it is not, the two fields exchange values.
bool RadiiNeedExchange(double rfl, double rst);
// Corneal astigmatism in D (zero or negative); empty when a radius is zero or not finite.
std::optional<double> CornealAstigmatism(double rfl, double rst);

// The refraction at vertex distance 0 as EditFitSph0, EditFitCyl0 and EditFitA0 show it,
// for an eye whose refraction is complete. When the refraction cannot be carried to the
// cornea the three texts are empty (no value of an earlier refraction stays beside the new
// one) and, unless the eye's data are complete, message holds kMsgVertexConversion for an
// error box; a complete eye hears the same reason from its proposal, once.
struct RefractionAtZeroView {
  std::string sph0, cyl0, a0;
  std::string message;  // empty: nothing to show
};
RefractionAtZeroView RefractionAtZero(const TCalculationToric& engine, const EyeInput& in,
                                      char separator);

// The engine's records from the page's values. The flat radius is horizontal when the
// flat meridian lies below 45 or from 135 degrees on. With a trace, the values and that
// choice are recorded.
TKiroCorneaData MakeCornea(const EyeInput& in, TTrace* trace = nullptr);
TKiroRefractionData MakeRefraction(const EyeInput& in, TTrace* trace = nullptr);
// InitObj and the configuration the page uses, then cornea and refraction.
void SetUpEngine(TKiroCalculate& engine, const EyeInput& in, TTrace* trace = nullptr);

// A fresh eye is refused when its eccentricity lies below 0.199 or above 0.65. With a
// trace, the check is recorded (a refusal as the step that ends the proposal).
bool EccentricityUnsuitable(double eccentricity, TTrace* trace = nullptr);

// Per-eye state of the page: no proposal shown since the last reset; prism wanted.
struct EyeState {
  bool start = true;
  bool prism = false;
};

// Texts and visibilities of an eye's result box, numbers with the given separator.
struct ResultView {
  std::string lensType;
  std::string material;
  std::string r0fl, r0st, dptfl, dptst, a, prs, dg;
  bool r0stShown = false;   // with its labels "R0", "Flach", "Steil"
  bool dptstShown = false;  // with its labels
  bool prsShown = false;
  bool aShown = false;
  // What a practitioner checks at a glance, shown but not ordered: the tear-lens power
  // under the flat meridian (D; needs the proposal's trace, else empty), the expected
  // residual refraction over the lens (Lens.S, Lens.C in D, Lens.A in degrees) and the
  // engine's advice (InfoMsg, may be empty).
  std::string tearLens;
  std::string residualSph, residualCyl, residualAxis;
  std::string advice;

  bool operator==(const ResultView&) const = default;
};

std::string DesignText(TKiroContactLensDesign design);
std::string LensTypeText(TKiroContactLensDesign design, TKiroContactLensType type, bool prism,
                         double dg);
// Prism ordered for a lens without one yet: 1.2 below a diameter of 9.4, else 1.4.
double DefaultPrism(double dg);
ResultView MakeResultView(const TKiroCalculate& engine, bool prism, char separator);

enum class ProposalStatus {
  Incomplete,      // a value is not set (or is no number): nothing proposed, no message
  Unsuitable,      // fresh eye, eccentricity outside the lens's range: nothing proposed
  Failed,          // the engine reported a failure: nothing shown
  NotConvertible,  // the refraction cannot be carried to the cornea: nothing shown
  OutOfRange,      // a proposed value lies outside its result field's range: nothing shown
  Proposed,
};

struct ProposalOutcome {
  ProposalStatus status = ProposalStatus::Failed;
  // The ready message for the statuses that show one (every status but Incomplete and
  // Proposed): kMsgUnsuitable (information), kMsgProposeFailed, kMsgVertexConversion or
  // the range message of workflows::ResultOutOfRangeMessage (errors).
  std::string message;
  bool askedPrism = false;  // the prism question was put
  ResultView view;          // when Proposed
};

// Answers the prism question; gets the expected residual cylinder.
using PrismAnswer = std::function<bool(double residualCylinder)>;

struct ProposeOptions {
  bool checkSuitability = true;  // only a fresh eye is checked in any case
  // Where the proposal records how it came about, step by step and rule by rule, as the
  // page's checks and the engine compute it (engine/Trace.h; pages/Explain.h writes it
  // out). nullptr records nothing; the outcome is the same either way.
  TTrace* trace = nullptr;
};

// The proposal of one eye: completeness, engine set-up, suitability check, Propose, the
// range of every shown result field, prism question, prism value and result texts. Updates
// the eye's state as the page does; an eye without a proposal stays fresh and keeps its
// prism flag. No value outside its result field's range is ever put in the view: such a
// proposal is OutOfRange, checked in the order of the box (R0 flat, R0 steep, F´ flat,
// F´ steep, diameter) and before the prism question is put.
ProposalOutcome ProposeEye(TKiroCalculate& engine, const EyeInput& in, EyeState& state,
                           const PrismAnswer& askPrism, char separator,
                           ProposeOptions options = {});

// What an eye's account says while its result box shows no proposal.
std::string NoResultAccount(bool rightEye);

// Lens-type text after prism or diameter were changed in the result box.
std::string UpdateTypeTextForPrism(std::string typeText, double prism, double dg, bool prsShown);

// Order text of one eye as the copy button writes it, one entry a line.
std::vector<std::string> OrderLines(const std::string& eyePrefix, const ResultView& view);
std::string JoinLines(const std::vector<std::string>& lines);  // CR LF between lines

}  // namespace workflows::firstfit

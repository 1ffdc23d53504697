#pragma once
// Workflow of the prescription-lens (refit) page, free of widgets: the field table, the
// lists, what a trial-lens type shows, the checks made when a field is left, the
// over-refraction at vertex distance 0, the calculation of one eye with the refit engine,
// the result texts and the order text of the copy button. The page widget reads its
// fields and lists, calls these and shows what comes back.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CalculationTORIC.h"
#include "engine/Trace.h"
#include "fields/OrvekValue.h"
#include "workflows/Common.h"

namespace workflows::refit {

// The four lines of the BTX question, numbers with the given decimal separator, joined
// by line breaks.
std::string BtxQuestionText(const TBtxQuestion& question, char separator);


// Numeric fields of one eye; names without the eye prefix "RA"/"LA".
// name, digits, step, min, max, default, display name, text after reset
inline constexpr orvek::FieldSpec kRfl{"EditRefitRfl", 2, 0.05, 5, 20, kNoValue, "Messlinse R0 flach", ""};
inline constexpr orvek::FieldSpec kRst{"EditRefitRst", 2, 0.05, 5, 20, kNoValue, "Messlinse R0 steil", ""};
inline constexpr orvek::FieldSpec kDptfl{"EditRefitDptfl", 2, 0.25, -30, 30, kNoValue, "Messlinse F´ flach", ""};
inline constexpr orvek::FieldSpec kDptst{"EditRefitDptst", 2, 0.25, -30, 30, kNoValue, "Messlinse F´ steil", ""};
inline constexpr orvek::FieldSpec kA{"EditRefitA", 0, 1, -100, 180, kNoValue, "Messlinse Achse", ""};
inline constexpr orvek::FieldSpec kSph{"EditRefitSph", 2, 0.25, -30, 30, kNoValue, "Überrefraktion Sph.", ""};
inline constexpr orvek::FieldSpec kCyl{"EditRefitCyl", 2, 0.25, -15, 15, kNoValue, "Überrefraktion Zyl.", "0"};
inline constexpr orvek::FieldSpec kAxis{"EditRefitAxis", 0, 1, -100, 180, kNoValue, "Überrefraktion Achse", "0"};
inline constexpr orvek::FieldSpec kHSA{"EditRefitHSA", 0, 1, 5, 25, kNoValue, "Überrefraktion HSA", ""};
inline constexpr orvek::FieldSpec kStab{"EditRefitStab", 0, 1, -100, 180, kNoValue, "Stab. (Rotation der Messlinse)", "0"};
inline constexpr orvek::FieldSpec kSph0{"EditRefitSph0", 2, 0.25, -30, 30, kNoValue, "Sph. bei HSA 0", ""};
inline constexpr orvek::FieldSpec kCyl0{"EditRefitCyl0", 2, 0.25, -15, 15, kNoValue, "Zyl. bei HSA 0", ""};
inline constexpr orvek::FieldSpec kHSA0{"EditRefitHSA0", 0, 1, 5, 25, kNoValue, "HSA 0", "0"};
inline constexpr orvek::FieldSpec kRflRZ{"EditRflRZ", 2, 0.05, 5, 20, kNoValue, "Rezeptlinse R0 flach", ""};
inline constexpr orvek::FieldSpec kRstRZ{"EditRstRZ", 2, 0.05, 5, 20, kNoValue, "Rezeptlinse R0 steil", ""};
inline constexpr orvek::FieldSpec kDGRZ{"EditDGRZ", 1, 0.1, 5, 20, kNoValue, "Rezeptlinse Durchmesser", "9,6"};

inline constexpr std::array<const orvek::FieldSpec*, 16> kFields{
    &kRfl, &kRst, &kDptfl, &kDptst, &kA, &kSph, &kCyl, &kAxis,
    &kHSA, &kStab, &kSph0, &kCyl0, &kHSA0, &kRflRZ, &kRstRZ, &kDGRZ};

// Lists and their prompts.
inline constexpr std::string_view kTrialTypePrompt = "Bitte Messlinsentyp wählen...";
inline constexpr std::string_view kTrialMaterialPrompt = "Bitte Messlinsenmaterial wählen...";
inline constexpr std::string_view kFinalMaterialPrompt = "Bitte Material der Rezeptlinse wählen...";
inline constexpr std::array<std::string_view, 5> kTrialTypeItems{
    "RT - Rücktorisch", "BT/BTC - Bitorisch", "BTX - Bitorisch schiefgekreuzt",
    "VPT - Vorderprismatisch torisch", "SPH - Sphärisch"};
inline constexpr std::array<std::string_view, 5> kFinalMaterialItems{
    "Boston-EQ-UV", "Boston-ES2-UV", "Boston-ES-UV", "Boston-XO2-UV", "Pa-HDS-UV"};
// Trial materials of an eye (the two eyes spell the last one differently); the page's
// list shows them sorted.
std::vector<std::string_view> TrialMaterialItems(bool rightEye);

// Whether a material list counts as chosen: it has a selection or its text is one of its items.
bool MaterialChosen(std::string_view text, const std::vector<std::string_view>& items,
                    bool hasSelection);

// Trial type by the position of the list's text among the items (for the field checks):
// RT, BT, BTX, VPT, SPH; sNone for any other text.
TContactLensTypes ContactLensType(std::string_view trialTypeText);
// Trial type for the calculation, by the codes the text contains (the five items give
// sRT, sBTC, sBTX, sVPT and sSPH); sNone when none is found.
TContactLensTypes GetLensType(std::string_view trialTypeText);
// Refractive index of a material list's text.
double GetRefractionIndex(std::string_view materialText);

// What choosing a trial type shows: the visibility of the optional trial fields (with
// their labels) and the captions that change. Empty for no selection.
struct LabelCaption {
  std::string_view label;  // base name, e.g. "LabRefitdptfl1"
  std::string_view caption;
};
struct TrialTypeLayout {
  bool rstVisible = false;    // EditRefitRst, LabRefitRst1, LabRefitRst2
  bool dptstVisible = false;  // EditRefitDptst, LabRefitdptst1, LabRefitdptst2
  bool aVisible = false;      // EditRefitA, LabRefitA
  std::vector<LabelCaption> captions;
  // What the power and axis fields stand for under this type, as their display names say
  // it (range message, screen reader): on a front-toric lens they are sphere and cylinder.
  std::string_view dptflName = kDptfl.displayName;
  std::string_view dptstName = kDptst.displayName;
  std::string_view aName = kA.displayName;
};
std::optional<TrialTypeLayout> TrialTypeSelected(int itemIndex);

// Which trial field was left (compared by its exact base name); Other for any other field.
enum class LeftField { Other, TrialRfl, TrialRst, TrialDptfl, TrialDptst };
LeftField LeftFieldOf(std::string_view baseName);

// The checks made when a trial field is left, with the values as read (kNoValue for an
// empty field). A non-empty message is shown as an error; the focus goes back to the field
// and the leave handling ends. showFinalSteep: the radius check passed, so the final steep
// radius is shown and "R0 steil setzen" checked. With a trace, each check made is
// recorded (a refusal as the step that ends the calculation).
struct LeaveCheck {
  std::string message;
  bool showFinalSteep = false;
};
LeaveCheck CheckTrialField(TContactLensTypes trialType, LeftField left, double rfl, double rst,
                           double dptfl, double dptst, TTrace* trace = nullptr);

struct RefitInputs;
// The same checks for the trial lens as a whole, as leaving its steep radius and then its
// steep power makes them; the first refusal ends them.
LeaveCheck CheckTrialLens(const RefitInputs& in, TTrace* trace = nullptr);

// Prefilling the final radii from a trial radius that was left. Texts use the separator.
// Only a changed trial radius is carried over: `carried` is the value this trial field
// last prefilled from (kNoValue when none), and leaving the field with that value again
// leaves the final radii, which the practitioner may have set by hand, as they are.
struct Prefill {
  std::optional<std::string> rflRZ;  // new text of EditRflRZ
  std::optional<std::string> rstRZ;  // new text of EditRstRZ
  bool showPanel = false;            // show PanelRadius
  bool Carried() const { return rflRZ.has_value() || rstRZ.has_value(); }
};
Prefill PrefillFinalRadii(LeftField left, double value, double carried, bool trialRstVisible,
                          char separator);

// Whether sphere, cylinder, axis and vertex distance of the over-refraction hold values.
// Throughout this page a value that is no number (not finite) counts as no value.
bool OverRefractionComplete(double sph, double cyl, double axis, double hsa);
// Sphere and cylinder at vertex distance 0 as EditRefitSph0/EditRefitCyl0 show them. Empty
// when the over-refraction is incomplete or when the conversion fails (the plausibility
// guard of CalculateHSA0): the page then empties both fields and, for a failed conversion,
// shows workflows::kMsgVertexConversion instead of a lens, as CalculateRefitLens refuses it.
// The display fields show what the conversion gives; their ranges withhold nothing.
struct HsaZeroTexts {
  std::string sph0;
  std::string cyl0;
};
std::optional<HsaZeroTexts> OverRefractionAtZero(const TCalculationToric& engine, double sph,
                                                 double cyl, double axis, double hsa,
                                                 char separator);

// A numeric field of the page as CalculateRefitLens reads it.
struct RefitField {
  double value = kNoValue;  // as read; kNoValue when empty
  bool visible = true;      // the control's own visibility
  bool empty = false;       // the field holds no number (no text, or none that reads)
};

// Everything of one eye that the calculation reads.
struct RefitInputs {
  bool rightEye = true;
  std::string trialTypeText;
  std::string trialMaterialText;
  bool trialMaterialChosen = false;
  std::string finalMaterialText;
  bool finalMaterialChosen = false;
  RefitField rfl, rst, dptfl, dptst, a;  // trial lens
  // Over-refraction. The rotation counts as given by its field holding a number, not by
  // the number: -99 is a rotation a practitioner may measure, an empty field is none.
  RefitField sph, cyl, axis, hsa, stab;
  RefitField rflRZ, rstRZ, dgRZ;         // final lens
};

// What the result group of an eye shows.
struct RefitDisplay {
  std::string typeCode;      // EditFinalCLTyp
  std::string designText;    // LabelFinalType
  std::string geometryLine;  // LabelFinalParams
  std::string powerLine;     // LabelFinalParams1
  std::string material;      // EditFinalMat
};

// The first power of a computed final lens that its power line would show outside the
// range of the page's power fields (kDptfl, kDptst: -30 to 30 D, what a lens is ordered
// in), as its message; empty when every shown power fits.
std::optional<std::string> FinalLensOutOfRange(const TContactLensParams& finalLens,
                                                char separator);

// Total diameter of the final lens while its field holds no value (mm).
inline constexpr double kDefaultDiameter = 9.6;

// The result texts of a computed final lens; dg is the diameter field's value
// (kDefaultDiameter when it holds no value).
RefitDisplay ShowResults(const TContactLensParams& finalLens, double dg,
                         std::string_view finalMaterialText, char separator);

inline constexpr std::string_view kMsgTrialRadiiClose = "R0 flach - R0 steil <0.2mm";
inline constexpr std::string_view kMsgEngineFailed =
    "FEHLER>>> Berechnung der Rezeptlinse fehlgeschlagen!...";
inline constexpr std::string_view kMsgCalculationError = "Fehler beim Rechnen!...";

struct RefitResult {
  enum class Outcome {
    Incomplete,          // data incomplete: nothing happens, no message
    TrialRadiiTooClose,  // message shown, focus to the final steep radius if visible
    TrialLensRefused,    // the checks made when the trial radii and powers are left refuse
                         // them (CheckTrialLens): their message shown, no lens
    NotConvertible,      // the over-refraction cannot be carried to the cornea at its
                         // vertex distance: workflows::kMsgVertexConversion shown, no lens
    EngineFailed,        // message shown, the result group keeps what it showed
    OutOfRange,          // a computed power outside -30 to 30 D: its message shown (error
                         // box, OK), the result group keeps what it showed
    Shown,               // display filled
    Unexpected,          // result -1: beep and kMsgCalculationError
  };
  int result = 0;  // what CalculateRefitLens returns: 0, or -1 for an unexpected failure
  Outcome outcome = Outcome::Incomplete;
  std::string message;      // error box text, empty when none
  bool focusFinalSteep = false;
  int engineResult = 0;     // Calculate's result when it ran
  bool btxAsked = false;    // the engine asked its BTX question
  RefitDisplay display;     // when Shown
};

// Calculates one eye's final lens. The BTX question goes to answer; without one, to the
// callback already set on the engine (and with none there, the computed axis is kept).
// A shown field whose value is not a number, or that is empty, makes the data Incomplete
// (the rotation included: an empty "Stab." is no rotation of -99°). With a trace, the
// calculation records how the final lens came about, step by step and rule by rule, as
// the page and the engine compute it (engine/Trace.h; pages/Explain.h writes it out); the
// result is the same either way.
RefitResult CalculateRefitLens(TCalculationToric& engine, const RefitInputs& in, char separator,
                               const TBtxAnswer& answer = {}, TTrace* trace = nullptr);

// The practitioner's answer to the BTX question, kept with the inputs it was given for: a
// calculation from the same inputs takes it without asking again (leaving a field without
// changing it, the click on "Kopieren"); a calculation from changed inputs forgets it and
// asks anew when its question comes. The diameter changes no power and does not count.
class BtxAnswerMemory {
 public:
  // The answer for a calculation from `in`: the kept one while `in` is unchanged, else
  // `ask`'s, which is then kept. The returned answer refers to this memory.
  TBtxAnswer For(const RefitInputs& in, TBtxAnswer ask);
  // No answer kept (a new patient).
  void Forget();

 private:
  std::optional<RefitInputs> inputs_;
  std::optional<bool> answer_;
};

// Lines the copy button writes: "RA:"/"LA:", type code, material, the two result lines and
// "Mit Rückgabe"/"Ohne Rückgabe".
std::vector<std::string> OrderLines(bool rightEye, const RefitDisplay& display, bool withReturn);
// The lines joined by line breaks (no break after the last one).
std::string OrderText(bool rightEye, const RefitDisplay& display, bool withReturn);

// What an eye's account says while its result group shows no lens.
std::string NoResultAccount(bool rightEye);

// Name of a lens type as the engine spells it ("sBTC").
std::string_view LensTypeName(TContactLensTypes type);

}  // namespace workflows::refit

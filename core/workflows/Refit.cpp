/*
 * Drives the refit page's calculation of a final lens from a trial lens, an over-refraction and
 * the final radii, without widgets. CalculateRefitLens refuses incomplete input, then fills the
 * engine's trial lens, over-refraction and final lens in that order, repeats the checks made when
 * trial fields are left, and runs Calculate. During Calculate it swaps in its own BTX answer and
 * the caller's trace, and it restores both afterwards. It then sorts the result into an outcome
 * and fills a RefitDisplay. The helpers turn typed texts into lens types and refractive indices,
 * BtxAnswerMemory reuses one BTX answer while the inputs stay the same, and OrderLines and
 * OrderText build the copy text.
 */
#include "workflows/Refit.h"

#include <array>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/Bound.h"
#include "engine/Hundredths.h"
#include "workflows/Common.h"
#include "workflows/Converters.h"

namespace workflows::refit {

// Non-finite values are shown as 0. The axis is shown with one decimal and the residual
// astigmatism with two.
std::string BtxQuestionText(const TBtxQuestion& question, char separator) {
  // Independent of the C library's locale, rounded like every number the program shows.
  auto fixed = [separator](double value, int digits) {
    return orvek::FormatFixed(std::isfinite(value) ? value : 0.0, digits, separator);
  };
  return "Die Berechnung der Endlinse ergibt eine BTX - Linse!\n"
         "Die Achse des Vordertorus liegt in " +
         fixed(question.Axis, 1) +
         "° Tabo\n"
         "Der errechnete Restastigmatismus beträgt " +
         fixed(question.Residual, 2) +
         "dpt\n"
         "BTX als endgültige Linse berechnen?";
}


namespace {

using T = TContactLensTypes;
using trace::Degrees;
using trace::Dpt;
using trace::Mm;
using trace::Plain;

// The page's rules. The trial lens's radii must lie this far apart (mm, as typed): when a
// trial radius is left, and when the lens is calculated.
constexpr long double kTrialRadiiApartOnLeave = 0.25L;
// Both limits apply when calculating: SetUpTrialLens checks this one first, then CheckTrialLens
// applies the leave limit for RT, BT and BTX.
constexpr long double kTrialRadiiApartToCalculate = 0.24L;
// Refractive index of a material the list does not name.
constexpr double kOtherMaterialIndex = 1.439;

// A limit of the trial radii's distance at the step of the trial radius fields, as the
// account states it (engine/Bound.h).
bound::Edge TrialRadiiEdge(long double limit) {
  // Describes the limit for the trace as "below the limit", counted in hundredths at the trial
  // steep radius field's step.
  return bound::EdgeOf(limit, bound::Compare::Below, kRst.step, bound::Count::Hundredths);
}

// Upper case (ASCII letters) and surrounding blanks removed: the text handed to use, which
// reads it while it lasts. A list entry's text fits a buffer on the stack.
template <typename Use>
auto UpperTrimmed(std::string_view text, Use use) {
  // Trimmed texts of up to 64 characters are uppercased in a stack buffer; longer ones fall back
  // to a heap string. Only ASCII a–z change case, so umlauts pass through unchanged.
  const std::string_view trimmed = Trimmed(text);
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  std::array<char, 64> buffer;
  if (trimmed.size() <= buffer.size()) {
    for (size_t i = 0; i < trimmed.size(); ++i) buffer[i] = upper(trimmed[i]);
    return use(std::string_view(buffer.data(), trimmed.size()));
  }
  std::string longer(trimmed);
  for (char& c : longer) c = upper(c);
  return use(std::string_view(longer));
}

// IsValid: a hidden field counts as valid, a visible one must hold a value.
bool IsValid(const RefitField& f) { return !f.visible || (!f.empty && HoldsValue(f.value)); }
// The rotation is valid while its field holds a number, whichever: -99 is a rotation.
bool RotationGiven(const RefitField& f) { return !f.visible || !f.empty; }
// GetValue: the value of a visible field, else 0.
double GetValue(const RefitField& f) { return f.visible ? f.value : 0.0; }

}  // namespace

// The last entry is spelled differently for each eye. MaterialChosen compares text exactly, so
// each eye accepts only its own spelling, while GetRefractionIndex uppercases and maps both
// spellings to the same index.
std::vector<std::string_view> TrialMaterialItems(bool rightEye) {
  return {"ZYQ",           "Boston-EQ-UV", "Boston-ES2-UV", "Boston-ES-UV",
          "Boston-XO2-UV", rightEye ? "PA-HDS-UV" : "Pa-HDS-UV"};
}

bool MaterialChosen(std::string_view text, const std::vector<std::string_view>& items,
                    bool hasSelection) {
  // A list selection counts as chosen whatever the text says. Without one, the typed text must
  // match an item exactly, including case and blanks.
  if (hasSelection) return true;
  for (auto item : items)
    if (item == text) return true;
  return false;
}

TContactLensTypes ContactLensType(std::string_view trialTypeText) {
  // The order of kByIndex must follow kTrialTypeItems, because the match is by position. A text
  // that matches no item exactly gives sNone.
  static constexpr T kByIndex[] = {T::sRT, T::sBT, T::sBTX, T::sVPT, T::sSPH};
  for (size_t i = 0; i < kTrialTypeItems.size(); ++i)
    if (kTrialTypeItems[i] == trialTypeText) return kByIndex[i];
  return T::sNone;
}

TContactLensTypes GetLensType(std::string_view trialTypeText) {
  return UpperTrimmed(trialTypeText, [](std::string_view text) {
    // Each code is searched as a substring, and a later match overwrites an earlier one, so "BTX"
    // must follow "BT". For example, " btx " becomes "BTX": BT matches and gives sBT, then BTX
    // matches and gives sBTX.
    static constexpr std::pair<std::string_view, T> kCodes[] = {{"RT", T::sRT},   {"BT", T::sBT},   {"BTC", T::sBTC},
                                                                {"BTX", T::sBTX}, {"SPH", T::sSPH}, {"VPT", T::sVPT},
                                                                {"SPH", T::sSPH}};
    T type = T::sNone;
    for (const auto& [code, t] : kCodes)
      if (text.find(code) != std::string_view::npos) type = t;
    return type;
  });
}

double GetRefractionIndex(std::string_view materialText) {
  return UpperTrimmed(materialText, [](std::string_view text) {
    // Names are matched exactly after uppercasing and trimming. Any other material gets
    // kOtherMaterialIndex.
    static constexpr std::pair<std::string_view, double> kIndex[] = {{"ZYQ", 1.427},           {"BOSTON-EQ-UV", 1.439},
                                                                     {"BOSTON-ES-UV", 1.444},  {"BOSTON-ES2-UV", 1.428},
                                                                     {"BOSTON-XO2-UV", 1.422}, {"PA-HDS-UV", 1.449}};
    for (const auto& [name, index] : kIndex)
      if (text == name) return index;
    return kOtherMaterialIndex;
  });
}

// The item index follows the order of the trial-type list, and any index outside 0–4 gives
// nullopt. RT, BT and BTX share the toric captions; BTX adds the axis, VPT relabels the power
// fields as sphere and cylinder and names them for messages, and SPH labels only the flat radius
// and its power.
std::optional<TrialTypeLayout> TrialTypeSelected(int itemIndex) {
  const std::vector<LabelCaption> toric = {
      {"LabRefitRfl1", "R0"},   {"LabRefitRfl2", "Flach"},   {"LabRefitRst1", "R0"},
      {"LabRefitdptfl1", "F´"}, {"LabRefitdptfl2", "Flach"}, {"LabRefitdptst1", "F´"},
      {"LabRefitdptst2", "Steil"}};
  TrialTypeLayout layout;
  switch (itemIndex) {
    case 0:  // RT
      layout.rstVisible = true;
      layout.captions = toric;
      break;
    case 1:  // BT/BTC
      layout.rstVisible = layout.dptstVisible = true;
      layout.captions = toric;
      break;
    case 2:  // BTX
      layout.rstVisible = layout.dptstVisible = layout.aVisible = true;
      layout.captions = toric;
      layout.captions.push_back({"LabRefitA", "Ag"});
      break;
    case 3:  // VPT
      layout.dptstVisible = layout.aVisible = true;
      layout.captions = {{"LabRefitRfl1", "R0"},     {"LabRefitRfl2", ""},
                         {"LabRefitdptfl1", "Sph."}, {"LabRefitdptfl2", ""},
                         {"LabRefitdptst1", "Zyl."}, {"LabRefitdptst2", ""},
                         {"LabRefitA", "Achse"}};
      layout.dptflName = "Messlinse Sph.";
      layout.dptstName = "Messlinse Zyl.";
      break;
    case 4:  // SPH
      layout.captions = {{"LabRefitRfl1", "R0"},
                         {"LabRefitRfl2", ""},
                         {"LabRefitdptfl1", "F´"},
                         {"LabRefitdptfl2", ""}};
      break;
    default:
      return std::nullopt;
  }
  return layout;
}

// Matches on the base name without the eye prefix. Any other field gives Other, which
// CheckTrialField ignores.
LeftField LeftFieldOf(std::string_view baseName) {
  if (baseName == kRfl.name) return LeftField::TrialRfl;
  if (baseName == kRst.name) return LeftField::TrialRst;
  if (baseName == kDptfl.name) return LeftField::TrialDptfl;
  if (baseName == kDptst.name) return LeftField::TrialDptst;
  return LeftField::Other;
}

// The radius check runs only for RT, BT and BTX, when a trial radius was left and both radii hold
// values. The power check runs only for BT and BTX, when a trial power was left. Because one call
// names one left field, at most one of the two checks runs per call.
LeaveCheck CheckTrialField(TContactLensTypes trialType, LeftField left, double rfl, double rst,
                           double dptfl, double dptst, TTrace* trace) {
  LeaveCheck check;
  const bool radiusLeft = left == LeftField::TrialRfl || left == LeftField::TrialRst;
  if ((trialType == T::sRT || trialType == T::sBT || trialType == T::sBTX) && radiusLeft &&
      HoldsValue(rfl) && HoldsValue(rst)) {
    // The flat radius must not be smaller than the steep one; this is tested before the distance
    // between them.
    if (rfl < rst) {
      check.message = "Rfl < Rst";
      if (trace)
        trace->Stop("trialRadii", "Prüfung der Messlinse: R0 flach {} kleiner als R0 steil {} („" +
                                      check.message + "“)",
                    {Mm(rfl), Mm(rst)});
      return check;
    }
    // How far apart the radii lie as typed, in whole hundredths.
    const long double apartHundredths = hundredths::Apart(rst, rfl);
    const double apart = hundredths::ToDouble(apartHundredths);
    // The distance is compared in whole hundredths, so rounding errors in the typed radii cannot
    // tip the result.
    if (apartHundredths < hundredths::Limit(kTrialRadiiApartOnLeave)) {
      check.message = "Rfl-Rst <0.2mm";
      if (trace) {
        bound::Words w{"Prüfung der Messlinse: R0 flach {} und R0 steil {}, ihr Abstand ", {Mm(rfl), Mm(rst)}};
        w += bound::Under(Mm(apart), TrialRadiiEdge(kTrialRadiiApartOnLeave));
        w += " („" + check.message + "“)";
        trace->Stop("trialRadii", w.text, w.numbers);
      }
      return check;
    }
    // Set only when the radii pass; the page then shows the final lens's steep radius.
    check.showFinalSteep = true;
    if (trace) {
      bound::Words w{"Prüfung der Messlinse: R0 flach {} nicht kleiner als R0 steil {}, ihr Abstand ",
                     {Mm(rfl), Mm(rst)}};
      const bound::Edge apartEdge = TrialRadiiEdge(kTrialRadiiApartOnLeave);
      w += bound::Within(Mm(apart), &apartEdge, nullptr);
      trace->Decision("trialRadii", "passed", w.text, w.numbers);
    }
  }
  const bool powerLeft = left == LeftField::TrialDptfl || left == LeftField::TrialDptst;
  if ((trialType == T::sBT || trialType == T::sBTX) && powerLeft && HoldsValue(dptfl) &&
      HoldsValue(dptst)) {
    // A refused power pair sets the message but does not return early; the check is returned at
    // the end either way.
    if (dptfl < dptst) {
      check.message = "BT: dptfl<dptst";
      if (trace)
        trace->Stop("trialPowers", "Prüfung der Messlinse: F´ flach {} kleiner als F´ steil {} („" +
                                       check.message + "“)",
                    {Dpt(dptfl), Dpt(dptst)});
    } else if (trace) {
      trace->Decision("trialPowers", "passed",
                      "Prüfung der Messlinse: F´ flach {} nicht kleiner als F´ steil {}",
                      {Dpt(dptfl), Dpt(dptst)});
    }
  }
  return check;
}

LeaveCheck CheckTrialLens(const RefitInputs& in, TTrace* trace) {
  const TContactLensTypes type = ContactLensType(in.trialTypeText);
  LeaveCheck check;
  // Runs the check as if the steep radius, then the steep power, had been left, and stops at the
  // first message. A type that neither check covers returns an empty check.
  for (const LeftField left : {LeftField::TrialRst, LeftField::TrialDptst}) {
    check = CheckTrialField(type, left, in.rfl.value, in.rst.value, in.dptfl.value, in.dptst.value, trace);
    if (!check.message.empty()) break;
  }
  return check;
}

Prefill PrefillFinalRadii(LeftField left, double value, double carried, bool trialRstVisible,
                          char separator) {
  Prefill p;
  // Nothing is filled when the value is missing or equals the value already carried over, so
  // leaving an unchanged field keeps the final radii the user edited.
  if (!HoldsValue(value) || value == carried) return p;
  if (left == LeftField::TrialRfl) {
    p.rflRZ = orvek::FormatFixed(value, 2, separator);
    // A trial lens without a steep radius is spherical, so its flat radius fills both final radii.
    if (!trialRstVisible) p.rstRZ = p.rflRZ;
    p.showPanel = true;
  } else if (left == LeftField::TrialRst) {
    p.rstRZ = orvek::FormatFixed(value, 2, separator);
    p.showPanel = true;
  }
  return p;
}

bool OverRefractionComplete(double sph, double cyl, double axis, double hsa) {
  return HoldsValue(sph) && HoldsValue(cyl) && HoldsValue(axis) && HoldsValue(hsa);
}

std::optional<HsaZeroTexts> OverRefractionAtZero(const TCalculationToric& engine, double sph,
                                                 double cyl, double axis, double hsa,
                                                 char separator) {
  // Returns nullopt both when a value is missing and when the vertex conversion refuses the
  // refraction.
  if (!OverRefractionComplete(sph, cyl, axis, hsa)) return std::nullopt;
  // The same conversion and texts as the vertex-distance page.
  const auto zero = workflows::convert::ConvertHSA(engine, sph, cyl, axis, hsa, separator);
  if (!zero) return std::nullopt;
  return HsaZeroTexts{zero->sphText, zero->cylText};
}

std::optional<std::string> FinalLensOutOfRange(const TContactLensParams& f, char separator) {
  using workflows::CheckResultRange;
  using workflows::ResultQuantity;
  // The powers the result's power line shows, by lens type.
  switch (f.typ) {
    case T::sVPT:
      if (auto m = CheckResultRange(ResultQuantity::Power, f.Sph, kDptfl, separator)) return m;
      return CheckResultRange(ResultQuantity::Power, f.Cyl, kDptst, separator);
    case T::sBT:
    case T::sBTX:
    case T::sBTC:
      if (auto m = CheckResultRange(ResultQuantity::Power, f.Dptfl, kDptfl, separator)) return m;
      return CheckResultRange(ResultQuantity::Power, f.Dptst, kDptst, separator);
    default:
      return CheckResultRange(ResultQuantity::Power, f.Dptfl, kDptfl, separator);
  }
}

namespace {

// A text from its pieces, in one allocation at most.
template <typename... Pieces>
std::string Joined(const Pieces&... pieces) {
  std::string text;
  // The fold expression sums all piece sizes, so the text is allocated once; every piece must
  // convert to a string_view.
  text.reserve((std::string_view(pieces).size() + ...));
  (text.append(std::string_view(pieces)), ...);
  return text;
}

// The result's texts into an empty display, each line built once and only when shown.
void FillDisplay(RefitDisplay& d, const TContactLensParams& f, double dg, std::string_view finalMaterialText,
                 char separator) {
  // A diameter with no value falls back to kDefaultDiameter for the display.
  if (!HoldsValue(dg)) dg = kDefaultDiameter;
  auto fixed = [separator](double v, int digits) { return orvek::FormatFixed(v, digits, separator); };
  auto toricGeometry = [&] {
    return Joined("R0 fl. ", fixed(f.R0fl, 2), " / R0 st. ", fixed(f.R0st, 2), "   dg ", fixed(dg, 1));
  };
  auto bitoricPower = [&] { return Joined("F´ fl. ", fixed(f.Dptfl, 2), "dpt / F´ st. ", fixed(f.Dptst, 2), "dpt"); };
  // The default case leaves the suffix empty, so typeCode reads "QUON" alone. The VPT suffixes
  // have no trailing blank.
  const char* suffix = "";
  switch (f.typ) {
    case T::sRT:
      suffix = "-RT ";
      d.designText = "Rücktorisches Design (RT)";
      d.geometryLine = toricGeometry();
      d.powerLine = Joined("F´ ", fixed(f.Dptfl, 2), "dpt");
      break;
    case T::sBT:
      suffix = "-BT ";
      d.designText = "Bitorisches Design (BT)";
      d.geometryLine = toricGeometry();
      d.powerLine = bitoricPower();
      break;
    case T::sBTX:
      suffix = "-BTX ";
      d.designText = "Bitorisches, schiefgekreuztes Design (BTX)";
      d.geometryLine = toricGeometry();
      d.powerLine = Joined(bitoricPower(), "  Ag ", fixed(f.AG, 1), "°");
      break;
    case T::sVPT: {
      // The diameter chooses between the Classic and Lenti designs and sets the prism shown in the
      // geometry line.
      const bool classic = workflows::IsClassicDiameter(dg);
      suffix = classic ? "-VPT (Classic)" : "-VPT (Lenti)";
      d.designText = classic ? "Vorder-prismatisch-torisches Design (VPT-Classic)"
                             : "Vorder-prismatisch-torisches Design (VPT-Lenti)";
      d.geometryLine =
          Joined("R0 ", fixed(f.R0fl, 2), "    dg ", fixed(dg, 1), "   P ", fixed(workflows::PrismForDiameter(dg), 1));
      d.powerLine = Joined("sph ", fixed(f.Sph, 2), "  zyl ", fixed(f.Cyl, 2), "  Achse ", fixed(f.A, 0));
      break;
    }
    case T::sBTC:
      suffix = "-BTC ";
      d.designText = "Bitorisch, kompensiertes Design (BTC)";
      d.geometryLine = toricGeometry();
      d.powerLine = bitoricPower();
      break;
    default:
      d.designText = "Rotations-symmetrisches Design";
      d.geometryLine = Joined("R0 ", fixed(f.R0fl, 2), "   dg ", fixed(dg, 1));
      d.powerLine = Joined("F´ ", fixed(f.Dptfl, 2), "dpt");
      break;
  }
  d.typeCode = Joined("QUON", suffix);
  d.material = finalMaterialText;
}

}  // namespace

RefitDisplay ShowResults(const TContactLensParams& f, double dg, std::string_view finalMaterialText, char separator) {
  RefitDisplay d;
  FillDisplay(d, f, dg, finalMaterialText, separator);
  return d;
}

namespace {

// The trial lens as the calculation takes it. tooClose: its radii lie too close together
// for a calculation, and nothing beyond its radii is set.
struct TrialLensStep {
  bool tooClose = false;
  double rst = 0;    // the steep radius as read
  double apart = 0;  // how far apart the radii lie, as typed
};

// On tooClose the function returns before powers, axis and rotation are set, so the engine's trial
// lens holds only its type, index and flat radius. A hidden steep radius makes R0st equal R0fl.
// The flat power goes to both Dptfl and Sph, and the second power goes to both Dptst and Cyl, its
// meaning depending on the type.
TrialLensStep SetUpTrialLens(TCalculationToric& engine, const RefitInputs& in) {
  TrialLensStep t;
  TContactLensParams& lens = engine.TrialLens;
  lens.typ = GetLensType(in.trialTypeText);
  lens.Nh = GetRefractionIndex(in.trialMaterialText);
  lens.R0fl = GetValue(in.rfl);
  if (in.rst.visible) {
    t.rst = GetValue(in.rst);
    const long double apartHundredths = hundredths::Apart(t.rst, lens.R0fl);
    t.apart = hundredths::ToDouble(apartHundredths);
    if (apartHundredths < hundredths::Limit(kTrialRadiiApartToCalculate)) {
      t.tooClose = true;
      return t;
    }
    lens.R0st = t.rst;
  } else {
    lens.R0st = lens.R0fl;
  }
  lens.Dptfl = lens.Sph = GetValue(in.dptfl);
  if (in.dptst.visible) lens.Dptst = lens.Cyl = GetValue(in.dptst);
  if (in.a.visible) lens.A = lens.AG = GetValue(in.a);
  if (in.stab.visible) lens.Stab = GetValue(in.stab);
  return t;
}

// When the radii are too close, the trace records the index and the stop, and nothing more.
void RecordTrialLens(TTrace& trace, const RefitInputs& in, const TContactLensParams& lens,
                     const TrialLensStep& t) {
  trace.Value("Messlinse " + in.trialTypeText + ", Material " + in.trialMaterialText + " mit n = {}",
              {Plain(lens.Nh, 3, "trialIndex")});
  if (t.tooClose) {
    bound::Words w{"Messlinse: R0 flach {} und R0 steil {}, ihr Abstand ", {Mm(lens.R0fl), Mm(t.rst)}};
    w += bound::Under(Mm(t.apart), TrialRadiiEdge(kTrialRadiiApartToCalculate));
    w += " („" + std::string(kMsgTrialRadiiClose) + "“)";
    trace.Stop("trialRadii", w.text, w.numbers);
    return;
  }
  // The trial values as the calculation takes them; fields the type hides stay 0.
  std::string text = "Messlinse: R0 flach {}, R0 steil {}";
  std::vector<TTraceNumber> numbers{Mm(lens.R0fl, "trialR0fl"), Mm(lens.R0st, "trialR0st")};
  if (!in.rst.visible) text += " (kein steiler Radius: wie flach)";
  text += ", F´ flach {}";
  numbers.push_back(Dpt(lens.Dptfl, "trialDptfl"));
  if (in.dptst.visible) {
    text += lens.typ == T::sVPT ? ", Zylinder {}" : ", F´ steil {}";
    numbers.push_back(Dpt(lens.Dptst, "trialDptst"));
  }
  if (in.a.visible) {
    text += ", Achse {}";
    numbers.push_back(Degrees(lens.A, "trialAxis"));
  }
  trace.Value(text, numbers);
}

// Hidden fields count as 0, and the visual acuity is fixed at 1.0. The trial lens's rotation is
// passed with the refraction. SetUref must run before Calculate.
TRefraction SetUpOverRefraction(TCalculationToric& engine, const RefitInputs& in) {
  TRefraction over;
  over.Sph = GetValue(in.sph);
  over.Cyl = GetValue(in.cyl);
  over.Axis = GetValue(in.axis);
  over.Stab = GetValue(in.stab);
  over.Visus = 1.0;
  over.HSA = GetValue(in.hsa);
  engine.SetUref(over);
  return over;
}

void RecordOverRefraction(TTrace& trace, const TRefraction& over) {
  trace.Value("Überrefraktion: sph {}, zyl {}, Achse {}, Rotation der Messlinse {}, HSA {}",
              {Dpt(over.Sph, "overSph"), Dpt(over.Cyl, "overCyl"), Degrees(over.Axis, "overAxis"),
               Degrees(over.Stab, "rotation"), Mm(over.HSA, "hsa", 0)});
}

// The final lens's radii and material; whether its steep radius was given (else it is
// the flat one).
bool SetUpFinalLens(TCalculationToric& engine, const RefitInputs& in, double finalRfl) {
  // An empty or hidden steep field gives -99 or 0, which fails the test below, so the steep radius
  // falls back to the flat one. Hints are switched off and ZYQ is cleared for every final lens.
  engine.FinalLens.R0fl = finalRfl;
  const double finalRst = GetValue(in.rstRZ);
  const bool steepGiven = !(finalRst <= 0.0);
  engine.FinalLens.R0st = steepGiven ? finalRst : finalRfl;
  engine.FinalLens.Nh = GetRefractionIndex(in.finalMaterialText);
  engine.SetShowHints(false);
  engine.FinalLens.ZYQ = false;
  return steepGiven;
}

void RecordFinalLens(TTrace& trace, const RefitInputs& in, const TContactLensParams& lens, bool steepGiven) {
  trace.Value(std::string("Rezeptlinse: R0 flach {}, R0 steil {}") +
                  (steepGiven ? "" : " (kein steiler Radius: wie flach)") + ", Material " +
                  in.finalMaterialText + " mit n = {}",
              {Mm(lens.R0fl, "finalR0fl"), Mm(lens.R0st, "finalR0st"), Plain(lens.Nh, 3, "finalIndex")});
}

}  // namespace

// The steps run in a fixed order: entry checks, InitObj, trial lens, leave checks,
// over-refraction, final lens, Calculate, then range check and display. Calculate's results are
// sorted as follows: above 0 the lens is shown unless a value is out of range; below 0 the result
// is NotConvertible if the vertex conversion refuses the over-refraction, otherwise EngineFailed;
// 0 is also EngineFailed.
RefitResult CalculateRefitLens(TCalculationToric& engine, const RefitInputs& in, char separator,
                               const TBtxAnswer& answer, TTrace* trace) {
  // Every return gives out, which is built in the caller's place.
  RefitResult out;
  auto incomplete = [trace] {
    if (trace) trace->Stop("incomplete", "Die Angaben sind unvollständig: es wird nichts berechnet");
  };
  try {
    // Refused at the entry: a shown field whose value is no number makes the data incomplete.
    for (const RefitField* f : {&in.rfl, &in.rst, &in.dptfl, &in.dptst, &in.a, &in.sph, &in.cyl,
                                &in.axis, &in.hsa, &in.stab, &in.rflRZ, &in.rstRZ, &in.dgRZ})
      if (f->visible && !workflows::IsNumber(f->value)) {
        incomplete();
        return out;
      }
    // The diameter is not required here; FillDisplay substitutes the default when it is missing.
    const bool complete = IsValid(in.rfl) && IsValid(in.rst) && IsValid(in.dptfl) &&
                          IsValid(in.dptst) && IsValid(in.a) && IsValid(in.sph) &&
                          IsValid(in.cyl) && IsValid(in.axis) && IsValid(in.hsa) &&
                          RotationGiven(in.stab) && in.trialMaterialChosen &&
                          in.finalMaterialChosen;
    // A final lens without a flat radius would be computed from the empty field's -99.
    const double finalRfl = GetValue(in.rflRZ);
    // The second and third tests catch an empty final flat radius, for example -99, which would
    // otherwise reach the engine.
    if (!complete || !HoldsValue(finalRfl) || !(finalRfl > 0.0)) {
      incomplete();
      return out;
    }

    engine.InitObj();
    const TrialLensStep trial = SetUpTrialLens(engine, in);
    if (trial.tooClose) {
      out.outcome = RefitResult::Outcome::TrialRadiiTooClose;
      out.message = std::string(kMsgTrialRadiiClose);
      // The steep final field gets focus only when it is shown.
      out.focusFinalSteep = in.rstRZ.visible;
      if (trace) RecordTrialLens(*trace, in, engine.TrialLens, trial);
      return out;
    }
    // The checks made when the trial fields are left decide here too, so that no later event
    // (a material chosen, another field left) computes a lens from a trial lens they refused.
    if (const LeaveCheck check = CheckTrialLens(in); !check.message.empty()) {
      if (trace) CheckTrialLens(in, trace);
      out.outcome = RefitResult::Outcome::TrialLensRefused;
      out.message = check.message;
      return out;
    }
    const TRefraction over = SetUpOverRefraction(engine, in);
    const bool steepGiven = SetUpFinalLens(engine, in, finalRfl);
    if (trace) {
      RecordTrialLens(*trace, in, engine.TrialLens, trial);
      RecordOverRefraction(*trace, over);
      RecordFinalLens(*trace, in, engine.FinalLens, steepGiven);
    }

    // Route the BTX question through here to note that it was asked.
    const TBtxAnswer previous = engine.BtxAnswer();
    // Uses the caller's answer, or else the engine's current one. With neither, the wrapper
    // answers yes.
    const TBtxAnswer& target = answer ? answer : previous;
    // The wrapper refers to out and target by reference. It is valid only because the previous
    // answer is restored on every path out of Calculate, including exceptions, before those
    // objects go out of scope.
    engine.SetBtxAnswer([&out, &target](const TBtxQuestion& q) {
      out.btxAsked = true;
      return target ? target(q) : true;
    });
    // The engine records into the trace while it calculates, and only then.
    TTrace* const engineTrace = engine.Trace();
    // The trace is installed only while Calculate runs and is put back even when Calculate throws,
    // before the exception is rethrown.
    if (trace) engine.SetTrace(trace);
    try {
      out.engineResult = engine.Calculate();
    } catch (...) {
      engine.SetBtxAnswer(previous);
      if (trace) engine.SetTrace(engineTrace);
      throw;
    }
    engine.SetBtxAnswer(previous);
    if (trace) engine.SetTrace(engineTrace);

    // The range check comes before FillDisplay, so a lens with any value out of range leaves the
    // display empty.
    if (out.engineResult > 0) {
      if (auto message = FinalLensOutOfRange(engine.FinalLens, separator)) {
        out.outcome = RefitResult::Outcome::OutOfRange;
        out.message = std::move(*message);
        if (trace) trace->Stop("resultRange", out.message + " Keine Rezeptlinse.");
        return out;
      }
      FillDisplay(out.display, engine.FinalLens, GetValue(in.dgRZ), in.finalMaterialText, separator);
      out.outcome = RefitResult::Outcome::Shown;
    } else if (out.engineResult < 0 &&
               !workflows::convert::ConvertHSA(engine, over.Sph, over.Cyl, over.Axis, over.HSA, separator)) {
      // The vertex-distance guard refused the over-refraction: said in the words of the
      // vertex-distance page, as the page says it before it calculates.
      out.outcome = RefitResult::Outcome::NotConvertible;
      // The message is produced by running the vertex conversion again, which tells a
      // vertex-distance refusal apart from other negative results.
      out.message = std::string(workflows::kMsgVertexConversion);
      if (trace) trace->Stop("vertexDistance", out.message + " Keine Rezeptlinse.");
    } else {
      out.outcome = RefitResult::Outcome::EngineFailed;
      out.message = std::string(kMsgEngineFailed);
      if (trace)
        trace->Stop("engine", "Die Berechnung meldet " + std::to_string(out.engineResult) +
                                  (out.engineResult == 0 ? " (kein Messlinsentyp)" : " (Rechenfehler)") +
                                  ": " + out.message);
    }
    return out;
  } catch (const std::exception&) {
    // Resetting out discards everything set before the failure, including btxAsked and any partial
    // display.
    out = RefitResult{};
    out.result = -1;
    out.outcome = RefitResult::Outcome::Unexpected;
    out.message = std::string(kMsgCalculationError);
    if (trace) trace->Stop("unexpected", "Unerwarteter Fehler: " + out.message);
    return out;
  }
}

namespace {

// Whether two calculations read the same inputs; the diameter changes no power.
bool SameField(const RefitField& a, const RefitField& b) {
  // Values are compared exactly, so any change in a field counts as a different calculation.
  return a.visible == b.visible && a.empty == b.empty && a.value == b.value;
}
// The final diameter is left out, so changing only the diameter keeps the remembered BTX answer.
bool SameCalculation(const RefitInputs& a, const RefitInputs& b) {
  return a.rightEye == b.rightEye && a.trialTypeText == b.trialTypeText &&
         a.trialMaterialText == b.trialMaterialText &&
         a.trialMaterialChosen == b.trialMaterialChosen &&
         a.finalMaterialText == b.finalMaterialText &&
         a.finalMaterialChosen == b.finalMaterialChosen && SameField(a.rfl, b.rfl) &&
         SameField(a.rst, b.rst) && SameField(a.dptfl, b.dptfl) && SameField(a.dptst, b.dptst) &&
         SameField(a.a, b.a) && SameField(a.sph, b.sph) && SameField(a.cyl, b.cyl) &&
         SameField(a.axis, b.axis) && SameField(a.hsa, b.hsa) && SameField(a.stab, b.stab) &&
         SameField(a.rflRZ, b.rflRZ) && SameField(a.rstRZ, b.rstRZ);
}

}  // namespace

// New inputs replace the stored ones and discard the stored answer. The returned callable asks at
// most once per calculation, answers yes when no ask is given, and repeats the stored answer
// afterwards. It captures this, so the memory must outlive it.
TBtxAnswer BtxAnswerMemory::For(const RefitInputs& in, TBtxAnswer ask) {
  if (!inputs_ || !SameCalculation(*inputs_, in)) {
    inputs_ = in;
    answer_.reset();
  }
  return [this, ask = std::move(ask)](const TBtxQuestion& question) {
    if (!answer_) answer_ = ask ? ask(question) : true;
    return *answer_;
  };
}

// After this, the next For call treats any inputs as new and asks again.
void BtxAnswerMemory::Forget() {
  inputs_.reset();
  answer_.reset();
}

// Six lines in a fixed order: eye prefix, type code, material, geometry, power, and the return
// note.
std::vector<std::string> OrderLines(bool rightEye, const RefitDisplay& display, bool withReturn) {
  return {rightEye ? "RA:" : "LA:",
          display.typeCode,
          display.material,
          display.geometryLine,
          display.powerLine,
          withReturn ? "Mit Rückgabe" : "Ohne Rückgabe"};
}

std::string OrderText(bool rightEye, const RefitDisplay& display, bool withReturn) {
  std::string text;
  for (const std::string& line : OrderLines(rightEye, display, withReturn)) {
    // Lines are separated by LF only, with none after the last.
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

std::string NoResultAccount(bool rightEye) {
  return std::string("Kein Ergebnis: für das ") + (rightEye ? "rechte" : "linke") +
         " Auge wird keine Rezeptlinse angezeigt.";
}

std::string_view LensTypeName(TContactLensTypes type) { return ToString(type); }

}  // namespace workflows::refit

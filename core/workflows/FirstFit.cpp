#include "workflows/FirstFit.h"

#include <cmath>
#include <utility>

#include "engine/Bound.h"
#include "engine/Optics.h"
#include "workflows/Common.h"
#include "workflows/Converters.h"
#include "workflows/Explain.h"

namespace workflows::firstfit {

using orvek::FieldSpec;
using Extended = long double;
using trace::Degrees;
using trace::Dpt;
using trace::Mm;
using trace::Plain;

namespace {

// The page's rules. A fresh eye is refused when its eccentricity lies below the first limit
// or above the second.
constexpr Extended kSuitableFrom = 0.199L;
constexpr Extended kSuitableTo = 0.65L;
// A fresh eye's spherical lens asks for a stabilising prism when its expected residual
// cylinder lies above this (D).
constexpr Extended kPrismQuestionAbove = 0.74L;
// A prism up to this counts as none yet (prism dioptres).
constexpr Extended kNoPrismUpTo = 0.001L;

}  // namespace

// name, digits, step, min, max, default, display name, text after reset; the corneal
// radii also take keratometer readings in dioptres
const FieldSpec kFitRfl{"EditFitRfl", 2, 0.01, 5, 20, kNoValue, "Radius flach", "", true};
const FieldSpec kFitRst{"EditFitRst", 2, 0.01, 5, 20, kNoValue, "Radius steil", "", true};
const FieldSpec kFitAflm{"EditFitAflm", 0, 1, -100, 180, kNoValue, "Achse flacher Meridian", "0"};
const FieldSpec kFitExz{"EditFitExz", 2, 0.01, -1, 1, kNoValue, "Exzentrizität", ""};
const FieldSpec kFitHHdia{"EditFitHHdia", 1, 0.1, 10, 15, kNoValue, "HH-Durchmesser", "11.5"};
const FieldSpec kFitSph{"EditFitSph", 2, 0.25, -30, 30, kNoValue, "Sph.", ""};
const FieldSpec kFitCyl{"EditFitCyl", 2, 0.25, -15, 15, kNoValue, "Zyl.", "0"};
const FieldSpec kFitAxis{"EditFitAxis", 0, 1, -0.1, 180, kNoValue, "Achse HH", "0"};
const FieldSpec kFitHSA{"EditFitHSA", 0, 1, 5, 25, kNoValue, "HSA", ""};

const FieldSpec kFitR0fl{"EditFitR0fl", 2, 0.05, 5, 20, kNoValue, "R0 fl.", ""};
const FieldSpec kFitR0st{"EditFitR0st", 2, 0.05, 5, 20, kNoValue, "R0 st.", ""};
const FieldSpec kFitDptfl{"EditFitDptfl", 2, 0.25, -30, 30, kNoValue, "Dptfl.", ""};
const FieldSpec kFitDptst{"EditFitDptst", 2, 0.25, -30, 30, kNoValue, "Dptst.", ""};
const FieldSpec kFitA{"EditFitA", 0, 1, -100, 180, kNoValue, "Achse", ""};
const FieldSpec kFitPrs{"EditFitPrs", 1, 0.1, 0.5, 2.5, kNoValue, "Prisma", ""};
const FieldSpec kFitDg{"EditFitDg", 1, 0.1, 8, 11.8, kNoValue, "Durchmesser", ""};

const std::array<const FieldSpec*, 9>& InputFields() {
  static const std::array<const FieldSpec*, 9> fields{&kFitRfl, &kFitRst, &kFitAflm,
                                                      &kFitExz, &kFitHHdia, &kFitSph,
                                                      &kFitCyl, &kFitAxis, &kFitHSA};
  return fields;
}

const std::array<const FieldSpec*, 7>& ResultFields() {
  static const std::array<const FieldSpec*, 7> fields{&kFitR0fl, &kFitR0st, &kFitDptfl, &kFitDptst,
                                                      &kFitA,    &kFitPrs,  &kFitDg};
  return fields;
}

const std::string kMsgUnsuitable =
    std::string("Für die von Ihnen angegebenen HH-Daten ist die Anpassung einer QUON nicht sinnvoll.\n\r"
                "Wenden Sie sich bitte an unsere Anpassberatung ") +
    workflows::kFittingAdviceTelephone;
const char* const kMsgProposeFailed = "Fehler beim Berechnen des Vorschlags aufgetreten!...";
const char* const kMsgEccentricityHint = "Wenn kein Wert vorliegt, sollten Sie hier 0,46 eintragen!";

std::string PrismQuestion(double residualCylinder, char separator) {
  return "Restzylinder (" + orvek::FormatFixed(residualCylinder, 2, separator) +
         "dpt) erwartet. Stabilisierungs-Prisma gewünscht?";
}

bool KeratometryComplete(const EyeInput& in) {
  return HoldsValue(in.rfl) && HoldsValue(in.rst) && HoldsValue(in.aflm) && HoldsValue(in.exz) && HoldsValue(in.hhdia);
}

bool RefractionComplete(const EyeInput& in) {
  return HoldsValue(in.sph) && HoldsValue(in.cyl) && HoldsValue(in.axis) && HoldsValue(in.hsa);
}

bool RadiiNeedExchange(double rfl, double rst) { return rfl < rst; }

std::optional<double> CornealAstigmatism(double rfl, double rst) {
  if (rfl == 0 || rst == 0) return std::nullopt;
  // In extended precision, as the fitting engine computes: a value near a rounding half
  // shows the two decimals of the extended result.
  const double astig = static_cast<double>(optics::CornealAstigmatism<long double>(rfl, rst));
  if (!std::isfinite(astig)) return std::nullopt;
  return astig;
}

RefractionAtZeroView RefractionAtZero(const TCalculationToric& engine, const EyeInput& in,
                                      char separator) {
  RefractionAtZeroView v;
  if (!RefractionComplete(in)) return v;
  // The same conversion and texts as the vertex-distance page.
  if (const auto zero = workflows::convert::ConvertHSA(engine, in.sph, in.cyl, in.axis, in.hsa, separator)) {
    v.sph0 = zero->sphText;
    v.cyl0 = zero->cylText;
    v.a0 = zero->axisText;
  } else if (!Complete(in)) {
    v.message = std::string(workflows::kMsgVertexConversion);
  }
  return v;
}

TKiroCorneaData MakeCornea(const EyeInput& in, TTrace* trace) {
  TKiroCorneaData c;
  const bool flatHorizontal = in.aflm < workflows::kFlatVerticalFrom || in.aflm >= workflows::kFlatVerticalTo;
  c.Rh = flatHorizontal ? in.rfl : in.rst;
  c.Rv = flatHorizontal ? in.rst : in.rfl;
  if (trace) {
    trace->Value("Hornhaut: Radius flach {}, Radius steil {}, flacher Meridian bei {}, "
                 "Exzentrizität {}, HH-Durchmesser {}",
                 {Mm(in.rfl, "rfl"), Mm(in.rst, "rst"), Degrees(in.aflm, "aflm"),
                  Plain(in.exz, 2, "ecc"), Mm(in.hhdia, "hhd", 1)});
    // The vertical band of the flat meridian at the axis field's step; outside it, on
    // either side, the flat radius is the horizontal one.
    using bound::Compare;
    const bound::Edge from = bound::EdgeOf(workflows::kFlatVerticalFrom, Compare::Below, kFitAflm.step);
    const bound::Edge to = bound::EdgeOf(workflows::kFlatVerticalTo, Compare::From, kFitAflm.step);
    bound::Words w{"Flacher Meridian bei "};
    if (!flatHorizontal) {
      w += bound::Within(Degrees(in.aflm), &from, &to);
      w += ": horizontal ist der steile Radius (";
      w += bound::Band(&from, &to, "°");
    } else {
      w += in.aflm < workflows::kFlatVerticalFrom ? bound::Within(Degrees(in.aflm), nullptr, &from)
                                                  : bound::Within(Degrees(in.aflm), &to, nullptr);
      w += ": horizontal ist der flache Radius (";
      w += bound::Band(nullptr, &from, "°");
      w += " und ";
      w += bound::Band(&to, nullptr, "°");
    }
    w += bound::Words{"), Rh = {}, Rv = {}", {Mm(c.Rh, "Rh"), Mm(c.Rv, "Rv")}};
    trace->Decision("horizontalMeridian", flatHorizontal ? "flat" : "steep", w.text, w.numbers);
  }
  c.Aflm = in.aflm;
  c.HHd = in.hhdia;
  c.HHe = in.exz;
  c.KC = 0;
  c.dHX = -1;
  c.Z22 = -1;
  // No meridional data on this page: the eccentricities count as given (0), so an
  // eccentricity of -1 typed for an eye that is no longer fresh is taken as 0.
  c.e1 = c.e2 = c.e3 = c.e4 = 0;
  return c;
}

TKiroRefractionData MakeRefraction(const EyeInput& in, TTrace* trace) {
  TKiroRefractionData r;
  r.sph = in.sph;
  r.cyl = in.cyl;
  r.Axis = in.axis;
  r.HSA = in.hsa;
  if (trace)
    trace->Value("Brillenrefraktion: sph {}, zyl {}, Achse {}, HSA {}",
                 {Dpt(in.sph, "sph"), Dpt(in.cyl, "cyl"), Degrees(in.axis, "axis"),
                  Mm(in.hsa, "hsa", 0)});
  return r;
}

void SetUpEngine(TKiroCalculate& engine, const EyeInput& in, TTrace* trace) {
  engine.InitObj();
  engine.SetWithQuonF(true);
  engine.SetAvailableDesigns({CLD_QUON, CLD_QUONF, CLD_NONE});
  engine.SetWithOculus(false);
  engine.SetCornea(MakeCornea(in, trace));
  // An eccentricity of -1 or below counts as not given; the engine derives its own.
  if (trace && engine.Cornea().HHe != in.exz) {
    const bound::Edge given = bound::EdgeOf(kEccentricityNotGiven, bound::Compare::Above, kFitExz.step);
    bound::Words w{"Exzentrizität "};
    w += bound::Within(Plain(in.exz, 2), nullptr, &given);
    w += bound::Words{": sie gilt als nicht angegeben, es gilt das Mittel der Meridiane, {}",
                      {Plain(engine.Cornea().HHe, 2)}};
    trace->Value(w.text, w.numbers);
  }
  engine.SetRefraction(MakeRefraction(in, trace));
  engine.SetDefLensDesign(CLD_QUON);
  engine.SetLensDesign(CLD_NONE);
  engine.SetZYQ(true);
}

bool EccentricityUnsuitable(double eccentricity, TTrace* trace) {
  const bool below = eccentricity < kSuitableFrom;
  const bool above = !below && eccentricity > kSuitableTo;
  if (trace) {
    // The suitable band at the field's step.
    const bound::Edge from = bound::EdgeOf(kSuitableFrom, bound::Compare::Below, kFitExz.step);
    const bound::Edge to = bound::EdgeOf(kSuitableTo, bound::Compare::Above, kFitExz.step);
    const TTraceNumber value = Plain(eccentricity, 2);
    bound::Words w{"Eignungsprüfung: Exzentrizität "};
    if (below || above) {
      w += below ? bound::Under(value, from) : bound::Over(value, to);
      w += " (geeignet: ";
      w += bound::Band(&from, &to);
      w += "); die Anpassung einer QUON ist nicht sinnvoll, kein Vorschlag";
      trace->Stop("suitability", w.text, w.numbers);
    } else {
      w += bound::Within(value, &from, &to);
      w += ": geeignet";
      trace->Decision("suitability", "suitable", w.text, w.numbers);
    }
  }
  return below || above;
}

std::string DesignText(TKiroContactLensDesign design) {
  switch (design) {
    case CLD_QUON: return "QUON ";
    case CLD_QUONF: return "QUON-F ";
    default: return "? ";
  }
}

std::string LensTypeText(TKiroContactLensDesign design, TKiroContactLensType type, bool prism,
                         double dg) {
  std::string t = DesignText(design);
  switch (type) {
    case CLT_SPH:
      if (prism) t += workflows::IsClassicDiameter(dg) ? "(VP-Classic)" : "(VP-Lenti)";
      break;
    case CLT_MAC: t += "MAC"; break;
    case CLT_RT: t += "RT"; break;
    case CLT_BTC: t += "BTC"; break;
    case CLT_BT: t += "BT"; break;
    case CLT_VPT: t += "VPT"; break;
    default: break;
  }
  return t;
}

double DefaultPrism(double dg) { return workflows::PrismForDiameter(dg); }

namespace {

// Which optional fields of the result box a lens type shows.
bool R0stShown(TKiroContactLensType type) {
  return type == CLT_RT || type == CLT_BTC || type == CLT_BT;
}
bool DptstShown(TKiroContactLensType type) {
  return type == CLT_BTC || type == CLT_BT || type == CLT_VPT;
}

// The first shown result field whose proposed value lies outside the field's range, as its
// message; empty when every shown value fits.
std::optional<std::string> ResultOutOfRange(const TKiroCalculate& engine, char separator) {
  using workflows::CheckResultRange;
  using workflows::ResultQuantity;
  const TKiroContactLensData& lens = engine.Lens;
  const TKiroContactLensType type = engine.LensType();
  if (auto m = CheckResultRange(ResultQuantity::Radius, lens.r0fl, kFitR0fl, separator)) return m;
  if (R0stShown(type))
    if (auto m = CheckResultRange(ResultQuantity::Radius, lens.r0st, kFitR0st, separator)) return m;
  if (auto m = CheckResultRange(ResultQuantity::Power, lens.fv, kFitDptfl, separator)) return m;
  if (DptstShown(type))
    if (auto m = CheckResultRange(ResultQuantity::Power, lens.fvst, kFitDptst, separator)) return m;
  return CheckResultRange(ResultQuantity::Diameter, lens.dg, kFitDg, separator);
}

// The prism question of a fresh eye with a spherical lens: put, or why not.
struct PrismQuestionStep {
  enum class Why { Asked, NotFresh, NotSpherical, SmallResidual, AlreadyWanted };
  Why why = Why::Asked;
  double residual = 0;  // |expected residual cylinder|
  bool answer = false;
};

// Puts the question when its rule holds and keeps the answer in the eye's state.
PrismQuestionStep AskPrism(const TKiroCalculate& engine, EyeState& state, const PrismAnswer& askPrism) {
  using Why = PrismQuestionStep::Why;
  PrismQuestionStep q;
  const double cylinder = engine.Lens.C;
  q.residual = std::fabs(cylinder);
  const bool spherical = engine.LensType() == CLT_SPH;
  const bool largeResidual = std::fabs(static_cast<Extended>(cylinder)) > kPrismQuestionAbove;
  if (state.start && spherical && largeResidual && !state.prism) {
    state.prism = askPrism ? askPrism(cylinder) : false;
    q.answer = state.prism;
  } else {
    q.why = !state.start ? Why::NotFresh
            : !spherical ? Why::NotSpherical
            : !largeResidual ? Why::SmallResidual
                             : Why::AlreadyWanted;
  }
  return q;
}

void RecordPrismQuestion(TTrace& trace, const PrismQuestionStep& q) {
  using Why = PrismQuestionStep::Why;
  const bound::Edge asked = bound::EdgeOf(kPrismQuestionAbove, bound::Compare::Above, bound::kShownPowerStep);
  if (q.why == Why::Asked) {
    bound::Words w{"Prisma-Rückfrage: sphärische Linse, |Restzylinder| "};
    w += bound::Within(Dpt(q.residual), &asked, nullptr);
    w += std::string(": gefragt, Antwort ") + (q.answer ? "Ja" : "Nein");
    trace.Decision("prismQuestion", q.answer ? "yes" : "no", w.text, w.numbers);
    return;
  }
  bound::Words w{"Keine Prisma-Rückfrage: "};
  switch (q.why) {
    case Why::NotFresh: w += "das Auge hat schon einen Vorschlag"; break;
    case Why::NotSpherical: w += "keine sphärische Linse"; break;
    case Why::SmallResidual:
      w += "|Restzylinder| ";
      w += bound::Within(Dpt(q.residual), nullptr, &asked);
      break;
    default: w += "ein Prisma ist schon gewünscht"; break;
  }
  trace.Decision("prismQuestion", "notAsked", w.text, w.numbers);
}

// The prism of a lens for which a prism is wanted: set by the diameter class, or kept
// from an earlier proposal of the eye.
struct PrismValueStep {
  enum class How { NotWanted, Set, Kept };
  How how = How::NotWanted;
  double prs = 0;
  double dg = 0;
};

PrismValueStep SetPrism(bool wanted, TKiroContactLensData& lens) {
  PrismValueStep p;
  if (wanted && lens.prs <= kNoPrismUpTo) {
    lens.prs = DefaultPrism(lens.dg);
    p.how = PrismValueStep::How::Set;
  } else if (wanted) {
    p.how = PrismValueStep::How::Kept;
  }
  p.prs = lens.prs;
  p.dg = lens.dg;
  return p;
}

void RecordPrismValue(TTrace& trace, const PrismValueStep& p) {
  if (p.how == PrismValueStep::How::Set) {
    // The diameter classes at the step of the diameter field.
    const bound::Edge lenti = bound::EdgeOf(workflows::kLentiFromDiameter, bound::Compare::Below, kFitDg.step);
    bound::Words w{"Prisma {} bei dg {} (dg ", {Plain(p.prs, 1, "prs"), Mm(p.dg, {}, 1)}};
    w += bound::Band(nullptr, &lenti, "mm");
    w += bound::Words{": {}, ", {Plain(workflows::kPrismClassic, 1)}};
    w += bound::Band(&lenti, nullptr, "mm");
    w += bound::Words{": {})", {Plain(workflows::kPrismLenti, 1)}};
    trace.Value(w.text, w.numbers);
  } else if (p.how == PrismValueStep::How::Kept)
    trace.Value("Prisma {} aus einem früheren Vorschlag bleibt", {Plain(p.prs, 1, "prs")});
}

}  // namespace

namespace {

// The result box's texts, each built where it stands (no text is copied or moved after it
// is written): a proposal takes about a fifth of its time for them.
ResultView ViewOf(const TKiroCalculate& engine, bool prism, char separator, std::string tearLens) {
  const TKiroContactLensData& lens = engine.Lens;
  const TKiroContactLensType type = engine.LensType();
  return ResultView{.lensType = LensTypeText(engine.LensDesign(), type, prism, lens.dg),
                    .material = "ZYQ",
                    .r0fl = orvek::FormatFixed(lens.r0fl, 2, separator),
                    .r0st = orvek::FormatFixed(lens.r0st, 2, separator),
                    .dptfl = orvek::FormatFixed(lens.fv, 2, separator),
                    .dptst = orvek::FormatFixed(lens.fvst, 2, separator),
                    .a = orvek::FormatFixed(lens.Axis, 0, separator),
                    .prs = orvek::FormatFixed(lens.prs, 1, separator),
                    .dg = orvek::FormatFixed(lens.dg, 1, separator),
                    .r0stShown = R0stShown(type),
                    .dptstShown = DptstShown(type),
                    .prsShown = type == CLT_SPH && prism,
                    .aShown = type == CLT_VPT,
                    .tearLens = std::move(tearLens),
                    .residualSph = orvek::FormatFixed(lens.S, 2, separator),
                    .residualCyl = orvek::FormatFixed(lens.C, 2, separator),
                    .residualAxis = orvek::FormatFixed(lens.A, 0, separator),
                    .advice = engine.InfoMsg()};
}

}  // namespace

ResultView MakeResultView(const TKiroCalculate& engine, bool prism, char separator) {
  return ViewOf(engine, prism, separator, {});
}

ProposalOutcome ProposeEye(TKiroCalculate& engine, const EyeInput& in, EyeState& state,
                           const PrismAnswer& askPrism, char separator, ProposeOptions options) {
  // Every outcome is built in the caller's place: a refusal here, the proposal at the end.
  auto refuse = [](ProposalStatus status, std::string message) {
    ProposalOutcome refused;
    refused.status = status;
    refused.message = std::move(message);
    return refused;
  };
  TTrace* const trace = options.trace;
  // Refused at the entry: a value that is not set or no number reaches no engine.
  if (!Complete(in)) {
    if (trace) trace->Stop("incomplete", "Die Angaben sind unvollständig: kein Vorschlag");
    return refuse(ProposalStatus::Incomplete, {});
  }
  SetUpEngine(engine, in, trace);

  if (state.start && options.checkSuitability) {
    if (EccentricityUnsuitable(in.exz, trace)) return refuse(ProposalStatus::Unsuitable, kMsgUnsuitable);
  } else if (trace) {
    trace->Decision("suitability", "notChecked",
                    state.start ? "Eignungsprüfung: nicht verlangt"
                                : "Eignungsprüfung: entfällt, das Auge hat schon einen Vorschlag");
  }

  // A proposal whose geometry or front surface failed inside the engine is no lens to
  // show, even though Propose itself ran through.
  // The engine records into the trace while it proposes, and only then. (Propose
  // catches every failure itself.)
  TTrace* const engineTrace = engine.Trace();
  if (trace) engine.SetTrace(trace);
  const std::int32_t proposed = engine.Propose();
  if (trace) engine.SetTrace(engineTrace);
  if (engine.ErrCode() == kErrVertexConversion) {
    if (trace) trace->Stop("vertexDistance", std::string(workflows::kMsgVertexConversion) + " Kein Vorschlag.");
    return refuse(ProposalStatus::NotConvertible, std::string(workflows::kMsgVertexConversion));
  }
  if (proposed != 0 || engine.ErrCode() != 0) {
    if (trace)
      trace->Stop("propose", "Die Berechnung meldet einen Fehler (Ergebnis " + std::to_string(proposed) +
                                 ", Fehler " + std::to_string(engine.ErrCode()) +
                                 (engine.ErrMsg().empty() ? "" : ": " + engine.ErrMsg()) +
                                 "); kein Vorschlag");
    return refuse(ProposalStatus::Failed, kMsgProposeFailed);
  }
  if (auto message = ResultOutOfRange(engine, separator)) {
    if (trace) trace->Stop("resultRange", *message + " Kein Vorschlag.");
    return refuse(ProposalStatus::OutOfRange, std::move(*message));
  }

  const PrismQuestionStep question = AskPrism(engine, state, askPrism);
  const PrismValueStep prism = SetPrism(state.prism, engine.Lens);
  std::string tearLens;
  if (trace) {
    RecordPrismQuestion(*trace, question);
    RecordPrismValue(*trace, prism);
    // The tear lens is a step of the front surface, known from its record.
    if (const auto value = workflows::NamedValue(*trace, "tearLens"))
      tearLens = orvek::FormatFixed(*value, 2, separator);
  }
  state.start = false;
  return ProposalOutcome{.status = ProposalStatus::Proposed,
                         .message = {},
                         .askedPrism = question.why == PrismQuestionStep::Why::Asked,
                         .view = ViewOf(engine, state.prism, separator, std::move(tearLens))};
}

std::string NoResultAccount(bool rightEye) {
  return std::string("Kein Ergebnis: für das ") + (rightEye ? "rechte" : "linke") +
         " Auge wird kein Vorschlag angezeigt.";
}

std::string UpdateTypeTextForPrism(std::string t, double prism, double dg, bool prsShown) {
  for (const char* s : {" (Classic)", " (Lenti)", " (VP-Classic)", " (VP-Lenti)"}) {
    const auto pos = t.find(s);
    if (pos != std::string::npos) t.erase(pos, std::string(s).size());
  }
  const bool toric = t.find("RT") != std::string::npos || t.find("BT") != std::string::npos ||
                     t.find("MAC") != std::string::npos;
  if (prism > 0 && !toric && prsShown) t += workflows::IsClassicDiameter(dg) ? " (VP-Classic)" : " (VP-Lenti)";
  return t;
}

std::vector<std::string> OrderLines(const std::string& eyePrefix, const ResultView& v) {
  std::vector<std::string> lines;
  lines.push_back(eyePrefix + ":");
  lines.push_back(v.lensType);
  lines.push_back("Mat=" + v.material);
  lines.push_back("R0=" + v.r0fl);
  if (v.r0stShown) lines.push_back("R0st=" + v.r0st);
  lines.push_back("F´=" + v.dptfl);
  if (v.dptstShown) lines.push_back("F´ st=" + v.dptst);
  if (v.prsShown) lines.push_back("P=" + v.prs);
  if (v.aShown) lines.push_back("A=" + v.a + "°");
  lines.push_back("Dg=" + v.dg);
  lines.push_back("Ohne Rückgabe");
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) s += "\r\n";
    s += lines[i];
  }
  return s;
}

}  // namespace workflows::firstfit

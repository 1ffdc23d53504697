/*
 * Proposes a rigid lens by running the first-fit steps on the stored cornea and refraction, and
 * turns their faults into fallbacks, error codes and messages. SetCornea completes the
 * keratometry: it derives a missing mean eccentricity from the four meridians and takes the
 * toricity dR from the typed radii. Propose resets the lens and chooses a design from that
 * eccentricity and the available designs. It then computes the back geometry and, after one
 * vertex-conversion check, the front surface. When a trace is set, each step records into it after
 * its arithmetic.
 */
#include "engine/KiroCalculate.h"

// The class runs the steps of the first fit (engine/kiro/Steps.h: one file per step, each
// beside its account) and turns their faults into its fallbacks and result codes.

#include <algorithm>
#include <cmath>

#include "engine/Hundredths.h"
#include "engine/Optics.h"
#include "engine/Trace.h"
#include "engine/VertexDistance.h"
#include "engine/kiro/Steps.h"

using kiro::detail::CheckVertexConversion;
using kiro::detail::ChooseDesign;
using kiro::detail::ComputeFrontSurface;
using kiro::detail::ComputeGeometry;
using kiro::detail::CylinderAtZeroOf;
using kiro::detail::DesignChoice;
using kiro::detail::Div;
using kiro::detail::Extended;
using kiro::detail::Fault;
using kiro::detail::FrontSurface;
using kiro::detail::Geometry;
using kiro::detail::kRadiusStepsPerMm;
using kiro::detail::MinusCylinderOf;
using kiro::detail::RecordDesignChoice;
using kiro::detail::RecordFrontSurface;
using kiro::detail::RecordGeometry;
using kiro::detail::RecordVertexCheck;
using kiro::detail::Require;
using kiro::detail::RequireFinite;
using kiro::detail::ResidualAstigmatism;
using kiro::detail::ResidualAstigmatismOf;
using kiro::detail::SphereAtZeroOf;
using kiro::detail::Sqrt;
using kiro::detail::Store;
using kiro::detail::VertexCheck;

namespace {

// A meridional eccentricity (e1..e4) at or below this is not given.
constexpr double kMeridionalEccentricityNotGiven = -10.0;

}  // namespace

const char* ToString(TKiroContactLensDesign design) {
  switch (design) {
    case CLD_VELTA: return "CLD_VELTA";
    case CLD_RN3: return "CLD_RN3";
    case CLD_QUON: return "CLD_QUON";
    case CLD_QUONF: return "CLD_QUONF";
    case CLD_RNREV: return "CLD_RNREV";
    case CLD_RNKCN: return "CLD_RNKCN";
    case CLD_RNKCF: return "CLD_RNKCF";
    case CLD_RN: return "CLD_RN";
    case CLD_NONE: return "CLD_NONE";
    case CLD_UNKNOWN: return "CLD_UNKNOWN";
  }
  // A value outside the enumerators falls through the switch to this name.
  return "CLD_UNKNOWN";
}

const char* ToString(TKiroContactLensType type) {
  switch (type) {
    case CLT_NONE: return "CLT_NONE";
    case CLT_SPH: return "CLT_SPH";
    case CLT_MAC: return "CLT_MAC";
    case CLT_TORIC: return "CLT_TORIC";
    case CLT_VPT: return "CLT_VPT";
    case CLT_RT: return "CLT_RT";
    case CLT_BTC: return "CLT_BTC";
    case CLT_BT: return "CLT_BT";
  }
  return "CLT_NONE";
}

// In extended precision, as every expression of the engine.
double rad(double Winkel) { return static_cast<double>(optics::Rad<Extended>(Winkel)); }
double deg(double Winkel) { return static_cast<double>(optics::Deg<Extended>(Winkel)); }

// Adding 0.5 and truncating rounds halves up only for positive values. With the 0.05 mm steps of
// the header, 7.83 gives 156.6 + 0.5 = 157.1, truncated to 157, which is 7.85.
double RoundRadius(double value) {
  try {
    return Store(std::trunc(value * kRadiusStepsPerMm + 0.5L) / kRadiusStepsPerMm);
  } catch (const Fault&) {
    throw EKiroCalcFault();
  }
}

double RoundDpt(double value, double roundTo) {
  try {
    const Extended q = Div(value, roundTo);
    // The whole number of steps must fit a 64-bit integer.
    Require(std::fabs(q) < 9.2e18L);
    // Nearest, exact halves to the even neighbour. rint rounds as nearbyint does and only
    // may raise the inexact flag, which nothing reads; nearbyint on long double saves and
    // restores the whole floating-point environment, which costs more than the rounding.
    const Extended n = std::rint(q);
    const double rest = Store(value - n * roundTo);
    Extended result = n * roundTo;
    // rint sends an exact half to the even neighbour, so a half rounded down leaves rest at
    // exactly +roundTo/2 and is moved up here. For roundTo 0.25, 0.625 gives q 2.5, rint 2, rest
    // 0.125, result 0.75. For 0.375, q is 1.5, rint gives 2 and rest is −0.125, so the result
    // stays 0.5.
    if (rest >= roundTo / 2.0L) result += roundTo;
    return Store(result);
  } catch (const Fault&) {
    throw EKiroCalcFault();
  }
}

TKiroCalculate::TKiroCalculate() = default;

// Only an empty message resets the code. A caller reporting an error therefore sets the code and a
// non-empty message, while SetErrMsg("") clears both.
void TKiroCalculate::SetErrMsg(const std::string& Value) {
  fErrMsg = Value;
  if (Value.empty()) fErrCode = 0;
}

// The -1 sentinels mark HHe, dHX, KC and Z22 as not given. With all meridional eccentricities at
// 0, which is above −10, SetCornea derives HHe as the mean of four zeros, 0.
void TKiroCalculate::InitObj() {
  SetErrMsg("");
  TKiroCorneaData empty;
  empty.HHe = -1;
  empty.dHX = -1;
  empty.KC = -1;
  empty.Z22 = -1;
  SetCornea(empty);

  Lens.clDesign = CLD_NONE;
  Lens.clTyp = CLT_SPH;
  Lens.r0fl = Lens.r0st = 0;
  Lens.d0 = Lens.d1 = Lens.d2 = 0;
  Lens.r1 = Lens.r2 = Lens.r3 = 0;
  Lens.eps = 0;
  Lens.asw = 0;
  Lens.dg = 0;
  Lens.oval = 0;
  Lens.d0st = Lens.d1st = Lens.d2st = 0;
  Lens.fv = 0;
  Lens.S = Lens.C = Lens.A = 0;
  Lens.OptionalPrs = false;
}

void TKiroCalculate::SetAvailableDesigns(std::initializer_list<TKiroContactLensDesign> Designs) {
  fAvailableDesigns.assign(Designs.begin(), Designs.end());
}

void TKiroCalculate::SetAvailableDesigns(const std::vector<TKiroContactLensDesign>& Designs) {
  fAvailableDesigns = Designs;
}

// The negated comparison also derives HHe when it is NaN. A meridian that needs a sagittal radius
// it lacks throws EKiroCalcFault out of here. Rh 7.85 and Rv 7.40 give 45 hundredths, so dR is
// 0.45.
void TKiroCalculate::SetCornea(const TKiroCorneaData& Value) {
  fCornea = Value;
  if (!(fCornea.HHe > kEccentricityNotGiven)) fCornea.HHe = AverageEccentricity();
  fCornea.dR = hundredths::ToDouble(hundredths::Apart(fCornea.Rh, fCornea.Rv));
}

// Meridians 1 and 3 use Rh, meridians 2 and 4 use Rv, and an eccentricity above −10 is taken as
// given. Otherwise it is 2·√(1 − (r0/rs)²), negative when rs < r0. For Rh 7.8 and Rs1 8.0 the
// ratio is 0.975, z is 0.049375 and ci is about 0.444.
double TKiroCalculate::AverageEccentricity() const {
  const TKiroCorneaData& c = fCornea;
  const double e[4] = {c.e1, c.e2, c.e3, c.e4};
  const double rs[4] = {c.Rs1, c.Rs2, c.Rs3, c.Rs4};
  try {
    double ci[4];
    int negatives = 0;
    for (int i = 0; i < 4; ++i) {
      if (e[i] > kMeridionalEccentricityNotGiven) {
        ci[i] = e[i];
      } else {
        const double r0 = (i % 2 == 0) ? c.Rh : c.Rv;
        const Extended ratio = Div(r0, rs[i]);
        const double z = Store(1.0L - ratio * ratio);
        ci[i] = z > 0 ? Store(2.0L * Sqrt(z)) : Store(-2.0L * Sqrt(-static_cast<Extended>(z)));
      }
      if (ci[i] < 0) ++negatives;
    }
    // Up to two steepening meridians count as 0. With three or four negative, all keep their sign
    // and the mean can come out negative.
    if (negatives <= 2)
      for (double& v : ci)
        if (v < 0) v = 0;
    return Store((static_cast<Extended>(ci[0]) + ci[1] + ci[2] + ci[3]) / 4.0L);
  } catch (const Fault&) {
    throw EKiroCalcFault();
  }
}

// Only a plus cylinder is transposed: sph +1, cyl +2, axis 100 becomes sph +3, cyl −2, axis 10.
// HSA and Inkl are copied unchanged. A non-finite sph, cyl or axis yields zeros for those three.
void TKiroCalculate::TransformToMinusCylinder(const TKiroRefractionData& refraction,
                                              TKiroRefractionData& Result) {
  Result = refraction;
  try {
    RequireFinite({refraction.sph, refraction.cyl, refraction.Axis});
    if (refraction.cyl > 0) {
      Result.sph = Store(static_cast<Extended>(refraction.sph) + refraction.cyl);
      Result.cyl = -refraction.cyl;
      Result.Axis = Store(refraction.Axis + 90.0L);
      if (Result.Axis >= 180) Result.Axis = Store(Result.Axis - 180.0L);
    }
  } catch (const Fault&) {
    Result.sph = Result.cyl = Result.Axis = 0;
  }
}

double TKiroCalculate::GetSph0() const { return SphereAtZeroOf(fRefraction).s0; }

double TKiroCalculate::GetCyl0() const { return CylinderAtZeroOf(fRefraction).c0; }

double TKiroCalculate::GetAxis0() const { return MinusCylinderOf(fRefraction).Axis; }

bool TKiroCalculate::VertexConversionValid() const {
  return CheckVertexConversion(fRefraction).valid;
}

// With no residual refraction all three values are 0. HSA and Inkl of Result are left as they
// were.
void TKiroCalculate::GetGA(TKiroRefractionData& Result) const {
  const ResidualAstigmatism g = ResidualAstigmatismOf(fRefraction, fCornea);
  if (g.residual) {
    Result.Axis = g.residual->Axis;
    Result.cyl = g.residual->cyl;
    Result.sph = g.residual->sph;
  } else {
    Result.sph = Result.cyl = Result.Axis = 0;
  }
}

// A fault is set after the unhandled-design check, so code 1 replaces code 2. Neither branch
// clears an earlier ErrCode, and the trace receives whichever message stands.
void TKiroCalculate::CalculateLensParams(TKiroContactLensData& lens) {
  Geometry g;
  try {
    ComputeGeometry(fCornea, lens, g);
    if (g.computed && !g.designHandled) {
      // No geometry for the other designs.
      fErrCode = 2;
      fErrMsg = "Allgemeiner Berechnungsfehler!";
    }
  } catch (const Fault&) {
    g.fault = true;
  } catch (const EKiroCalcFault&) {
    g.fault = true;
  }
  if (g.fault) {
    fErrCode = 1;
    fErrMsg = "Allgemeiner Berechnungsfehler!";
  }
  if (fTrace) RecordGeometry(*fTrace, g, fErrMsg);
}

namespace {

// The front surface on a refraction already checked for its conversion to the cornea:
// Propose checks it once, for the front surface and for its own result.
void FrontParams(TKiroCalculate& k, TKiroContactLensData& lens, const VertexCheck& vertexCheck) {
  TTrace* const trace = k.Trace();
  // The powers below rest on the refraction at the cornea; without it there is no lens.
  if (!vertexCheck.valid) {
    if (trace) RecordVertexCheck(*trace, vertexCheck);
    k.SetErrCode(kErrVertexConversion);
    k.SetErrMsg(vertex::kMsgNotConvertible);
    return;
  }
  FrontSurface front;
  try {
    // Every exception is caught here, not only Fault, and is reported as a front-surface fault.
    ComputeFrontSurface(k.Cornea(), k.Refraction(), lens, front);
  } catch (...) {
    front.fault = true;
  }
  // The prism notice goes to InfoMsg, which Propose clears at its start; ErrCode is not affected.
  if (front.prism && front.prism->optional)
    k.SetInfoMsg(
        "ACHTUNG! Die Berechnung ergibt eine VPT. Bei ZYQ-Bestellung bitte Prisma über "
        "Optionen mit bestellen.");
  if (front.fault) {
    k.SetErrCode(2);
    k.SetErrMsg("Fehler bei der Berechnung der Vorderfläche!");
  }
  if (trace) RecordFrontSurface(*trace, front, k.ErrMsg());
}

}  // namespace

// Runs its own vertex check. Propose instead checks once and uses the result both for the front
// surface and for its return value.
void TKiroCalculate::CalculateFrontParams(TKiroContactLensData& lens) {
  FrontParams(*this, lens, CheckVertexConversion(fRefraction));
}

TKiroContactLensDesign TKiroCalculate::ProposeLensDesignNew() const {
  auto HasDesign = [this](TKiroContactLensDesign Design) {
    return std::find(fAvailableDesigns.begin(), fAvailableDesigns.end(), Design) !=
           fAvailableDesigns.end();
  };
  // Only whether CLD_QUONF is available reaches the choice, together with HHe and the default
  // design.
  const DesignChoice choice = ChooseDesign(fCornea.HHe, HasDesign(CLD_QUONF), fDefLensDesign);
  if (fTrace) RecordDesignChoice(*fTrace, choice, fDefLensDesign);
  return choice.design;
}

std::int32_t TKiroCalculate::Propose() {
  fInfoMsg.clear();
  try {
    Lens.clTyp = CLT_SPH;
    Lens.clDesign = CLD_NONE;
    Lens.r0fl = Lens.r0st = 0;
    Lens.d0 = Lens.d1 = Lens.d2 = 0;
    Lens.r1 = Lens.r2 = Lens.r3 = 0;
    Lens.eps = 0;
    Lens.dg = 0;
    Lens.S = Lens.C = Lens.A = 0;
    Lens.asw = 0;
    Lens.OptionalPrs = false;
    // The design is chosen before CalculateLensParams, which receives the lens carrying it.
    Lens.clDesign = ProposeLensDesignNew();
    CalculateLensParams(Lens);
    const VertexCheck vertexCheck = CheckVertexConversion(fRefraction);
    FrontParams(*this, Lens, vertexCheck);
    // Reached only when no exception escaped. A geometry or front-surface fault still returns 0
    // and shows only in ErrCode and ErrMsg.
    fLensDesign = Lens.clDesign;
    fLensType = Lens.clTyp;
    // A refraction that cannot be carried to the cornea gives no proposal at all.
    return vertexCheck.valid ? 0 : -1;
  } catch (...) {
    // An escaping exception leaves fLensDesign and fLensType as they were and Lens partly filled.
    if (fTrace) fTrace->Value("Vorschlag: unerwarteter Fehler, kein Ergebnis");
    return -1;
  }
}

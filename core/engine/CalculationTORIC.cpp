/*
 * Runs the calculation steps on behalf of the class. Calculate clears the hint and the results,
 * keeping AGCorr, and then runs the steps over one shared work record. When a trace is set, it
 * records the steps' account there, even if a step throws. The free roundings turn an arithmetic
 * fault into an empty result, and IsBTC turns one into false. CalculateHSA0 turns a failed
 * conversion into EHsaConversionError.
 */
#include "engine/CalculationTORIC.h"

// The class runs the steps of the calculation (engine/toric/Steps.h: one file per step,
// each beside its account) and offers two of them on their own.

#include <cmath>
#include <optional>

#include "engine/toric/Steps.h"

namespace detail = toric::detail;

std::optional<double> toric::RoundTo(double value, double digit) {
  try {
    return detail::RoundTo(value, digit);
  } catch (const detail::ArithmeticFault&) {
    return std::nullopt;
  }
}

std::optional<double> toric::RoundDpt(double value) {
  try {
    return detail::RoundDpt(value);
  } catch (const detail::ArithmeticFault&) {
    return std::nullopt;
  }
}

const char* ToString(TContactLensTypes type) {
  switch (type) {
    case TContactLensTypes::sNone: return "sNone";
    case TContactLensTypes::sSPH: return "sSPH";
    case TContactLensTypes::sRT: return "sRT";
    case TContactLensTypes::sBT: return "sBT";
    case TContactLensTypes::sBTX: return "sBTX";
    case TContactLensTypes::sVPT: return "sVPT";
    case TContactLensTypes::sBTC: return "sBTC";
    case TContactLensTypes::sVPTinBT: return "sVPTinBT";
  }
  // Reached only for a value outside the enumerators, such as an integer cast to the type.
  return "sNone";
}

TCalculationToric::TCalculationToric() = default;

void TCalculationToric::InitObj() {
  fUref.Sph = 0.0;
  fUref.Cyl = 0.0;
  fUref.Axis = 0.0;
  fUref.Visus = 1.0;
  fUref.HSA = 14.0;
  for (TContactLensParams* lens : {&TrialLens, &FinalLens}) {
    lens->typ = TContactLensTypes::sNone;
    lens->Nh = 0.0;
    lens->R0fl = 0.0;
    lens->R0st = 0.0;
    lens->Dptfl = 0.0;
    lens->Dptst = 0.0;
    lens->Cyl = 0.0;
    lens->AG = 0.0;
    lens->A = 0.0;
    lens->Stab = 0.0;
  }
}

void TCalculationToric::Transform2MinusCylinder(TRefraction& param) const { detail::ToMinusCylinder(param); }

TRefraction TCalculationToric::CalculateHSA0(const TRefraction& param) const {
  const detail::ZeroConversion z = detail::ConvertToZero(param);
  if (z.failed) throw EHsaConversionError(param);
  return z.result;
}

bool TCalculationToric::IsBTC(const TContactLensParams& param) const {
  try {
    return detail::TestBTC(param.R0fl, param.R0st, param.Dptfl, param.Dptst).holds;
  } catch (const detail::ArithmeticFault&) {
    return false;
  }
}

double TCalculationToric::FormatDPT(double value) const {
  if (!std::isfinite(value)) return 0.0;
  // Beyond 2^50 every double is already a whole number of quarters (and x4 could overflow).
  if (std::fabs(value) > 0x1p50) return value;
  // Example: -1.13 gives 4.52 + 0.5 = 5.02, which is truncated to 5 quarters, 1.25, and signed
  // back to -1.25. 1.125 gives exactly 5 quarters, 1.25, so halves go away from zero.
  const double quarters = std::trunc(std::fabs(value) * 4.0 + 0.5);
  const double rounded = quarters / 4.0;
  // Adding 0.0 turns a negative zero into positive zero. For example, -0.1 gives 0 quarters and
  // would otherwise come back as -0.0.
  return (value < 0.0 ? -rounded : rounded) + 0.0;
}

int TCalculationToric::Calculate() {
  fHint.clear();
  // AGCorr outlives the reset, so a corrected angle that is already in Results stays there for the
  // steps.
  const double keptAGCorr = Results.AGCorr;
  Results = TCalculatedValues{};
  Results.AGCorr = keptAGCorr;

  detail::Work work{fUref, fUref0, fBtxAnswer, TrialLens, FinalLens, Results};
  detail::ToricSteps steps;
  int result = 0;
  try {
    result = detail::RunCalculation(work, steps);
  } catch (...) {
    // The BTX question's answer may end the calculation: its account so far stays.
    if (fTrace) detail::RecordCalculation(*fTrace, steps);
    throw;
  }
  if (fTrace) detail::RecordCalculation(*fTrace, steps);
  return result;
}

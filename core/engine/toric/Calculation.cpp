// The calculation's steps in their order, and their account.

#include <string>

#include "engine/toric/Steps.h"

namespace toric::detail {

namespace {

// The steps after the preparation; fills steps, lenses and results as it goes.
void RunSteps(Work& w, ToricSteps& st) {
  // Prepare has already filled all four astigmatisms and sphDiff before RunCalculation reaches
  // RunSteps, so dereferencing these optionals is fine here.
  Preparation& p = st.prep;
  // astigTrial and indAstigTrial stay mutable because PowerOfTrialLens sets them to 0 for a
  // compensated or spherical trial lens, and the later steps must see those zeros.
  double astigTrial = p.astigTrial->value;
  const double astigFinal = p.astigFinal->value;
  double indAstigTrial = p.indAstigTrial->value;
  const double indAstigFinal = p.indAstigFinal->value;
  const double sphDiff = p.sphDiff->value;

  st.trial = PowerOfTrialLens(w.trial, astigTrial, indAstigTrial);
  // This reads the axis of uref0, the over-refraction that Prepare carried to vertex distance 0,
  // not the axis of uref as typed.
  st.rotation = RotationCorrected(w.uref0.Axis, w.uref.Stab);
  const double axisOver = st.rotation->corrected;

  st.trialFront = FrontOfTrialLens(*st.trial, astigTrial);
  st.carried = CarriedToFinalLens(indAstigTrial, indAstigFinal, sphDiff, st.trialFront->front);
  st.front = FrontOfFinalLens(w.uref0, axisOver, st.carried->carried);
  // This is a copy: st.front keeps the front as computed, while the drop and the BTX question
  // change only this copy. Dropping comes first, so a dropped cylinder reaches AskBtx with axis 0
  // and deviation 0 and is never asked about.
  Power front = st.front->front;
  st.small = DropSmallCylinder(front);
  st.btx = AskBtx(w.finalLens, front, w.btxAnswer);

  // From here on the steps read and write w.results, each one building on the values the previous
  // step left there.
  st.backAxis = BackVertexAxisOf(front, astigFinal, w.results);
  st.backPowers = PowersOfBackVertex(st.backAxis->bvp, astigFinal, w.results);
  st.corrected = CorrectedAngleOf(astigFinal, w.results);
  st.quarter = RoundToQuarters(w.results);

  // ChooseType judges the quarter-rounded results. CompleteFinalLens can still turn a zero
  // cylinder into RT or SPH.
  st.type = ChooseType(st.btx->toricBack, st.btx->backToricity, w.results, w.finalLens);
  st.finalType = CompleteFinalLens(w.results, w.finalLens);
}

}  // namespace

// Returns 1 when all steps ran, 0 when nothing is computed, and -1 on an arithmetic fault.
int RunCalculation(Work& w, ToricSteps& st) {
  using T = TContactLensTypes;
  st.trialType = w.trial.typ;
  // Only these trial types describe a lens the calculation knows; the others
  // (none chosen, sVPTinBT, anything undefined) compute nothing.
  st.known = st.trialType == T::sSPH || st.trialType == T::sRT || st.trialType == T::sBT || st.trialType == T::sBTC ||
             st.trialType == T::sBTX || st.trialType == T::sVPT;
  // Prepare runs for every trial type, but a fault in it counts as a fault only for a known type;
  // an unknown type still returns 0.
  try {
    Prepare(w, st.prep);
    st.prepared = true;
  } catch (const ArithmeticFault&) {
    st.fault = st.known;
    return st.known ? -1 : 0;
  }
  if (!st.known) return 0;
  try {
    RunSteps(w, st);
  } catch (const ArithmeticFault&) {
    st.fault = true;
    return -1;
  }
  return 1;
}

// Each record is written only if its step finished. A fault inside RunSteps leaves the later
// optionals empty, so the account stops at the last step done and then adds the fault line.
void RecordCalculation(TTrace& trace, const ToricSteps& st) {
  RecordPreparation(trace, st.prep);
  // An arithmetic failure, in the account: after the last step recorded.
  auto recordFault = [&trace] { trace.Value("Die Berechnung bricht an dieser Stelle ab (Rechenfehler)"); };
  if (!st.prepared) {
    if (st.fault) recordFault();
    return;
  }
  if (!st.known) {
    trace.Value(st.trialType == TContactLensTypes::sNone ? std::string("Kein Messlinsentyp: es wird nichts berechnet")
                                                         : std::string("Messlinsentyp ") + TypeCode(st.trialType) +
                                                               ": keine bekannte Messlinse, es wird nichts berechnet");
    return;
  }
  if (st.trial) RecordTrialPower(trace, *st.trial);
  if (st.rotation) RecordRotation(trace, *st.rotation);
  if (st.trialFront) RecordTrialFront(trace, *st.trial, *st.trialFront);
  if (st.carried) RecordCarried(trace, *st.carried);
  if (st.front) RecordFinalFront(trace, *st.front);
  if (st.small) RecordSmallCylinder(trace, *st.small);
  if (st.btx) RecordBtx(trace, *st.btx);
  if (st.backAxis) RecordBackVertexAxis(trace, *st.backAxis);
  if (st.backPowers) RecordBackVertexPowers(trace, *st.backPowers);
  if (st.corrected) RecordCorrectedAngle(trace, *st.corrected);
  if (st.quarter) RecordQuarterRounded(trace, *st.quarter);
  // A present type implies a present quarter, because RoundToQuarters runs before ChooseType.
  if (st.type) RecordType(trace, *st.type, st.quarter->a);
  if (st.finalType) RecordFinalType(trace, *st.finalType);
  if (st.fault) recordFault();
}

}  // namespace toric::detail

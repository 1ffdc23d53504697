// The trial lens's power as the calculation counts it, and the over-refraction's axis
// corrected by the measured rotation of the trial lens.

#include <string>

#include "engine/toric/Steps.h"

namespace toric::detail {

namespace {

using trace::Degrees;
using trace::Dpt;

}  // namespace

// Builds the power the calculation uses from the trial lens parameters. astigTrial and
// indAstigTrial are in-out: both are zeroed for a spherical lens and for a bitoric lens that
// passes the compensation test. For a back-toric lens, the incoming astigTrial becomes the
// cylinder.
TrialPower PowerOfTrialLens(const TContactLensParams& trial, double& astigTrial, double& indAstigTrial) {
  using T = TContactLensTypes;
  TrialPower p;
  p.type = trial.typ;
  p.s1 = trial.Dptfl;
  switch (trial.typ) {
    case T::sSPH:
      astigTrial = 0.0;
      indAstigTrial = 0.0;
      break;
    case T::sRT: p.c1 = astigTrial; break;
    case T::sBT:
    case T::sBTC:
      // The test result is kept in p.btc because RecordTrialPower dereferences it for sBT and
      // sBTC.
      p.btc = TestBTC(trial.R0fl, trial.R0st, trial.Dptfl, trial.Dptst);
      if (p.btc->holds) {
        astigTrial = 0.0;
        indAstigTrial = 0.0;
      } else {
        // The cylinder is the steep minus the flat back-surface power. For example, Dptst 44.5 and
        // Dptfl 43.0 give 1.5.
        p.c1 = Checked(trial.Dptst - trial.Dptfl);
        p.a1 = trial.AG;
      }
      break;
    case T::sBTX:
      p.c1 = Checked(trial.Dptst - trial.Dptfl);
      p.a1 = trial.AG;
      break;
    case T::sVPT:
      p.c1 = trial.Cyl;
      p.a1 = trial.A;
      break;
    default: break;
  }
  return p;
}

// Writes one trialLens decision per lens type, with default types writing nothing. The TrialPower
// should come from PowerOfTrialLens, so that p.btc is set for the bitoric cases.
void RecordTrialPower(TTrace& trace, const TrialPower& p) {
  using T = TContactLensTypes;
  switch (p.type) {
    case T::sSPH:
      trace.Decision("trialLens", ToString(p.type),
                     "Messlinse sphärisch (SPH): Stärke {} ohne Zylinder; ihr Rückflächen- und "
                     "induzierter Astigmatismus gelten als 0",
                     {Dpt(p.s1)});
      break;
    case T::sRT:
      trace.Decision("trialLens", ToString(p.type),
                     "Messlinse rücktorisch (RT): Stärke {}, Zylinder = ihr "
                     "Rückflächenastigmatismus {} bei {}",
                     {Dpt(p.s1), Dpt(p.c1, {}, 3), Degrees(p.a1)});
      break;
    case T::sBT:
    case T::sBTC: {
      const BtcTest& btc = *p.btc;
      bound::Words w{btc.holds ? "Messlinse bitorisch, kompensiert (BTC): "
                               : "Messlinse bitorisch, nicht kompensiert (BT): "};
      w += BtcWords(btc);
      if (btc.holds)
        w += bound::Words{": Stärke {} ohne Zylinder; ihr Rückflächen- und induzierter Astigmatismus gelten als 0",
                          {Dpt(p.s1)}};
      else
        w += bound::Words{": Stärke {}, Zylinder {} bei Ag {}", {Dpt(p.s1), Dpt(p.c1), Degrees(p.a1, {}, 1)}};
      // The recorded kind follows the test result rather than p.type, so an sBT lens that passes
      // the test is recorded as sBTC.
      trace.Decision("trialLens", btc.holds ? "sBTC" : "sBT", w.text, w.numbers);
      break;
    }
    case T::sBTX:
      trace.Decision("trialLens", ToString(p.type),
                     "Messlinse bitorisch schiefgekreuzt (BTX): Stärke {}, Zylinder F´ steil - "
                     "F´ flach = {} bei Ag {}",
                     {Dpt(p.s1), Dpt(p.c1), Degrees(p.a1, {}, 1)});
      break;
    case T::sVPT:
      trace.Decision("trialLens", ToString(p.type),
                     "Messlinse vorderflächentorisch (VPT): Sphäre {}, Zylinder {} bei {}",
                     {Dpt(p.s1), Dpt(p.c1), Degrees(p.a1, {}, 1)});
      break;
    default: break;
  }
}

// The measured axis is the over-refraction axis minus the rotation.
Rotation RotationCorrected(double axis, double stab) {
  Rotation r{axis, stab, Checked(axis - stab), 0.0};
  r.corrected = r.measured;
  // A negative difference gets 180 added once. For example, axis 10 and rotation 25 give -15,
  // which becomes 165.
  if (r.corrected < 0.0) r.corrected += 180.0;
  return r;
}

void RecordRotation(TTrace& trace, const Rotation& r) {
  // The extra wording, and with it the fourth placeholder, appears only when the 180 wrap changed
  // the value.
  trace.Value(std::string("Achse der Überrefraktion nach dem Rotationsausgleich: {} - {} = {}") +
                  (r.corrected != r.measured ? ", negativ, + 180° = {}" : ""),
              {Degrees(r.axis, {}, 1), Degrees(r.stab), Degrees(r.measured, {}, 1),
               Degrees(r.corrected, "overAxisRotated", 1)});
}

}  // namespace toric::detail

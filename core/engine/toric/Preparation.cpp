// The preparation of the calculation: the over-refraction in minus-cylinder form and at
// vertex distance 0, the trial lens completed, the astigmatism of both backs in air and the
// one each induces in the tear film, and the change of the tear lens between the two flat
// radii.

#include <string>

#include "engine/toric/Steps.h"

namespace toric::detail {

namespace {

using trace::Degrees;
using trace::Dpt;
using trace::Mm;
using trace::Plain;

// Change of the tear lens when the flat back radius changes: the index difference nt - 1
// (times 1000 for radii in mm).
constexpr double kTearLensPower = 0.336;

SurfaceAstigmatism BackAstigmatism(const TContactLensParams& l, double medium) {
  SurfaceAstigmatism a{medium, l.R0fl, l.R0st, l.Nh, l.R0fl > l.R0st, 0.0};
  if (a.toric) a.value = Checked((medium - l.Nh) * Checked(Div(1.0, l.R0st) - Div(1.0, l.R0fl)) * 1000.0);
  return a;
}

// title: what the astigmatism is; which: the lens; name: the named value.
void RecordBackAstigmatism(TTrace& trace, const SurfaceAstigmatism& a, const char* title, const char* which,
                           const char* name) {
  const std::string head = std::string(title) + ", " + which;
  if (!a.toric) {
    trace.Value(head + ": R0 flach {} nicht größer als R0 steil {}, also {}", {Mm(a.R0fl), Mm(a.R0st), Dpt(0.0, name)});
    return;
  }
  const TTraceNumber medium = Plain(a.medium, a.medium == nl ? 0 : 3);
  trace.Value(head + ": ({} - n) · (1 / R0 steil - 1 / R0 flach) · 1000 = ({} - {}) · (1 / {} - 1 / {}) · 1000 = {}",
              {medium, medium, Plain(a.Nh, 3), Mm(a.R0st), Mm(a.R0fl), Dpt(a.value, name, 3)});
}

TearLensChange DeltaSph(double r0flTrial, double r0flFinal) {
  TearLensChange t{r0flTrial, r0flFinal, 0.0};
  if (r0flTrial != r0flFinal)
    t.value = Checked(Checked(Div(1.0, r0flFinal) - Div(1.0, r0flTrial)) * (-kTearLensPower) * 1000.0);
  return t;
}

void RecordDeltaSph(TTrace& trace, const TearLensChange& t) {
  if (t.trialR0fl == t.finalR0fl)
    trace.Value("Tränenlinsenänderung: gleicher flacher Radius {} an Mess- und Rezeptlinse, also {}",
                {Mm(t.finalR0fl), Dpt(0.0, "sphDiff")});
  else
    trace.Value(
        "Tränenlinsenänderung: (1 / R0 flach Rezeptlinse - 1 / R0 flach Messlinse) · ({}) · 1000 "
        "= (1 / {} - 1 / {}) · ({}) · 1000 = {}",
        {Plain(-kTearLensPower, 3), Mm(t.finalR0fl), Mm(t.trialR0fl), Plain(-kTearLensPower, 3),
         Dpt(t.value, "sphDiff", 3)});
}

}  // namespace

void Prepare(Work& w, Preparation& p) {
  p.minus = w.uref;
  p.transposed = ToMinusCylinder(p.minus);
  p.zero = ConvertToZero(p.minus);
  if (p.zero.failed) throw ArithmeticFault{};
  w.uref0 = p.zero.result;
  if (w.trial.R0st <= 0.0) {
    w.trial.R0st = w.trial.R0fl;
    p.trialSteepFromFlat = w.trial.R0st;
  }
  if (w.trial.Nh <= 1.0) {
    w.trial.Nh = w.finalLens.Nh;
    p.trialIndexFromFinal = w.trial.Nh;
  }
  p.sphDiff = DeltaSph(w.trial.R0fl, w.finalLens.R0fl);
  p.astigTrial = BackAstigmatism(w.trial, nl);
  p.astigFinal = BackAstigmatism(w.finalLens, nl);
  p.indAstigTrial = BackAstigmatism(w.trial, nt);
  p.indAstigFinal = BackAstigmatism(w.finalLens, nt);
}

void RecordPreparation(TTrace& trace, const Preparation& p) {
  trace.Value(std::string("Überrefraktion in Minuszylinderform: sph {}, zyl {}, Achse {}") +
                  (p.transposed ? " (Pluszylinder umgesetzt: sph + zyl, zyl mit umgekehrtem "
                                  "Vorzeichen, Achse + 90°, ab 180° abzüglich 180°)"
                                : ""),
              {Dpt(p.minus.Sph), Dpt(p.minus.Cyl), Degrees(p.minus.Axis)});
  RecordZeroConversion(trace, p.zero);
  if (p.trialSteepFromFlat)
    trace.Value("Messlinse ohne steilen Radius: R0 steil = R0 flach {}", {Mm(*p.trialSteepFromFlat)});
  if (p.trialIndexFromFinal)
    trace.Value("Messlinse ohne Brechzahl: sie rechnet mit der der Rezeptlinse, n = {}",
                {Plain(*p.trialIndexFromFinal, 3)});
  if (p.sphDiff) RecordDeltaSph(trace, *p.sphDiff);
  const char* const inAir = "Rückflächenastigmatismus in Luft";
  const char* const induced = "Induzierter Astigmatismus";
  if (p.astigTrial) RecordBackAstigmatism(trace, *p.astigTrial, inAir, "Messlinse", "astigTrial");
  if (p.astigFinal) RecordBackAstigmatism(trace, *p.astigFinal, inAir, "Rezeptlinse", "astigFinal");
  if (p.indAstigTrial) RecordBackAstigmatism(trace, *p.indAstigTrial, induced, "Messlinse", "indAstigTrial");
  if (p.indAstigFinal) RecordBackAstigmatism(trace, *p.indAstigFinal, induced, "Rezeptlinse", "indAstigFinal");
}

}  // namespace toric::detail

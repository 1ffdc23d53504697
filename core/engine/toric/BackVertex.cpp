// The back vertex powers: the front surface rounded into the results, crossed with the final
// back's astigmatism into the powers of its principal meridians and their axis; the
// corrected angle of the resulting cylinder; the results rounded to quarter dioptres.

#include <string>

#include "engine/toric/Steps.h"

namespace toric::detail {

namespace {

using trace::Degrees;
using trace::Dpt;

// The front surface to 0.01 D and 0.1°, the axes of the resulting cylinder to 0.1°, the
// powers before quarter rounding to 0.001 D.
constexpr double kFrontPowerStep = 0.01;
constexpr double kAxisStep = 0.1;
constexpr double kUncorrectedStep = 0.001;

}  // namespace

// The results get the front surface rounded to 0.01 D and 0.1°. The crossing with the back
// astigmatism at axis 0, however, uses the unrounded front, so that rounding does not reach bvp or
// AG.
BackVertexAxis BackVertexAxisOf(const Power& front, double astigFinal, TCalculatedValues& results) {
  results.Sph = RoundTo(front.Sph, kFrontPowerStep);
  results.Cyl = RoundTo(front.Cyl, kFrontPowerStep);
  results.A = RoundTo(front.Axis, kAxisStep);

  const Power bvp = Combine(0.0, astigFinal, 0.0, front.Sph, front.Cyl, front.Axis);
  results.AG = RoundTo(bvp.Axis, kAxisStep);
  return BackVertexAxis{astigFinal, front, bvp, results.AG};
}

void RecordBackVertexAxis(TTrace& trace, const BackVertexAxis& b) {
  trace.Value(
      "Scheitelbrechwerte: Rückflächenastigmatismus der Rezeptlinse (zyl {}, Achse 0°) "
      "gekreuzt addiert mit der Vorderfläche (sph {}, zyl {}, Achse {}): sph {}, zyl {}, "
      "Achse {}, auf {} gerundet AG {}",
      {Dpt(b.astigFinal, {}, 3), Dpt(b.front.Sph, {}, 3), Dpt(b.front.Cyl, {}, 3), Degrees(b.front.Axis, {}, 1),
       Dpt(b.bvp.Sph, {}, 3), Dpt(b.bvp.Cyl, {}, 3), Degrees(b.bvp.Axis, {}, 1), Degrees(kAxisStep, {}, 1),
       Degrees(b.AG, "AG", 1)});
}

// Which meridian is flat depends on the axis. At exactly 90° with an astigmatic back, flat is sph
// + cyl and steep is sph; otherwise it is the reverse. sph and cyl are rounded separately and then
// added, which can differ from rounding their sum.
BackVertexPowers PowersOfBackVertex(const Power& bvp, double astigFinal, TCalculatedValues& results) {
  BackVertexPowers p;
  const double sum = Checked(bvp.Sph + bvp.Cyl);
  // The test is an exact comparison on the unrounded bvp axis; a back with no astigmatism never
  // takes the 90° branch.
  p.axis90 = bvp.Axis == 90.0 && astigFinal != 0.0;
  if (p.axis90) {
    results.DptflUncorr = RoundTo(sum, kUncorrectedStep);
    results.DptstUncorr = RoundTo(bvp.Sph, kUncorrectedStep);
    p.s = RoundDpt(bvp.Sph);
    p.c = RoundDpt(bvp.Cyl);
    results.Dptfl = Checked(p.s + p.c);
    results.Dptst = p.s;
  } else {
    results.DptflUncorr = RoundTo(bvp.Sph, kUncorrectedStep);
    results.DptstUncorr = RoundTo(sum, kUncorrectedStep);
    p.s = RoundDpt(bvp.Sph);
    p.c = RoundDpt(bvp.Cyl);
    results.Dptfl = p.s;
    results.Dptst = Checked(p.s + p.c);
  }
  p.uncorrFl = results.DptflUncorr;
  p.uncorrSt = results.DptstUncorr;
  p.dptfl = results.Dptfl;
  p.dptst = results.Dptst;
  return p;
}

void RecordBackVertexPowers(TTrace& trace, const BackVertexPowers& p) {
  if (p.axis90)
    trace.Value(
        "Achse 90° auf torischer Rückfläche: F´ flach = sph + zyl = {}, F´ steil = sph = {}; "
        "sph und zyl einzeln auf {} gerundet ({} und {}): F´ flach {} + ({}) = {}, F´ steil {}",
        {Dpt(p.uncorrFl, "DptflUncorr", 3), Dpt(p.uncorrSt, "DptstUncorr", 3), Dpt(kQuarter), Dpt(p.s), Dpt(p.c),
         Dpt(p.s), Dpt(p.c), Dpt(p.dptfl), Dpt(p.dptst)});
  else
    trace.Value(
        "F´ flach = sph = {}, F´ steil = sph + zyl = {}; sph und zyl einzeln auf {} gerundet "
        "({} und {}): F´ flach {}, F´ steil {} + ({}) = {}",
        {Dpt(p.uncorrFl, "DptflUncorr", 3), Dpt(p.uncorrSt, "DptstUncorr", 3), Dpt(kQuarter), Dpt(p.s), Dpt(p.c),
         Dpt(p.dptfl), Dpt(p.s), Dpt(p.c), Dpt(p.dptst)});
}

// This reads Dptst, Dptfl and AG from results, so it must run after BackVertexAxisOf and
// PowersOfBackVertex. The cylinder between the meridians is combined with the back astigmatism at
// 90°, and its opposite is combined with the back astigmatism at 0°.
CorrectedAngle CorrectedAngleOf(double astigFinal, TCalculatedValues& results) {
  CorrectedAngle a;
  a.res = Combine(0.0, Checked(results.Dptst - results.Dptfl), results.AG, 0.0, astigFinal, 90.0);
  const double cylCorr = -a.res.Cyl;
  const Power corr = Combine(0.0, astigFinal, 0.0, 0.0, cylCorr, a.res.Axis);
  results.AGCorr = RoundTo(corr.Axis, kAxisStep);
  a.AGCorr = results.AGCorr;
  return a;
}

void RecordCorrectedAngle(TTrace& trace, const CorrectedAngle& a) {
  trace.Value(
      "Korrigierter Winkel: Zylinder F´ steil - F´ flach bei AG mit dem Rückflächenastigmatismus "
      "bei 90° verrechnet (zyl {}, Achse {}), dessen Gegenzylinder mit dem Rückflächenastigmatismus "
      "bei 0°: AGCorr {}",
      {Dpt(a.res.Cyl, {}, 3), Degrees(a.res.Axis, {}, 1), Degrees(a.AGCorr, "AGCorr", 1)});
}

// The axis A is not rounded further here and keeps its 0.1° step. CorrectedAngleOf, when run
// before this, sees Dptfl and Dptst as PowersOfBackVertex left them.
QuarterRounded RoundToQuarters(TCalculatedValues& results) {
  results.Dptfl = RoundDpt(results.Dptfl);
  results.Dptst = RoundDpt(results.Dptst);
  results.Sph = RoundDpt(results.Sph);
  results.Cyl = RoundDpt(results.Cyl);
  return QuarterRounded{results.Dptfl, results.Dptst, results.Sph, results.Cyl, results.A};
}

void RecordQuarterRounded(TTrace& trace, const QuarterRounded& q) {
  trace.Value("Auf {} gerundet: F´ flach {}, F´ steil {}, Vorderfläche sph {}, zyl {}, Achse {}",
              {Dpt(kQuarter), Dpt(q.dptfl, "Dptfl"), Dpt(q.dptst, "Dptst"), Dpt(q.sph, "Sph"), Dpt(q.cyl, "Cyl"),
               Degrees(q.a, "A", 1)});
}

}  // namespace toric::detail

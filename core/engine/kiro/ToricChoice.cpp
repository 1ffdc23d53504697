// The toric choice of a MAC or toric back: the power vectors of the refraction and the
// keratometry, the two candidates (BTC: bitoric, compensated; RT: back-toric) and the rule
// that takes one of them.

#include <cmath>
#include <string>
#include <vector>

#include "engine/Bound.h"
#include "engine/Optics.h"
#include "engine/kiro/Steps.h"

namespace kiro::detail {

namespace {

using trace::Degrees;
using trace::Dpt;
using trace::Mm;
using trace::Plain;

// The lens material's refractive index.
constexpr double kLensIndex = 1.427;
// The flat power of both toric candidates lies this much below the spherical lens's (D).
constexpr Extended kToricPowerReduction = 0.15L;
// A toric choice accepts a type whose test leaves at most this much astigmatism (D).
constexpr Extended kAstigmatismTolerance = 0.5L;

// The flat power of both toric candidates: kToricPowerReduction below the spherical lens's.
double ToricFlatPower(double sph0, double ptf, double& unrounded) {
  // The unrounded value is sph0 minus the tear lens minus 0.15 D and is kept for the account. For
  // example, sph0 -3.00 and ptf 0.50 give -3.65 before rounding to the quarter step.
  unrounded = Store(sph0 - static_cast<Extended>(ptf) - kToricPowerReduction);
  return RoundDpt(unrounded, kPowerStep);
}

// Axes arrive in degrees and are turned into radians before the power vectors are taken. On any
// fault the vectors keep their defaults and ok stays false; the caller goes on to the candidates
// regardless.
ToricVectors PreCalculation(double axis0, double cyl0, double aflm, double cornealAstigmatism) {
  ToricVectors v;
  try {
    const double a = rad(axis0);
    const double k = rad(aflm);
    v.refraction = PowerVector(a, cyl0);
    v.keratometry = PowerVector(k, cornealAstigmatism);
    // Set last, so ok is true only when both vectors were stored.
    v.ok = true;
  } catch (...) {
  }
  return v;
}

// The steep power follows from the difference in curvature X of the two back radii in 1/mm. X·1000
// + fv − X·1336 reduces to fv − 336·X. For example, r01 7.80 and r02 7.50 give X ≈ 0.005128, so
// fvst ≈ fv − 1.723 before rounding.
BtcCandidate CalculateBTCPower(const ToricVectors& v, double sph0, double ptf, double r01, double r02) {
  BtcCandidate b;
  b.r01 = r01;
  b.r02 = r02;
  try {
    b.fv = ToricFlatPower(sph0, ptf, b.unrounded);
    b.X = Store(Div(1.0L, r02) - Div(1.0L, r01));
    b.fvstUnrounded = Store(b.X * 1000.0L + b.fv - b.X * (1000.0L + kTearLensFactor));
    b.fvst = RoundDpt(b.fvstUnrounded, kPowerStep);
    // This refraction-minus-keratometry vector is what the RT candidate starts from, so RT reads
    // these two fields of the BTC record.
    b.J0 = Store(static_cast<Extended>(v.refraction.J0) - v.keratometry.J0);
    b.J45 = Store(static_cast<Extended>(v.refraction.J45) - v.keratometry.J45);
    // The residual cylinder is minus twice the vector's length. It is therefore never positive and
    // is 0 only when the refraction and keratometry vectors coincide.
    b.C = Store(-2.0L * Sqrt(static_cast<Extended>(b.J0) * b.J0 + static_cast<Extended>(b.J45) * b.J45));
    // Fields computed before a fault keep their values. The account, however, reports only that
    // the step failed.
    b.ok = true;
  } catch (...) {
  }
  return b;
}

// The induced astigmatism is the index difference between lens and tear film over each back
// radius, flat minus steep, times 1000. It is negative when the flat radius r01 is the larger one.
RtCandidate CalculateRTPower(const BtcCandidate& btc, double sph0, double ptf, double r01, double r02, double aflm) {
  RtCandidate r;
  try {
    double unrounded = 0;
    r.fv = ToricFlatPower(sph0, ptf, unrounded);
    const Extended tearFilm = optics::kTearFilmIndex<Extended>;
    r.inducedAstigmatism = Store((Div(kLensIndex - tearFilm, r01) - Div(kLensIndex - tearFilm, r02)) * 1000.0L);
    const double k = rad(aflm);
    // The induced astigmatism is placed at the corneal axis aflm and then subtracted from the BTC
    // residual (btc.J0, btc.J45).
    const TKiroResidualAstig I = PowerVector(k, r.inducedAstigmatism);
    r.j0 = Store(static_cast<Extended>(btc.J0) - I.J0);
    r.j45 = Store(static_cast<Extended>(btc.J45) - I.J45);
    // This uses the same minus-cylinder form as the BTC residual, so the two C values can be
    // compared by magnitude in ChooseToric.
    r.C = Store(-2.0L * Sqrt(static_cast<Extended>(r.j0) * r.j0 + static_cast<Extended>(r.j45) * r.j45));
    r.ok = true;
  } catch (...) {
  }
  return r;
}

// The lens type from the toric candidates; changes the lens as the rule says.
ToricDecision ChooseToric(TKiroContactLensType from, double cornealAstigmatism, double cyl0, const BtcCandidate& btc,
                          const RtCandidate& rt, TKiroContactLensData& lens) {
  ToricDecision t;
  t.cyl0 = cyl0;
  // d: how much of the corneal astigmatism the refraction does not show.
  t.d = Store(std::fabs(static_cast<Extended>(cornealAstigmatism)) - std::fabs(cyl0));
  // Only the magnitude of the induced astigmatism enters both tests.
  const Extended inducedAbs = std::fabs(static_cast<Extended>(rt.inducedAstigmatism));
  // A MAC back has a single test: RT is taken when d + |IndAst| ≤ 0.5 D; otherwise the lens is
  // left untouched and rule stays 0. For example, corneal 1.50 and cyl0 -1.25 give d 0.25; with
  // IndAst -0.20 the test is 0.45, so RT is chosen.
  if (from == CLT_MAC) {
    t.rtTest = t.d + inducedAbs;
    if (t.rtTest <= kAstigmatismTolerance) {
      lens.clTyp = CLT_RT;
      lens.fv = rt.fv;
    }
  } else {
    // A toric back tries the rules in order: |d| within tolerance gives BTC, then |d + |IndAst||
    // within tolerance gives RT. Failing both, the smaller residual cylinder decides.
    t.btcTest = std::fabs(static_cast<Extended>(t.d));
    t.rtTest = std::fabs(t.d + inducedAbs);
    if (t.btcTest <= kAstigmatismTolerance) {
      t.rule = 1;
      lens.clTyp = CLT_BTC;
      lens.fv = btc.fv;
      lens.fvst = btc.fvst;
    } else if (t.rtTest <= kAstigmatismTolerance) {
      t.rule = 2;
      lens.clTyp = CLT_RT;
      lens.fv = rt.fv;
    } else if (std::fabs(rt.C) < std::fabs(btc.C)) {
      t.rule = 3;
      lens.clTyp = CLT_RT;
      lens.fv = rt.fv;
    } else {
      t.rule = 4;
      lens.clTyp = CLT_BTC;
      lens.fv = btc.fv;
      lens.fvst = btc.fvst;
    }
  }
  // These are read back from the lens. When a MAC back stays MAC, they are the fv and fvst the
  // lens already had.
  t.type = lens.clTyp;
  t.fv = lens.fv;
  t.fvst = lens.fvst;
  return t;
}

}  // namespace

// The candidates are computed and the decision is attempted even if an earlier step faulted. If
// Store throws on d inside ChooseToric, decision stays empty. lens.r0fl and lens.r0st must already
// hold the back radii.
void ComputeToricChoice(ToricChoice& t, double axis0, double cyl0, double sph0, double ptf, double aflm,
                        double cornealAstigmatism, TKiroContactLensData& lens) {
  t.vectors = PreCalculation(axis0, cyl0, aflm, cornealAstigmatism);
  t.btc = CalculateBTCPower(t.vectors, sph0, ptf, lens.r0fl, lens.r0st);
  t.rt = CalculateRTPower(t.btc, sph0, ptf, lens.r0fl, lens.r0st, aflm);
  t.decision = ChooseToric(t.from, cornealAstigmatism, cyl0, t.btc, t.rt, lens);
}

// One account line is written per step; a failed step gets the failed line instead of its values.
void RecordToricChoice(TTrace& trace, const ToricChoice& t, double cornealAstigmatism, double aflm) {
  auto failed = [&trace](const char* step) {
    trace.Value(std::string(step) + ": Rechenfehler, die Werte dieses Schritts bleiben 0");
  };
  if (t.vectors.ok)
    trace.Value(
        "Torische Wahl, Vektoren: Refraktion bei HSA 0 J0 {}, J45 {}; "
        "Hornhautastigmatismus {} bei {}: J0 {}, J45 {}",
        {Dpt(t.vectors.refraction.J0, {}, 3), Dpt(t.vectors.refraction.J45, {}, 3), Dpt(cornealAstigmatism, {}, 3),
         Degrees(aflm), Dpt(t.vectors.keratometry.J0, "keratometryJ0", 3),
         Dpt(t.vectors.keratometry.J45, "keratometryJ45", 3)});
  else
    failed("Torische Wahl, Vektoren");

  const BtcCandidate& b = t.btc;
  if (b.ok) {
    trace.Value(
        "BTC: F´ flach = Sphäre bei HSA 0 - Tränenlinse - {} = {}, auf {} gerundet {}; "
        "X = 1 / R0 steil - 1 / R0 flach = 1 / {} - 1 / {} = {}; "
        "F´ steil = F´ flach - {} · X = {}, auf {} gerundet {}",
        {Dpt(static_cast<double>(kToricPowerReduction)), Dpt(b.unrounded, {}, 3), Dpt(kPowerStep), Dpt(b.fv, "btcFv"),
         Mm(b.r02), Mm(b.r01), TTraceNumber{b.X, 6, "1/mm", {}}, Plain(static_cast<double>(kTearLensFactor), 0),
         Dpt(b.fvstUnrounded, {}, 3), Dpt(kPowerStep), Dpt(b.fvst, "btcFvst")});
    trace.Value(
        "BTC: Refraktion minus Hornhautastigmatismus J0 {}, J45 {}, "
        "Restzylinder -2 · √(J0² + J45²) = {}",
        {Dpt(b.J0, {}, 3), Dpt(b.J45, {}, 3), Dpt(b.C, "btcC", 3)});
  } else {
    failed("BTC");
  }

  const RtCandidate& r = t.rt;
  if (r.ok) {
    const TTraceNumber tearFilm = Plain(optics::kTearFilmIndex<double>, 3);
    trace.Value(
        "RT: F´ flach {}; induzierter Astigmatismus ((n - {}) / R0 flach - (n - {}) / R0 steil) "
        "· 1000 mit n = {}: {}; der BTC-Rest abzüglich dieses Astigmatismus bei {}: "
        "J0 {}, J45 {}, Restzylinder {}",
        {Dpt(r.fv, "rtFv"), tearFilm, tearFilm, Plain(kLensIndex, 3),
         Dpt(r.inducedAstigmatism, "inducedAstigmatism", 3), Degrees(aflm), Dpt(r.j0, {}, 3), Dpt(r.j45, {}, 3),
         Dpt(r.C, "rtC", 3)});
  } else {
    failed("RT");
  }

  // Without a decision nothing is chosen, so no decision line is written.
  if (!t.decision) return;
  const ToricDecision& c = *t.decision;
  trace.Value("d = |Hornhautastigmatismus| - |Zylinder bei HSA 0| = {} - {} = {}",
              {Dpt(std::fabs(cornealAstigmatism), {}, 3), Dpt(std::fabs(c.cyl0), {}, 3), Dpt(c.d, "d", 3)});
  // The tolerance at the step of the shown powers: up to its upTo a type is accepted.
  const bound::Edge tolerance = bound::EdgeOf(kAstigmatismTolerance, bound::Compare::UpTo, bound::kShownPowerStep);
  if (t.from == CLT_MAC) {
    const bool toRT = c.type == CLT_RT;
    bound::Words w{"MAC oder RT: d + |induzierter Astigmatismus| = {} + {} = ",
                   {Dpt(c.d, {}, 3), Dpt(std::fabs(r.inducedAstigmatism), {}, 3)}};
    const TTraceNumber test = Dpt(static_cast<double>(c.rtTest), {}, 3);
    // Within or over is picked from the type that was chosen, not from a fresh comparison.
    w += toRT ? bound::Within(test, nullptr, &tolerance) : bound::Over(test, tolerance);
    w += bound::Words{toRT ? ": RT mit F´ flach {}" : ": bleibt MAC mit F´ flach {}", {Dpt(c.fv, "fv")}};
    trace.Decision("lensType", ToString(c.type), w.text, w.numbers);
    return;
  }
  // btcTest is set only in the toric branch; this path is reached only there.
  const TTraceNumber dAbs = Dpt(static_cast<double>(c.btcTest), {}, 3);
  const TTraceNumber rtAbs = Dpt(static_cast<double>(c.rtTest), {}, 3);
  bound::Words w{"Torische Wahl: |d| = "};
  switch (c.rule) {
    case 1:
      w += bound::Within(dAbs, nullptr, &tolerance);
      w += ": BTC";
      break;
    case 2:
      w += bound::Over(dAbs, tolerance);
      w += "; |d + |induzierter Astigmatismus|| = ";
      w += bound::Within(rtAbs, nullptr, &tolerance);
      w += ": RT";
      break;
    // This covers rules 3 and 4; the toric branch of ChooseToric always sets one of rules 1 to 4.
    default:
      // Both |d| and |d + |IndAst|| lie above the tolerance that follows them.
      w += bound::Words{
          std::string("{>2} und |d + |induzierter Astigmatismus|| = {>} liegen über {}; "
                      "|Restzylinder RT| ") +
              (c.rule == 3 ? "{<} kleiner als |Restzylinder BTC| {}: RT"
                           : "{} nicht kleiner als |Restzylinder BTC| {}: BTC"),
          {dAbs, rtAbs, bound::UpTo(tolerance, "dpt"), Dpt(std::fabs(r.C), {}, 3), Dpt(std::fabs(b.C), {}, 3)}};
      break;
  }
  w += bound::Words{c.type == CLT_BTC ? ", F´ flach {}, F´ steil {}" : ", F´ flach {}", {Dpt(c.fv, "fv")}};
  // F´ steil is appended after fv so it fills the second placeholder, which only the BTC text has.
  if (c.type == CLT_BTC) w.numbers.push_back(Dpt(c.fvst, "fvst"));
  trace.Decision("lensType", ToString(c.type), w.text, w.numbers);
}

}  // namespace kiro::detail

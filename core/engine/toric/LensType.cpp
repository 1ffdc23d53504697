// The final lens's type from the rounded front surface and the final back: spherical or
// back-toric without a front cylinder; front-toric on a spherical back; on a toric back
// bitoric, compensated (BTC) where its cylinder compensates the induced astigmatism at 90°,
// obliquely crossed (BTX) where the front axis is neither 0° nor 90°.

#include <cmath>
#include <string>

#include "engine/toric/Steps.h"

namespace toric::detail {

namespace {

using trace::Degrees;
using trace::Dpt;
using trace::Mm;

// A front cylinder is present above this (D), after quarter rounding.
constexpr double kCylinderPresentAbove = 0.001;

}  // namespace

const char* TypeCode(TContactLensTypes type) {
  switch (type) {
    case TContactLensTypes::sSPH: return "SPH";
    case TContactLensTypes::sRT: return "RT";
    case TContactLensTypes::sBT: return "BT";
    case TContactLensTypes::sBTX: return "BTX";
    case TContactLensTypes::sVPT: return "VPT";
    case TContactLensTypes::sBTC: return "BTC";
    case TContactLensTypes::sVPTinBT: return "VPT in BT";
    default: return "keiner";
  }
}

const char* TypeInWords(TContactLensTypes type) {
  switch (type) {
    case TContactLensTypes::sSPH: return "sphärisch";
    case TContactLensTypes::sRT: return "rücktorisch";
    case TContactLensTypes::sBT: return "bitorisch";
    case TContactLensTypes::sBTX: return "bitorisch, schiefgekreuzt";
    case TContactLensTypes::sVPT: return "vorderflächentorisch";
    case TContactLensTypes::sBTC: return "bitorisch, kompensiert";
    default: return "keiner";
  }
}

// A BTC test in the account's words. The cylinder of powers in quarter dioptres meets the
// band in at most one step: the words name that step ("umfasst in Schritten von 0,25 dpt nur
// -2,25 dpt"). A cylinder between the steps is placed between the band's ends themselves
// (where it lies inside, the two ends are placed as "{<-3}" and "{>-4}": below and above it).
bound::Words BtcWords(const BtcTest& t) {
  using bound::Compare;
  const bound::Edge low = bound::EdgeOf(t.diff - kBtcBand, Compare::Above, kQuarter);
  const bound::Edge high = bound::EdgeOf(t.diff + kBtcBand, Compare::Below, kQuarter);
  if (!bound::Places(low, t.cyl) || !bound::Places(high, t.cyl))
    return {t.holds ? "F´ steil - F´ flach = {} liegt innerhalb {} ± {} ({<-3} bis {>-4}, Grenzen ausgeschlossen)"
                    : "F´ steil - F´ flach = {} liegt nicht innerhalb {} ± {} ({} bis {}, Grenzen ausgeschlossen)",
            {Dpt(t.cyl), Dpt(t.diff, {}, 3), Dpt(kBtcBand, {}, 3), Dpt(t.diff - kBtcBand, {}, 3),
             Dpt(t.diff + kBtcBand, {}, 3)}};
  bound::Words w{"F´ steil - F´ flach = {}; die kompensierende Differenz {} ± {} umfasst in Schritten von {} ",
                 {Dpt(t.cyl), Dpt(t.diff, {}, 3), Dpt(kBtcBand, {}, 3), Dpt(kQuarter)}};
  static_assert(2 * kBtcBand <= kQuarter, "the band holds at most one quarter step");
  if (low.from == high.upTo)
    w += bound::Words{"nur {}", {bound::From(low, "dpt")}};
  else
    w += "keinen Wert";
  return w;
}

TypeChoice ChooseType(bool toricBack, double backToricity, const TCalculatedValues& results,
                      TContactLensParams& finalLens) {
  using T = TContactLensTypes;
  TypeChoice t;
  t.cyl = results.Cyl;
  t.toricBack = toricBack;
  t.backToricity = backToricity;
  t.R0fl = finalLens.R0fl;
  t.R0st = finalLens.R0st;
  t.present = std::fabs(results.Cyl) > kCylinderPresentAbove;
  if (t.present) {
    if (toricBack) {
      finalLens.typ = T::sBT;
      t.btc = TestBTC(finalLens.R0fl, finalLens.R0st, results.Dptfl, results.Dptst);
      t.at90 = results.A == 90.0;
      if (t.btc.holds && t.at90) finalLens.typ = T::sBTC;
      t.oblique = results.A != 0.0 && results.A != 90.0;
      if (t.oblique) finalLens.typ = T::sBTX;
      finalLens.Dptfl = results.Dptfl;
      finalLens.Dptst = results.Dptst;
    } else {
      finalLens.typ = T::sVPT;
    }
  } else {
    finalLens.typ = finalLens.R0fl != finalLens.R0st ? T::sRT : T::sSPH;
    finalLens.Dptfl = results.Dptfl;
    finalLens.Dptst = 0.0;
  }
  t.type = finalLens.typ;
  return t;
}

void RecordType(TTrace& trace, const TypeChoice& t, double axis) {
  // A front cylinder after quarter rounding, and the final back's toricity, at their steps.
  const bound::Edge present = bound::EdgeOf(kCylinderPresentAbove, bound::Compare::Above, kQuarter);
  const TTraceNumber cylinder = Dpt(std::fabs(t.cyl));
  if (!t.present) {
    bound::Words w{"Kein Vorderflächenzylinder (|zyl| "};
    w += bound::Under(cylinder, present);
    w += bound::Words{t.type == TContactLensTypes::sRT ? "), R0 flach {} und R0 steil {} verschieden: rücktorisch (RT)"
                                                       : "), R0 flach {} gleich R0 steil {}: sphärisch (SPH)",
                      {Mm(t.R0fl), Mm(t.R0st)}};
    trace.Decision("frontCylinder", "none", w.text, w.numbers);
    return;
  }
  bound::Words w{"Vorderflächenzylinder {} vorhanden (|zyl| ", {Dpt(t.cyl)}};
  w += bound::Within(cylinder, &present, nullptr);
  if (!t.toricBack) {
    w += ") auf sphärischer Rückfläche (|R0 flach - R0 steil| = ";
    w += bound::Under(Mm(t.backToricity), ToricBackEdge());
    w += "): vorderflächentorisch (VPT)";
    trace.Decision("frontCylinder", "present", w.text, w.numbers);
    return;
  }
  w += ") auf torischer Rückfläche (|R0 flach - R0 steil| = ";
  const bound::Edge toricBack = ToricBackEdge();
  w += bound::Within(Mm(t.backToricity), &toricBack, nullptr);
  w += "): bitorisch (BT)";
  trace.Decision("frontCylinder", "present", w.text, w.numbers);
  bound::Words btc{"BTC-Prüfung: "};
  btc += BtcWords(t.btc);
  btc += bound::Words{std::string(", Achse der Vorderfläche {} ") + (t.at90 ? "ist 90°" : "ist nicht 90°") +
                          (t.btc.holds && t.at90 ? ": kompensiert bitorisch (BTC)" : ": nicht kompensiert"),
                      {Degrees(axis, {}, 1)}};
  trace.Decision("btcTest", t.btc.holds && t.at90 ? "sBTC" : "no", btc.text, btc.numbers);
  trace.Decision("btxTest", t.oblique ? "sBTX" : "no",
                 t.oblique ? "Achse der Vorderfläche {} weder 0° noch 90°: schiefgekreuzt (BTX)"
                           : "Achse der Vorderfläche {} ist 0° oder 90°: nicht schiefgekreuzt",
                 {Degrees(axis, {}, 1)});
}

TContactLensTypes CompleteFinalLens(const TCalculatedValues& results, TContactLensParams& finalLens) {
  using T = TContactLensTypes;
  if (results.Cyl == 0.0) finalLens.typ = finalLens.R0fl != finalLens.R0st ? T::sRT : T::sSPH;
  finalLens.AG = results.AG;
  finalLens.AGCorr = results.AGCorr;
  finalLens.Sph = results.Sph;
  finalLens.Cyl = results.Cyl;
  finalLens.A = results.A;
  return finalLens.typ;
}

void RecordFinalType(TTrace& trace, TContactLensTypes type) {
  trace.Decision("finalType", ToString(type),
                 std::string("Linsentyp der Rezeptlinse: ") + TypeInWords(type) + " (" + TypeCode(type) + ")");
}

}  // namespace toric::detail

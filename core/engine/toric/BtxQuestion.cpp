// The BTX question: a front cylinder whose axis lies nearly, but not exactly, on a principal
// meridian of a toric final back is either kept oblique (a BTX lens) or aligned, leaving a
// residual astigmatism; the caller's answer decides.

#include <cmath>
#include <string>

#include "engine/Hundredths.h"
#include "engine/toric/Steps.h"

namespace toric::detail {

namespace {

using trace::Degrees;
using trace::Dpt;
using trace::Mm;

// A final back whose radii lie more than this apart (mm, as typed) is toric.
constexpr long double kToricBackAbove = 0.01L;
// The BTX question: a front axis within this many degrees of a principal meridian (0°, 90°,
// 180°) that deviates from it by more than the least deviation is asked about, when
// aligning it would leave a residual astigmatism below the limit (D).
constexpr double kBtxWindow = 5.0;
constexpr double kBtxLeastDeviation = 0.001;
constexpr double kBtxResidualBelow = 0.5;
// The final lens's radii are typed in 0.05 mm, at which the account states the toricity's
// limit.
constexpr double kFinalRadiusStep = 0.05;

}  // namespace

// The toricity of the final back at the step of its radii.
bound::Edge ToricBackEdge() {
  return bound::EdgeOf(kToricBackAbove, bound::Compare::Above, kFinalRadiusStep, bound::Count::Hundredths);
}

BtxStep AskBtx(const TContactLensParams& finalLens, Power& front, const TBtxAnswer& answer) {
  BtxStep b;
  // The toricity of the final back in whole hundredths, as its radii were typed.
  const long double backToricityHundredths = hundredths::Apart(finalLens.R0fl, finalLens.R0st);
  b.backToricity = hundredths::ToDouble(backToricityHundredths);
  b.toricBack = backToricityHundredths > hundredths::Limit(kToricBackAbove);
  b.axis = front.Axis;
  if (!b.toricBack) return b;
  if (90.0 - kBtxWindow <= front.Axis && front.Axis <= 90.0 + kBtxWindow) {
    b.dev = 90.0 - front.Axis;
    b.nearest = 90.0;
  }
  if (front.Axis <= kBtxWindow) {
    b.dev = front.Axis;
    b.nearest = 0.0;
  }
  if (front.Axis >= 180.0 - kBtxWindow) {
    b.dev = 180.0 - front.Axis;
    b.nearest = 180.0;
  }
  if (!(std::fabs(b.dev) > kBtxLeastDeviation)) return b;
  b.residual = Checked(std::sin(b.dev * optics::kRadiansPerDegree<double>) * 2.0 * front.Cyl);
  if (std::fabs(*b.residual) < kBtxResidualBelow) {
    b.asked = true;
    b.keep = answer ? answer(TBtxQuestion{front.Axis, *b.residual}) : true;
    if (!b.keep) front.Axis = (45.0 < front.Axis && front.Axis < 135.0) ? 90.0 : 0.0;
  }
  b.axisAfter = front.Axis;
  return b;
}

void RecordBtx(TTrace& trace, const BtxStep& b) {
  if (!b.toricBack) {
    bound::Words w{"Keine BTX-Frage: die Rückfläche der Rezeptlinse ist nicht torisch (|R0 flach - R0 steil| = "};
    w += bound::Under(Mm(b.backToricity), ToricBackEdge());
    w += ")";
    trace.Decision("btxQuestion", "notAsked", w.text, w.numbers);
    return;
  }
  if (!b.residual) {
    if (b.nearest < 0.0)
      trace.Decision("btxQuestion", "notAsked",
                     "Keine BTX-Frage: Achse der Vorderfläche {} liegt nicht innerhalb von {} um {}, {} oder {}",
                     {Degrees(b.axis, {}, 1), Degrees(kBtxWindow), Degrees(0.0), Degrees(90.0), Degrees(180.0)});
    else
      trace.Decision("btxQuestion", "notAsked", "Keine BTX-Frage: Achse der Vorderfläche {} liegt auf {}",
                     {Degrees(b.axis, {}, 1), Degrees(b.nearest)});
    return;
  }
  // The question is put while the residual's magnitude lies on the lower side of its limit.
  const bound::Edge asked = bound::EdgeOf(kBtxResidualBelow, bound::Compare::Below, bound::kShownPowerStep);
  const TTraceNumber magnitude = Dpt(std::fabs(*b.residual), {}, 3);
  bound::Words w{b.asked ? "BTX-Frage: " : "Keine BTX-Frage: "};
  w += bound::Words{
      std::string("Achse der Vorderfläche {} weicht {} von {} ab, ") + (b.asked ? "" : "aber der ") +
          "Restastigmatismus 2 · sin(Abweichung) · zyl = {}, sein Betrag ",
      {Degrees(b.axis, {}, 1), Degrees(b.dev, {}, 1), Degrees(b.nearest), Dpt(*b.residual, "btxResidual", 3)}};
  if (b.asked) {
    w += bound::Within(magnitude, nullptr, &asked);
    w += bound::Words{
        b.keep ? ": gefragt, Antwort Ja, die Achse bleibt {}" : ": gefragt, Antwort Nein, die Achse wird {}",
        {Degrees(b.axisAfter, {}, 1)}};
  } else {
    w += bound::Within(magnitude, &asked, nullptr);
  }
  trace.Decision("btxQuestion", b.asked ? (b.keep ? "yes" : "no") : "notAsked", w.text, w.numbers);
}

}  // namespace toric::detail

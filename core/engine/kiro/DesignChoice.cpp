// The design by the mean corneal eccentricity.

#include <cmath>
#include <string>

#include "engine/Bound.h"
#include "engine/kiro/Steps.h"

namespace kiro::detail {

namespace {

using trace::Plain;

// Design by the mean corneal eccentricity: QUON-F below the first limit, QUON below the
// second; from the first on, the caller's default design. The eccentricity is typed in
// hundredths, at which the account states the limits.
constexpr Extended kQuonFBelow = 0.6499L;
constexpr Extended kQuonBelow = 0.4799L;
constexpr double kEccentricityStep = 0.01;

}  // namespace

// Design as the lens-type text names it; the designs the page does not offer by their
// names without the enumerator's prefix.
std::string DesignName(TKiroContactLensDesign design) {
  switch (design) {
    case CLD_QUON: return "QUON";
    case CLD_QUONF: return "QUON-F";
    case CLD_VELTA: return "VELTA";
    case CLD_RN3: return "RN3";
    case CLD_RNREV: return "RNREV";
    case CLD_RNKCN: return "RNKCN";
    case CLD_RNKCF: return "RNKCF";
    case CLD_RN: return "RN";
    case CLD_NONE: return "kein Design";
    case CLD_UNKNOWN: break;
  }
  return "unbekanntes Design";
}

// The head of an account line about a design: "Design QUON", "Kein Design".
std::string DesignHead(TKiroContactLensDesign design) {
  return design == CLD_NONE ? "Kein Design" : "Design " + DesignName(design);
}

DesignChoice ChooseDesign(double eccentricity, bool quonFOffered, TKiroContactLensDesign defaultDesign) {
  DesignChoice d;
  d.eccentricity = eccentricity;
  const double e = eccentricity;
  if (!std::isfinite(e)) {
    d.design = CLD_NONE;
    d.band = -1;
    return d;
  }
  d.design = defaultDesign;
  if (quonFOffered) {
    d.band = 1;
    if (e < kQuonFBelow) {
      d.design = CLD_QUONF;
      d.band = 2;
    }
    if (e < kQuonBelow) {
      d.design = CLD_QUON;
      d.band = 3;
    }
  }
  return d;
}

void RecordDesignChoice(TTrace& trace, const DesignChoice& d, TKiroContactLensDesign defaultDesign) {
  if (d.band < 0) {
    trace.Decision("design", ToString(CLD_NONE), "Design: die Exzentrizität ist keine Zahl, kein Design");
    return;
  }
  // The band the eccentricity lies in, then every band.
  const bound::Edge quon = bound::EdgeOf(kQuonBelow, bound::Compare::Below, kEccentricityStep);
  const bound::Edge quonF = bound::EdgeOf(kQuonFBelow, bound::Compare::Below, kEccentricityStep);
  const TTraceNumber eccentricity = Plain(d.eccentricity, 2);
  bound::Words w{DesignHead(d.design)};
  switch (d.band) {
    case 0:
      w += bound::Words{", das vorgegebene: QUON-F ist nicht im Angebot (Exzentrizität {})", {eccentricity}};
      break;
    case 1:
      w += ", das vorgegebene: Exzentrizität ";
      w += bound::Within(eccentricity, &quonF, nullptr);
      break;
    case 2:
      w += ": Exzentrizität ";
      w += bound::Within(eccentricity, &quon, &quonF);
      break;
    default:
      w += ": Exzentrizität ";
      w += bound::Within(eccentricity, nullptr, &quon);
      break;
  }
  if (d.band != 0) {
    w += " (";
    w += bound::Band(nullptr, &quon);
    w += ": QUON, ";
    w += bound::Band(&quon, &quonF);
    w += ": QUON-F, ";
    w += bound::Band(&quonF, nullptr);
    w += ": " + DesignName(defaultDesign) + ")";
  }
  trace.Decision("design", ToString(d.design), w.text, w.numbers);
}

}  // namespace kiro::detail

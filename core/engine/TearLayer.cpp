#include "engine/TearLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/Optics.h"

namespace fluo {

namespace {

using Extended = long double;

constexpr Extended kUmPerMm = 1000.0L;

// The search for the lift (see the head of TearLayer.h): samples every kSampleStep along a
// meridian, meridians every kMeridianStepDegrees from the flat one, each of the best
// kRefined local maxima refined by golden-section search, along a meridian from a bracket
// of two steps (0.1 mm) to 1e-9 mm, across the meridians from 10° to under 1e-8 rad.
constexpr Extended kSampleStep = 0.05L;
constexpr int kMeridianSteps = 18;
constexpr Extended kMeridianStepDegrees = 90.0L / kMeridianSteps;
constexpr int kRefined = 2;
constexpr int kRadialIterations = 40;
constexpr int kMeridianIterations = 36;
// The touch is the same all around when the meridians' lifts differ by less than this (mm).
constexpr Extended kAllAroundWithin = 1e-5L;
// A touch this far (degrees) from a principal meridian also lies in its mirror meridian.
constexpr Extended kMirroredFrom = 0.5L;

// How far (relative, in ρ²) a point may lie beyond the rim of the area shown and still count
// as on it: a few roundings of x² + y².
constexpr double kRimRounding = 1e-12;

double Store(Extended value) { return static_cast<double>(value); }

// Asphericity of a conic with eccentricity e: prolate for e ≥ 0, steepening outwards for a
// negative e.
Extended Asphericity(Extended e) { return e >= 0 ? 1 - e * e : 1 + e * e; }

// Sag of a conic with curvature k and asphericity p at distance rho. At the conic's end the
// root's argument can come out a rounding error below 0; it is 0 there. Callers never ask
// beyond the end (the area shown stops at it).
Extended Sag(Extended k, Extended p, Extended rho) {
  const Extended q = k * rho * rho;
  const Extended root = std::max(1 - p * k * q, 0.0L);
  return q / (1 + std::sqrt(root));
}

// Where a conic of this asphericity ends in its steepest meridian (curvature k); infinity
// when it never ends.
Extended ConicEnd(Extended k, Extended p) {
  if (p <= 0) return HUGE_VALL;
  return 1 / (k * std::sqrt(p));
}

// Golden-section search for the largest value of f on [a, b]; improves (bestX, bestValue)
// with what it finds.
template <class F>
void GoldenMax(const F& f, Extended a, Extended b, int iterations, Extended& bestX, Extended& bestValue) {
  constexpr Extended kRatio = 0.6180339887498948482045868343656381L;
  Extended x1 = b - kRatio * (b - a), x2 = a + kRatio * (b - a);
  Extended f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < iterations; ++i) {
    if (f1 < f2) {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + kRatio * (b - a);
      f2 = f(x2);
    } else {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - kRatio * (b - a);
      f1 = f(x1);
    }
  }
  if (f1 > bestValue) {
    bestValue = f1;
    bestX = x1;
  }
  if (f2 > bestValue) {
    bestValue = f2;
    bestX = x2;
  }
}

// Indices of the best local maxima of sampled values, at most kRefined, leaving out the
// first sample (the centre, where every meridian starts with zero slope).
template <class V>
std::vector<int> BestLocalMaxima(const V& values, int count) {
  std::vector<int> found;
  for (int i = 1; i < count; ++i)
    if (values[i] >= values[i - 1] && (i + 1 == count || values[i] >= values[i + 1])) found.push_back(i);
  std::sort(found.begin(), found.end(), [&](int a, int b) { return values[a] > values[b]; });
  if (found.size() > static_cast<size_t>(kRefined)) found.resize(kRefined);
  return found;
}

// The two surfaces while the apices touch.
struct Surfaces {
  Extended corneaKFlat, corneaKSteep, corneaP;
  Extended lensKFlat, lensKSteep, lensP;
  Extended edgeLift, band, bandFrom;

  // z_lens − z_cornea at distance rho in the meridian α from the flat one, c2 = cos²α.
  Extended Gap(Extended rho, Extended c2) const {
    const Extended kc = c2 * corneaKFlat + (1 - c2) * corneaKSteep;
    const Extended kl = c2 * lensKFlat + (1 - c2) * lensKSteep;
    Extended lens = Sag(kl, lensP, rho);
    if (rho > bandFrom) {
      const Extended u = (rho - bandFrom) / band;
      lens -= edgeLift * u * u;
    }
    return lens - Sag(kc, corneaP, rho);
  }
};

// What the search found along one meridian.
struct MeridianFound {
  Extended most = 0;       // the largest gap: where the lens comes closest
  Extended mostAt = 0;     // and its distance from the centre
  Extended zoneMost = 0;   // the largest and the smallest gap within the optic zone (samples
  Extended zoneLeast = 0;  // and refined maxima there)
  Extended atEnd = 0;      // the gap at the end of the area shown
};

// The samples along a meridian: every kSampleStep up to the end of the optic zone, then
// every kSampleStep up to the end of the area shown, both ends among them.
struct Samples {
  std::vector<Extended> rho;
  int zoneEnd = 0;  // index of the last sample within the optic zone
};

Samples MakeSamples(Extended zoneEnd, Extended shown) {
  Samples s;
  const int zoneSteps = std::max(1, static_cast<int>(std::ceil(zoneEnd / kSampleStep)));
  for (int i = 0; i <= zoneSteps; ++i) s.rho.push_back(zoneEnd * i / zoneSteps);
  s.zoneEnd = zoneSteps;
  if (shown > zoneEnd) {
    const int bandSteps = std::max(1, static_cast<int>(std::ceil((shown - zoneEnd) / kSampleStep)));
    for (int i = 1; i <= bandSteps; ++i) s.rho.push_back(zoneEnd + (shown - zoneEnd) * i / bandSteps);
  }
  return s;
}

MeridianFound SearchMeridian(const Surfaces& surfaces, const Samples& samples, Extended c2,
                             std::vector<Extended>& values) {
  const int count = static_cast<int>(samples.rho.size());
  values.resize(samples.rho.size());
  for (int i = 0; i < count; ++i) values[i] = surfaces.Gap(samples.rho[i], c2);
  MeridianFound found;
  found.most = values[0];
  found.mostAt = samples.rho[0];
  found.zoneMost = found.zoneLeast = values[0];
  for (int i = 1; i < count; ++i) {
    if (values[i] > found.most) {
      found.most = values[i];
      found.mostAt = samples.rho[i];
    }
    if (i <= samples.zoneEnd) {
      found.zoneMost = std::max(found.zoneMost, values[i]);
      found.zoneLeast = std::min(found.zoneLeast, values[i]);
    }
  }
  found.atEnd = values[count - 1];
  const auto gap = [&](Extended rho) { return surfaces.Gap(rho, c2); };
  for (const int i : BestLocalMaxima(values, count)) {
    Extended at = found.mostAt, most = found.most;
    GoldenMax(gap, samples.rho[i - 1], samples.rho[std::min(i + 1, count - 1)], kRadialIterations, at, most);
    if (most > found.most) {
      found.most = most;
      found.mostAt = at;
    }
    if (at <= samples.rho[samples.zoneEnd]) found.zoneMost = std::max(found.zoneMost, most);
  }
  return found;
}

Extended CosSquared(Extended alphaDegrees) {
  const Extended c = std::cos(optics::Rad(alphaDegrees));
  return c * c;
}

// An axis in degrees from 0 to under 180.
double NormalAxis(double degrees) {
  double a = std::fmod(degrees, 180.0);
  if (a < 0) a += 180.0;
  return a >= 180.0 ? 0.0 : a;
}

bool PositiveLength(double value) { return std::isfinite(value) && value > 0; }

Refusal Check(const TearLayerInput& in) {
  const Cornea& c = in.cornea;
  const Lens& l = in.lens;
  if (!PositiveLength(c.rfl) || !PositiveLength(c.rst)) return Refusal::CorneaRadius;
  if (!std::isfinite(c.ecc)) return Refusal::CorneaEccentricity;
  if (!std::isfinite(c.axis)) return Refusal::CorneaAxis;
  if (!PositiveLength(c.hhd)) return Refusal::CorneaDiameter;
  if (!PositiveLength(l.r0fl) || !PositiveLength(l.r0st)) return Refusal::LensRadius;
  if (!std::isfinite(l.ecc)) return Refusal::LensEccentricity;
  if (!PositiveLength(l.dg)) return Refusal::LensDiameter;
  if (!(in.edge.lift >= kEdgeLiftMin && in.edge.lift <= kEdgeLiftMax)) return Refusal::EdgeLift;
  if (!(in.edge.band >= kEdgeBandMin && in.edge.band <= kEdgeBandMax)) return Refusal::EdgeBand;
  for (const double length : {c.rfl, c.rst, c.hhd, l.r0fl, l.r0st, l.dg})
    if (length > kLengthBeyond) return Refusal::BeyondModel;
  if (std::fabs(c.ecc) > kEccentricityBeyond || std::fabs(l.ecc) > kEccentricityBeyond) return Refusal::BeyondModel;
  if (in.edge.band > l.dg / 2) return Refusal::BandWiderThanLens;
  return Refusal::None;
}

// The sentence of the stop note: where the picture ends, how far before the edge, why, and
// what the numbers then mean.
TTraceEntry StopNoteOf(StopCause stop, double shown, double lensRadius, const TearLayerInput& in) {
  if (stop == StopCause::None) return {};
  constexpr const char* kWhere = "Das Bild endet {} von der Mitte, {} vor dem Linsenrand: ";
  constexpr const char* kMeaning = " Die Zahlen gelten bis dorthin, der Randabstand bleibt offen.";
  std::vector<TTraceNumber> numbers{trace::Mm(shown), trace::Mm(lensRadius - shown)};
  std::string why;
  switch (stop) {
    case StopCause::CorneaSmaller:
      why = "Die Linse (Gesamtdurchmesser {}) ist größer als die Hornhaut (HH-Durchmesser {}).";
      numbers.push_back(trace::Mm(in.lens.dg, {}, 1));
      numbers.push_back(trace::Mm(in.cornea.hhd, {}, 1));
      break;
    case StopCause::CorneaEnds:
      why = "Weiter reicht die Hornhaut mit Radius {} und Exzentrizität {} im Modell nicht.";
      numbers.push_back(trace::Mm(std::min(in.cornea.rfl, in.cornea.rst)));
      numbers.push_back(trace::Plain(in.cornea.ecc, 2));
      break;
    case StopCause::BackSurfaceEnds:
      why = "Weiter reicht die Rückfläche mit Radius {} und Exzentrizität {} im Modell nicht.";
      numbers.push_back(trace::Mm(std::min(in.lens.r0fl, in.lens.r0st)));
      numbers.push_back(trace::Plain(in.lens.ecc, 2));
      break;
    case StopCause::None: break;
  }
  return {TTraceEntry::Kind::Stop, kWhere + why + kMeaning, std::move(numbers), "fluo", {}};
}

}  // namespace

std::string_view RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::None: return {};
    case Refusal::CorneaRadius:
      return "Kein Fluoreszeinbild: Die Hornhautradien fehlen oder sind keine positiven Zahlen.";
    case Refusal::CorneaEccentricity: return "Kein Fluoreszeinbild: Die Exzentrizität der Hornhaut fehlt.";
    case Refusal::CorneaAxis: return "Kein Fluoreszeinbild: Die Achse des flachen Meridians fehlt.";
    case Refusal::CorneaDiameter: return "Kein Fluoreszeinbild: Der HH-Durchmesser fehlt oder ist keine positive Zahl.";
    case Refusal::LensRadius:
      return "Kein Fluoreszeinbild: Die Radien der Rückfläche fehlen oder sind keine positiven Zahlen.";
    case Refusal::LensEccentricity: return "Kein Fluoreszeinbild: Die Exzentrizität der Rückfläche fehlt.";
    case Refusal::LensDiameter:
      return "Kein Fluoreszeinbild: Der Gesamtdurchmesser fehlt oder ist keine positive Zahl.";
    case Refusal::EdgeLift:
      return "Kein Fluoreszeinbild: Die angenommene Randabhebung liegt außerhalb des erlaubten Bereichs.";
    case Refusal::EdgeBand:
      return "Kein Fluoreszeinbild: Die Breite des Randbereichs liegt außerhalb des erlaubten Bereichs.";
    case Refusal::BandWiderThanLens:
      return "Kein Fluoreszeinbild: Der Randbereich ist breiter als der halbe Gesamtdurchmesser.";
    case Refusal::BeyondModel:
      return "Kein Fluoreszeinbild: Ein Radius, ein Durchmesser oder eine Exzentrizität liegt weit außerhalb "
             "dessen, was das Modell abbildet.";
  }
  return {};
}

std::string ReadingText(const Reading& reading) {
  std::string text(reading.centre == CentreReading::CentralTouch       ? kCentralTouchText
                   : reading.centre == CentreReading::CentralPooling   ? kCentralPoolingText
                   : reading.centre == CentreReading::FlatMeridianBand ? kFlatMeridianBandText
                                                                       : kParallelText);
  if (reading.lowEdge) {
    text += ", ";
    text += kLowEdgeText;
  }
  return text;
}

double TearLayer::SteepMeridian() const { return NormalAxis(fFlatAxis + 90.0); }

TearLayer::TearLayer(const TearLayerInput& input) : fInput(input) {
  fRefusal = Check(input);
  if (fRefusal != Refusal::None) return;
  const Cornea& c = input.cornea;
  const Lens& l = input.lens;

  Surfaces s;
  s.corneaKFlat = 1 / static_cast<Extended>(c.rfl);
  s.corneaKSteep = 1 / static_cast<Extended>(c.rst);
  s.corneaP = Asphericity(c.ecc);
  s.lensKFlat = 1 / static_cast<Extended>(l.r0fl);
  s.lensKSteep = 1 / static_cast<Extended>(l.r0st);
  s.lensP = Asphericity(l.ecc);
  s.edgeLift = input.edge.lift;
  s.band = input.edge.band;
  const Extended lensRadius = static_cast<Extended>(l.dg) / 2;
  s.bandFrom = lensRadius - s.band;

  // How far the picture reaches: the lens's edge, unless the cornea or one of the conics
  // ends before it (the first named wins a tie).
  Extended shown = lensRadius;
  fStop = StopCause::None;
  const auto stopAt = [&](Extended end, StopCause cause) {
    if (end < shown) {
      shown = end;
      fStop = cause;
    }
  };
  stopAt(static_cast<Extended>(c.hhd) / 2, StopCause::CorneaSmaller);
  stopAt(ConicEnd(std::max(s.corneaKFlat, s.corneaKSteep), s.corneaP), StopCause::CorneaEnds);
  stopAt(ConicEnd(std::max(s.lensKFlat, s.lensKSteep), s.lensP), StopCause::BackSurfaceEnds);
  fLensRadius = Store(lensRadius);
  fBandFrom = Store(s.bandFrom);
  fShownRadius = Store(shown);
  // The search and the map both stop at the stored radius.
  shown = fShownRadius;
  fStopNote = StopNoteOf(fStop, fShownRadius, fLensRadius, input);

  // The lift: the largest gap over the meridians from the flat one to the steep one.
  const Samples samples = MakeSamples(std::min(s.bandFrom, shown), shown);
  std::vector<Extended> values;
  const bool symmetric = s.corneaKFlat == s.corneaKSteep && s.lensKFlat == s.lensKSteep;
  const int meridians = symmetric ? 1 : kMeridianSteps + 1;
  std::array<MeridianFound, kMeridianSteps + 1> sampled;
  std::array<Extended, kMeridianSteps + 1> sampledMost{}, sampledAtEnd{};
  for (int j = 0; j < meridians; ++j) {
    sampled[j] = SearchMeridian(s, samples, CosSquared(j * kMeridianStepDegrees), values);
    sampledMost[j] = sampled[j].most;
    sampledAtEnd[j] = sampled[j].atEnd;
  }
  int bestJ = 0;
  Extended zoneMost = sampled[0].zoneMost, zoneLeast = sampled[0].zoneLeast;
  Extended lowestMost = sampled[0].most;
  for (int j = 1; j < meridians; ++j) {
    if (sampled[j].most > sampled[bestJ].most) bestJ = j;
    zoneMost = std::max(zoneMost, sampled[j].zoneMost);
    zoneLeast = std::min(zoneLeast, sampled[j].zoneLeast);
    lowestMost = std::min(lowestMost, sampled[j].most);
  }
  Extended lift = sampled[bestJ].most, liftAt = sampled[bestJ].mostAt;
  Extended liftAlpha = bestJ * kMeridianStepDegrees;
  if (meridians > 1) {
    // Across the meridians: refine the best local maxima of the sampled lifts. The samples
    // mirror about both ends (0° and 90° are principal meridians), so an end counts as a
    // maximum when its one neighbour is not higher.
    std::vector<int> candidates;
    for (int j = 0; j < meridians; ++j) {
      const bool left = j == 0 || sampledMost[j] >= sampledMost[j - 1];
      const bool right = j + 1 == meridians || sampledMost[j] >= sampledMost[j + 1];
      if (left && right) candidates.push_back(j);
    }
    std::sort(candidates.begin(), candidates.end(), [&](int a, int b) { return sampledMost[a] > sampledMost[b]; });
    if (candidates.size() > static_cast<size_t>(kRefined)) candidates.resize(kRefined);
    for (const int j : candidates) {
      Extended alpha = liftAlpha, most = lift;
      const auto liftOf = [&](Extended a) { return SearchMeridian(s, samples, CosSquared(a), values).most; };
      GoldenMax(liftOf, std::max(0, j - 1) * kMeridianStepDegrees,
                std::min(kMeridianSteps, j + 1) * kMeridianStepDegrees, kMeridianIterations, alpha, most);
      if (most > lift) {
        lift = most;
        liftAlpha = alpha;
        liftAt = SearchMeridian(s, samples, CosSquared(alpha), values).mostAt;
      }
    }
  }
  // The tear layer is lift − gap. The centre's gap, 0, is among the samples, so the lift is
  // never below 0 and the smallest clearance is 0 where the lens touches.
  fLiftMm = Store(lift);
  fLiftUm = Store(lift * kUmPerMm);
  if (liftAt <= samples.rho[samples.zoneEnd]) zoneMost = std::max(zoneMost, lift);

  fFlatAxis = NormalAxis(c.axis);
  fSmallest.um = 0.0;
  fSmallest.mm = Store(liftAt);
  fSmallest.meridian = NormalAxis(fFlatAxis + Store(liftAlpha));
  fSmallest.allAround = liftAt > 0 && (symmetric || lift - lowestMost < kAllAroundWithin);
  fSmallest.mirrored =
      !fSmallest.allAround && liftAt > 0 && liftAlpha > kMirroredFrom && liftAlpha < 90 - kMirroredFrom;
  if (fSmallest.mirrored) fSmallest.mirror = NormalAxis(fFlatAxis - Store(liftAlpha));
  if (liftAt == 0) fSmallest.meridian = fFlatAxis;

  // The edge: its largest gap over the meridians, refined across them.
  if (fStop == StopCause::None) {
    int edgeJ = 0;
    for (int j = 1; j < meridians; ++j)
      if (sampledAtEnd[j] > sampledAtEnd[edgeJ]) edgeJ = j;
    Extended edgeAlpha = edgeJ * kMeridianStepDegrees, edgeGap = sampledAtEnd[edgeJ];
    if (meridians > 1) {
      const auto gapAtEdge = [&](Extended alpha) { return s.Gap(shown, CosSquared(alpha)); };
      GoldenMax(gapAtEdge, std::max(0, edgeJ - 1) * kMeridianStepDegrees,
                std::min(kMeridianSteps, edgeJ + 1) * kMeridianStepDegrees, kMeridianIterations, edgeAlpha, edgeGap);
    }
    Clearance edge;
    edge.um = Store((lift - edgeGap) * kUmPerMm);
    edge.mm = fShownRadius;
    edge.meridian = NormalAxis(fFlatAxis + Store(edgeAlpha));
    const Extended lowestAtEnd = *std::min_element(sampledAtEnd.begin(), sampledAtEnd.begin() + meridians);
    edge.allAround = symmetric || edgeGap - lowestAtEnd < kAllAroundWithin;
    edge.mirrored = !edge.allAround && edgeAlpha > kMirroredFrom && edgeAlpha < 90 - kMirroredFrom;
    if (edge.mirrored) edge.mirror = NormalAxis(fFlatAxis - Store(edgeAlpha));
    fEdge = edge;
  }

  fZoneThinnestUm = Store((lift - zoneMost) * kUmPerMm);
  fZoneThickestUm = Store((lift - zoneLeast) * kUmPerMm);

  // Profiles along the flat (α 0°) and the steep meridian (α 90°).
  fFlatProfile.resize(kProfileSteps + 1);
  fSteepProfile.resize(kProfileSteps + 1);
  for (int i = 0; i <= kProfileSteps; ++i) {
    const Extended rho = shown * i / kProfileSteps;
    fFlatProfile[i] = {Store(rho), Store((lift - s.Gap(rho, 1)) * kUmPerMm)};
    fSteepProfile[i] = {Store(rho), Store((lift - s.Gap(rho, 0)) * kUmPerMm)};
  }

  // The reading. Within the optic zone: how far the flat meridian's layer rises above the
  // centre, and how far the steep meridian's stands above the flat one's. A lens touching
  // only in the centre rises in the flat meridian too; one lying along the flat meridian and
  // standing off only along the steep one bears in a band.
  double flatRise = 0.0;
  double apart = 0.0;
  for (int i = 0; i <= kProfileSteps && fFlatProfile[i].mm <= fBandFrom; ++i) {
    flatRise = std::max(flatRise, fFlatProfile[i].um - fLiftUm);
    apart = std::max(apart, fSteepProfile[i].um - fFlatProfile[i].um);
  }
  if (fSmallest.mm <= kCentralZoneRadius && flatRise >= kEvenWithin) {
    fReading.centre = CentreReading::CentralTouch;
  } else if (fLiftUm - fZoneThinnestUm >= kEvenWithin) {
    fReading.centre = CentreReading::CentralPooling;
  } else {
    fReading.centre = apart >= kEvenWithin ? CentreReading::FlatMeridianBand : CentreReading::Parallel;
  }
  fReading.lowEdge = fEdge && fEdge->um < kLowEdgeBelow;

  // The placement for Thickness.
  fCorneaKFlat = Store(s.corneaKFlat);
  fCorneaKSteep = Store(s.corneaKSteep);
  fCorneaP = Store(s.corneaP);
  fLensKFlat = Store(s.lensKFlat);
  fLensKSteep = Store(s.lensKSteep);
  fLensP = Store(s.lensP);
  const Extended flat = optics::Rad(static_cast<Extended>(fFlatAxis));
  fFlatCos = Store(std::cos(flat));
  fFlatSin = Store(std::sin(flat));
}

std::optional<double> TearLayer::Thickness(double x, double y) const {
  if (!Computed()) return std::nullopt;
  // A point on the rim, computed from an angle, may lie a rounding error beyond it.
  const double r2 = x * x + y * y;
  if (!(r2 <= fShownRadius * fShownRadius * (1 + kRimRounding))) return std::nullopt;
  if (r2 == 0) return fLiftUm;
  const double along = x * fFlatCos + y * fFlatSin;
  const double across = y * fFlatCos - x * fFlatSin;
  const double a2 = along * along, c2 = across * across;
  // k·ρ² of a surface whose curvature follows the meridian, and its sag (as Sag above).
  const auto sag = [r2](double q, double p) {
    const double root = std::max(1 - p * q * q / r2, 0.0);
    return q / (1 + std::sqrt(root));
  };
  double lens = sag(a2 * fLensKFlat + c2 * fLensKSteep, fLensP);
  const double rho = std::sqrt(r2);
  if (rho > fBandFrom) {
    const double u = (rho - fBandFrom) / fInput.edge.band;
    lens -= fInput.edge.lift * u * u;
  }
  const double cornea = sag(a2 * fCorneaKFlat + c2 * fCorneaKSteep, fCorneaP);
  return (cornea - lens + fLiftMm) * 1000.0;
}

}  // namespace fluo

#pragma once
// The fluorescein picture's model: the tear layer between a proposed rigid lens and the
// modelled cornea, as the practitioner sees it with fluorescein under cobalt-blue light.
//
// Cornea. Per meridian θ a conic with apical radius r(θ) and asphericity p: p = 1 − e² for
// an eccentricity e ≥ 0 (prolate, flattening outwards), p = 1 + e² for a negative e
// (steepening outwards). The curvature follows the meridian between the two principal
// radii, 1/r(θ) = cos²(θ − θflat)/Rfl + sin²(θ − θflat)/Rst, with θflat the axis of the
// flat meridian (degrees, spectacle axis notation; any finite axis is taken modulo 180).
// The radii are taken as given: "flat" names the meridian at θflat.
//
// Lens. Its back surface is a conic of the same kind with the back optic zone radii r0fl
// (along the cornea's flat meridian) and r0st (across it), interpolated the same way, and
// the back-surface eccentricity (0: spherical; a negative one counts as the cornea's does).
// A spherical back has r0st = r0fl.
//
// Edge lift. The proposal names no peripheral curves, so the picture assumes an axial edge
// lift: over the outer band of width b the back surface rises above the optic-zone conic by
// lift · u², u = (ρ − (dg/2 − b)) / b running from 0 where the band begins to 1 at the edge.
// The blend starts with zero slope, so the surface stays smooth; at the edge it stands the
// whole edge lift above the optic-zone curve.
//
// Placement. The lens is centred on the corneal apex and lowered until it first touches
// anywhere within the area shown. With z the sag (depth below the apex plane) while the two
// apices touch, the tear layer along the axis is
//     t(ρ, θ) = z_cornea − z_lens + lift,   lift = max over the area of (z_lens − z_cornea),
// so the smallest clearance is 0 where the lens touches, and t at the apex is the lift.
// The sag of a conic is z(ρ) = ρ² / (r + √(r² − p·ρ²)) = k·ρ² / (1 + √(1 − p·k²·ρ²)).
//
// Where the picture stops. A conic with p > 0 ends where the root's argument reaches 0
// (ρ = r/√p: e = −1 with r = 5 mm ends at 3.54 mm), and the cornea ends at half the corneal
// diameter. When any of these lies inside the lens (the cornea's or the back surface's
// conic, or a lens wider than the cornea), the picture stops there: placement, numbers,
// profiles and map cover the disc up to the stop, the edge clearance stays unknown (the
// edge is not reached), and StopNote says where and why. Nothing is extended or clamped.
//
// Precision. The placement, the clearances and the profiles are computed in long double
// and stored as double. The lift is found per meridian by sampling every 0.05 mm (the
// start of the edge band among the samples) and refining each of the best local maxima by
// golden-section search to 1e-9 mm; across the meridians by sampling every 5° from the flat
// meridian and refining the best again, so the smallest clearance is exact to far below
// 0.01 µm. By symmetry (r(θ) repeats every 180° and mirrors about the principal meridians)
// the meridians from θflat to θflat + 90° cover the whole lens. Thickness(x, y), which the
// map asks per pixel, is plain double arithmetic on the stored placement: no search.
//
// Inputs that are not finite, or not positive where a length is needed, are refused with a
// German sentence (RefusalText) and give no numbers; so are lengths beyond kLengthBeyond,
// eccentricities beyond kEccentricityBeyond and an edge assumption outside its range.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Trace.h"

namespace fluo {

// ---------------------------------------------------------------------------------------
// The rules of the picture and of its reading.
// ---------------------------------------------------------------------------------------

// Fluorescein shows from this tear-layer thickness on (µm); a thinner layer looks black.
inline constexpr double kVisibleFrom = 20.0;
// Differences of the tear layer within the optic zone below this (µm) read as even: the
// centre is a pool when it stands this much above the thinnest part of the optic zone, and
// a central touch needs the optic zone to rise this much above the centre.
inline constexpr double kEvenWithin = 20.0;
// The lens bears on the centre when it touches within this distance of the apex (mm).
inline constexpr double kCentralZoneRadius = 1.5;
// The edge clearance is low below this (µm): the ring of fluorescein at the edge is thin.
inline constexpr double kLowEdgeBelow = 60.0;

// The assumed edge lift (mm) and the width of the band it spreads over (mm): defaults and
// the ranges a user may set. The band is also never wider than the lens's radius.
inline constexpr double kDefaultEdgeLift = 0.10;
inline constexpr double kEdgeLiftMin = 0.0;
inline constexpr double kEdgeLiftMax = 0.30;
inline constexpr double kDefaultEdgeBand = 0.8;
inline constexpr double kEdgeBandMin = 0.2;
inline constexpr double kEdgeBandMax = 2.0;

// The model's domain, far beyond the fields' ranges: radii and diameters up to this (mm),
// eccentricities up to this magnitude. Beyond it the inputs are refused.
inline constexpr double kLengthBeyond = 100.0;
inline constexpr double kEccentricityBeyond = 10.0;

// ---------------------------------------------------------------------------------------
// Inputs
// ---------------------------------------------------------------------------------------

struct Cornea {
  double rfl = 0.0;   // central radius of the flat meridian, mm
  double rst = 0.0;   // central radius of the steep meridian, mm
  double axis = 0.0;  // axis of the flat meridian, degrees
  double ecc = 0.0;   // mean eccentricity e (negative: steeper periphery)
  double hhd = 0.0;   // corneal diameter, mm
};

struct Lens {
  double r0fl = 0.0;  // back optic zone radius along the cornea's flat meridian, mm
  double r0st = 0.0;  // across it (a spherical back: r0fl), mm
  double ecc = 0.0;   // back-surface eccentricity (0: spherical)
  double dg = 0.0;    // total diameter, mm
};

// The assumed edge lift (see the head of this file).
struct EdgeLift {
  double lift = kDefaultEdgeLift;  // mm, kEdgeLiftMin..kEdgeLiftMax
  double band = kDefaultEdgeBand;  // mm, kEdgeBandMin..kEdgeBandMax, at most dg / 2
};

struct TearLayerInput {
  Cornea cornea;
  Lens lens;
  EdgeLift edge;
};

// ---------------------------------------------------------------------------------------
// Results
// ---------------------------------------------------------------------------------------

// Why the inputs give no picture.
enum class Refusal : std::uint8_t {
  None,
  CorneaRadius,        // a corneal radius not finite or not positive
  CorneaEccentricity,  // not finite
  CorneaAxis,          // not finite
  CorneaDiameter,      // not finite or not positive
  LensRadius,          // a back optic zone radius not finite or not positive
  LensEccentricity,    // not finite
  LensDiameter,        // not finite or not positive
  EdgeLift,            // outside kEdgeLiftMin..kEdgeLiftMax (or not finite)
  EdgeBand,            // outside kEdgeBandMin..kEdgeBandMax (or not finite)
  BandWiderThanLens,   // the band is wider than the lens's radius
  BeyondModel,         // a length beyond kLengthBeyond or an eccentricity beyond kEccentricityBeyond
};
// The German sentence that says why; empty for Refusal::None. It holds no number.
std::string_view RefusalText(Refusal refusal);

// Where the picture stops before the lens's edge.
enum class StopCause : std::uint8_t {
  None,             // the picture reaches the edge
  CorneaSmaller,    // the lens is wider than the cornea: stops at half the corneal diameter
  CorneaEnds,       // the cornea's conic ends (p > 0, ρ = r/√p in its steepest meridian)
  BackSurfaceEnds,  // the back surface's conic ends
};

// A point of a profile: distance from the centre (mm) and tear layer (µm).
struct ProfilePoint {
  double mm = 0.0;
  double um = 0.0;
};

// A clearance and where it lies. The meridian is θflat + α with α from 0 to 90°; unless it
// is a principal meridian (α 0 or 90°) its mirror image θflat − α holds the same.
struct Clearance {
  double um = 0.0;         // tear layer, µm
  double mm = 0.0;         // distance from the centre
  double meridian = 0.0;   // degrees, 0 to under 180
  bool mirrored = false;   // the mirror meridian holds the same (α neither 0 nor 90°)
  double mirror = 0.0;     // that mirror meridian θflat − α, where mirrored
  bool allAround = false;  // the same in every meridian (to 0.01 µm), as on a symmetric pair
};

// The one-line reading of the picture.
enum class CentreReading : std::uint8_t {
  Parallel,          // "Parallel": none of those below
  CentralTouch,      // "Zentrale Auflage": touch within kCentralZoneRadius and the layer
                     // along the flat meridian rising at least kEvenWithin above the centre
                     // within the optic zone
  CentralPooling,    // "Zentral freier Sitz": the centre at least kEvenWithin above the
                     // thinnest part of the optic zone
  FlatMeridianBand,  // "Bandförmige Auflage im flachen Meridian": even along the centre, but
                     // within the optic zone the steep meridian's layer stands at least
                     // kEvenWithin above the flat meridian's at the same distance (a
                     // spherical back on a toric cornea)
};
struct Reading {
  CentreReading centre = CentreReading::Parallel;
  bool lowEdge = false;  // "Randabstand gering": the edge clearance below kLowEdgeBelow
};
inline constexpr std::string_view kParallelText = "Parallel";
inline constexpr std::string_view kCentralTouchText = "Zentrale Auflage";
inline constexpr std::string_view kCentralPoolingText = "Zentral freier Sitz";
inline constexpr std::string_view kLowEdgeText = "Randabstand gering";
inline constexpr std::string_view kFlatMeridianBandText = "Bandförmige Auflage im flachen Meridian";
// "Parallel", "Zentrale Auflage, Randabstand gering" and so on.
std::string ReadingText(const Reading& reading);

// The tear layer of one eye. Built from the inputs; every number is finite.
class TearLayer {
 public:
  explicit TearLayer(const TearLayerInput& input);

  const TearLayerInput& Input() const { return fInput; }
  // Refusal::None when the layer was computed; otherwise no number below holds anything.
  Refusal Refused() const { return fRefusal; }
  bool Computed() const { return fRefusal == Refusal::None; }

  // Over the area shown (see the head of this file).
  // Tear layer at the apex (µm), which is the lift: the depth the lens is lowered by from
  // touching apex to apex until it rests.
  double ApicalClearance() const { return fLiftUm; }
  // The smallest tear layer (0 µm where the lens touches, to rounding) and where it lies;
  // at the apex its meridian is the flat one.
  const Clearance& Smallest() const { return fSmallest; }
  // The smallest tear layer over the lens's edge (all meridians) and where it lies; empty
  // when the picture stops before the edge.
  const std::optional<Clearance>& Edge() const { return fEdge; }
  // The thinnest and the thickest tear layer within the optic zone (up to the edge band or
  // the stop), over meridians every 5° and every 0.05 mm: what the reading judges.
  double OpticZoneThinnest() const { return fZoneThinnestUm; }
  double OpticZoneThickest() const { return fZoneThickestUm; }
  Reading Read() const { return fReading; }

  // Geometry, mm.
  double LensRadius() const { return fLensRadius; }    // dg / 2
  double BandFrom() const { return fBandFrom; }        // where the edge band begins
  double ShownRadius() const { return fShownRadius; }  // how far the picture reaches
  // The flat meridian's axis, degrees from 0 to under 180.
  double FlatMeridian() const { return fFlatAxis; }
  double SteepMeridian() const;

  // Why and where the picture stops; StopCause::None reaches the edge. The note is a German
  // sentence whose "{}" stand for its numbers (engine/Trace.h): write it with
  // workflows::ExplainText(note, separator). Its text is empty when the picture is whole.
  StopCause Stop() const { return fStop; }
  const TTraceEntry& StopNote() const { return fStopNote; }

  // Tear layer along the flat and the steep meridian, from the centre to ShownRadius in
  // kProfileSteps equal steps.
  static constexpr int kProfileSteps = 120;
  const std::vector<ProfilePoint>& FlatProfile() const { return fFlatProfile; }
  const std::vector<ProfilePoint>& SteepProfile() const { return fSteepProfile; }

  // Tear layer (µm) at a point of the lens seen from the front as the practitioner faces
  // the patient: x to the right of the picture (0°), y up (90°), mm from the centre, axes
  // as the radius diagram draws them. Empty outside the area shown (or when refused).
  std::optional<double> Thickness(double x, double y) const;

 private:
  TearLayerInput fInput;
  Refusal fRefusal = Refusal::None;
  double fLiftUm = 0.0;
  Clearance fSmallest;
  std::optional<Clearance> fEdge;
  double fZoneThinnestUm = 0.0;
  double fZoneThickestUm = 0.0;
  Reading fReading;
  double fLensRadius = 0.0;
  double fBandFrom = 0.0;
  double fShownRadius = 0.0;
  double fFlatAxis = 0.0;
  StopCause fStop = StopCause::None;
  TTraceEntry fStopNote;
  std::vector<ProfilePoint> fFlatProfile;
  std::vector<ProfilePoint> fSteepProfile;
  // The placement, for Thickness: curvatures (1/mm) along and across the flat meridian,
  // asphericities, the flat meridian's direction, the edge lift (mm) and the lift (mm).
  double fCorneaKFlat = 0.0, fCorneaKSteep = 0.0, fCorneaP = 0.0;
  double fLensKFlat = 0.0, fLensKSteep = 0.0, fLensP = 0.0;
  double fFlatCos = 1.0, fFlatSin = 0.0;
  double fLiftMm = 0.0;
};

}  // namespace fluo

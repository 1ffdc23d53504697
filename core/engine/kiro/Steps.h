#pragma once
// The steps of the first fit (TKiroCalculate), each in a file of its own beside its account:
//   Refraction.cpp    the refraction carried to the cornea: minus-cylinder form, the plausibility
//                     guard, sphere and cylinder at vertex distance 0, the residual astigmatism
//   DesignChoice.cpp  the design by the mean eccentricity
//   Geometry.cpp      the lens geometry: total diameter, back surface, back optic zone radii
//   FrontSurface.cpp  the front surface and powers: tear lens, flat power, expected residual
//                     refraction, prism hint
//   ToricChoice.cpp   the toric candidates (BTC, RT) and the choice between them
// Each step computes into a small record (below) and throws Fault on a calculation fault; a
// Record… function writes a record's account (engine/Trace.h), only when one is kept. The
// class (engine/KiroCalculate.cpp) runs the steps and turns faults into its result codes.
// Internal to the engine: nothing outside core/engine includes this header.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "engine/KiroCalculate.h"
#include "engine/Trace.h"
#include "engine/VertexDistance.h"

namespace kiro::detail {

using Extended = long double;

// ---------------------------------------------------------------------------------------
// Rules that more than one step reads. Each step's own rules stand at the top of its file.
// ---------------------------------------------------------------------------------------

// Radii are rounded to 1 / kRadiusStepsPerMm = 0.05 mm.
inline constexpr Extended kRadiusStepsPerMm = 20.0L;
// Powers are rounded to quarter dioptres.
inline constexpr double kPowerStep = 0.25;
// The tear lens's index difference (tear film 1.336 - 1) times 1000, for radii in mm.
inline constexpr Extended kTearLensFactor = 336.0L;

// ---------------------------------------------------------------------------------------
// Arithmetic that faults instead of giving a value that is no number.
// ---------------------------------------------------------------------------------------

// Internal signal of a calculation fault; each routine's guard turns it into its fallback.
struct Fault {};

// A power the plausibility guard of the conversion to the cornea refused; its distance in mm.
struct VertexFault : Fault {
  vertex::Refusal refusal;
};

inline void Require(bool ok) {
  if (!ok) throw Fault{};
}

inline void RequireFinite(std::initializer_list<double> values) {
  for (double v : values) Require(std::isfinite(v));
}

// Division that faults on a zero divisor or a non-finite result.
inline Extended Div(Extended a, Extended b) {
  Require(b != 0.0L);
  const Extended r = a / b;
  Require(std::isfinite(r));
  return r;
}

// Power p carried from vertex distance h (mm) to the cornea, through the one plausibility
// guard of this engine's conversion: a pole, a change of sign or a power that no orderable
// lens can follow from is a VertexFault.
inline Extended VertexPower(Extended p, Extended h, const char* meridian = "") {
  const Extended divisor = 1.0L - 0.001L * h * p;
  if (!vertex::DivisorPlausible(divisor))
    throw VertexFault{
        {}, {meridian, static_cast<double>(p), static_cast<double>(h), static_cast<double>(divisor), 0.0, true}};
  const Extended converted = Div(p, divisor);
  if (!vertex::PowerPlausible(converted))
    throw VertexFault{{},
                      {meridian, static_cast<double>(p), static_cast<double>(h), static_cast<double>(divisor),
                       static_cast<double>(converted), false}};
  return converted;
}

inline Extended Sqrt(Extended x) {
  Require(x >= 0.0L && std::isfinite(x));
  return std::sqrt(x);
}

// Stores an extended result as double; overflow or a non-finite value is a fault.
inline double Store(Extended x) {
  const double d = static_cast<double>(x);
  Require(std::isfinite(d));
  return d;
}

// Power vector (J0, J45) of a cylinder at an axis given in radians; SEq is left to the caller.
inline TKiroResidualAstig PowerVector(double axis, double cyl) {
  TKiroResidualAstig v;
  v.J0 = Store(std::cos(2.0L * axis) * cyl / 2.0L);
  v.J45 = Store(std::sin(2.0L * axis) * cyl / 2.0L);
  return v;
}

// ---------------------------------------------------------------------------------------
// The refraction carried to the cornea (Refraction.cpp).
// ---------------------------------------------------------------------------------------

TKiroRefractionData MinusCylinderOf(const TKiroRefractionData& refraction);

// Whether both meridians of a refraction pass the plausibility guard.
struct VertexCheck {
  bool valid = true;
  std::optional<vertex::Refusal> refusal;  // empty when invalid: a value is no number
};

VertexCheck CheckVertexConversion(const TKiroRefractionData& refraction);
void RecordVertexCheck(TTrace& trace, const VertexCheck& check);

// The sphere at vertex distance 0 (GetSph0).
struct SphereAtZero {
  enum class How { Converted, Small, NoDistance, NotConvertible };
  TKiroRefractionData minus;  // the refraction in minus-cylinder form
  bool transposed = false;    // it was given with a plus cylinder
  How how = How::NoDistance;
  double s0 = 0;
};

SphereAtZero SphereAtZeroOf(const TKiroRefractionData& refraction);
// Also the refraction in minus-cylinder form, which comes first in the account.
void RecordSphereAtZero(TTrace& trace, const SphereAtZero& z, double distance);

// The cylinder at vertex distance 0 (GetCyl0): both meridians converted.
struct CylinderAtZero {
  enum class How { Converted, NoDistance, NotConvertible };
  double sph = 0;  // minus-cylinder form
  double cyl = 0;
  How how = How::NoDistance;
  double sum = 0;        // sph + zyl
  double sphAtZero = 0;  // the two meridians converted
  double sumAtZero = 0;
  double c0 = 0;
};

CylinderAtZero CylinderAtZeroOf(const TKiroRefractionData& refraction);
void RecordCylinderAtZero(TTrace& trace, const CylinderAtZero& z);

// The residual astigmatism of the eye over a lens that neutralises the corneal
// astigmatism (GetGA). Each part is present once computed; fault: a part failed.
struct ResidualAstigmatism {
  double axis0 = 0;
  CylinderAtZero cyl0;
  std::optional<TKiroResidualAstig> refraction;  // with SEq
  double rfl = 0;
  double rst = 0;
  std::optional<double> cornealCylinder;
  std::optional<TKiroResidualAstig> cornea;      // with SEq
  std::optional<TKiroResidualAstig> difference;  // refraction minus cornea
  std::optional<TKiroRefractionData> residual;   // sph, cyl (plus form), Axis
  bool fault = false;
};

ResidualAstigmatism ResidualAstigmatismOf(const TKiroRefractionData& refraction, const TKiroCorneaData& cornea);
// The same with the sphere at vertex distance 0 already known.
ResidualAstigmatism ResidualAstigmatismOf(const TKiroRefractionData& refraction, const TKiroCorneaData& cornea,
                                          const SphereAtZero& sphere);
void RecordResidualAstigmatism(TTrace& trace, const ResidualAstigmatism& g, double aflm);

// ---------------------------------------------------------------------------------------
// The design (DesignChoice.cpp).
// ---------------------------------------------------------------------------------------

// Design as the lens-type text names it: "QUON", "QUON-F".
std::string DesignName(TKiroContactLensDesign design);
// The head of an account line about a design: "Design QUON", "Kein Design".
std::string DesignHead(TKiroContactLensDesign design);

// The design by the mean eccentricity, and the band of it that decided.
struct DesignChoice {
  double eccentricity = 0;
  TKiroContactLensDesign design = CLD_NONE;
  int band = 0;  // -1 the eccentricity is no number, 0 QUON-F not on offer, 1 default, 2 QUON-F, 3 QUON
};

DesignChoice ChooseDesign(double eccentricity, bool quonFOffered, TKiroContactLensDesign defaultDesign);
void RecordDesignChoice(TTrace& trace, const DesignChoice& d, TKiroContactLensDesign defaultDesign);

// ---------------------------------------------------------------------------------------
// The lens geometry (Geometry.cpp).
// ---------------------------------------------------------------------------------------

// A back radius from a corneal radius: the flattening added, rounded to the radius step;
// or the MAC step below the flat radius; or the flat radius itself (spherical).
struct RadiusStep {
  enum class Kind { Rounded, Mac, Spherical };
  Kind kind = Kind::Rounded;
  const char* which = "";  // "R0 flach", "R0 steil"
  const char* from = "";   // "Rfl", "Rst"
  const char* name = "";   // the named value
  double radius = 0;       // the corneal radius, or the flat back radius
  Extended add = 0;        // the flattening
  double sum = 0;
  double result = 0;
  // Why this flattening applies, when dR decides it: dR above kToricSteepLargeAbove (true) or not.
  std::optional<bool> largeToricity;
};

struct Geometry {
  double Rh = 0;
  double Rv = 0;
  double dR = 0;
  bool horizontalFlat = false;
  bool designHandled = false;
  TKiroContactLensDesign design = CLD_NONE;
  double hhd = 0;
  std::optional<double> dg;
  int diameterBand = 0;  // index into kDiameterBands, or its size: none
  std::optional<double> eps;
  std::optional<TKiroContactLensType> type;
  std::optional<RadiusStep> flat;
  std::optional<RadiusStep> steep;
  bool computed = false;  // the toricity was taken: the inputs were numbers
  bool fault = false;
};

// Fills geometry and the lens as far as it gets; throws on a calculation fault.
void ComputeGeometry(const TKiroCorneaData& c, TKiroContactLensData& lens, Geometry& g);
void RecordGeometry(TTrace& trace, const Geometry& g, const std::string& errMsg);

// ---------------------------------------------------------------------------------------
// The toric candidates and the choice between them (ToricChoice.cpp).
// ---------------------------------------------------------------------------------------

// The nested steps of the toric choice; each keeps what it computed before a fault.
struct ToricVectors {  // PreCalculation
  TKiroResidualAstig refraction;
  TKiroResidualAstig keratometry;
  bool ok = false;
};
struct BtcCandidate {  // CalculateBTCPower
  double r01 = 0;      // the back radii, flat and steep
  double r02 = 0;
  double unrounded = 0;
  double fv = 0;
  double X = 0;
  double fvstUnrounded = 0;
  double fvst = 0;
  double J0 = 0;  // refraction minus keratometry, which the RT candidate goes on from
  double J45 = 0;
  double C = 0;
  bool ok = false;
};
struct RtCandidate {  // CalculateRTPower
  double fv = 0;
  double inducedAstigmatism = 0;
  double j0 = 0;
  double j45 = 0;
  double C = 0;
  bool ok = false;
};
// The choice between the candidates.
struct ToricDecision {
  double cyl0 = 0;
  double d = 0;          // |CorneaCyl| - |cyl0|
  Extended btcTest = 0;  // CLT_TORIC: |d|
  Extended rtTest = 0;   // CLT_MAC: d + |IndAst|; CLT_TORIC: |d + |IndAst||
  int rule = 0;          // CLT_TORIC: 1 |d|, 2 |d + |IndAst||, 3 and 4 the smaller residual cylinder
  TKiroContactLensType type = CLT_NONE;
  double fv = 0;
  double fvst = 0;
};
struct ToricChoice {
  TKiroContactLensType from = CLT_MAC;  // CLT_MAC or CLT_TORIC
  ToricVectors vectors;
  BtcCandidate btc;
  RtCandidate rt;
  std::optional<ToricDecision> decision;
};

// The toric choice of a MAC or toric back (t.from), from the refraction at vertex distance 0
// (axis0, cyl0, sph0), the tear lens ptf and the corneal astigmatism; changes the lens's type
// and powers as the rule says.
void ComputeToricChoice(ToricChoice& t, double axis0, double cyl0, double sph0, double ptf, double aflm,
                        double cornealAstigmatism, TKiroContactLensData& lens);
void RecordToricChoice(TTrace& trace, const ToricChoice& t, double cornealAstigmatism, double aflm);

// ---------------------------------------------------------------------------------------
// The front surface and powers (FrontSurface.cpp).
// ---------------------------------------------------------------------------------------

// The flat power of the lens from the sphere at vertex distance 0 and the tear lens.
struct FlatPower {
  double sph0 = 0;
  double unrounded = 0;
  double fv = 0;
};

// The residual refraction expected over the lens, in minus-cylinder form.
struct ExpectedRefraction {
  double residualCyl = 0;  // of GetGA
  double residualSph = 0;
  bool axisAbove90 = false;
  double C = 0;
  double S = 0;
  double A = 0;
};

// CLT_SPH: whether a stabilising prism may be ordered.
struct PrismHint {
  double residual = 0;  // |C|
  bool optional = false;
};

struct FrontSurface {
  double rfl = 0;
  double rst = 0;
  double aflm = 0;
  std::optional<double> cornealAstigmatism;
  double r0fl = 0;
  std::optional<double> tearLens;
  std::optional<SphereAtZero> sphere;
  double distance = 0;
  std::optional<FlatPower> flat;
  std::optional<ResidualAstigmatism> residual;
  std::optional<ExpectedRefraction> expected;
  std::optional<PrismHint> prism;
  std::optional<ToricChoice> toric;
  bool fault = false;
};

// Fills the front surface and the lens as far as it gets; throws on a calculation fault.
void ComputeFrontSurface(const TKiroCorneaData& cornea, const TKiroRefractionData& refraction,
                         TKiroContactLensData& lens, FrontSurface& f);
void RecordFrontSurface(TTrace& trace, const FrontSurface& f, const std::string& errMsg);

}  // namespace kiro::detail

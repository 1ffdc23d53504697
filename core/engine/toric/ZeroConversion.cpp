// A refraction carried to vertex distance 0, through the plausibility guard of the
// conversion (engine/VertexDistance.h).

#include <optional>
#include <string>

#include "engine/VertexDistance.h"
#include "engine/toric/Steps.h"

namespace toric::detail {

namespace {

using trace::Degrees;
using trace::Dpt;
using trace::Plain;

// A power the plausibility guard of the conversion to the cornea refused; its distance in m.
struct VertexFault : ArithmeticFault {
  vertex::Refusal refusal;
};

// Power carried from the spectacle plane (h: vertex distance in metres) to the cornea,
// through the one plausibility guard of this object's conversion: a pole, a change of sign
// or a power that no orderable lens can follow from is a VertexFault.
double VertexPower(double power, double h, const char* meridian) {
  const double divisor = Checked(1.0 - Checked(h * power));
  if (!vertex::DivisorPlausible(divisor)) throw VertexFault{{}, {meridian, power, h, divisor, 0.0, true}};
  const double converted = Div(power, divisor);
  if (!vertex::PowerPlausible(converted)) throw VertexFault{{}, {meridian, power, h, divisor, converted, false}};
  return converted;
}

}  // namespace

ZeroConversion ConvertToZero(const TRefraction& param) {
  ZeroConversion z;
  z.result = param;
  z.withDistance = param.HSA > 0.0;
  try {
    if (z.withDistance) {
      z.h = Checked(0.001 * param.HSA);
      z.sph = Checked(param.Sph);
      z.total = Checked(param.Sph + param.Cyl);
      z.sphAtZero = VertexPower(z.sph, z.h, "Sphäre der Minuszylinderform");
      z.totalAtZero = VertexPower(z.total, z.h, "Sphäre + Zylinder");
      z.result.Sph = z.sphAtZero;
      z.result.Cyl = Checked(z.totalAtZero - z.sphAtZero);
      z.converted = true;
    }
    Checked(z.result.Sph);
    Checked(z.result.Cyl);
    Checked(z.result.Axis);
    Checked(z.result.HSA);
  } catch (const VertexFault& fault) {
    z.refusal = fault.refusal;
    z.failed = true;
  } catch (const ArithmeticFault&) {
    z.failed = true;
  }
  return z;
}

void RecordZeroConversion(TTrace& trace, const ZeroConversion& z) {
  if (z.refusal) {
    const vertex::Refusal& r = *z.refusal;
    const std::string head = std::string("Umrechnung auf HSA 0 nicht möglich: ") + r.meridian;
    if (r.byDivisor)
      trace.Value(head + " {} mit d = {}: 1 - d · F = {<} liegt unter {}",
                  {Dpt(r.power), {r.distance, 3, "m", {}}, Plain(r.divisor, 3), Plain(vertex::kMinDivisor, 2)});
    else
      trace.Value(head + " {} mit d = {} ergäbe {}, mehr als {}",
                  {Dpt(r.power), {r.distance, 3, "m", {}}, Dpt(r.converted, {}, 3), Dpt(vertex::kMaxPower)});
  } else if (z.converted) {
    trace.Value(
        "Überrefraktion bei HSA 0: F / (1 - d · F) mit d = HSA / 1000 = {}: "
        "sph {} wird {}, sph + zyl {} wird {}, zyl = {} - ({}) = {}, Achse {}",
        {{z.h, 3, "m", {}},
         Dpt(z.sph),
         Dpt(z.sphAtZero, "overSph0", 3),
         Dpt(z.total),
         Dpt(z.totalAtZero, {}, 3),
         Dpt(z.totalAtZero, {}, 3),
         Dpt(z.sphAtZero, {}, 3),
         Dpt(z.result.Cyl, "overCyl0", 3),
         Degrees(z.result.Axis, "overAxis0", 1)});
  } else if (!z.withDistance) {
    trace.Value(
        "Überrefraktion bei HSA 0: kein HSA, sph {}, zyl {}, Achse {} bleiben",
        {Dpt(z.result.Sph, "overSph0", 3), Dpt(z.result.Cyl, "overCyl0", 3), Degrees(z.result.Axis, "overAxis0", 1)});
  }
}

}  // namespace toric::detail

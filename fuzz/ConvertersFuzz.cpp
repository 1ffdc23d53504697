// The two converter pages' workflows: an eyeglass refraction carried to vertex distance 0
// and the conversion between a Q-value and a mean eccentricity.
//
// Input (see FuzzSupport.h): sphere, cylinder, axis and vertex distance of the vertex-
// distance page, then the Q-value and the mean eccentricity of the Q-value page.
#include "workflows/Converters.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const char sep = input.separator;
  using namespace workflows::convert;

  // Vertex-distance page. Leaving the cylinder may fill it in and decides the axis.
  const std::string_view sphText = input.Next();
  std::string cylText(input.Next());
  const std::string_view axisText = input.Next();
  const std::string_view hsaText = input.Next();
  const CylLeave leave = CylinderLeft(cylText);
  if (leave.newText) {
    fuzz::CheckShown("cylinder", *leave.newText);
    cylText = *leave.newText;
  }
  const double sph = fuzz::FieldValue(sphText, kHsaSph);
  const double cyl = fuzz::FieldValue(cylText, kHsaCyl);
  const double axis = leave.axisNeeded ? fuzz::FieldValue(axisText, kHsaAxis) : 0.0;
  const double hsa = fuzz::FieldValue(hsaText, kHsaHsa);
  (void)HsaInputsComplete(sphText, cylText, axisText, leave.axisNeeded, hsaText);
  TCalculationToric calculate1;
  if (const auto r = ConvertHSA(calculate1, sph, leave.axisNeeded ? cyl : 0.0, axis, hsa, sep)) {
    fuzz::Require(std::isfinite(r->sph0) && std::isfinite(r->cyl0) && std::isfinite(r->axis0),
                  "a converted refraction is finite");
    for (const auto& text : {r->sphText, r->cylText, r->axisText}) {
      fuzz::CheckShown("refraction at 0", text);
      fuzz::Require(!text.empty(), "a converted refraction shows every value");
    }
  }

  // Q-value page: its fields report no range violation.
  const double q = fuzz::FieldValue(input.Next(), kQ, false);
  const double e = fuzz::FieldValue(input.Next(), kExc, false);
  if (const auto ecc = QToEccentricity(q)) {
    fuzz::Require(std::isfinite(*ecc), "an eccentricity from a Q-value is finite");
    fuzz::CheckShown("eccentricity", orvek::FormatFixed(*ecc, kExc.digits, sep));
  }
  if (const auto qv = EccentricityToQ(e)) {
    fuzz::Require(std::isfinite(*qv), "a Q-value from an eccentricity is finite");
    fuzz::CheckShown("Q-value", orvek::FormatFixed(*qv, kQ.digits, sep));
  }
  return 0;
}

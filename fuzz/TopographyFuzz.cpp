// The topography workflow of one eye as the page runs it: the central group, the sagittal
// group, the meridional and mean eccentricities, the direction labels and the steep axis.
//
// Input (see FuzzSupport.h): the fields rfl, aflm, rst, rs1 to rs4 and the measuring
// angle, then a whole number for the direction labels.
#include "workflows/Topography.h"

#include <charconv>
#include <cstdint>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const char sep = input.separator;
  using namespace workflows::topo;

  TopoEye eye;
  eye.rfl = fuzz::FieldValue(input.Next(), kRfl);
  eye.aflm = fuzz::FieldValue(input.Next(), kAflm);
  eye.rst = fuzz::FieldValue(input.Next(), kRst);
  for (size_t i = 0; i < eye.rs.size(); ++i) eye.rs[i] = fuzz::FieldValue(input.Next(), *kInputFields[3 + i]);
  eye.mw = fuzz::FieldValue(input.Next(), kMw);

  TCornea cornea;
  const TopoEyeResult r = UpdateEye(cornea, eye, sep);
  // A group shown holds numbers in every field (an empty one would hide a value that is
  // no number); a meridional eccentricity may stay empty when it cannot be computed.
  if (r.central) {
    for (const auto& text : {r.central->axis1, r.central->toriCentr, r.central->hhAstigCentr}) {
      fuzz::CheckShown("central group", text);
      fuzz::Require(!text.empty(), "the central group shows every value");
    }
    for (const auto& label : r.central->labels) fuzz::CheckShown("direction", label);
  }
  if (r.toriPeri) {
    fuzz::CheckShown("peripheral toricity", *r.toriPeri);
    fuzz::Require(!r.toriPeri->empty(), "the peripheral toricity is shown");
  }
  for (const auto& e : r.eccentricities) fuzz::CheckShown("eccentricity", e);
  if (r.em) {
    fuzz::CheckShown("mean eccentricity", *r.em);
    fuzz::Require(!r.em->empty(), "the mean eccentricity is shown");
  }
  fuzz::Require(!r.showTransfer || (r.em && !r.em->empty()), "a transfer is offered only with a mean eccentricity");
  fuzz::CheckShown("steep axis", SteepAxisText(eye.aflm, sep));
  for (const auto& e : MeridionalEccentricities(eye, sep)) fuzz::CheckShown("eccentricity", e);

  const std::string_view line = input.Next();
  int axis = 0;
  if (std::from_chars(line.data(), line.data() + line.size(), axis).ec == std::errc())
    for (const auto& label : SetLabels(axis)) fuzz::CheckShown("direction", label);
  return 0;
}

// quon-calc topo: the topography page's values of one eye.

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "QuonCalc.h"
#include "engine/CorneaObject.h"
#include "fields/OrvekValue.h"
#include "workflows/Topography.h"

namespace cli {

int RunTopo(const std::vector<std::string>& args, Context& context) {
  namespace topo = workflows::topo;
  const Options options(args, {"rfl", "rst", "aflm", "rs1", "rs2", "rs3", "rs4", "mw"}, {"json"});
  const char sep = context.separator;

  // -99 is the fields' "no value" (within the axis field's range): refused, as fit does.
  topo::TopoEye eye;
  eye.rfl = ReadSetField(options, "rfl", topo::kRfl, sep);
  eye.aflm = ReadSetField(options, "aflm", topo::kAflm, sep);
  eye.rst = ReadSetField(options, "rst", topo::kRst, sep);
  eye.rs[0] = ReadSetField(options, "rs1", topo::kRs1, sep);
  eye.rs[1] = ReadSetField(options, "rs2", topo::kRs2, sep);
  eye.rs[2] = ReadSetField(options, "rs3", topo::kRs3, sep);
  eye.rs[3] = ReadSetField(options, "rs4", topo::kRs4, sep);
  eye.mw = options.Has("mw") ? ReadSetField(options, "mw", topo::kMw, sep)
                             : 30.0;  // the page's preset angle

  TCornea cornea;
  const topo::TopoEyeResult r = topo::UpdateEye(cornea, eye, sep);
  // The meridians the sagittal radii are used for, named as the page names them.
  const std::array<std::string, 4> labels = topo::DirectionLabels(eye.aflm);
  // A text the page leaves empty is a value that cannot be computed.
  auto computed = [](const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
  };
  std::array<std::optional<std::string>, 4> eccentricities;
  for (size_t i = 0; i < 4; ++i) eccentricities[i] = computed(r.eccentricities[i]);

  if (options.Flag("json")) {
    // Numbers as the page shows them, rounded to its decimals; null for a value that
    // cannot be computed.
    JsonObject json;
    auto shown = [&json](std::string_view key, std::optional<double> value, int digits) {
      const std::string text = value ? orvek::FormatFixed(*value, digits, '.') : std::string();
      double rounded = 0.0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), rounded);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        json.Null(key);
      else
        json.Number(key, rounded);
    };
    auto when = [](bool known, double value) {
      return known ? std::optional<double>(value) : std::nullopt;
    };
    shown("centralAstig", when(r.central.has_value(), cornea.CentralAstig()), 2);
    shown("hhAstig", when(r.central.has_value(), cornea.HHAstig()), 2);
    shown("peripherAstig", when(r.toriPeri.has_value(), cornea.PeripherAstig()), 2);
    shown("epsMittel", when(r.em.has_value(), cornea.epsMittel()), 2);
    const auto values = topo::MeridionalEccentricityValues(eye);
    static const char* const kEccentricityKeys[] = {"e1", "e2", "e3", "e4"};
    for (size_t i = 0; i < 4; ++i) shown(kEccentricityKeys[i], values[i], 2);
    shown("axis1", when(r.central.has_value(), eye.aflm + 90.0), 0);
    json.Strings("labels", std::vector<std::string>(labels.begin(), labels.end()));
    context.out << json.Text();
    return kExitOk;
  }

  // A value with its unit, or the dash without one.
  auto line = [&context](std::string_view label, const std::optional<std::string>& text,
                         std::string_view unit) {
    context.out << label << ": ";
    if (text)
      context.out << *text << unit;
    else
      context.out << kNoResult;
    context.out << "\n";
  };
  std::optional<std::string> toriCentr, hhAstigCentr, axis1;
  if (r.central) {
    toriCentr = r.central->toriCentr;
    hhAstigCentr = r.central->hhAstigCentr;
    axis1 = r.central->axis1;
  }
  line("Torizität zentral", toriCentr, " mm");
  line("Astig. HH zentral", hhAstigCentr, " dpt");
  line("Torizität peripher", r.toriPeri, " mm");
  line("Exzentr. gesamt", r.em, "");
  for (size_t i = 0; i < 4; ++i) line("Exzentr. " + labels[i], eccentricities[i], "");
  line("Achse steil", axis1, "°");
  return kExitOk;
}

}  // namespace cli

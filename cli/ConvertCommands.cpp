// quon-calc hsa and quon-calc q: the two converter pages.

#include <string>
#include <vector>

#include "QuonCalc.h"
#include "workflows/Common.h"
#include "workflows/Converters.h"

namespace cli {

namespace convert = workflows::convert;

int RunHsa(const std::vector<std::string>& args, Context& context) {
  // "sph", "cyl", "axis" and "hsa" take values and "json" is a flag. The fields are read in that
  // order, so the first bad one is the one reported.
  const Options options(args, {"sph", "cyl", "axis", "hsa"}, {"json"});
  const char sep = context.separator;
  const double sph = ReadField(options, "sph", convert::kHsaSph, sep);
  // An empty cylinder field becomes 0.
  const auto cylValue = ReadOptionalField(options, "cyl", convert::kHsaCyl, sep);
  const double cyl = cylValue ? *cylValue : 0.0;
  const bool axisNeeded = convert::AxisNeeded(cyl);
  double axis = 0.0;
  // Whether an axis is needed depends on the cylinder. An --axis given when none is needed is
  // refused rather than ignored.
  if (axisNeeded)
    axis = ReadField(options, "axis", convert::kHsaAxis, sep);
  else if (options.Has("axis"))
    throw Failure{kExitInput,
                  "Ohne Zylinder wird keine Achse verwendet; --axis ist hier nicht zulässig."};
  const double hsa = ReadField(options, "hsa", convert::kHsaHsa, sep);

  const TCalculationToric engine;
  // An empty result means the engine could not convert, which gives kExitCheck with the page's
  // message.
  const auto r = convert::ConvertHSA(engine, sph, cyl, axis, hsa, sep);
  if (!r) throw Failure{kExitCheck, std::string(workflows::kMsgVertexConversion)};

  // JSON writes the raw numbers. Plain output writes the converter's texts, which are already
  // formatted with the separator.
  if (options.Flag("json")) {
    JsonObject json;
    json.Number("sph0", r->sph0).Number("cyl0", r->cyl0).Number("axis0", r->axis0);
    context.out << json.Text();
    return kExitOk;
  }
  context.out << "Auf HSA0 umgerechnete Werte:\n"
              << "Sph.: " << r->sphText << "\n"
              << "Zyl.: " << r->cylText << "\n";
  // The axis line appears only when a cylinder made it needed.
  if (axisNeeded) context.out << "Achse: " << r->axisText << "\n";
  context.out << "HSA: 0\n";
  return kExitOk;
}

int RunQ(const std::vector<std::string>& args, Context& context) {
  const Options options(args, {"q", "ecc"}, {"json"});
  const bool hasQ = options.Has("q"), hasEcc = options.Has("ecc");
  // One comparison catches both cases: both options given, or neither.
  if (hasQ == hasEcc)
    throw Failure{kExitInput, "Bitte genau eine Angabe: --q (Q-Wert) oder --ecc (Mittlere Exzentrizität)."};
  const orvek::FieldSpec& field = hasQ ? convert::kQ : convert::kExc;
  // The Q-value page's fields round to their step but report no range violation.
  const double value =
      *ReadOptionalField(options, hasQ ? "q" : "ecc", field, context.separator, false);
  const auto result = hasQ ? convert::QToEccentricity(value) : convert::EccentricityToQ(value);
  // An empty result is the converter treating the value as an empty field, as the message below
  // says, so it is an input error.
  if (!result)
    throw Failure{kExitInput, "Der Wert für [" + std::string(field.displayName) +
                                  "] gilt als leeres Feld (-999 oder kleiner); es wird nichts umgerechnet."};
  const std::string_view key = hasQ ? "ecc" : "q";
  if (options.Flag("json")) {
    JsonObject json;
    json.Number(key, *result);
    context.out << json.Text();
    return kExitOk;
  }
  // The plain line names the target field and always shows two decimals. The JSON key names the
  // quantity computed.
  const orvek::FieldSpec& target = hasQ ? convert::kExc : convert::kQ;
  context.out << target.displayName << ": "
              << orvek::FormatFixed(*result, 2, context.separator) << "\n";
  return kExitOk;
}

}  // namespace cli

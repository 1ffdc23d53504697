// The numeric field's value rules: reading a typed text, rounding it to the field's step,
// writing it back, reading it again; and fixed-point writing of any double, held against
// the double's exact decimal expansion.
//
// Input: the first byte picks one of the program's field configurations, the second the
// decimals for the free fixed-point check, the next eight are a double for it; the rest
// is the typed text.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ExactFixed.h"
#include "FuzzSupport.h"
#include "workflows/Converters.h"
#include "workflows/FirstFit.h"
#include "workflows/Refit.h"
#include "workflows/Topography.h"

namespace {

const std::vector<const orvek::FieldSpec*>& Fields() {
  static const std::vector<const orvek::FieldSpec*> fields = [] {
    std::vector<const orvek::FieldSpec*> all;
    for (const auto* f : workflows::firstfit::InputFields()) all.push_back(f);
    for (const auto* f : workflows::firstfit::ResultFields()) all.push_back(f);
    for (const auto* f : workflows::refit::kFields) all.push_back(f);
    for (const auto* f : workflows::topo::kInputFields) all.push_back(f);
    all.push_back(&workflows::topo::kAxis1);
    for (const auto* f : {&workflows::convert::kHsaSph, &workflows::convert::kHsaCyl, &workflows::convert::kHsaAxis,
                          &workflows::convert::kHsaHsa, &workflows::convert::kQ, &workflows::convert::kExc})
      all.push_back(f);
    return all;
  }();
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 10) return 0;
  const orvek::FieldSpec& field = *Fields()[data[0] % Fields().size()];
  const int digits = data[1] % (orvek::kMaxDigits + 3) - 1;  // -1 .. kMaxDigits + 1
  double raw = 0;
  std::memcpy(&raw, data + 2, sizeof raw);
  const std::string typed(reinterpret_cast<const char*>(data + 10), size - 10);

  // Fixed-point writing of any double: exactly rounded, halves away from zero.
  for (char separator : {'.', ','}) {
    const std::string text = orvek::FormatFixed(raw, digits, separator);
    const int kept = digits < 0 ? 0 : (digits > orvek::kMaxDigits ? orvek::kMaxDigits : digits);
    fuzz::Require(text == ExactFixed(raw, kept, separator), "FormatFixed writes the exactly rounded value");
    fuzz::CheckShown("FormatFixed", text);
  }
  if (const auto steps = orvek::RoundToStep(raw, field.step))
    fuzz::Require(std::isfinite(*steps), "RoundToStep gives a finite value or none");

  // Leaving the field with the typed text.
  for (bool forceSign : {false, true}) {
    const orvek::ExitResult r = orvek::FormatOnExit(typed, field.step, field.digits, forceSign);
    if (r.status != orvek::ExitResult::Status::Formatted) {
      fuzz::Require(r.text == typed, "a text that is not formatted stays as typed");
      continue;
    }
    fuzz::CheckShown("field text after leaving", r.text);
    fuzz::Require(std::isfinite(r.value), "a formatted value is finite");
    std::string expected = orvek::FormatFixed(r.value, field.digits, '.');
    if (forceSign && r.value > 0) expected.insert(expected.begin(), '+');
    fuzz::Require(r.text == expected, "the text is the rounded value with the field's decimals");
    // The rounded value is the nearest multiple of the step to the typed number.
    const auto parsed = orvek::StringToFloat(orvek::DeleteSpace(typed));
    fuzz::Require(parsed.has_value(), "a formatted text was readable");
    const double steps = r.value / field.step;
    fuzz::Require(std::fabs(steps - std::nearbyint(steps)) <= 1e-6 * std::fmax(1.0, std::fabs(steps)),
                  "the value is a whole number of steps");
    fuzz::Require(std::fabs(r.value - *parsed) <= field.step * (0.5 + 1e-6) + 1e-9 * std::fabs(*parsed),
                  "the value lies within half a step of the typed number");
    // Read back as the page reads the field: the same value.
    fuzz::Require(orvek::ReadValue(r.text, field.step, field.defaultValue) == r.value,
                  "the formatted text reads back as its value");
  }

  // Reading the text as it stands, as the page does for a field not yet left.
  const double read = orvek::ReadValue(typed, field.step, field.defaultValue);
  fuzz::Require(std::isfinite(read), "a field always reads as a finite value");
  return 0;
}

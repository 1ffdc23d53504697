#pragma once
// Shared pieces of the fuzz targets: the input read as lines of typed text, values read as
// the page's fields read them, and the check that no text a user would see holds a number
// that is not finite ("nan", "inf" in any spelling; tests/ShownNumbers.h).
//
// Input format of the workflow targets, one item a line:
//   first line "."    the decimal separator is a point (anything else: a comma)
//   "7,80"            a typed field text: rounded, formatted and range-checked as the
//                     page's field does it (a value out of range empties the field)
//   "#1e308"          a number handed to the workflow as it stands, past the field's
//                     rounding and range check ("#nan", "#-inf" and so on)
//   "yyn"             answers for the questions put (prism, BTX), in order; no answer: no

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ShownNumbers.h"
#include "fields/OrvekValue.h"

namespace fuzz {

struct Input {
  explicit Input(const unsigned char* data, size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    while (!all.empty()) {
      const size_t end = all.find('\n');
      lines.emplace_back(all.substr(0, end));
      all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
    }
    if (!lines.empty() && lines.front() == ".") {
      separator = '.';
      lines.erase(lines.begin());
    }
  }

  // The next line, or an empty one when none is left.
  std::string_view Next() { return next < lines.size() ? lines[next++] : std::string_view(); }

  // The next answer to a question: 'y' or 'j' for yes; anything else, or none, for no.
  bool Answer() {
    if (answers.empty()) answers = Next();
    if (answers.empty()) return false;
    const char c = answers.front();
    answers.remove_prefix(1);
    return c == 'y' || c == 'j';
  }

  std::vector<std::string_view> lines;
  size_t next = 0;
  char separator = ',';
  std::string_view answers;
};

// A value as the page's field holds it after the text was typed and the field left.
inline double FieldValue(std::string_view text, const orvek::FieldSpec& field, bool checkRange = true) {
  if (!text.empty() && text.front() == '#') {
    text.remove_prefix(1);
    double raw = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), raw);
    if (ec == std::errc::result_out_of_range) return text.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    return ec == std::errc() ? raw : field.defaultValue;
  }
  const auto r = orvek::FormatOnExit(text, field);
  if (r.status != orvek::ExitResult::Status::Formatted) {
    // Empty or unreadable: the default value; unreadable and too large also count as out
    // of range where the range is checked, and the emptied field reads as default too.
    return field.defaultValue;
  }
  if (checkRange && orvek::IsOutOfRange(r.value, field.minValue, field.maxValue)) return field.defaultValue;
  return orvek::ReadValue(r.text, field.step, field.defaultValue);
}

// Every word typed into an input, which the program may show back as it was typed.
inline std::vector<std::string_view> TypedWords(const Input& input) {
  std::vector<std::string_view> words;
  for (std::string_view line : input.lines)
    for (std::string_view w : TextWords(line)) words.push_back(w);
  return words;
}

// Stops the run with a report when a shown text holds a non-finite number.
inline void CheckShown(std::string_view what, std::string_view text, const std::vector<std::string_view>& typed = {}) {
  if (!ShowsNonFinite(text, typed)) return;
  std::fprintf(stderr, "A shown text holds a non-finite number: %.*s = \"%.*s\"\n", static_cast<int>(what.size()),
               what.data(), static_cast<int>(text.size()), text.data());
  std::abort();
}

// Stops the run with a report when a claim about the results fails.
inline void Require(bool ok, const char* claim) {
  if (ok) return;
  std::fprintf(stderr, "Failed: %s\n", claim);
  std::abort();
}

}  // namespace fuzz

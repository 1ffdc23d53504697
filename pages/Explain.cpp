/*
 * Turns trace entries into readable lines. Each "{}" in an entry's text is replaced, in order, by
 * the next of its numbers, formatted with the given decimal separator and unit. Stop entries are
 * prefixed with "Abbruch: ".
 */
#include "pages/Explain.h"

#include <cmath>

#include "controls/OrvekValue.h"

namespace pages {

std::string ExplainNumber(const TTraceNumber& number, char separator) {
  // A NaN or infinite value shows as a dash instead of digits.
  if (!std::isfinite(number.value)) return "–";
  std::string text = orvek::FormatFixed(number.value, number.digits, separator);
  if (number.unit.empty()) return text;
  // Degrees follow the number directly, other units after a blank.
  return number.unit == "°" ? text + number.unit : text + " " + number.unit;
}

std::string ExplainText(const TTraceEntry& entry, char separator) {
  std::string line;
  size_t next = 0;
  for (size_t i = 0; i < entry.text.size(); ++i) {
    // A "{}" with no number left stays as written, and surplus numbers are dropped. Example: "{}
    // bis {}" with one number gives the formatted number followed by " bis {}".
    if (entry.text.compare(i, 2, "{}") == 0 && next < entry.numbers.size()) {
      line += ExplainNumber(entry.numbers[next++], separator);
      // Steps over the closing brace of the placeholder.
      ++i;
    } else {
      line += entry.text[i];
    }
  }
  return line;
}

std::string ExplainLine(const TTraceEntry& entry, char separator) {
  const std::string text = ExplainText(entry, separator);
  return entry.kind == TTraceEntry::Kind::Stop ? "Abbruch: " + text : text;
}

std::vector<std::string> ExplainLines(const TTrace& trace, char separator) {
  std::vector<std::string> lines;
  lines.reserve(trace.Entries().size());
  for (const TTraceEntry& entry : trace.Entries()) lines.push_back(ExplainLine(entry, separator));
  return lines;
}

}  // namespace pages

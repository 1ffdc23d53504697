#include "workflows/Explain.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "fields/OrvekValue.h"

namespace workflows {

std::string ExplainNumber(const TTraceNumber& number, char separator) {
  if (!std::isfinite(number.value)) return "–";
  std::string text = orvek::FormatFixed(number.value, number.digits, separator);
  if (number.unit.empty()) return text;
  // Degrees follow the number directly, other units after a blank.
  return number.unit == "°" ? text + number.unit : text + " " + number.unit;
}

namespace {

// More decimals a value of a strict comparison may take to show on which side it lies.
constexpr int kMoreDigits = 4;

// The number a text written with '.' stands for.
std::optional<double> Written(const TTraceNumber& number, int digits) {
  const std::string text = orvek::FormatFixed(number.value, digits, '.');
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A value that lies strictly above (relation +1) or below (-1) its partner, written so that
// the account reads true: where the two would be written alike, or the wrong way round,
// with as many more decimals as it takes; where even those show no difference (a value that
// differs from its partner only in the last bits of its stored number), with its decimals
// and the words saying where the stored number lies: "0,65 (gespeichert knapp über 0,65)".
std::string StrictNumber(const TTraceNumber& number, const TTraceNumber& partner, int relation,
                         char separator) {
  const auto other = Written(partner, partner.digits);
  if (!other || !std::isfinite(number.value)) return ExplainNumber(number, separator);
  for (int digits = number.digits; digits <= number.digits + kMoreDigits; ++digits) {
    const auto value = Written(number, digits);
    if (value && (relation > 0 ? *value > *other : *value < *other)) {
      TTraceNumber shown = number;
      shown.digits = digits;
      return ExplainNumber(shown, separator);
    }
  }
  const char* const where = relation > 0 ? " (gespeichert knapp über " : " (gespeichert knapp unter ";
  return ExplainNumber(number, separator) + where + ExplainNumber(partner, separator) + ")";
}

// A placeholder at pos: "{}", or "{<}", "{>}" with an optional partner offset ("{<-3}").
// Returns its length (0 when there is none), its relation and the partner's offset.
size_t Placeholder(std::string_view text, size_t pos, int& relation, int& offset) {
  relation = 0;
  offset = 1;
  if (pos >= text.size() || text[pos] != '{') return 0;
  size_t i = pos + 1;
  if (i < text.size() && (text[i] == '<' || text[i] == '>')) {
    relation = text[i] == '>' ? 1 : -1;
    ++i;
    const size_t digitsFrom = i;
    if (i < text.size() && text[i] == '-') ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i > digitsFrom) {
      const auto [end, ec] = std::from_chars(text.data() + digitsFrom, text.data() + i, offset);
      if (ec != std::errc() || end != text.data() + i) return 0;
    }
  }
  if (i >= text.size() || text[i] != '}') return 0;
  return i + 1 - pos;
}

}  // namespace

std::string ExplainText(const TTraceEntry& entry, char separator) {
  std::string line;
  const std::vector<TTraceNumber>& numbers = entry.numbers;
  size_t next = 0;
  for (size_t i = 0; i < entry.text.size();) {
    int relation = 0, offset = 1;
    const size_t length = Placeholder(entry.text, i, relation, offset);
    if (length == 0 || next >= numbers.size()) {
      line += entry.text[i++];
      continue;
    }
    const long long partner = static_cast<long long>(next) + offset;
    if (relation != 0 && offset != 0 && partner >= 0 &&
        partner < static_cast<long long>(numbers.size()))
      line += StrictNumber(numbers[next], numbers[static_cast<size_t>(partner)], relation, separator);
    else
      line += ExplainNumber(numbers[next], separator);
    ++next;
    i += length;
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

std::optional<double> NamedValue(const TTrace& trace, std::string_view name) {
  std::optional<double> value;
  for (const TTraceEntry& entry : trace.Entries())
    for (const TTraceNumber& number : entry.numbers)
      if (!number.name.empty() && number.name == name) value = number.value;
  return value;
}

std::vector<std::string> EyeAccount::Lines(bool resultShown, std::string_view noResult, char separator) const {
  if (resultShown && result_) return ExplainLines(*result_, separator);
  std::vector<std::string> lines{std::string(noResult)};
  if (refused_)
    for (std::string& line : ExplainLines(*refused_, separator)) lines.push_back(std::move(line));
  return lines;
}

}  // namespace workflows

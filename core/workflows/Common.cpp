/*
 * Builds the German messages the pages show for entered or computed values outside a field's
 * range, and holds small text helpers the pages share. CheckResultRange rounds a result the way
 * its field shows it, compares that with the field's bounds and, when it lies outside, asks
 * ResultOutOfRangeMessage for the sentence.
 */
#include "workflows/Common.h"

#include <cmath>
#include <iterator>

namespace workflows {

std::string OutOfRangeMessage(std::string_view displayName, double minValue, double maxValue,
                              char separator, bool takesDioptres) {
  std::string message = "Der angegebene Wert für [" + std::string(displayName) +
                        "] ist außerhalb des zulässigen Bereichs von " +
                        orvek::FormatFixed(minValue, 2, separator) + " bis " +
                        orvek::FormatFixed(maxValue, 2, separator);
  // For fields that take keratometer readings, the dioptre note follows on a line of its own.
  if (takesDioptres) message += "\n" + orvek::DioptreReadingNote(separator);
  return message;
}

std::string OutOfRangeMessage(const orvek::FieldSpec& field, char separator) {
  return OutOfRangeMessage(field.displayName, field.minValue, field.maxValue, separator,
                           field.takesDioptres);
}

std::string ResultOutOfRangeMessage(ResultQuantity quantity, double value,
                                    const orvek::FieldSpec& field, char separator) {
  std::string subject;
  std::string unit;
  switch (quantity) {
    case ResultQuantity::Power:
      subject = "Die berechnete Linsenstärke";
      unit = "dpt";
      break;
    case ResultQuantity::Radius:
      subject = "Der berechnete Radius";
      unit = "mm";
      break;
    case ResultQuantity::Diameter:
      subject = "Der berechnete Durchmesser";
      unit = "mm";
      break;
  }
  auto fixed = [&](double v) { return orvek::FormatFixed(v, field.digits, separator); };
  // A NaN or infinite value is left out of the sentence, but the range is still named.
  if (IsNumber(value)) subject += " von " + fixed(value) + " " + unit;
  return subject + " liegt außerhalb des Bereichs von " + fixed(field.minValue) + " bis " +
         fixed(field.maxValue) + " " + unit + ".";
}

std::optional<std::string> CheckResultRange(ResultQuantity quantity, double value,
                                            const orvek::FieldSpec& field, char separator) {
  // Compared as the field shows the value: 4.9999999999999996 shows, and counts as, 5.00.
  // Powers of ten up to 10^22 are exact doubles; a table spares the pow call.
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // Negative decimal counts or counts above 22 fall back to pow.
  const double scale = field.digits >= 0 && field.digits < static_cast<int>(std::size(kPow10))
                           ? kPow10[field.digits]
                           : std::pow(10.0, field.digits);
  // With two decimals, 30.004 becomes 3000.4, rounds to 3000 and is judged as 30.00.
  const double shown = std::round(value * scale) / scale;
  // NaN or infinity fails IsNumber and always gets the message.
  if (IsNumber(shown) && !orvek::IsOutOfRange(shown, field.minValue, field.maxValue))
    return std::nullopt;
  return ResultOutOfRangeMessage(quantity, value, field, separator);
}

bool IsNumber(double value) { return std::isfinite(value); }

bool SameLetters(std::string_view a, std::string_view b) {
  // Folds only a to z, so the result does not depend on the C locale; all other bytes must match
  // exactly.
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

std::string_view Trimmed(std::string_view text) {
  // Space, tab, CR and LF count as blanks here; an all-blank text gives an empty view.
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace workflows

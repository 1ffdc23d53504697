#include "fields/OrvekValue.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvek {

std::string DeleteSpace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the accepted number syntax on [pos, end) and returns whether it matches.
bool MatchesNumber(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissaDigits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      ++mantissaDigits;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
      ++i;
      ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

}  // namespace

std::optional<double> StringToFloat(std::string_view text) {
  std::string s(text);
  if (s.find('.') == std::string::npos) {
    const auto comma = s.find(',');
    if (comma != std::string::npos) s[comma] = '.';
  }
  size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  std::string_view body(s);
  body.remove_prefix(start);
  if (!MatchesNumber(body)) return std::nullopt;

  bool negative = false;
  if (body.front() == '+' || body.front() == '-') {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value,
                                         std::chars_format::general);
  if (ec != std::errc() || ptr != body.data() + body.size() || !std::isfinite(value))
    return std::nullopt;
  return negative ? -value : value;
}

namespace {

// Nearest multiple of step for a typed decimal text, computed exactly in decimal, so that
// a typed half such as 1.005 at step 0.01 goes up as written rather than down because
// of its binary representation. Texts and steps it cannot handle exactly in 64-bit
// integers (long mantissas, large exponents, steps that are not a whole number of
// millionths or are larger than 2147) are left to the binary rounding (exact false).
struct DecimalRounding {
  std::optional<double> value;
  bool exact = false;
  bool tooLarge = false;
};

using u64 = std::uint64_t;
// Bound of numerators and denominators: with a step below 2^31 millionths, every sum and
// product below stays under 2^64, and a numerator above it means more than 2^31 steps.
constexpr u64 kSafe = u64{1} << 62;

u64 Pow10(int n) {
  u64 r = 1;
  while (n-- > 0) r *= 10;
  return r;
}

// A whole number with optional sign, at most four digits (an exponent).
std::optional<int> ReadExponent(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || s.size() > 4) return std::nullopt;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return negative ? -value : value;
}

// The double nearest to units millionths.
double FromMillionths(long long units) {
  const bool negative = units < 0;
  const u64 magnitude = negative ? u64(0) - static_cast<u64>(units) : static_cast<u64>(units);
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
  std::string s(digits, end);
  if (s.size() < 7) s.insert(0, 7 - s.size(), '0');
  s.insert(s.size() - 6, 1, '.');
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  if (v == 0.0) return 0.0;
  return negative ? -v : v;
}

DecimalRounding RoundDecimalText(std::string_view text, double step) {
  DecimalRounding r;
  if (step == 0.0) step = 1.0;
  if (!std::isfinite(step) || step <= 0.0 || step > 2147.0) return r;
  const double scaled = step * 1e6;
  const long long sn = std::llround(scaled);
  if (sn <= 0 || std::fabs(scaled - static_cast<double>(sn)) > 1e-6) return r;

  std::string s(text);
  if (s.find('.') == std::string::npos) {
    const auto comma = s.find(',');
    if (comma != std::string::npos) s[comma] = '.';
  }
  size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return r;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  std::string digits;
  int fracDigits = 0;
  bool point = false;
  for (; i < s.size() && (IsDigit(s[i]) || s[i] == '.'); ++i) {
    if (s[i] == '.') {
      point = true;
    } else {
      digits.push_back(s[i]);
      if (point) ++fracDigits;
    }
  }
  int exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    const auto e = ReadExponent(std::string_view(s).substr(i + 1));
    if (!e) return r;
    exponent = *e;
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.size() > 18) return r;
  const int e10 = exponent - fracDigits + 6;  // value / step = ±M · 10^e10 / sn
  if (e10 > 18 || e10 < -18) return r;

  u64 m = 0;
  for (char c : digits) m = m * 10 + static_cast<u64>(c - '0');  // below 10^18
  u64 num = m;
  u64 den = static_cast<u64>(sn);
  if (e10 >= 0) {
    const u64 p = Pow10(e10);
    if (m > kSafe / p) {  // more steps than a 32-bit count holds
      r.exact = true;
      r.tooLarge = true;
      return r;
    }
    num = m * p;
  } else {
    const u64 p = Pow10(-e10);
    if (den > kSafe / p) {
      den = kSafe;  // still above 2·num: the value rounds to 0 steps either way
    } else {
      den *= p;
    }
  }
  // k = floor(±num/den + 1/2), exact halves going up.
  long long k = 0;
  if (!negative) {
    const u64 q = (2 * num + den) / (2 * den);
    if (q > static_cast<u64>(std::numeric_limits<std::int32_t>::max())) {
      r.exact = true;
      r.tooLarge = true;
      return r;
    }
    k = static_cast<long long>(q);
  } else if (2 * num > den) {
    const u64 q = (2 * num - den + 2 * den - 1) / (2 * den);
    if (q > u64{1} << 31) {
      r.exact = true;
      r.tooLarge = true;
      return r;
    }
    k = -static_cast<long long>(q);
  }
  r.exact = true;
  r.value = FromMillionths(k * sn);  // |k·sn| < 2^31 · 2^31
  return r;
}

// Rounds a readable text to the step: exactly in decimal where possible.
std::optional<double> RoundText(std::string_view text, double parsed, double step, bool& tooLarge) {
  const DecimalRounding d = RoundDecimalText(text, step);
  tooLarge = d.tooLarge;
  if (d.exact) return d.value;
  const auto h = RoundToStep(parsed, step);
  tooLarge = !h.has_value();
  return h;
}

}  // namespace

std::optional<double> RoundToStep(double value, double step) {
  if (step == 0.0) step = 1.0;
  const double q = 1.0 / step;
  const double steps = std::floor(q * value + 0.5);
  if (!std::isfinite(steps) || steps > std::numeric_limits<int32_t>::max() ||
      steps < std::numeric_limits<int32_t>::min())
    return std::nullopt;
  const double result = steps / q;
  if (!std::isfinite(result)) return std::nullopt;
  return result;
}

namespace {

// Whether a finite value is a whole number of 10^-decimals (its binary fraction ends
// within that many places).
bool ExactWithDecimals(double value, int decimals) {
  if (value == 0.0) return true;
  int exponent = 0;
  double mantissa = std::frexp(std::fabs(value), &exponent);  // value = mantissa · 2^exponent
  // Drop trailing zero bits of the 53-bit mantissa to find the lowest set bit.
  auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
  int lowest = exponent - 53;
  while ((bits & 1u) == 0) {
    bits >>= 1;
    ++lowest;
  }
  return lowest >= -decimals;
}

}  // namespace

namespace {

// Most decimals and largest magnitude the integer path handles: with a 53-bit mantissa m
// and value = m · 2^e below 2^53 (so e <= 0), m · 10^digits stays below 2^63.
constexpr int kFastDigits = 3;
constexpr double kFastLimit = 9007199254740992.0;  // 2^53

constexpr std::uint64_t kPow10[kFastDigits + 1] = {1u, 10u, 100u, 1000u};

// Writes n units of the last of `digits` decimals backwards, ending at `end`: the
// decimals, the separator and the whole part (at least "0"). Returns the first character.
char* WriteUnits(std::uint64_t n, int digits, char separator, char* end) {
  char* p = end;
  for (int i = 0; i < digits; ++i) {
    *--p = static_cast<char>('0' + static_cast<int>(n % 10));
    n /= 10;
  }
  if (digits > 0) *--p = separator;
  do {
    *--p = static_cast<char>('0' + static_cast<int>(n % 10));
    n /= 10;
  } while (n != 0);
  return p;
}

// Fixed-point text of a finite value below 2^53 in magnitude with at most kFastDigits
// decimals, rounded exactly in 64-bit integers: the magnitude is m · 2^e with a whole m
// and e <= 0, so m · 10^digits · 2^e splits into a whole number of units of the last
// decimal and a remainder that decides the rounding; exact halves go away from zero.
// Gives the same text as the decimal expansion below, without its cost.
std::string FixedByIntegers(double value, int digits, char separator) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e = -1074;  // subnormal
  if (biased != 0) {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  const std::uint64_t scaled = m * kPow10[digits];  // below 2^63
  std::uint64_t units = 0;
  if (e >= 0) {
    units = scaled;  // e is 0 here: the value is below 2^53
  } else if (e > -64) {
    const int shift = -e;
    units = scaled >> shift;
    const std::uint64_t remainder = scaled - (units << shift);
    if (remainder >= (std::uint64_t{1} << (shift - 1))) ++units;  // at or above the half
  }  // else below 2^63 · 2^-64: under half a unit, so zero

  char buf[48];
  char* const end = buf + sizeof buf;
  char* p = WriteUnits(units, digits, separator, end);
  if (negative && units != 0) *--p = '-';
  return std::string(p, end);
}

}  // namespace

std::string FormatFixed(double value, int digits, char separator) {
  if (!std::isfinite(value)) return std::string();
  digits = std::clamp(digits, 0, kMaxDigits);
  if (digits <= kFastDigits && std::fabs(value) < kFastLimit) return FixedByIntegers(value, digits, separator);
  // Largest text: 309 integer digits, separator, kMaxDigits + 1 decimals.
  char buf[400];
  const double magnitude = std::fabs(value);
  // Correctly rounded to digits + 1 places: an exact half shows as a trailing 5 of an
  // exact expansion, which goes away from zero; everything else is rounded to nearest.
  std::to_chars_result out =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, digits + 1);
  if (out.ec != std::errc()) return std::string();
  std::string kept;
  if (out.ptr[-1] == '5' && ExactWithDecimals(magnitude, digits + 1)) {
    kept.assign(buf, out.ptr - 1);
    // Add one unit in the last kept place.
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0; --i) {
      char& c = kept[static_cast<size_t>(i)];
      if (c == '.') continue;
      if (c == '9') {
        c = '0';
      } else {
        ++c;
        break;
      }
    }
    if (i < 0) kept.insert(kept.begin(), '1');
  } else {
    out = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, digits);
    if (out.ec != std::errc()) return std::string();
    kept.assign(buf, out.ptr);
  }
  if (!kept.empty() && kept.back() == '.') kept.pop_back();  // digits 0 after a half
  const auto point = kept.find('.');
  if (point != std::string::npos) kept[point] = separator;
  const bool allZero = kept.find_first_not_of(std::string("0") + separator) == std::string::npos;
  if (std::signbit(value) && !allZero) kept.insert(kept.begin(), '-');
  return kept;
}

bool IsOutOfRange(double value, double minValue, double maxValue) {
  return value > maxValue || !(value >= minValue);
}

std::string DioptreReadingHint(char separator) {
  return "Radius in mm oder Keratometerwert in dpt (" + FormatFixed(kDioptreReadingMin, 2, separator) + " bis " +
         FormatFixed(kDioptreReadingMax, 2, separator) + ")";
}

std::string DioptreReadingNote(char separator) {
  return "Keratometerwerte von " + FormatFixed(kDioptreReadingMin, 2, separator) + " bis " +
         FormatFixed(kDioptreReadingMax, 2, separator) + " dpt werden ebenfalls angenommen.";
}

bool IsDioptreReading(double value) { return value >= kDioptreReadingMin && value <= kDioptreReadingMax; }

std::optional<double> RadiusFromDioptres(double dioptres, double step) {
  if (!std::isfinite(dioptres) || dioptres == 0.0) return std::nullopt;
  if (step == 0.0) step = 1.0;
  const long double radius = static_cast<long double>(kKeratometricPower) / static_cast<long double>(dioptres);
  // Counted in whole millionths of the step, as a typed value is rounded, so that an exact
  // half is not pushed down by the binary value of the step.
  const double scaled = step * 1e6;
  const long long sn = std::llround(scaled);
  if (sn <= 0 || std::fabs(scaled - static_cast<double>(sn)) > 1e-6 || !(std::fabs(radius) < 1e9L))
    return RoundToStep(static_cast<double>(radius), step);
  const long double steps = std::floor(radius * 1e6L / static_cast<long double>(sn) + 0.5L);
  return FromMillionths(static_cast<long long>(steps) * sn);
}

ExitResult FormatOnExit(std::string_view text, const FieldSpec& field) {
  return FormatOnExit(text, field.step, field.digits, false, field.takesDioptres);
}

ExitResult FormatOnExit(std::string_view text, double step, int digits, bool forceSign, bool takesDioptres) {
  ExitResult r;
  const std::string t = DeleteSpace(text);
  if (t.empty()) {
    r.status = ExitResult::Status::Empty;
    r.text = std::string(text);
    return r;
  }
  const auto x = StringToFloat(t);
  if (!x) {
    r.status = ExitResult::Status::Unreadable;
    r.text = std::string(text);
    return r;
  }
  bool tooLarge = false;
  const auto h = RoundText(t, *x, step, tooLarge);
  if (!h) {
    r.status = ExitResult::Status::TooLarge;
    r.text = std::string(text);
    return r;
  }
  r.status = ExitResult::Status::Formatted;
  r.value = *h;
  if (takesDioptres && IsDioptreReading(*h)) {
    if (const auto radius = RadiusFromDioptres(*h, step)) {
      r.dioptres = *h;
      r.value = *radius;
    }
  }
  r.text = FormatFixed(r.value, digits, '.');
  if (forceSign && r.value > 0) r.text.insert(r.text.begin(), '+');
  return r;
}

double ReadValue(std::string_view text, double step, double defaultValue, double factor) {
  if (text.empty()) return defaultValue;
  const auto x = StringToFloat(text);
  if (!x) return defaultValue;
  bool tooLarge = false;
  const auto h = RoundText(text, *x, step, tooLarge);
  if (!h) return defaultValue;
  const double v = *h / factor;
  // A factor of 0 would give infinity: such a reading counts as unreadable.
  return std::isfinite(v) ? v : defaultValue;
}

}  // namespace orvek

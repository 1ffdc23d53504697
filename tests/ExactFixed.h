#pragma once
// A slow, plainly correct reference for orvek::FormatFixed: the double's exact decimal
// expansion (every double has at most 1074 decimals), cut after `digits` decimals and
// rounded up in magnitude when the first dropped digit is 5 or more (so exact halves go
// away from zero). Tests and fuzz targets hold the fast version against it.

#include <charconv>
#include <cmath>
#include <string>

inline std::string ExactFixed(double value, int digits, char separator = '.') {
  if (!std::isfinite(value)) return std::string();
  static char buf[1500];
  const auto out = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 1100);
  if (out.ec != std::errc()) return "?";
  const std::string all(buf, out.ptr);
  const size_t point = all.find('.');
  std::string kept = all.substr(0, point) + all.substr(point + 1, static_cast<size_t>(digits));
  if (all[point + 1 + static_cast<size_t>(digits)] >= '5') {
    size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[i - 1];
  }
  if (digits > 0) kept.insert(kept.size() - static_cast<size_t>(digits), 1, separator);
  if (std::signbit(value) && kept.find_first_not_of(std::string("0") + separator) != std::string::npos)
    kept.insert(kept.begin(), '-');
  return kept;
}

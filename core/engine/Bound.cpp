#include "engine/Bound.h"

#include <cmath>

#include "engine/Hundredths.h"

namespace bound {

namespace {

// Decimals of a step: 0.01 has 2, 0.25 has 2, 1 has 0.
int DigitsOf(double step) {
  long double scaled = step;
  for (int digits = 0; digits < 6; ++digits, scaled *= 10.0L)
    if (std::fabs(scaled - std::round(scaled)) < 1e-9L) return digits;
  return 6;
}

// Whether a value lies on the rule's lower side.
bool Lower(long double value, long double limit, Compare compare) {
  switch (compare) {
    case Compare::Below: return value < limit;
    case Compare::UpTo: return value <= limit;
    case Compare::Above: return !(value > limit);
    case Compare::From: return !(value >= limit);
  }
  return false;
}

}  // namespace

Edge EdgeOf(long double limit, Compare compare, double step, Count count) {
  // The i-th value of the step is i / perUnit: the double that its decimal reads as, as a
  // field holds it (one correctly rounded division).
  const long long perUnit = std::llround(1.0 / step);
  const auto value = [perUnit](long long i) { return static_cast<double>(i) / static_cast<double>(perUnit); };
  const long long hundredthsPerStep = 100 / perUnit;
  const long double limitHundredths = hundredths::Limit(limit);
  const auto lower = [&](long long i) {
    if (count == Count::Hundredths)
      return Lower(static_cast<long double>(i * hundredthsPerStep), limitHundredths, compare);
    return Lower(static_cast<long double>(value(i)), limit, compare);
  };
  long long i = static_cast<long long>(std::floor(limit * static_cast<long double>(perUnit)));
  while (!lower(i)) --i;
  while (lower(i + 1)) ++i;
  return {value(i), value(i + 1), DigitsOf(step)};
}

Words& Words::operator+=(const Words& more) {
  text += more.text;
  numbers.insert(numbers.end(), more.numbers.begin(), more.numbers.end());
  return *this;
}

Words& Words::operator+=(const std::string& more) {
  text += more;
  return *this;
}

TTraceNumber UpTo(const Edge& edge, const std::string& unit) { return {edge.upTo, edge.digits, unit, {}}; }

TTraceNumber From(const Edge& edge, const std::string& unit) { return {edge.from, edge.digits, unit, {}}; }

Words Band(const Edge* lower, const Edge* upper, const std::string& unit) {
  if (lower && upper) return {"{} bis {}", {From(*lower, unit), UpTo(*upper, unit)}};
  if (upper) return {"bis {}", {UpTo(*upper, unit)}};
  if (lower) return {"ab {}", {From(*lower, unit)}};
  return {};
}

Words Within(const TTraceNumber& value, const Edge* lower, const Edge* upper) {
  const bool lowerPlaces = !lower || Places(*lower, value.value);
  const bool upperPlaces = !upper || Places(*upper, value.value);
  const std::string& unit = value.unit;
  if (lowerPlaces && upperPlaces) {
    if (lower && upper) return {"{} liegt zwischen {} und {}", {value, From(*lower, unit), UpTo(*upper, unit)}};
    if (upper) return {"{} liegt im Bereich bis {}", {value, UpTo(*upper, unit)}};
    if (lower) return {"{} liegt im Bereich ab {}", {value, From(*lower, unit)}};
    return {"{}", {value}};
  }
  // Between the two values of a step: the side of them it lies on, written so that it reads
  // true at the value's decimals (engine/Trace.h).
  if (lower && upper)
    return {lowerPlaces ? "{<2} liegt über {} und unter {}" : "{>} liegt über {} und unter {}",
            {value, UpTo(*lower, unit), From(*upper, unit)}};
  if (upper) return Under(value, *upper);
  return Over(value, *lower);
}

Words Under(const TTraceNumber& value, const Edge& edge) {
  return {"{<} liegt unter {}", {value, From(edge, value.unit)}};
}

Words Over(const TTraceNumber& value, const Edge& edge) {
  return {"{>} liegt über {}", {value, UpTo(edge, value.unit)}};
}

}  // namespace bound

#pragma once
// A rule's limit as the practitioner reads it. A rule compares a value with a limit written
// in code (an eccentricity below 0.199, a corneal diameter below 12.201 mm, a residual
// cylinder above 0.74 D), placed so that the values a field holds fall on the side the lens
// maker's tables put them. The practitioner reads the rule at the step of the value's field:
// below 0.199 at steps of 0.01 is "bis 0,19", not below it "ab 0,20". EdgeOf finds these two
// neighbouring values of the step with the rule's own comparison, so that the account names
// them from the one constant that decides, and a changed constant changes both.
//
// A value that is no value of the step (a computed one, or one finer than its field) may lie
// between the two. The account's words then say on which side of them it lies ("0,4799 liegt
// unter 0,48"), which holds for every value the rule puts on that side.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Trace.h"

namespace bound {

// The step at which powers in dioptres are shown, and rules on them stated: hundredths.
inline constexpr double kShownPowerStep = 0.01;

// How a rule compares a value with its limit.
enum class Compare : std::uint8_t {
  Below,  // value < limit
  UpTo,   // value <= limit
  Above,  // value > limit
  From,   // value >= limit
};

// What the rule compares: the stored value with the limit, in long double; or the value's
// whole hundredths with the limit's (engine/Hundredths.h).
enum class Count : std::uint8_t { Stored, Hundredths };

// The two values of the step beside a rule's limit: the lower side of the rule (the values
// below the limit, or up to it) ends at upTo, the upper side begins at from.
struct Edge {
  double upTo = 0;  // "bis"
  double from = 0;  // "ab"
  int digits = 0;   // the step's decimals
};

// step: the field's step, a whole fraction of 1 (0.01, 0.05, 0.1, 0.25, 1); with
// Count::Hundredths a whole number of hundredths.
Edge EdgeOf(long double limit, Compare compare, double step, Count count = Count::Stored);

// Whether the practitioner's words place the value: it lies up to upTo or from from on. A
// value between the two, or one that is not a number, is not placed.
inline bool Places(const Edge& edge, double value) { return value <= edge.upTo || value >= edge.from; }

// Text and numbers of an account entry, or of a part of one (engine/Trace.h).
struct Words {
  Words() = default;
  Words(std::string wordsText, std::vector<TTraceNumber> wordsNumbers = {})
      : text(std::move(wordsText)), numbers(std::move(wordsNumbers)) {}

  std::string text;
  std::vector<TTraceNumber> numbers;

  Words& operator+=(const Words& more);
  Words& operator+=(const std::string& more);
};

// The bounds as numbers of the account, with the step's decimals and the given unit.
TTraceNumber UpTo(const Edge& edge, const std::string& unit = {});
TTraceNumber From(const Edge& edge, const std::string& unit = {});

// A band of the practitioner's values in a rule list: "bis {}", "{} bis {}", "ab {}". lower
// is the edge the band begins above, upper the one it ends below; either may be missing.
Words Band(const Edge* lower, const Edge* upper, const std::string& unit = {});

// Where a value lies that the rules put into the band between lower and upper: "{} liegt
// zwischen {} und {}", "{} liegt im Bereich bis {}", "{} liegt im Bereich ab {}"; for a value
// the bounds do not place, "{} liegt über {} und unter {}", "{<} liegt unter {}" or
// "{>} liegt über {}". The bounds take the value's unit.
Words Within(const TTraceNumber& value, const Edge* lower, const Edge* upper);

// A value on the lower side of an edge: "{<} liegt unter {}" (the edge's from), and one on its
// upper side: "{>} liegt über {}" (its upTo). True for every value on that side.
Words Under(const TTraceNumber& value, const Edge& edge);
Words Over(const TTraceNumber& value, const Edge& edge);

}  // namespace bound

/*
 * Tests bound::EdgeOf, which turns a rule's limit, its comparison, the step of the compared value
 * and how that value is counted into an Edge. The Edge holds the last value on one side (upTo),
 * the first value on the other (from) and the decimals to print them with. Places then tells
 * whether a value lies on either side of the gap between those two. Within, Band, Under and Over
 * build Words: a text with brace placeholders plus the TTraceNumber values that fill them in
 * order. Written flattens Words into hundredths so whole sentences can be compared.
 */
#include "engine/Bound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using bound::Compare;
using bound::Count;

// The rules' limits as the engines and pages write them, with the step of the value each
// compares; the practitioner's last value below the line and first above it. Where a value
// of the step lies exactly on a limit, the rule's own comparison puts it: a typed 0.65 is a
// hair above 0.65L, a typed 0.6 a hair below 0.6L, while counted in hundredths both are the
// limit itself.
struct EdgeCase {
  const char* rule;
  long double limit;
  Compare compare;
  double step;
  // Stored compares the double a field holds, while Hundredths compares the value counted in
  // hundredths. The two 0.6L rows show the difference: counted, 0.60 is the first value not below
  // the limit; stored, the double 0.6 is a hair below 0.6L, so the first value not below it is
  // 0.61.
  Count count;
  double upTo;
  double from;
  int digits;
};

// The digits follow the step: 0.01 gives 2, 0.1 gives 1, 1 gives 0, and 0.25 gives 2. For example,
// "sphere converted from" at step 0.25 puts 0.75 last below 1.0 and 1.00 first from it. A negative
// limit works the same way: -2.453 Above lands between -2.50 and -2.25.
const EdgeCase kEdges[] = {
    {"suitable from", 0.199L, Compare::Below, 0.01, Count::Stored, 0.19, 0.20, 2},
    {"suitable to, typed 0.65 above 0.65L", 0.65L, Compare::Above, 0.01, Count::Stored, 0.64, 0.65, 2},
    {"QUON below", 0.4799L, Compare::Below, 0.01, Count::Stored, 0.47, 0.48, 2},
    {"QUON-F below", 0.6499L, Compare::Below, 0.01, Count::Stored, 0.64, 0.65, 2},
    {"diameter 9.2 below", 11.191L, Compare::Below, 0.1, Count::Stored, 11.1, 11.2, 1},
    {"diameter 9.6 below", 12.201L, Compare::Below, 0.1, Count::Stored, 12.2, 12.3, 1},
    {"diameter 10.0 below", 12.601L, Compare::Below, 0.1, Count::Stored, 12.6, 12.7, 1},
    {"prism question above, typed 0.74 below 0.74L", 0.74L, Compare::Above, 0.01, Count::Stored, 0.74, 0.75, 2},
    {"prism hint from", 0.75L, Compare::From, 0.01, Count::Stored, 0.74, 0.75, 2},
    {"toric tolerance up to", 0.5L, Compare::UpTo, 0.01, Count::Stored, 0.50, 0.51, 2},
    {"Lenti from, typed 9.4 above 9.4L", 9.4L, Compare::Below, 0.1, Count::Stored, 9.3, 9.4, 1},
    {"sphere converted from", 1.0L, Compare::From, 0.25, Count::Stored, 0.75, 1.00, 2},
    {"flat vertical from", 45.0L, Compare::Below, 1, Count::Stored, 44, 45, 0},
    {"flat vertical to", 135.0L, Compare::From, 1, Count::Stored, 134, 135, 0},
    {"eccentricity not given", -1.0L, Compare::Above, 0.01, Count::Stored, -1.00, -0.99, 2},
    {"small front cylinder", 0.13L, Compare::Below, 0.01, Count::Stored, 0.12, 0.13, 2},
    {"front cylinder present", 0.001L, Compare::Above, 0.25, Count::Stored, 0.00, 0.25, 2},
    {"BTX residual below", 0.5L, Compare::Below, 0.01, Count::Stored, 0.49, 0.50, 2},
    {"spherical back, horizontal", 0.45L, Compare::Below, 0.01, Count::Hundredths, 0.44, 0.45, 2},
    {"MAC back, horizontal, 0.6 counted", 0.6L, Compare::Below, 0.01, Count::Hundredths, 0.59, 0.60, 2},
    {"MAC back, horizontal, 0.6 stored", 0.6L, Compare::Below, 0.01, Count::Stored, 0.60, 0.61, 2},
    {"spherical back, vertical", 0.25L, Compare::UpTo, 0.01, Count::Hundredths, 0.25, 0.26, 2},
    {"MAC back, vertical", 0.35L, Compare::Below, 0.01, Count::Hundredths, 0.34, 0.35, 2},
    {"large toric steep flattening", 0.45L, Compare::Above, 0.01, Count::Hundredths, 0.45, 0.46, 2},
    {"toric final back at 0.05 mm", 0.01L, Compare::Above, 0.05, Count::Hundredths, 0.00, 0.05, 2},
    {"trial radii apart on leave", 0.25L, Compare::Below, 0.05, Count::Hundredths, 0.20, 0.25, 2},
    {"trial radii apart to calculate", 0.24L, Compare::Below, 0.05, Count::Hundredths, 0.20, 0.25, 2},
    {"negative band end", -2.453L, Compare::Above, 0.25, Count::Stored, -2.50, -2.25, 2},
};

TEST(BoundEdge, LimitsInUseAtTheirSteps) {
  for (const EdgeCase& c : kEdges) {
    const bound::Edge e = bound::EdgeOf(c.limit, c.compare, c.step, c.count);
    // Exact equality on purpose: EdgeOf must return the very double a typed "0.19" parses to, not
    // a nearby sum such as 0.19000000000000003.
    EXPECT_EQ(e.upTo, c.upTo) << c.rule;
    EXPECT_EQ(e.from, c.from) << c.rule;
    EXPECT_EQ(e.digits, c.digits) << c.rule;
  }
}

// The edge's values are the numbers a field holds for those decimals, and the rule puts
// them on the two sides: checked with the comparison itself, as the decisions write it.
TEST(BoundEdge, TheRuleItselfPutsTheTwoValuesOnTheirSides) {
  const long double limit = 0.65L;
  // The three-argument call gives the 0.64 of the Stored row for this limit in the table.
  const bound::Edge e = bound::EdgeOf(limit, Compare::Above, 0.01);
  EXPECT_EQ(e.upTo, 0.64);
  EXPECT_FALSE(e.upTo > limit);
  EXPECT_TRUE(e.from > limit);
  const bound::Edge q = bound::EdgeOf(0.4799L, Compare::Below, 0.01);
  EXPECT_TRUE(q.upTo < 0.4799L);
  EXPECT_FALSE(q.from < 0.4799L);
}

TEST(BoundEdge, PlacesOnlyValuesOutsideTheGap) {
  const bound::Edge e = bound::EdgeOf(0.4799L, Compare::Below, 0.01);
  EXPECT_TRUE(bound::Places(e, 0.45));
  EXPECT_TRUE(bound::Places(e, 0.47));
  EXPECT_TRUE(bound::Places(e, 0.48));
  EXPECT_FALSE(bound::Places(e, 0.4799));
  EXPECT_FALSE(bound::Places(e, 0.475));
  EXPECT_FALSE(bound::Places(e, std::numeric_limits<double>::quiet_NaN()));
}

// The words with their numbers, written as the account writes them.
std::string Written(const bound::Words& w) {
  std::string line;
  size_t next = 0;
  for (size_t i = 0; i < w.text.size(); ++i) {
    if (w.text[i] == '{') {
      const size_t end = w.text.find('}', i);
      const TTraceNumber& n = w.numbers.at(next++);
      line += std::to_string(std::lround(n.value * 100)) + "/100";
      i = end;
    } else {
      line += w.text[i];
    }
  }
  EXPECT_EQ(next, w.numbers.size()) << w.text;
  return line;
}

TEST(BoundWords, WithinNamesTheBandOrTheSideBetweenSteps) {
  const bound::Edge quon = bound::EdgeOf(0.4799L, Compare::Below, 0.01);
  const bound::Edge quonF = bound::EdgeOf(0.6499L, Compare::Below, 0.01);
  struct Case {
    const char* what;
    double value;
    const bound::Edge* lower;
    const bound::Edge* upper;
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"lowest band", 0.45, nullptr, &quon, "{} liegt im Bereich bis {}", "45/100 liegt im Bereich bis 47/100"},
      {"middle band", 0.55, &quon, &quonF, "{} liegt zwischen {} und {}", "55/100 liegt zwischen 48/100 und 64/100"},
      {"highest band", 0.65, &quonF, nullptr, "{} liegt im Bereich ab {}", "65/100 liegt im Bereich ab 65/100"},
      {"below the step, lowest band", 0.4799, nullptr, &quon, "{<} liegt unter {}", "48/100 liegt unter 48/100"},
      {"above the step, middle band", 0.4799999, &quon, &quonF, "{>} liegt über {} und unter {}",
       "48/100 liegt über 47/100 und unter 65/100"},
      {"below the upper step, middle band", 0.645, &quon, &quonF, "{<2} liegt über {} und unter {}",
       "65/100 liegt über 47/100 und unter 65/100"},
      {"above the step, highest band", 0.6499, &quonF, nullptr, "{>} liegt über {}", "65/100 liegt über 64/100"},
  };
  for (const Case& c : cases) {
    // The first argument is the value as a number of value, digits, unit and name, the same form
    // passed to Under and Over below.
    const bound::Words w = bound::Within({c.value, 2, "", {}}, c.lower, c.upper);
    EXPECT_EQ(w.text, c.text) << c.what;
    EXPECT_EQ(Written(w), c.written) << c.what;
  }
}

// The edge numbers take their value from the edge, their unit from the argument and their digits
// from the step (1 for 0.1). Adding Words appends both text and numbers, while adding a plain
// string appends text only, so joined keeps exactly the two numbers of under.
TEST(BoundWords, BandsAndSidesTakeTheValuesUnit) {
  const bound::Edge e = bound::EdgeOf(12.201L, Compare::Below, 0.1);
  const bound::Edge f = bound::EdgeOf(12.601L, Compare::Below, 0.1);
  const bound::Words band = bound::Band(&e, &f, "mm");
  EXPECT_EQ(band.text, "{} bis {}");
  ASSERT_EQ(band.numbers.size(), 2u);
  EXPECT_EQ(band.numbers[0].value, 12.3);
  EXPECT_EQ(band.numbers[1].value, 12.6);
  EXPECT_EQ(band.numbers[1].digits, 1);
  EXPECT_EQ(band.numbers[1].unit, "mm");
  const bound::Words under = bound::Under({11.5, 1, "mm", "hhd"}, e);
  EXPECT_EQ(under.text, "{<} liegt unter {}");
  EXPECT_EQ(under.numbers[0].name, "hhd");
  EXPECT_EQ(under.numbers[1].value, 12.3);
  EXPECT_EQ(under.numbers[1].unit, "mm");
  const bound::Words over = bound::Over({12.7, 1, "mm", {}}, f);
  EXPECT_EQ(over.text, "{>} liegt über {}");
  EXPECT_EQ(over.numbers[1].value, 12.6);
  bound::Words joined{"HH-Durchmesser ", {}};
  joined += under;
  joined += ")";
  EXPECT_EQ(joined.text, "HH-Durchmesser {<} liegt unter {})");
  EXPECT_EQ(joined.numbers.size(), 2u);
}

}  // namespace

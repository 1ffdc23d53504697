#pragma once
// The account of a calculation ("Rechenweg") in German text: each entry of the record that
// the workflow and the engines filled (engine/Trace.h) becomes one line, its numbers
// written with the given decimal separator, their decimals and their units.

#include <string>
#include <vector>

#include "engine/Trace.h"

namespace pages {

// A number with its decimals and unit: "7,85 mm", "-2,50 dpt", "180°", "0,4799". A value
// that is not finite is written "–" without a unit.
std::string ExplainNumber(const TTraceNumber& number, char separator);
// One entry's text with every "{}" replaced by the next number. A number placed by "{>}"
// or "{<}" lies strictly above or below its partner (engine/Trace.h), and is written so
// that the line reads true.
std::string ExplainText(const TTraceEntry& entry, char separator);
// One entry as a line of the account: its text; the step at which the calculation stopped
// begins with "Abbruch: ".
std::string ExplainLine(const TTraceEntry& entry, char separator);
// The whole account, one entry a line, in the order the calculation went.
std::vector<std::string> ExplainLines(const TTrace& trace, char separator);

}  // namespace pages

#pragma once
// The account of a calculation ("Rechenweg") in German text: each entry of the record that
// the workflow and the engines filled (engine/Trace.h) becomes one line, its numbers
// written with the given decimal separator, their decimals and their units.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Trace.h"

namespace workflows {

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
// The last value recorded under this name (as the account's named values keep it); empty
// when none was.
std::optional<double> NamedValue(const TTrace& trace, std::string_view name);

// The account of one eye on a page: how the result it shows came about, or, while it shows
// none, that there is none and, when the present inputs were refused, where and why.
class EyeAccount {
 public:
  // The result now shown came about as recorded.
  void Result(TTrace trace) {
    result_ = std::move(trace);
    refused_.reset();
  }
  // The present inputs gave no result; the record ends where and why.
  void Refused(TTrace trace) {
    refused_ = std::move(trace);
    result_.reset();
  }
  // Nothing computed for the present inputs.
  void Forget() {
    result_.reset();
    refused_.reset();
  }
  // The record of the result, while there is one.
  const TTrace* ResultTrace() const { return result_ ? &*result_ : nullptr; }
  // The lines to show: the result's account while resultShown, else noResult followed by
  // the account of a refusal.
  std::vector<std::string> Lines(bool resultShown, std::string_view noResult, char separator) const;

 private:
  std::optional<TTrace> result_;
  std::optional<TTrace> refused_;
};

}  // namespace workflows

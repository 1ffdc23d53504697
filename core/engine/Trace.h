#pragma once
// The record of how a calculation came about: the values it computed and the rules that
// decided, in the order they happened. A calculation object or a page workflow fills it
// when the caller hands it one, from the small record each of its steps returns (the
// values the step computed); without one (nullptr, the default everywhere) nothing is
// recorded and nothing else changes.
//
// The record holds numbers, not text with numbers in it: each entry is a German text in
// which every "{}" stands for the next of its numbers, and whoever shows the account
// writes them with the user's decimal separator, their decimals and their unit. Numbers
// with a name are the account's named values; an entry with a key is a decision (what
// was decided, by which rule) or the step at which the calculation stopped.
//
// A strict comparison places its value with "{>}" (the value lies above its partner) or
// "{<}" (below); the partner is the number that follows, or the one a signed offset names
// ("{<-3}": three numbers back). Where the two would be written alike at their decimals,
// the account writes the value with more decimals, or says that only its stored number
// lies beyond, so that "0,65 liegt über 0,65" never stands in it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A number of the account.
struct TTraceNumber {
  double value = 0.0;
  int digits = 2;    // decimals it is shown with
  std::string unit;  // "mm", "dpt", "°" or empty
  std::string name;  // name among the named values; empty for a limit or a value named before
};

struct TTraceEntry {
  enum class Kind : std::uint8_t {
    Value,     // values and how they were computed
    Decision,  // a rule decided; key names the decision, choice says what it chose
    Stop,      // the calculation ended here; key names the step
  };
  Kind kind = Kind::Value;
  std::string text;  // German; each "{}" stands for the next number
  std::vector<TTraceNumber> numbers;
  std::string key;
  std::string choice;  // a decision's outcome as a code ("CLD_QUON", "sBTC", "yes"); may be empty
};

class TTrace {
 public:
  void Value(std::string text, std::vector<TTraceNumber> numbers = {}) {
    fEntries.push_back({TTraceEntry::Kind::Value, std::move(text), std::move(numbers), {}, {}});
  }
  void Decision(std::string key, std::string choice, std::string text,
                std::vector<TTraceNumber> numbers = {}) {
    fEntries.push_back({TTraceEntry::Kind::Decision, std::move(text), std::move(numbers),
                        std::move(key), std::move(choice)});
  }
  void Stop(std::string step, std::string text, std::vector<TTraceNumber> numbers = {}) {
    fEntries.push_back(
        {TTraceEntry::Kind::Stop, std::move(text), std::move(numbers), std::move(step), {}});
  }

  const std::vector<TTraceEntry>& Entries() const { return fEntries; }
  bool Empty() const { return fEntries.empty(); }
  void Clear() { fEntries.clear(); }

 private:
  std::vector<TTraceEntry> fEntries;
};

// Numbers of the account by their kind. A name makes the number one of the named values.
namespace trace {

inline TTraceNumber Mm(double value, std::string name = {}, int digits = 2) {
  return {value, digits, "mm", std::move(name)};
}
inline TTraceNumber Dpt(double value, std::string name = {}, int digits = 2) {
  return {value, digits, "dpt", std::move(name)};
}
inline TTraceNumber Degrees(double value, std::string name = {}, int digits = 0) {
  return {value, digits, "°", std::move(name)};
}
inline TTraceNumber Plain(double value, int digits, std::string name = {}) {
  return {value, digits, "", std::move(name)};
}

}  // namespace trace

#pragma once
// The options of each quon-calc subcommand for `quon-calc help BEFEHL` and the manual
// page: what each one gives and, for a number, its unit, range and rounding step as the
// page's field for it has them.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fields/OrvekValue.h"

namespace cli {

struct OptionHelp {
  std::string name;   // without the leading "--"
  std::string value;  // what follows the option ("R", "yes|no"); empty for a flag
  // A number read as this page field reads it: its display name, range and step.
  const orvek::FieldSpec* field = nullptr;
  std::string unit;           // unit of the field's value ("mm", "dpt", "Grad"), or none
  bool rangeChecked = true;   // whether the command refuses a value outside the range
  bool noValueRefused = false;  // whether the field's "no value" is refused when in range
  std::optional<double> preset;  // the value the command takes when the option is absent
  std::string text;           // what the option gives; for a field, added after its range
  std::string what;           // for a field: what its display name refers to, if unclear
};

struct CommandHelp {
  std::string_view name;
  std::vector<OptionHelp> options;
  std::string note;  // what holds for the command as a whole, shown after the options
};

// Every subcommand's options, in the order of `quon-calc help`.
const std::vector<CommandHelp>& CommandHelps();
// nullptr for an unknown command.
const CommandHelp* FindCommandHelp(std::string_view name);

// The option as typed: "--rfl R", "--json".
std::string OptionSynopsis(const OptionHelp& option);
// What the option is, one sentence: for a field "Radius flach (Hornhaut): 5,00 bis 20,00
// mm, gerundet auf 0,01", then the value taken without it and the option's text.
std::string OptionDescription(const OptionHelp& option, char separator);

// The option lines and the command's note, lines of at most 79 characters where the
// words allow.
void PrintOptions(std::ostream& os, const CommandHelp& help, char separator);

// The version as the program's version record reads it ("1.0.0.0", "1.0.0.0 BETA"), and
// the line `quon-calc --version` writes: "quon-calc (QUON-Zavurov) 1.0.0.0".
std::string_view VersionText();
std::string VersionLine();

}  // namespace cli

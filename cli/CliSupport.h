#pragma once
// Shared plumbing of the command-line calculator: option parsing, reading values as the
// page's field for them would, German error exits and a small JSON writer.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Trace.h"
#include "fields/OrvekValue.h"

namespace fluo {
struct TearLayerInput;
}
namespace record {
struct FittingRecord;
}

namespace cli {

// Writes a fitting record as PDF to a path; returns the German message of a failure.
using RecordWriter = std::function<std::optional<std::string>(const record::FittingRecord&, const std::string& path)>;
// Writes the fluorescein picture of these inputs as PNG to a path, numbers with the
// separator; returns the German message of a failure.
using PictureWriter =
    std::function<std::optional<std::string>(const fluo::TearLayerInput&, const std::string& path, char separator)>;

constexpr int kExitOk = 0;
constexpr int kExitInput = 2;  // missing, unreadable or out-of-range input, unknown option
constexpr int kExitCheck = 3;  // the page's own checks refused the data, or the calculation failed
constexpr int kExitFile = 4;   // a file could not be written (--pdf, --fluo)

// Where a subcommand writes, and the decimal separator of the user's locale for plain output.
// The writers are the program's: without one, --pdf or --fluo is not available.
struct Context {
  std::ostream& out;
  std::ostream& err;
  char separator = '.';
  const RecordWriter* recordWriter = nullptr;
  const PictureWriter* pictureWriter = nullptr;
};

// Ends a subcommand with an exit status and a message for stderr.
struct Failure {
  int status;
  std::string message;
};

// Options of the form "--name value" and flags of the form "--name".
class Options {
 public:
  Options(const std::vector<std::string>& args, std::vector<std::string_view> valueOptions,
          std::vector<std::string_view> flags);

  bool Has(std::string_view name) const;
  std::optional<std::string> Value(std::string_view name) const;
  bool Flag(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, std::string>> values_;
  std::vector<std::string> flags_;
};

// Reads a value through the rounding and range check of the field it would be typed into.
// Throws Failure (kExitInput) for a missing option, an unreadable number or a value out
// of range; the range message is the program's own.
double ReadField(const Options& options, std::string_view option, const orvek::FieldSpec& field,
                 char separator);
// Like ReadField, for a page field whose default value means "no value" (-99 on the
// calculation pages): that value is refused with kExitInput, as the page would compute
// nothing from it.
double ReadSetField(const Options& options, std::string_view option, const orvek::FieldSpec& field,
                    char separator);
// Like ReadField, but an absent option gives an empty result. Without checkRange the
// value is only rounded, as on fields that report no range violation.
std::optional<double> ReadOptionalField(const Options& options, std::string_view option,
                                        const orvek::FieldSpec& field, char separator,
                                        bool checkRange = true);
// The file name of a file-valued option ("--pdf FILE"), its bytes as given; none when the
// option is absent. Throws Failure (kExitInput) with a message naming the option when the
// value is empty or begins with "-": that is another option taken for the name ("--pdf
// --json"), or "-", which would mean standard output, where the result already goes. A
// name that begins with "-" is given as "./-name".
std::optional<std::string> ReadFileOption(const Options& options, std::string_view option);

// "yes" or "no" (also "ja"/"nein"); absent gives the default.
bool ReadYesNo(const Options& options, std::string_view option, bool defaultValue);

// Decimal separator of the user's locale (LC_ALL, LC_NUMERIC, LANG), and of a named one.
char LocaleDecimalSeparator();
char DecimalSeparatorOf(const char* localeName);

// Plain output of a value that cannot be computed: a dash, written without a unit.
inline constexpr std::string_view kNoResult = "–";

// Shortest text that reads back as the same double; "null" for a value that is not finite.
std::string JsonNumber(double value);
std::string JsonString(std::string_view text);

// One flat JSON object, keys in the order they are added.
class JsonObject {
 public:
  JsonObject& Number(std::string_view key, double value);
  JsonObject& Integer(std::string_view key, long long value);
  JsonObject& String(std::string_view key, std::string_view value);
  JsonObject& Bool(std::string_view key, bool value);
  JsonObject& Null(std::string_view key);
  JsonObject& Strings(std::string_view key, const std::vector<std::string>& values);
  JsonObject& Raw(std::string_view key, std::string_view json);
  JsonObject& Object(std::string_view key, const JsonObject& value);  // nested, indented
  bool Empty() const { return members_.empty(); }
  std::string Text() const;  // pretty-printed, one key a line, ends with a line break

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};

// The account of a calculation ("--explain"), written from its record (engine/Trace.h).
// Plain: "Rechenweg:" and one indented German line an entry, numbers with the separator.
void WriteExplain(std::ostream& out, const TTrace& trace, char separator);
// JSON: "values" holds every named number (a name recorded again keeps its place and takes
// the later value), "decisions" each decision's "choice" (when it has one) and its "rule"
// as the plain account writes it, and "stop" the step and reason where the calculation
// ended, when it did.
JsonObject ExplainJson(const TTrace& trace, char separator);

}  // namespace cli

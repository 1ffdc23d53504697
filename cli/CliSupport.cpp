/*
 * Turns the command line into options and answers and writes them as JSON. Options is built once
 * from the arguments; the Read functions then query it, reading numbers through the same
 * formatting and rounding as the page's numeric field, and throw Failure with kExitInput on any
 * bad input. DecimalSeparatorOf and LocaleDecimalSeparator pick the separator those messages and
 * values use. JsonObject keeps members as finished JSON text in insertion order, nests other
 * objects with one more level of indentation, and ExplainJson fills one from a calculation trace.
 */
#include "CliSupport.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <stdexcept>

#include "record/RecordFileName.h"
#include "workflows/Common.h"
#include "workflows/Explain.h"

namespace cli {

// Every argument must be an option: a flag takes no value, while a value option takes the text
// after "=" or else the following argument. A value option given twice throws, but a repeated flag
// is simply recorded again.
Options::Options(const std::vector<std::string>& args, std::vector<std::string_view> valueOptions,
                 std::vector<std::string_view> flags) {
  auto known = [](const std::vector<std::string_view>& list, std::string_view name) {
    for (auto n : list)
      if (n == name) return true;
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) throw Failure{kExitInput, "Unerwartetes Argument: " + a};
    std::string name = a.substr(2);
    std::optional<std::string> inlineValue;
    // Splits at the first "=", so "--name=a=b" gives the value "a=b".
    if (const auto eq = name.find('='); eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    if (known(flags, name)) {
      if (inlineValue) throw Failure{kExitInput, "Die Option --" + name + " nimmt keinen Wert."};
      flags_.push_back(name);
    } else if (known(valueOptions, name)) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) throw Failure{kExitInput, "Fehlender Wert nach --" + name};
        // The next argument is taken whatever it looks like, so "--sph --cyl" gives --sph the
        // value "--cyl".
        inlineValue = args[++i];
      }
      for (const auto& [n, v] : values_)
        if (n == name) throw Failure{kExitInput, "Die Option --" + name + " ist doppelt angegeben."};
      values_.emplace_back(name, *inlineValue);
    } else {
      throw Failure{kExitInput, "Unbekannte Option: --" + name};
    }
  }
}

bool Options::Has(std::string_view name) const { return Value(name).has_value() || Flag(name); }

std::optional<std::string> Options::Value(std::string_view name) const {
  for (const auto& [n, v] : values_)
    if (n == name) return v;
  return std::nullopt;
}

bool Options::Flag(std::string_view name) const {
  for (const auto& f : flags_)
    if (f == name) return true;
  return false;
}

std::optional<double> ReadOptionalField(const Options& options, std::string_view option,
                                        const orvek::FieldSpec& field, char separator,
                                        bool checkRange) {
  const auto text = options.Value(option);
  // Only an absent option counts as not given; "--sph=" arrives as empty text and is rejected
  // below as unreadable.
  if (!text) return std::nullopt;
  const auto r = orvek::FormatOnExit(*text, field);
  using S = orvek::ExitResult::Status;
  const Failure unreadable{kExitInput, "Der Wert für [" + std::string(field.displayName) + "] (--" +
                                           std::string(option) + ") ist keine gültige Zahl: \"" +
                                           *text + "\""};
  switch (r.status) {
    case S::Empty:
    case S::Unreadable:
      throw unreadable;
    case S::TooLarge:
      // Without range checking, a value too large to format is reported as unreadable rather than
      // as out of range.
      if (!checkRange) throw unreadable;
      throw Failure{kExitInput, workflows::OutOfRangeMessage(field, separator)};
    case S::Formatted:
      break;
  }
  if (checkRange && orvek::IsOutOfRange(r.value, field.minValue, field.maxValue))
    throw Failure{kExitInput, workflows::OutOfRangeMessage(field, separator)};
  // The page reads the formatted text back; that gives the rounded value again.
  return orvek::ReadValue(r.text, field.step, field.defaultValue);
}

double ReadField(const Options& options, std::string_view option, const orvek::FieldSpec& field,
                 char separator) {
  const auto v = ReadOptionalField(options, option, field, separator);
  if (!v)
    throw Failure{kExitInput, "Fehlende Angabe für [" + std::string(field.displayName) +
                                  "]: --" + std::string(option)};
  return *v;
}

double ReadSetField(const Options& options, std::string_view option, const orvek::FieldSpec& field,
                    char separator) {
  const double value = ReadField(options, option, field, separator);
  // The field's empty value means "not entered" on the page, so typing exactly that value counts
  // as a missing entry.
  if (value == field.defaultValue)
    throw Failure{kExitInput, "Die Angaben sind unvollständig: der Wert für [" +
                                  std::string(field.displayName) + "] (--" + std::string(option) +
                                  ") entspricht dem Leerwert " +
                                  orvek::FormatFixed(field.defaultValue, 0, separator) +
                                  " und gilt als nicht angegeben."};
  return value;
}

// Rejects an empty name and "-", and any name starting with "-", which would read as an option;
// such a name must be written as "./-name".
std::optional<std::string> ReadFileOption(const Options& options, std::string_view option) {
  const auto value = options.Value(option);
  if (!value) return std::nullopt;
  const std::string name = "--" + std::string(option);
  if (value->empty()) throw Failure{kExitInput, name + " erwartet einen Dateinamen."};
  if (*value == "-")
    throw Failure{kExitInput, name +
                                  " erwartet einen Dateinamen; „-“ (die Standardausgabe) ist nicht möglich, "
                                  "dort steht das Ergebnis."};
  if (value->front() == '-')
    throw Failure{kExitInput, name + " erwartet einen Dateinamen, nicht „" + record::ShownFileName(*value) +
                                  "“. Ein Dateiname, der mit „-“ beginnt, wird als „./" +
                                  record::ShownFileName(*value) + "“ angegeben."};
  return value;
}

bool ReadYesNo(const Options& options, std::string_view option, bool defaultValue) {
  const auto v = options.Value(option);
  if (!v) return defaultValue;
  // Only these exact lower-case words are accepted, in English or German.
  if (*v == "yes" || *v == "ja") return true;
  if (*v == "no" || *v == "nein") return false;
  throw Failure{kExitInput, "--" + std::string(option) + " erwartet yes oder no, nicht \"" + *v + "\""};
}

namespace {

// Languages whose usual decimal separator is a comma.
bool LanguageUsesComma(std::string_view locale) {
  // Checked first so these give a point, although their language "de" is in the comma list.
  if (locale.rfind("de_CH", 0) == 0 || locale.rfind("de_LI", 0) == 0) return false;
  static const char* const kComma[] = {"de", "fr", "it", "es", "nl", "pt", "pl", "cs", "sk", "da",
                                       "sv", "fi", "nb", "nn", "no", "ru", "uk", "tr", "el", "hu",
                                       "sl", "hr", "ro", "bg", "et", "lv", "lt", "id", "vi", "ca"};
  // The language is the text before the first "_", "." or "@", e.g. "pt_BR.UTF-8" gives "pt"; with
  // none of these the whole name is used.
  const std::string_view lang = locale.substr(0, locale.find_first_of("_.@"));
  for (const char* c : kComma)
    if (lang == c) return true;
  return false;
}

}  // namespace

char DecimalSeparatorOf(const char* localeName) {
  if (!localeName || !*localeName) return '.';
  // Ask the locale itself when it is installed, else judge by the language. The global
  // C and C++ locales stay untouched, so no conversion elsewhere depends on this.
  char sep = LanguageUsesComma(localeName) ? ',' : '.';
  try {
    const std::locale loc(localeName);
    const char dp = std::use_facet<std::numpunct<char>>(loc).decimal_point();
    // Only a comma or a point from the locale replaces the guess; an uninstalled locale throws and
    // leaves the guess standing.
    if (dp == ',' || dp == '.') sep = dp;
  } catch (const std::runtime_error&) {
  }
  return sep;
}

char LocaleDecimalSeparator() {
  // The first non-empty variable wins in this order, e.g. LC_ALL unset and LC_NUMERIC=de_DE.UTF-8
  // gives ",", even if LANG says otherwise.
  for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return DecimalSeparatorOf(v);
  }
  return '.';
}

std::string JsonNumber(double value) {
  // JSON has no NaN or infinity, so they become null.
  if (!std::isfinite(value)) return "null";
  // -0.0 compares equal to 0.0, so the assignment stores positive zero.
  if (value == 0.0) value = 0.0;  // no "-0"
  char buf[64];
  // Without a format, to_chars writes the shortest text that reads back as the same double, e.g.
  // 0.1 as "0.1".
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "null";
  return std::string(buf, ptr);
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          static const char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xf]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out += "\"";
  return out;
}

JsonObject& JsonObject::Number(std::string_view key, double value) {
  return Raw(key, JsonNumber(value));
}
JsonObject& JsonObject::Integer(std::string_view key, long long value) {
  return Raw(key, std::to_string(value));
}
JsonObject& JsonObject::String(std::string_view key, std::string_view value) {
  return Raw(key, JsonString(value));
}
JsonObject& JsonObject::Bool(std::string_view key, bool value) {
  return Raw(key, value ? "true" : "false");
}
JsonObject& JsonObject::Null(std::string_view key) { return Raw(key, "null"); }
JsonObject& JsonObject::Strings(std::string_view key, const std::vector<std::string>& values) {
  std::string s = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) s += ", ";
    s += JsonString(values[i]);
  }
  s += "]";
  return Raw(key, s);
}
// Stores the key with text that must already be valid JSON; duplicate keys are kept as separate
// members.
JsonObject& JsonObject::Raw(std::string_view key, std::string_view json) {
  members_.emplace_back(std::string(key), std::string(json));
  return *this;
}

namespace {

// An object's text as the value of a member: one level deeper, without the final line
// break. (JSON strings hold no raw line breaks, so every one of them starts a line.)
std::string NestedText(const JsonObject& value) {
  std::string text = value.Text();
  // Text always ends with a line break, so this removes exactly that one.
  text.pop_back();
  std::string indented;
  for (char c : text) {
    indented += c;
    // Two spaces after each line break indent every following line, e.g. "{\n  \"a\": 1\n}"
    // becomes "{\n    \"a\": 1\n  }" inside its parent.
    if (c == '\n') indented += "  ";
  }
  return indented;
}

}  // namespace

JsonObject& JsonObject::Object(std::string_view key, const JsonObject& value) {
  return Raw(key, NestedText(value));
}

std::string JsonObject::Text() const {
  // Each member goes on its own line indented by two spaces, with commas between members and none
  // after the last.
  if (members_.empty()) return "{}\n";
  std::string s = "{\n";
  for (size_t i = 0; i < members_.size(); ++i) {
    s += "  " + JsonString(members_[i].first) + ": " + members_[i].second;
    s += (i + 1 < members_.size()) ? ",\n" : "\n";
  }
  s += "}\n";
  return s;
}

void WriteExplain(std::ostream& out, const TTrace& trace, char separator) {
  out << "Rechenweg:\n";
  for (const std::string& line : workflows::ExplainLines(trace, separator)) out << "  " << line << "\n";
}

namespace {

// Members by name, in the order first recorded; a name recorded again takes the later value.
class NamedMembers {
 public:
  // A repeated name keeps its first position but takes the new text.
  void Set(const std::string& name, std::string json) {
    for (auto& [n, v] : members_)
      if (n == name) {
        v = std::move(json);
        return;
      }
    members_.emplace_back(name, std::move(json));
  }
  JsonObject Object() const {
    JsonObject o;
    for (const auto& [n, v] : members_) o.Raw(n, v);
    return o;
  }

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};

}  // namespace

// Walks the trace in order: every named number goes into "values", where the last value of a name
// wins, and each decision goes into "decisions" under its key with its choice, if any, and its
// rule text. Numbers without a name are left out.
JsonObject ExplainJson(const TTrace& trace, char separator) {
  NamedMembers values;
  NamedMembers decisions;
  std::optional<JsonObject> stop;
  for (const TTraceEntry& entry : trace.Entries()) {
    for (const TTraceNumber& number : entry.numbers)
      if (!number.name.empty()) values.Set(number.name, JsonNumber(number.value));
    if (entry.kind == TTraceEntry::Kind::Decision) {
      JsonObject decision;
      if (!entry.choice.empty()) decision.String("choice", entry.choice);
      decision.String("rule", workflows::ExplainText(entry, separator));
      decisions.Set(entry.key, NestedText(decision));
    } else if (entry.kind == TTraceEntry::Kind::Stop) {
      // A later stop entry replaces an earlier one, so only the last stop is written.
      stop.emplace();
      stop->String("step", entry.key).String("reason", workflows::ExplainText(entry, separator));
    }
  }
  JsonObject json;
  json.Object("values", values.Object());
  json.Object("decisions", decisions.Object());
  // The "stop" member appears only when the trace holds a stop entry.
  if (stop) json.Object("stop", *stop);
  return json;
}

}  // namespace cli

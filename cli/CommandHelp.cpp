/*
 * Builds the help table of the quon-calc subcommands (fit, refit, topo, hsa, q) and formats it as
 * German option lines. MakeHelps assembles each command's OptionHelp entries with small builders
 * that set one property each: Field, SetField, Plain, Preset and Of. CommandHelps builds the table
 * once and keeps it. OptionDescription turns one entry into a sentence: the range as the first and
 * last step multiples, the rounding step, the keratometer rule, the value that counts as not
 * given, the preset and the text. PrintOptions lays the synopsis and description out in columns
 * through Wrapped. Ranges, steps and names come from the same FieldSpec objects the commands read
 * with.
 */
#include "CommandHelp.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "workflows/Converters.h"
#include "workflows/FirstFit.h"
#include "workflows/Fluo.h"
#include "workflows/Refit.h"
#include "workflows/Topography.h"

#ifndef QUON_VERSION_TEXT
#error "QUON_VERSION_TEXT must give the program's version"
#endif

namespace cli {

namespace {

namespace refit = workflows::refit;
namespace topo = workflows::topo;
namespace convert = workflows::convert;

// The last separator goes only before the final item. For example, {"BT","RT","ST"} with ", " and
// " und " gives "BT, RT und ST". One item gives just that item, and an empty list gives "".
std::string Join(const std::vector<std::string>& items, std::string_view separator,
                 std::string_view last) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) s += (i + 1 == items.size()) ? last : separator;
    s += items[i];
  }
  return s;
}

// Copies any range whose elements convert to std::string (for example string_view list items) into
// strings, so Join can take it.
template <typename Items>
std::vector<std::string> Strings(const Items& items) {
  return std::vector<std::string>(items.begin(), items.end());
}

// The code a trial type's list item begins with ("BT" for "BT/BTC - Bitorisch").
std::string TrialTypeCode(std::string_view item) {
  // When the item has neither a space nor a slash, find_first_of gives npos and substr keeps the
  // whole item. For "BT/BTC - Bitorisch" the slash is at 2, which gives "BT".
  return std::string(item.substr(0, item.find_first_of(" /")));
}

// The trial types whose page shows the field that `shown` picks from their layout.
std::string TrialTypesShowing(bool refit::TrialTypeLayout::*shown) {
  // Uses the list index as the selection index for TrialTypeSelected. A type whose layout comes
  // back empty is skipped, the same as one that hides the field.
  std::vector<std::string> codes;
  for (size_t i = 0; i < refit::kTrialTypeItems.size(); ++i) {
    const auto layout = refit::TrialTypeSelected(static_cast<int>(i));
    if (layout && (*layout).*shown) codes.push_back(TrialTypeCode(refit::kTrialTypeItems[i]));
  }
  return Join(codes, ", ", " und ");
}

// Formats with the field's own digit count, so ranges and presets read as the field shows them.
std::string Number(double value, const orvek::FieldSpec& field, char separator) {
  return orvek::FormatFixed(value, field.digits, separator);
}

OptionHelp Field(std::string name, std::string value, const orvek::FieldSpec& field,
                 std::string unit, std::string text = {}) {
  OptionHelp o;
  o.name = std::move(name);
  o.value = std::move(value);
  o.field = &field;
  o.unit = std::move(unit);
  o.text = std::move(text);
  return o;
}

// The preset appears in the description as "Vorgabe".
OptionHelp Preset(OptionHelp option, double preset) {
  option.preset = preset;
  return option;
}

// A field whose display name needs saying what it refers to.
OptionHelp Of(OptionHelp option, std::string what) {
  option.what = std::move(what);
  return option;
}

// Compares byte by byte. The cast to unsigned char keeps std::tolower from receiving a negative
// value for bytes above 127.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A field whose "no value" (-99) is refused, as the fit and topo commands read theirs.
OptionHelp SetField(std::string name, std::string value, const orvek::FieldSpec& field,
                    std::string unit, std::string text = {}) {
  OptionHelp o = Field(std::move(name), std::move(value), field, std::move(unit), std::move(text));
  // OptionDescription mentions the refused value only when the field's default lies inside its
  // range.
  o.noValueRefused = true;
  return o;
}

OptionHelp Plain(std::string name, std::string value, std::string text) {
  OptionHelp o;
  o.name = std::move(name);
  o.value = std::move(value);
  o.text = std::move(text);
  return o;
}

// The JSON flag is shared by every command.
OptionHelp Json() { return Plain("json", "", "Ausgabe als JSON-Objekt; Zahlen immer mit Punkt"); }
OptionHelp Explain() {
  return Plain("explain", "",
               "nach dem Ergebnis der Rechenweg: Zwischenwerte und die Regeln, die entschieden haben "
               "(mit --json als Objekt „explain“)");
}

// The fitting record of the one eye computed; `page` names its layout.
OptionHelp Pdf(std::string_view page) {
  return Plain("pdf", "DATEI",
               "schreibt das Anpassprotokoll als PDF (eine A4-Seite wie aus dem Programm: " + std::string(page) +
                   ", Bestelltext und Rechenweg; das andere Auge steht ohne Ergebnis), sobald eine Linse "
                   "berechnet ist. Lässt sich die Datei nicht schreiben oder ist sie keine gewöhnliche Datei "
                   "(Ordner, Gerät, Pipe, Socket), endet quon-calc mit Status 4 und legt nichts an; eine "
                   "vorhandene Datei bleibt dann unverändert. Eine symbolische Verknüpfung wird verfolgt. Ein "
                   "Dateiname, der mit „-“ beginnt, wird als „./-name“ angegeben");
}
OptionHelp Patient() {
  return Plain("patient", "TEXT", "Patientenangabe im Kopf des Anpassprotokolls (nur mit --pdf), höchstens 60 Zeichen");
}

std::vector<CommandHelp> MakeHelps() {
  using namespace workflows::firstfit;
  // Builds the --eye text; `what` says what the eye is used for.
  const auto eye = [](std::string_view what) {
    return "Auge " + std::string(what) + ": RA (rechtes Auge) oder LA (linkes Auge); Vorgabe RA";
  };

  // "RT (Rücktorisch)" for the list item "RT - Rücktorisch".
  std::vector<std::string> trialTypes;
  for (auto item : refit::kTrialTypeItems) {
    // For "RT - Rücktorisch", " - " is found at 2, so dash + 3 starts "Rücktorisch" and the entry
    // becomes "RT (Rücktorisch)". An item without " - " gives only its code.
    const size_t dash = item.find(" - ");
    trialTypes.push_back(TrialTypeCode(item) +
                         (dash == std::string_view::npos ? "" : " (" + std::string(item.substr(dash + 3)) + ")"));
  }
  // The names are read ignoring letter case; the eyes' lists differ only in case, if at all.
  const auto right = refit::TrialMaterialItems(true), left = refit::TrialMaterialItems(false);
  std::string trialMaterials = "Messlinsenmaterial: " + Join(Strings(right), ", ", " oder ");
  // The four-iterator std::equal also returns false when the lists differ in length, so a left
  // list of another length is printed separately too.
  if (!std::equal(right.begin(), right.end(), left.begin(), left.end(), SameIgnoringCase))
    trialMaterials += "; beim linken Auge " + Join(Strings(left), ", ", " oder ");
  trialMaterials += " (Groß- und Kleinschreibung beliebig)";

  // The order of this list is the order of `quon-calc help`.
  return {
      {"fit",
       {Of(SetField("rfl", "R", kFitRfl, "mm"), "Hornhaut"), Of(SetField("rst", "R", kFitRst, "mm"), "Hornhaut"),
        Of(SetField("aflm", "GRAD", kFitAflm, "Grad"), "Hornhaut"),
        Of(SetField("ecc", "E", kFitExz, ""), "Hornhaut"),
        SetField("hhd", "MM", kFitHHdia, "mm"),
        Of(SetField("sph", "D", kFitSph, "dpt"), "Brillenrefraktion"),
        Of(SetField("cyl", "D", kFitCyl, "dpt", "mit beiden Vorzeichen"), "Brillenrefraktion"),
        Of(SetField("axis", "GRAD", kFitAxis, "Grad"), "Brillenrefraktion"),
        Of(SetField("hsa", "MM", kFitHSA, "mm"), "Hornhautscheitelabstand der Brillenrefraktion"),
        Plain("prism", "yes|no",
              "Antwort auf die Frage nach einem Stabilisierungsprisma, wenn eine sphärische Linse "
              "einen Restzylinder lässt; Vorgabe no"),
        Plain("skip-check", "", "ohne die Prüfung, ob die Exzentrizität zur Linse passt"),
        Plain("eye", "RA|LA", eye("für den Bestelltext")), Json(), Explain(),
        Pdf("Hornhaut, Brillenrefraktion, Radiendiagramm, Vorschlag, Fluo-Bild"), Patient(),
        Plain("fluo", "DATEI.png",
              "schreibt das Fluo-Bild des Vorschlags als PNG, wie es das Programm zeigt: Tränenfilm unter der "
              "Linse auf der Hornhaut im Modell, Karte, Profil und Zahlen. Lässt sich die Datei nicht schreiben, "
              "endet quon-calc mit Status 4 und legt nichts an"),
        Preset(Field("edge-lift", "MM", workflows::fluo::kEdgeLift, "mm",
                     "Annahme des Fluo-Bilds (--fluo, JSON): die Randabhebung der Linse"),
               ::fluo::kDefaultEdgeLift),
        Preset(Field("edge-band", "MM", workflows::fluo::kEdgeBand, "mm",
                     "Annahme des Fluo-Bilds: die Breite der Randzone, über die die Randabhebung verläuft"),
               ::fluo::kDefaultEdgeBand)},
       "Der flache Radius ist der größere; sind die Radien vertauscht, tauscht quon-calc sie. "
       "Ausgabe: der Bestelltext des Anpassvorschlags; mit --json auch das Objekt „tearLayer“ mit den "
       "Zahlen des Fluo-Bilds (null, wo das Bild keine hat, dann mit „note“)."},
      {"refit",
       {Plain("trial-type", "TYP", "Messlinsentyp: " + Join(trialTypes, ", ", " oder ")),
        Plain("trial-mat", "NAME", trialMaterials),
        Field("trial-rfl", "R", refit::kRfl, "mm"),
        Field("trial-rst", "R", refit::kRst, "mm", "nur bei " + TrialTypesShowing(&refit::TrialTypeLayout::rstVisible)),
        Field("trial-fl", "D", refit::kDptfl, "dpt"),
        Field("trial-st", "D", refit::kDptst, "dpt", "nur bei " + TrialTypesShowing(&refit::TrialTypeLayout::dptstVisible)),
        Field("trial-a", "GRAD", refit::kA, "Grad", "nur bei " + TrialTypesShowing(&refit::TrialTypeLayout::aVisible)),
        Preset(Field("stab", "GRAD", refit::kStab, "Grad"), 0),
        Field("sph", "D", refit::kSph, "dpt"),
        Preset(Field("cyl", "D", refit::kCyl, "dpt"), 0),
        Preset(Field("axis", "GRAD", refit::kAxis, "Grad"), 0),
        Field("hsa", "MM", refit::kHSA, "mm"),
        Field("final-rfl", "R", refit::kRflRZ, "mm"),
        Field("final-rst", "R", refit::kRstRZ, "mm",
              "Vorgabe: der steile Radius der Messlinse, wo sie einen hat, sonst eine sphärische Rückfläche"),
        Plain("final-mat", "NAME",
              "Material der Rezeptlinse: " + Join(Strings(refit::kFinalMaterialItems), ", ", " oder ") +
                  " (Groß- und Kleinschreibung beliebig)"),
        Preset(Field("dg", "MM", refit::kDGRZ, "mm"), refit::kDefaultDiameter),
        Plain("btx", "yes|no", "Antwort auf die Frage nach einer schiefgekreuzt bitorischen Linse (BTX); Vorgabe no"),
        Plain("without-return", "", "Bestelltext „Ohne Rückgabe“ statt „Mit Rückgabe“"),
        Plain("eye", "RA|LA", eye("für Messlinsenmaterial und Bestelltext")), Json(), Explain(),
        Pdf("Messlinse, Überrefraktion, Parameter und Rezeptlinse"), Patient()},
       "Ausgabe: die Rezeptlinse und ihr Bestelltext."},
      {"topo",
       {SetField("rfl", "R", topo::kRfl, "mm"), SetField("rst", "R", topo::kRst, "mm"),
        SetField("aflm", "GRAD", topo::kAflm, "Grad"), SetField("rs1", "R", topo::kRs1, "mm"),
        SetField("rs2", "R", topo::kRs2, "mm"), SetField("rs3", "R", topo::kRs3, "mm"),
        SetField("rs4", "R", topo::kRs4, "mm"),
        Preset(SetField("mw", "GRAD", topo::kMw, "Grad"), 30), Json()},
       "Ausgabe: Torizität, Astigmatismus und Exzentrizitäten; ein Wert, der sich nicht "
       "berechnen lässt, steht als „–“ (JSON: null)."},
      {"hsa",
       {Field("sph", "D", convert::kHsaSph, "dpt"),
        Preset(Field("cyl", "D", convert::kHsaCyl, "dpt"), 0),
        Field("axis", "GRAD", convert::kHsaAxis, "Grad", "nötig bei einem Zylinder, sonst nicht zulässig"),
        Field("hsa", "MM", convert::kHsaHsa, "mm"), Json()},
       "Ausgabe: die Refraktion bei HSA 0 in Minuszylinder-Schreibweise."},
      {"q",
       [] {
         OptionHelp q = Field("q", "Q", convert::kQ, "", "ohne Bereichsprüfung, wie im Programm");
         OptionHelp e = Field("ecc", "E", convert::kExc, "", "ohne Bereichsprüfung, wie im Programm");
         // With rangeChecked off and an empty unit, the description shows only the rounding step.
         q.rangeChecked = e.rangeChecked = false;
         return std::vector<OptionHelp>{q, e, Json()};
       }(),
       "Genau eine der Angaben --q und --ecc; -999 oder weniger gilt als leeres Feld. "
       "Q = -e²: eine prolate Hornhaut (Q negativ) hat eine positive Exzentrizität, eine oblate "
       "(Q positiv) eine negative, z. B. Q -0,30 → e 0,55 und Q +0,30 → e -0,55."},
  };
}

// The multiples of the field's step inside its range: what a typed value can become.
double FirstStep(const orvek::FieldSpec& f) {
  // Rounds the minimum to the nearest step multiple and moves up one step if that lands below it.
  // For example, min 5.004 and step 0.01 round to 5.00, which lies below 5.004, so the result is
  // 5.01. The 1e-9 tolerance absorbs floating error in step multiples.
  const double v = std::round(f.minValue / f.step) * f.step;
  return v < f.minValue - 1e-9 ? v + f.step : v;
}
double LastStep(const orvek::FieldSpec& f) {
  // Mirrors FirstStep: a multiple above the maximum moves down one step.
  const double v = std::round(f.maxValue / f.step) * f.step;
  return v > f.maxValue + 1e-9 ? v - f.step : v;
}

void Wrapped(std::ostream& os, std::string_view text, size_t indent, size_t column, size_t width) {
  // `column` is where the text starts on the first line; later lines start at `indent`.
  size_t at = column;
  bool first = true;
  while (!text.empty()) {
    // Splits on single spaces, so two spaces in a row give an empty word that still takes a
    // separating space.
    const size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    // Characters, not bytes: UTF-8 continuation bytes take no room.
    size_t length = 0;
    for (unsigned char c : word) length += (c & 0xC0) != 0x80;
    // The first word never wraps, and a word longer than the width is printed whole. For example,
    // at column 70 a 9-character word needs 70 + 1 + 9 = 80 > 79, so it starts a new line at
    // `indent`.
    if (!first && at + 1 + length > width) {
      os << "\n" << std::string(indent, ' ');
      at = indent;
    } else if (!first) {
      os << ' ';
      ++at;
    }
    os << word;
    at += length;
    first = false;
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  // Every call ends its output with a line break, even for empty text.
  os << "\n";
}

}  // namespace

const std::vector<CommandHelp>& CommandHelps() {
  // The function-local static is built on the first call. The reference, and the pointers
  // FindCommandHelp hands out into it, stay valid to the end of the program.
  static const std::vector<CommandHelp> helps = MakeHelps();
  return helps;
}

const CommandHelp* FindCommandHelp(std::string_view name) {
  // Linear search with an exact, case-sensitive match on the name.
  for (const auto& h : CommandHelps())
    if (h.name == name) return &h;
  return nullptr;
}

std::string OptionSynopsis(const OptionHelp& option) {
  // A flag has an empty value and gives "--json". A valued option gives "--rfl R".
  return "--" + option.name + (option.value.empty() ? "" : " " + option.value);
}

std::string OptionDescription(const OptionHelp& option, char separator) {
  // A non-field option is described by its text alone.
  if (!option.field) return option.text;
  const orvek::FieldSpec& f = *option.field;
  const std::string unit = option.unit.empty() ? "" : " " + option.unit;
  std::string s = std::string(f.displayName) + (option.what.empty() ? "" : " (" + option.what + ")") + ": ";
  // With a range check: "first bis last unit, ". Without one but with a unit: "in unit, ". Without
  // either, nothing is added before the rounding step.
  if (option.rangeChecked)
    s += Number(FirstStep(f), f, separator) + " bis " + Number(LastStep(f), f, separator) + unit + ", ";
  else if (!unit.empty())
    s += "in" + unit + ", ";
  s += "gerundet auf " + Number(f.step, f, separator);
  if (f.takesDioptres) {
    // The example is computed by the rule itself.
    constexpr double kExample = 43.25;
    const auto radius = orvek::RadiusFromDioptres(kExample, f.step);
    s += "; ein Wert von " + Number(orvek::kDioptreReadingMin, f, separator) + " bis " +
         Number(orvek::kDioptreReadingMax, f, separator) + " gilt als Keratometerwert K in dpt und wird zum Radius " +
         orvek::FormatFixed(orvek::kKeratometricPower, 1, separator) + " / K" + unit + " (" +
         orvek::FormatFixed(kExample, 2, separator) + " dpt: " + Number(radius.value_or(0.0), f, separator) + unit +
         ")";
  }
  // The default is written with no decimals.
  if (option.noValueRefused && f.defaultValue >= f.minValue && f.defaultValue <= f.maxValue)
    s += "; " + orvek::FormatFixed(f.defaultValue, 0, separator) + " gilt als nicht angegeben";
  // A preset of 0 is still written, because the check is for presence, not value.
  if (option.preset) s += "; Vorgabe " + Number(*option.preset, f, separator);
  if (!option.text.empty()) s += "; " + option.text;
  return s;
}

void PrintOptions(std::ostream& os, const CommandHelp& help, char separator) {
  constexpr size_t kIndent = 22, kWidth = 79;
  os << "Optionen:\n";
  for (const auto& o : help.options) {
    const std::string synopsis = "  " + OptionSynopsis(o);
    os << synopsis;
    size_t column = synopsis.size();
    // A synopsis shorter than kIndent - 1 is padded to column 22, leaving at least one space. A
    // longer one puts the description on the next line at column 22.
    if (column + 1 < kIndent) {
      os << std::string(kIndent - column, ' ');
    } else {
      os << "\n" << std::string(kIndent, ' ');
    }
    column = kIndent;
    Wrapped(os, OptionDescription(o, separator), kIndent, column, kWidth);
  }
  if (!help.note.empty()) {
    os << "\n";
    // The note follows a blank line and wraps from column 0.
    Wrapped(os, help.note, 0, 0, kWidth);
  }
}

// The #error above stops the build when the macro is missing, so this always has a value.
std::string_view VersionText() { return QUON_VERSION_TEXT; }

std::string VersionLine() { return "quon-calc (QUON-Zavurov) " + std::string(VersionText()); }

}  // namespace cli

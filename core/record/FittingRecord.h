#pragma once
// The fitting record: one page's fitting of both eyes as the practitioner files it, plain
// data without Qt. The window and quon-calc fill it from the page workflows through the
// builders below, so the record shows the values, order lines and account that the page
// and the command line show; RecordPainter.h draws it on one A4 page.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TearLayer.h"
#include "engine/Trace.h"
#include "workflows/FirstFit.h"
#include "workflows/Refit.h"

namespace record {

// Which page the record comes from.
enum class PageKind { FirstFit, PrescriptionLens };

// A local date and time, to the minute.
struct RecordTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
};
// The local time of the system clock now.
RecordTime LocalTimeNow();
std::string DateText(const RecordTime& time);  // "12.12.2026"
std::string TimeText(const RecordTime& time);  // "14:03"
std::string IsoDate(const RecordTime& time);   // "2026-12-12"

// What the record shows for a field that holds no value; it goes without its unit.
inline constexpr std::string_view kNoValueText = "–";

// One value of the record as its page shows it: label, text and unit. A value without a
// label spans the label's room (a result line).
struct Entry {
  std::string label;
  std::string value;
  std::string unit;
};

// A titled group of values, as a group box of the page.
struct Section {
  std::string title;
  std::vector<Entry> entries;
  std::string note = {};  // a remark below the values, wrapped to the group's width; may be empty
};

// What the radius diagram of an eye is drawn from (first-fit page).
struct DiagramValues {
  double axis = 0.0;
  double rfl = 0.0;
  double rst = 0.0;
};

// One eye with a result.
struct EyeRecord {
  std::vector<Section> inputs;          // the page's input groups with their derived values
  Section result;                       // the result box
  std::vector<std::string> orderLines;  // as "Kopieren" copies them
  std::optional<DiagramValues> diagram;
  // The fluorescein picture of the proposal (first fit), with the edge lift assumed for it.
  std::optional<fluo::TearLayerInput> tearLayer;
  std::vector<std::string> account;     // "Rechenweg", one entry a line
};

// The patient reference holds at most this many characters.
inline constexpr std::size_t kPatientMaxCharacters = 60;

// One page's part of the sitting: the page it comes from and its two eyes.
struct RecordPart {
  PageKind kind = PageKind::FirstFit;
  std::optional<EyeRecord> right;  // empty: the eye has no result
  std::optional<EyeRecord> left;
};

struct FittingRecord {
  std::string programName;  // "QUON-Zavurov"
  std::string version;      // "1.0.0.0"
  RecordTime time;
  std::string patient;      // free text, may be empty; see PatientReference
  char separator = ',';     // decimal separator of the numbers drawn from values
  // The pages of the sitting the record holds, the first fit before the prescription lens;
  // a record holds at least the part of the page it was asked for on.
  std::vector<RecordPart> parts;

  // The part of that page, added in its place when the record has none yet.
  RecordPart& Part(PageKind kind);
};

// Bytes of the valid UTF-8 sequence (no overlong form, no surrogate) that starts at
// text[at], 0 when none starts there.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);
// The code point of the valid sequence of `length` bytes (Utf8SequenceAt) at text[at];
// U+FFFD for a length of 0 (no valid sequence there).
char32_t CodePointAt(std::string_view text, std::size_t at, std::size_t length);
// Characters (code points) of a UTF-8 text; a byte that is not part of a valid sequence
// counts as one.
std::size_t CharacterCount(std::string_view text);
// The first `count` characters of a UTF-8 text, cut between characters, never inside one.
std::string FirstCharacters(std::string_view text, std::size_t count);

// Characters that show nothing but change how the text around them reads: the format
// characters (Unicode category Cf: direction marks and overrides such as U+202E, zero-width
// characters, the soft hyphen, tags), and the line and paragraph separators U+2028 and
// U+2029 (Zl, Zp), which break a line wherever they stand.
bool IsFormatCharacter(char32_t c);
bool IsLineOrParagraphSeparator(char32_t c);
// The control characters: C0, DEL and C1 (U+0000 to U+001F, U+007F to U+009F).
bool IsControlCharacter(char32_t c);

// The patient reference as the record shows it: control characters and the line and
// paragraph separators (line breaks, tabs) become blanks, format characters are dropped,
// blanks at either end too. The length is the caller's to limit.
std::string PatientReference(std::string_view typed);

// The record of a first-fit eye: its inputs as read (the flat radius the larger one), its
// result box as shown and, when given, the account of that result and the tear layer of its
// fluorescein picture.
EyeRecord FirstFitEyeRecord(const workflows::firstfit::EyeInput& in, const workflows::firstfit::ResultView& view,
                            bool rightEye, const TTrace* account, char separator,
                            std::optional<fluo::TearLayerInput> tearLayer = std::nullopt);

// The record of a prescription-lens eye: its inputs as read, the result group as shown, the
// return choice and, when given, the account of that result.
EyeRecord RefitEyeRecord(const workflows::refit::RefitInputs& in,
                         const workflows::refit::RefitDisplay& display, bool withReturn,
                         const TTrace* account, char separator);

// Headings of the record.
std::string_view PageTitle(PageKind kind);  // "Berechnen eines Anpassvorschlags", ...
std::string EyeTitle(bool rightEye);        // "Rechtes Auge (RA)"
std::string NoResultText(bool rightEye);    // "Kein Ergebnis für das rechte Auge"

}  // namespace record

/*
 * Turns a page's inputs and shown results into the plain EyeRecord data of the fitting record, and
 * supplies the record's date and text helpers. FirstFitEyeRecord and RefitEyeRecord each build
 * input sections, a result section, order lines and the account, and format every value with the
 * caller's decimal separator through Shown, so empty fields read "–". The UTF-8 helpers work as a
 * pair: Utf8SequenceAt finds a sequence's length and CodePointAt decodes it. CharacterCount,
 * FirstCharacters and PatientReference step one byte past an invalid byte, so they always advance.
 * FittingRecord::Part keeps the parts ordered by page kind.
 */
#include "record/FittingRecord.h"

#include <array>
#include <charconv>
#include <ctime>
#include <utility>

#include "engine/CalculationTORIC.h"
#include "fields/OrvekValue.h"
#include "workflows/Common.h"
#include "workflows/Explain.h"

namespace record {

namespace {

namespace refit = workflows::refit;

// A whole number with at least `width` digits, leading zeros filled in.
std::string Digits(int value, int width) {
  // Sixteen chars hold any int; to_chars writes no terminator, so the text is taken from data() up
  // to end.
  std::array<char, 16> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text = error == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
  // Only pads, never cuts: Digits(7, 2) gives "07" and Digits(2026, 4) gives "2026".
  if (text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

// A field's value as its field shows it: its decimals and the separator; "–" for none.
std::string Shown(double value, int digits, char separator) {
  // Both kNoValue (-99) and non-finite numbers count as empty and show the dash in place of a
  // number.
  if (!workflows::HoldsValue(value)) return std::string(kNoValueText);
  return orvek::FormatFixed(value, digits, separator);
}
// Takes the decimals from the field spec, so a value shows as many places as its input field does.
std::string Shown(double value, const orvek::FieldSpec& field, char separator) {
  return Shown(value, field.digits, separator);
}

std::vector<std::string> Account(const TTrace* account, char separator) {
  // With no account given there are no lines; otherwise the trace is written out with the same
  // separator as the values.
  if (!account) return {};
  return workflows::ExplainLines(*account, separator);
}

// Label of a trial field as the page captions it for the chosen type ("R0 Flach", "Sph."):
// its two captions joined, each the page's start caption unless the type changes it.
std::string Caption(const refit::TrialTypeLayout& layout, std::string_view label1, std::string_view start1,
                    std::string_view label2 = {}, std::string_view start2 = {}) {
  // The first layout caption whose label matches wins; with no match the page's start caption
  // stands.
  auto caption = [&](std::string_view label, std::string_view start) {
    for (const auto& c : layout.captions)
      if (c.label == label) return std::string(c.caption);
    return std::string(start);
  };
  const std::string first = caption(label1, start1);
  const std::string second = label2.empty() ? std::string() : caption(label2, start2);
  // The blank joins only two non-empty parts, so a missing second label or an emptied caption
  // leaves no stray space; with no overrides "R0" and "Flach" give "R0 Flach".
  if (first.empty() || second.empty()) return first + second;
  return first + " " + second;
}

}  // namespace

RecordTime LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the conversion fails, the default RecordTime (1970-01-01 00:00) is returned.
  if (!localtime_r(&now, &local)) return {};
  // tm counts years from 1900 and months from 0, so both are shifted to calendar values.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

std::string DateText(const RecordTime& time) {
  // Day, month and year, joined by dots and padded to 2, 2 and 4 digits.
  return Digits(time.day, 2) + "." + Digits(time.month, 2) + "." + Digits(time.year, 4);
}

std::string TimeText(const RecordTime& time) { return Digits(time.hour, 2) + ":" + Digits(time.minute, 2); }

std::string IsoDate(const RecordTime& time) {
  // Year first with fixed widths, so these dates sort correctly as plain text.
  return Digits(time.year, 4) + "-" + Digits(time.month, 2) + "-" + Digits(time.day, 2);
}

// Requires at < text.size(), because text[at] is read before any bounds check.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  // The allowed range of the second byte is narrowed for some lead bytes; later bytes need only
  // the 10xxxxxx continuation pattern.
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    // Continuation bytes, 0xC0, 0xC1 and leads from 0xF5 up start no sequence.
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this check must come before text[at + 1]
  // is read.
  if (at + length > text.size()) return 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  return length;
}

// Masks off the lead byte's length marker and each continuation byte's top two bits, then shifts
// the six-bit groups together: C3 A9 gives 0x03 << 6 | 0x29 = U+00E9.
char32_t CodePointAt(std::string_view text, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + i])); };
  switch (length) {
    case 1: return byte(0);
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    // Any length outside 1 to 4, including 0 for an invalid byte, yields U+FFFD.
    default: return 0xFFFD;
  }
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  // count rises once per step, and an invalid byte is a one-byte step, so the loop always moves
  // forward; "Mü" is 3 bytes but 2 characters.
  for (std::size_t at = 0; at < text.size(); ++count) {
    const std::size_t length = Utf8SequenceAt(text, at);
    at += length == 0 ? 1 : length;
  }
  return count;
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  // Stops after count characters or at the end: FirstCharacters("Müller", 2) stops at byte 3 and
  // returns "Mü", so the two-byte ü is not split.
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    const std::size_t length = Utf8SequenceAt(text, at);
    at += length == 0 ? 1 : length;
  }
  return std::string(text.substr(0, at));
}

bool IsFormatCharacter(char32_t c) {
  // The code points of the general category Cf (Unicode 15.1).
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kFormat[] = {
      {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
      {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
      {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
      {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
      {0xE0020, 0xE007F},
  };
  // A linear scan of the range table; the first range that holds c answers.
  for (const Range& r : kFormat)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

bool IsLineOrParagraphSeparator(char32_t c) { return c == 0x2028 || c == 0x2029; }

bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string PatientReference(std::string_view typed) {
  std::string text;
  for (std::size_t at = 0; at < typed.size();) {
    const std::size_t length = Utf8SequenceAt(typed, at);
    const char32_t c = CodePointAt(typed, at, length);
    // Controls and the separators break the line.
    if (IsControlCharacter(c) || IsLineOrParagraphSeparator(c))
      text += ' ';
    else if (!IsFormatCharacter(c))
      text.append(typed.substr(at, length == 0 ? 1 : length));
    at += length == 0 ? 1 : length;
  }
  // Only ' ' is trimmed, which is enough because tabs, CR and LF have already become blanks:
  // "\tMüller\n" gives "Müller", and a text of blanks and controls alone gives an empty string.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

EyeRecord FirstFitEyeRecord(const workflows::firstfit::EyeInput& in, const workflows::firstfit::ResultView& view,
                            bool rightEye, const TTrace* account, char separator,
                            std::optional<fluo::TearLayerInput> tearLayer) {
  using namespace workflows::firstfit;
  EyeRecord eye;
  eye.tearLayer = std::move(tearLayer);

  Section cornea{"HH-Werte",
                 {{"Radius Flach", Shown(in.rfl, kFitRfl, separator), "mm"},
                  {"Radius Steil", Shown(in.rst, kFitRst, separator), "mm"},
                  {"Achse Flach", Shown(in.aflm, kFitAflm, separator), "°"},
                  {"Exzentrizität", Shown(in.exz, kFitExz, separator), ""},
                  {"HH-Durchm.", Shown(in.hhdia, kFitHHdia, separator), "mm"}}};
  // The astigmatism row is added only when CornealAstigmatism yields a value, and it always uses
  // two decimals, not a field's.
  if (const auto astig = CornealAstigmatism(in.rfl, in.rst))
    cornea.entries.push_back({"Astig. HH", orvek::FormatFixed(*astig, 2, separator), "dpt"});
  eye.inputs.push_back(std::move(cornea));

  Section refraction{"Brillenrefraktion",
                     {{"Sph.", Shown(in.sph, kFitSph, separator), "dpt"},
                      {"Zyl.", Shown(in.cyl, kFitCyl, separator), "dpt"},
                      {"Achse", Shown(in.axis, kFitAxis, separator), "°"},
                      {"HSA", Shown(in.hsa, kFitHSA, separator), "mm"}}};
  // A local converter serves only to carry the spectacle refraction to vertex distance 0 for the
  // three extra rows.
  const TCalculationToric converter;
  const RefractionAtZeroView zero = RefractionAtZero(converter, in, separator);
  // An empty sph0 means no conversion, so the three vertex-0 rows are added or left out together.
  if (!zero.sph0.empty()) {
    refraction.entries.push_back({"Sph. bei HSA 0", zero.sph0, "dpt"});
    refraction.entries.push_back({"Zyl. bei HSA 0", zero.cyl0, "dpt"});
    refraction.entries.push_back({"Achse bei HSA 0", zero.a0, "°"});
  }
  eye.inputs.push_back(std::move(refraction));

  // The result box: what it shows, with the labels beside the fields.
  Section& result = eye.result;
  result.title = "Vorschlag";
  result.entries.push_back({"CL-Typ", view.lensType, ""});
  result.entries.push_back({"Material", view.material, ""});
  // When the steep radius is shown, the single row becomes "R0 Flach" to pair with "R0 Steil"
  // below; the F´ rows follow the same rule.
  result.entries.push_back({view.r0stShown ? "R0 Flach" : "R0", view.r0fl, "mm"});
  if (view.r0stShown) result.entries.push_back({"R0 Steil", view.r0st, "mm"});
  result.entries.push_back({view.dptstShown ? "F´ Flach" : "F´", view.dptfl, "dpt"});
  if (view.dptstShown) result.entries.push_back({"F´ Steil", view.dptst, "dpt"});
  if (view.aShown) result.entries.push_back({"Achse", view.a, "°"});
  if (view.prsShown) result.entries.push_back({"Prs.", view.prs, ""});
  result.entries.push_back({"dg", view.dg, "mm"});
  // What the box shows at a glance below the proposal: the tear lens, the residual
  // refraction expected over the lens ("Restrefr." with "Sph.", "Zyl.", "Achse") and the
  // engine's advice.
  if (!view.tearLens.empty()) result.entries.push_back({"Tränenlinse", view.tearLens, "dpt"});
  // The three residual rows depend on the sphere text alone and are added as one group.
  if (!view.residualSph.empty()) {
    result.entries.push_back({"Restrefr. Sph.", view.residualSph, "dpt"});
    result.entries.push_back({"Restrefr. Zyl.", view.residualCyl, "dpt"});
    result.entries.push_back({"Restrefr. Achse", view.residualAxis, "°"});
  }
  result.note = view.advice;

  // The order lines are tagged "RA" or "LA" by eye.
  eye.orderLines = OrderLines(rightEye ? "RA" : "LA", view);
  // The diagram is drawn from the raw corneal inputs (axis, flat and steep radius), not from the
  // proposal.
  eye.diagram = DiagramValues{in.aflm, in.rfl, in.rst};
  eye.account = Account(account, separator);
  return eye;
}

EyeRecord RefitEyeRecord(const refit::RefitInputs& in, const refit::RefitDisplay& display,
                         bool withReturn, const TTrace* account, char separator) {
  EyeRecord eye;

  // The trial fields the chosen type shows, captioned as the page captions them.
  std::optional<refit::TrialTypeLayout> layout;
  // Matches the chosen type text against the page's item list to get its layout; the loop does not
  // break, so a later equal item would win.
  for (std::size_t i = 0; i < refit::kTrialTypeItems.size(); ++i)
    if (refit::kTrialTypeItems[i] == in.trialTypeText) layout = refit::TrialTypeSelected(static_cast<int>(i));
  // An unknown type text falls back to a default-constructed layout, so layout always holds a
  // value below.
  if (!layout) layout = refit::TrialTypeLayout{};

  Section trial{"Messlinse",
                {{"Messlinsentyp", in.trialTypeText, ""}, {"KL-Material", in.trialMaterialText, ""}}};
  // A hidden field (visible false) adds no row, so the section lists only what the chosen type
  // shows.
  auto trialField = [&](const refit::RefitField& field, const orvek::FieldSpec& spec, std::string label,
                        std::string unit) {
    if (field.visible) trial.entries.push_back({std::move(label), Shown(field.value, spec, separator), std::move(unit)});
  };
  trialField(in.rfl, refit::kRfl, Caption(*layout, "LabRefitRfl1", "R0", "LabRefitRfl2", "Flach"), "mm");
  trialField(in.rst, refit::kRst, Caption(*layout, "LabRefitRst1", "R0", "LabRefitRst2", "Steil"), "mm");
  trialField(in.dptfl, refit::kDptfl, Caption(*layout, "LabRefitdptfl1", "F´", "LabRefitdptfl2", "Flach"), "dpt");
  trialField(in.dptst, refit::kDptst, Caption(*layout, "LabRefitdptst1", "F´", "LabRefitdptst2", "Steil"), "dpt");
  trialField(in.a, refit::kA, Caption(*layout, "LabRefitA", "Achse"), "°");
  eye.inputs.push_back(std::move(trial));

  Section over{"Überrefraktion",
               {{"Sph.", Shown(in.sph.value, refit::kSph, separator), "dpt"},
                {"Zyl.", Shown(in.cyl.value, refit::kCyl, separator), "dpt"},
                {"Achse", Shown(in.axis.value, refit::kAxis, separator), "°"},
                {"HSA", Shown(in.hsa.value, refit::kHSA, separator), "mm"},
                {"Stab.", Shown(in.stab.value, refit::kStab, separator), "°"}}};
  const TCalculationToric converter;
  // The vertex-0 rows are added only when OverRefractionAtZero returns a value.
  if (const auto zero = refit::OverRefractionAtZero(converter, in.sph.value, in.cyl.value, in.axis.value,
                                                    in.hsa.value, separator)) {
    over.entries.push_back({"Sph. bei HSA 0", zero->sph0, "dpt"});
    over.entries.push_back({"Zyl. bei HSA 0", zero->cyl0, "dpt"});
  }
  eye.inputs.push_back(std::move(over));

  Section lens{"Parameter der Rezeptlinse",
               {{"KL-Material", in.finalMaterialText, ""},
                {"R0 Flach", Shown(in.rflRZ.value, refit::kRflRZ, separator), "mm"}}};
  // The steep radius row follows that field's visibility, while the flat radius and diameter are
  // always listed.
  if (in.rstRZ.visible) lens.entries.push_back({"R0 Steil", Shown(in.rstRZ.value, refit::kRstRZ, separator), "mm"});
  lens.entries.push_back({"Durchmesser", Shown(in.dgRZ.value, refit::kDGRZ, separator), "mm"});
  eye.inputs.push_back(std::move(lens));

  // The result group: the design in words, the two lines and the return choice.
  eye.result = {"Rezeptlinse",
                {{"", display.designText, ""},
                 {"", display.geometryLine, ""},
                 {"", display.powerLine, ""},
                 {"", withReturn ? "Mit Rückgabe" : "Ohne Rückgabe", ""}}};
  // The return choice goes into the order lines as well as the result box.
  eye.orderLines = refit::OrderLines(in.rightEye, display, withReturn);
  eye.account = Account(account, separator);
  return eye;
}

// parts stays sorted in PageKind's declared order: the scan stops at the first greater kind and
// inserts there, so a new FirstFit part lands before an existing PrescriptionLens part. The
// returned reference lasts only until parts is next inserted into.
RecordPart& FittingRecord::Part(PageKind kind) {
  auto at = parts.begin();
  for (; at != parts.end() && at->kind <= kind; ++at)
    if (at->kind == kind) return *at;
  return *parts.insert(at, RecordPart{kind, std::nullopt, std::nullopt});
}

std::string_view PageTitle(PageKind kind) {
  // Every kind other than FirstFit gets the prescription-lens title.
  return kind == PageKind::FirstFit ? "Berechnen eines Anpassvorschlags" : "Berechnen einer Rezeptlinse";
}

std::string EyeTitle(bool rightEye) { return rightEye ? "Rechtes Auge (RA)" : "Linkes Auge (LA)"; }

std::string NoResultText(bool rightEye) {
  return std::string("Kein Ergebnis für das ") + (rightEye ? "rechte" : "linke") + " Auge";
}

}  // namespace record

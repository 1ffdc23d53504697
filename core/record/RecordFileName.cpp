/*
 * Makes the file name the record is offered under and shows file names in messages, walking text
 * with the record's UTF-8 helpers. SafeFileNamePart cleans the patient text, DefaultFileName joins
 * it with the date, and ShownFileName escapes what a message could not show.
 */
#include "record/RecordFileName.h"

#include <cstddef>

namespace record {

namespace {

// Characters no file name on any of the usual file systems may hold.
bool Unsafe(char32_t c) {
  switch (c) {
    case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string SafeFileNamePart(std::string_view text) {
  std::string safe;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceAt(text, at);
    const char32_t c = CodePointAt(text, at, length);
    // Unlike PatientReference, an invalid byte also becomes '_', so the name part is valid UTF-8.
    if (length == 0 || IsControlCharacter(c) || IsLineOrParagraphSeparator(c) || Unsafe(c))
      safe += '_';
    else if (!IsFormatCharacter(c))
      safe.append(text.substr(at, length));
    at += length == 0 ? 1 : length;
  }
  // Blanks and dots are trimmed; a text made only of these gives an empty part, which
  // DefaultFileName then leaves out.
  const std::size_t first = safe.find_first_not_of(" .");
  if (first == std::string::npos) return {};
  return safe.substr(first, safe.find_last_not_of(" .") - first + 1);
}

std::string ShownFileName(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = Utf8SequenceAt(name, at);
    if (length == 0) {
      const auto byte = static_cast<unsigned char>(name[at]);
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
      ++at;
      continue;
    }
    const char32_t c = CodePointAt(name, at, length);
    if (IsControlCharacter(c) || IsFormatCharacter(c) || IsLineOrParagraphSeparator(c)) {
      // As C writes a character: \u and four digits, \U and eight beyond U+FFFF.
      shown += c > 0xFFFF ? "\\U" : "\\u";
      for (int shift = c > 0xFFFF ? 28 : 12; shift >= 0; shift -= 4) shown += kHex[(c >> shift) & 0xF];
    } else {
      shown.append(name.substr(at, length));
    }
    at += length;
  }
  return shown;
}

std::string DefaultFileName(const RecordTime& time, std::string_view patient) {
  const std::string part = SafeFileNamePart(patient);
  return "Anpassung_" + IsoDate(time) + (part.empty() ? "" : "_" + part) + ".pdf";
}

}  // namespace record

#include "record/RecordFileName.h"

#include <cstddef>

namespace record {

namespace {

bool Unsafe(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return true;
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
    const auto c = static_cast<unsigned char>(text[at]);
    // C1 control characters (U+0080 to U+009F) are two bytes, C2 80 to C2 9F.
    const bool c1Control = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
    if (length == 0 || c1Control || (length == 1 && Unsafe(c)))
      safe += '_';
    else
      safe.append(text.substr(at, length));
    at += length == 0 ? 1 : length;
  }
  const std::size_t first = safe.find_first_not_of(" .");
  if (first == std::string::npos) return {};
  return safe.substr(first, safe.find_last_not_of(" .") - first + 1);
}

std::string DefaultFileName(const RecordTime& time, std::string_view patient) {
  const std::string part = SafeFileNamePart(patient);
  return "Anpassung_" + IsoDate(time) + (part.empty() ? "" : "_" + part) + ".pdf";
}

}  // namespace record

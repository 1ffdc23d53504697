#pragma once
// The name the record is offered to be saved under: "Anpassung_<Datum>_<Patient>.pdf".

#include <string>
#include <string_view>

#include "record/FittingRecord.h"

namespace record {

// A text made safe as part of a file name on common systems: path separators (/ and \),
// the characters Windows refuses (: * ? " < > |), control characters, the line and
// paragraph separators and bytes that are no valid UTF-8 become "_"; format characters
// (IsFormatCharacter: a direction override would make "…\u202EFDP.exe.pdf" read
// "…fdp.exe.PDF") are dropped; letters beyond ASCII (umlauts, ß) stay. Blanks and dots at
// either end are dropped, so that no name ends in a dot or begins hidden.
std::string SafeFileNamePart(std::string_view text);

// A file name given as the system's bytes, as a message shows it: valid UTF-8 as it is, a
// byte that is no valid UTF-8 as "\xFF", a control, format or separator character as
// "\u202E", so that the message is valid UTF-8 and shows every byte of the name.
std::string ShownFileName(std::string_view name);

// "Anpassung_2026-12-12_Müller, Hans.pdf"; without a patient (or one with nothing safe
// left) "Anpassung_2026-12-12.pdf".
std::string DefaultFileName(const RecordTime& time, std::string_view patient);

}  // namespace record

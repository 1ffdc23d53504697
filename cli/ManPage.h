#pragma once
// The manual page of quon-calc, written from the same texts as its help, so that the two
// cannot drift apart. The build writes it with quon-calc-manpage.

#include <ostream>
#include <string_view>

namespace cli {

// The page in roff (man macros), German; `date` is the release day (YYYY-MM-DD). Numbers
// are written with a decimal comma.
void WriteManPage(std::ostream& os, std::string_view date);

// Text as roff reads it literally: backslashes, hyphens, a leading dot or quote, and
// every character outside ASCII by its code point (\[u00E4]), so that no input encoding
// needs guessing.
std::string RoffText(std::string_view text);

}  // namespace cli

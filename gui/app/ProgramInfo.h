#pragma once
// What the program tells about itself outside its window: the answers to --version and
// --help on the command line, and its icon and menu entry for the desktop.

#include <optional>
#include <ostream>

// Answers --version and --help (also -h) before any window opens, writing to `out`.
// Returns the exit status when one of them was asked, and nothing when the program is to
// start; other arguments are left to Qt.
std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::ostream& out);

// Gives the application its window icon (the ring of the logo) and names its menu entry,
// by which the desktop matches the running program to the entry and its icon.
void SetDesktopIdentity();

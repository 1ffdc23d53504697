// quon-calc's argument handling, run in process: every line of the input is one argument
// (a first line "." makes the point the decimal separator of plain output). Whatever the
// arguments, the calculator ends with status 0, 2 or 3, or 4 for --pdf (the target gives it
// no record writer, so it writes no file), and writes no non-finite number (an argument it
// repeats in a message is the user's own word).
#include "QuonCalc.h"

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  if (input.lines.size() > 64) return 0;
  std::vector<std::string> args(input.lines.begin(), input.lines.end());
  // The classic locale, whatever the process's: quon-calc writes its own separators.
  std::ostringstream out;
  std::ostringstream err;
  out.imbue(std::locale::classic());
  err.imbue(std::locale::classic());
  const int status = cli::RunQuonCalc(args, out, err, input.separator);
  fuzz::Require(status == cli::kExitOk || status == cli::kExitInput || status == cli::kExitCheck ||
                    status == cli::kExitFile,
                "quon-calc ends with status 0, 2, 3 or 4");
  const auto typed = fuzz::TypedWords(input);
  fuzz::CheckShown("standard output", out.str(), typed);
  fuzz::CheckShown("error output", err.str(), typed);
  return 0;
}

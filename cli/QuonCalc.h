#pragma once
// The command-line calculator as a function, so that tests can run it in-process.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "CliSupport.h"

namespace cli {

// A subcommand: its arguments (without the subcommand's name) and where to write.
// Returns the exit status; may also throw Failure.
using Command = int (*)(const std::vector<std::string>& args, Context& context);

int RunFit(const std::vector<std::string>& args, Context& context);
int RunRefit(const std::vector<std::string>& args, Context& context);
int RunTopo(const std::vector<std::string>& args, Context& context);
int RunHsa(const std::vector<std::string>& args, Context& context);
int RunQ(const std::vector<std::string>& args, Context& context);

// A subcommand's usage text as `quon-calc help` lists it; empty for an unknown name.
std::string_view CommandUsage(std::string_view name);

// args without the program name. Returns the exit status. Without a record writer, --pdf
// ends with kExitFile and says that it is not available, without a picture writer --fluo.
int RunQuonCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                char separator, const RecordWriter* recordWriter = nullptr,
                const PictureWriter* pictureWriter = nullptr);

}  // namespace cli

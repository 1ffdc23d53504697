/*
 * Dispatches the quon-calc command line. A fixed table maps each subcommand name to its function
 * and usage text. RunQuonCalc answers help and version itself; otherwise it runs the matching
 * command with a Context built from the streams, the separator and the optional writers. A Failure
 * thrown by a command becomes its message on err and its status as the exit code. PrintUsage and
 * CommandUsage read the same table, so the usage listing, the per-command help and the manual page
 * show one text.
 */
#include "QuonCalc.h"

#include <string_view>

#include "CommandHelp.h"

namespace cli {

namespace {

// `name` is compared with == against the first argument, so letter case matters. `usage` starts
// with the command line and ends with a one-line description.
struct Entry {
  std::string_view name;
  Command run;
  std::string_view usage;
};

// The order here is the order of the usage listing.
const Entry kCommands[] = {
    {"fit", RunFit,
     "fit --rfl R --rst R --aflm GRAD --ecc E --hhd MM --sph D --cyl D --axis GRAD --hsa MM\n"
     "      [--prism yes|no] [--skip-check] [--eye RA|LA] [--json] [--explain]\n"
     "      [--pdf DATEI [--patient TEXT]] [--fluo DATEI.png] [--edge-lift MM] [--edge-band MM]\n"
     "      Anpassvorschlag für ein Auge"},
    {"refit", RunRefit,
     "refit --trial-type RT|BT|BTX|VPT|SPH --trial-mat NAME --trial-rfl R [--trial-rst R]\n"
     "      --trial-fl D [--trial-st D] [--trial-a GRAD] [--stab GRAD] --sph D [--cyl D]\n"
     "      [--axis GRAD] --hsa MM --final-rfl R [--final-rst R] --final-mat NAME [--dg MM]\n"
     "      [--btx yes|no] [--without-return] [--eye RA|LA] [--json] [--explain]\n"
     "      [--pdf DATEI [--patient TEXT]]\n"
     "      Rezeptlinse aus einer Messlinse; ohne --final-rst gilt der steile Radius der\n"
     "      Messlinse (RT, BT, BTX), sonst eine sphärische Rückfläche"},
    {"topo", RunTopo,
     "topo --rfl R --rst R --aflm GRAD --rs1 R --rs2 R --rs3 R --rs4 R [--mw GRAD] [--json]\n"
     "      HH-Topometrie eines Auges"},
    {"hsa", RunHsa,
     "hsa --sph D [--cyl D] [--axis GRAD] --hsa MM [--json]\n"
     "      Refraktion auf HSA 0 umrechnen (Minuszylinder)"},
    {"q", RunQ,
     "q --q Q | --ecc E [--json]\n"
     "      Q-Wert in mittlere Exzentrizität umrechnen oder umgekehrt"},
};

// Written to out when help is asked for, and to err after a missing or unknown command.
void PrintUsage(std::ostream& os) {
  os << "Aufruf: quon-calc BEFEHL [OPTIONEN]\n\nBefehle:\n";
  for (const auto& c : kCommands) os << "  " << c.usage << "\n";
  os << "\nquon-calc help BEFEHL zeigt die Optionen eines Befehls mit Einheiten und Bereichen;\n"
        "quon-calc --version zeigt die Version.\n";
}

// quon-calc help BEFEHL: the usage line and every option with its unit and range.
int PrintCommandHelp(std::string_view name, std::ostream& out, std::ostream& err, char separator) {
  const CommandHelp* help = FindCommandHelp(name);
  // The name needs both help texts and an entry in kCommands. Otherwise the usage goes to err and
  // the status is kExitInput.
  if (!help || CommandUsage(name).empty()) {
    err << "Unbekannter Befehl: " << name << "\n";
    PrintUsage(err);
    return kExitInput;
  }
  out << "Aufruf: quon-calc " << CommandUsage(name) << "\n\n";
  PrintOptions(out, *help, separator);
  return kExitOk;
}

}  // namespace

std::string_view CommandUsage(std::string_view name) {
  for (const auto& c : kCommands)
    if (c.name == name) return c.usage;
  return {};
}

// The checks run in this order. "help X" comes before plain "help". "X --help" counts only for a
// known X, so "foo --help" falls through to the unknown-command message. Any other call starting
// with "help", e.g. "help a b", prints the usage with status kExitOk.
int RunQuonCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                char separator, const RecordWriter* recordWriter, const PictureWriter* pictureWriter) {
  if (args.empty()) {
    PrintUsage(err);
    return kExitInput;
  }
  if (args[0] == "help" && args.size() == 2) return PrintCommandHelp(args[1], out, err, separator);
  if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h") && !CommandUsage(args[0]).empty())
    return PrintCommandHelp(args[0], out, err, separator);
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintUsage(out);
    return kExitOk;
  }
  if (args[0] == "--version") {
    out << VersionLine() << "\n";
    return kExitOk;
  }
  // The context refers to out and err, so every command writes where the caller asked.
  Context context{out, err, separator, recordWriter, pictureWriter};
  for (const auto& c : kCommands) {
    if (args[0] != c.name) continue;
    try {
      // The command gets only the arguments after its name. Only Failure is caught here; other
      // exceptions pass on to the caller.
      return c.run(std::vector<std::string>(args.begin() + 1, args.end()), context);
    } catch (const Failure& f) {
      err << f.message << "\n";
      return f.status;
    }
  }
  // Reached when no table entry matches the first argument.
  err << "Unbekannter Befehl: " << args[0] << "\n";
  PrintUsage(err);
  return kExitInput;
}

}  // namespace cli

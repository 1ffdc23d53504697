// `quon-calc help BEFEHL` and the manual page: every option explained, and what the help
// says about an option's range and preset is what the command does.
#include "CommandHelp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ManPage.h"
#include "cli/CliRun.h"
#include "workflows/Common.h"

namespace {

using Args = std::vector<std::string>;

// Per command: arguments the command calculates from, with every option the range test
// needs, and the same without the options that have a preset.
struct Baseline {
  // The subcommand's name: With puts it in front of the arguments, and FindCommandHelp looks up
  // its help by it.
  std::string command;
  // Every option the range test varies, so that replacing any one of them with a bound still
  // leaves a command that gets as far as its range check.
  Args full;
  // The same arguments without the preset options, so the preset test can add each preset in turn
  // and compare the output with the output that comes without it.
  Args minimal;
};

// One entry per command that the range and preset tests walk, and each name must have a
// CommandHelp or those tests stop. The full list for q is empty because With appends the one
// option under test.
const Baseline kBaselines[] = {
    {"fit",
     {"--rfl", "7.80", "--rst", "7.60", "--aflm", "0", "--ecc", "0.45", "--hhd", "11.5", "--sph", "-3.00",
      "--cyl", "-1.00", "--axis", "180", "--hsa", "12"},
     {"--rfl", "7.80", "--rst", "7.60", "--aflm", "0", "--ecc", "0.45", "--hhd", "11.5", "--sph", "-3.00",
      "--cyl", "-1.00", "--axis", "180", "--hsa", "12"}},
    // BTX shows every trial field.
    {"refit",
     {"--trial-type", "BTX", "--trial-mat", "Boston-EQ-UV", "--trial-rfl", "7.80", "--trial-rst", "7.40",
      "--trial-fl", "-3.00", "--trial-st", "-4.00", "--trial-a", "10", "--sph", "-0.50", "--hsa", "12",
      "--final-rfl", "7.80", "--final-mat", "Boston-EQ-UV", "--stab", "5", "--cyl", "-0.50", "--axis", "90",
      "--dg", "9.4", "--final-rst", "7.40"},
     {"--trial-type", "BTX", "--trial-mat", "Boston-EQ-UV", "--trial-rfl", "7.80", "--trial-rst", "7.40",
      "--trial-fl", "-3.00", "--trial-st", "-4.00", "--trial-a", "10", "--sph", "-0.50", "--hsa", "12",
      "--final-rfl", "7.80", "--final-mat", "Boston-EQ-UV"}},
    {"topo",
     {"--rfl", "7.80", "--rst", "7.60", "--aflm", "0", "--rs1", "8.00", "--rs2", "7.90", "--rs3", "8.10",
      "--rs4", "7.70", "--mw", "25"},
     {"--rfl", "7.80", "--rst", "7.60", "--aflm", "0", "--rs1", "8.00", "--rs2", "7.90", "--rs3", "8.10",
      "--rs4", "7.70"}},
    {"hsa", {"--sph", "-5", "--cyl", "-1", "--axis", "180", "--hsa", "12"}, {"--sph", "-5", "--hsa", "12"}},
    {"q", {}, {"--q", "-0.25"}},
};

// The command with `option` set to `value`, replacing the value it had.
Args With(const std::string& command, Args args, const std::string& option, const std::string& value) {
  // Finds the token "--option" and overwrites the token after it, so every option in args must be
  // followed by its value. Example: command hsa, args {"--sph","-5","--hsa","12"}, option hsa,
  // value "30" gives {"hsa","--sph","-5","--hsa","30"}.
  const auto at = std::find(args.begin(), args.end(), "--" + option);
  if (at == args.end()) {
    args.push_back("--" + option);
    args.push_back(value);
  } else {
    *(at + 1) = value;
  }
  // The baselines hold only options, so the command word is put in front at the end.
  args.insert(args.begin(), command);
  return args;
}

// Collects every "--name" in the text, without its dashes. A set is used, so an option named twice
// counts once and the order does not matter.
std::set<std::string> OptionsNamedIn(const std::string& text) {
  std::set<std::string> names;
  const std::regex option(R"(--([a-z0-9-]+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1]);
  return names;
}

TEST(CommandHelp, EveryCommandAndOptionIsExplainedAndEveryExplainedOptionIsAccepted) {
  // The commands `quon-calc help` lists are the ones with option help.
  const CliRun list = Calc({"help"});
  ASSERT_EQ(list.status, 0);
  std::set<std::string> listed;
  // A command of the listing is a line that starts with two spaces and a lowercase word followed
  // by a space; group 1 is that word.
  const std::regex commandLine(R"(\n  ([a-z]+) )");
  for (auto it = std::sregex_iterator(list.out.begin(), list.out.end(), commandLine); it != std::sregex_iterator(); ++it)
    listed.insert((*it)[1]);
  std::set<std::string> helped;
  for (const auto& help : cli::CommandHelps()) helped.insert(std::string(help.name));
  // The sets are compared both ways: a listed command without help fails, and so does a help whose
  // command is not listed.
  EXPECT_EQ(listed, helped);

  for (const auto& help : cli::CommandHelps()) {
    SCOPED_TRACE(std::string(help.name));
    // Every option of the usage text has its line, and no other.
    std::set<std::string> explained;
    for (const auto& o : help.options) explained.insert(o.name);
    // The usage text is scanned with the same pattern, so every "--word" in it counts as an
    // option, not only the ones in option slots.
    EXPECT_EQ(OptionsNamedIn(std::string(cli::CommandUsage(help.name))), explained);
    // The command knows every option the help explains, with or without a value as shown.
    for (const auto& o : help.options) {
      // Calls each option alone, adding "1" when its help shows a value. Such a call may be
      // refused for missing inputs, so the test looks only for the three parser messages below and
      // not at the exit status.
      Args args{std::string(help.name), "--" + o.name};
      if (!o.value.empty()) args.push_back("1");
      const CliRun r = Calc(args);
      EXPECT_EQ(r.err.find("Unbekannte Option"), std::string::npos) << o.name << ": " << r.err;
      EXPECT_EQ(r.err.find("nimmt keinen Wert"), std::string::npos) << o.name << ": " << r.err;
      EXPECT_EQ(r.err.find("Fehlender Wert nach --" + o.name), std::string::npos) << o.name << ": " << r.err;
    }
  }
}

TEST(CommandHelp, TheRangeShownIsTheRangeTheCommandChecks) {
  for (const Baseline& b : kBaselines) {
    const cli::CommandHelp* help = cli::FindCommandHelp(b.command);
    ASSERT_NE(help, nullptr) << b.command;
    for (const auto& o : help->options) {
      // Options without a field have no range or step to test.
      if (!o.field) continue;
      SCOPED_TRACE(b.command + " --" + o.name);
      const orvek::FieldSpec& f = *o.field;
      // The refusal is built in comma form because Calc uses ',' by default. The description is
      // built with a point so that the bound pattern below, which knows only digits, points and a
      // minus, captures each number whole.
      const std::string refused = workflows::OutOfRangeMessage(f, ',');
      const std::string text = cli::OptionDescription(o, '.');
      // The bounds as shown ("5.00 bis 20.00"), and a step beyond the upper one.
      const std::smatch bounds = [&] {
        // Holds three sub-matches (the whole text and both bounds) when a "bis" pair is found, and
        // none otherwise. Only the first pair counts.
        std::smatch m;
        std::regex_search(text, m, std::regex(R"((-?[0-9.]+) bis (-?[0-9.]+))"));
        return m;
      }();
      // An option shown without bounds must not be range-checked either: a value 10 above its
      // maxValue must not draw the range message.
      if (!o.rangeChecked) {
        EXPECT_TRUE(bounds.empty()) << text;
        const CliRun r = Calc(With(b.command, b.full, o.name, orvek::FormatFixed(f.maxValue + 10, f.digits)));
        EXPECT_EQ(r.err.find("zulässigen Bereichs"), std::string::npos) << r.err;
        continue;
      }
      ASSERT_EQ(bounds.size(), 3u) << text;
      // Both bounds are accepted themselves, so the range shown is inclusive at each end.
      for (const std::string& bound : {bounds[1].str(), bounds[2].str()}) {
        const CliRun r = Calc(With(b.command, b.full, o.name, bound));
        EXPECT_EQ(r.err.find(refused), std::string::npos) << bound << ": " << r.err;
      }
      // Goes one step beyond each shown bound. For example, bounds 5.00 and 20.00 with a step of
      // 0.25 give 4.75 and 20.25, which are written with the field's digits.
      const double below = *orvek::StringToFloat(bounds[1].str()) - f.step;
      const double above = *orvek::StringToFloat(bounds[2].str()) + f.step;
      for (const double outside : {below, above}) {
        const CliRun r = Calc(With(b.command, b.full, o.name, orvek::FormatFixed(outside, f.digits)));
        // 2 is the exit status for refused input.
        EXPECT_EQ(r.status, 2) << outside;
        EXPECT_NE(r.err.find(refused), std::string::npos) << outside << ": " << r.err;
      }
    }
  }
}

// The corneal radii of fit and topo take keratometer readings, and their help says so with
// the reading's bounds and an example; no other option does (the trial and final lens radii
// of refit among them).
TEST(CommandHelp, KeratometerReadingsAreExplainedWhereTheyAreTaken) {
  // Collects the options that carry the explanation as "command option", in the order of
  // CommandHelps and their options.
  std::vector<std::string> taking;
  for (const auto& help : cli::CommandHelps())
    for (const auto& o : help.options) {
      const std::string text = cli::OptionDescription(o, ',');
      // The explanation in comma form must appear in exactly those options whose field takes
      // dioptres, and in no other.
      const bool explained = text.find("ein Wert von 30,00 bis 60,00 gilt als Keratometerwert K in dpt und wird zum "
                                       "Radius 337,5 / K mm (43,25 dpt: 7,80 mm)") != std::string::npos;
      EXPECT_EQ(explained, o.field && o.field->takesDioptres) << help.name << " --" << o.name << ": " << text;
      if (explained) taking.push_back(std::string(help.name) + " " + o.name);
    }
  // Compared as a vector, so an added, lost or reordered keratometer option fails.
  EXPECT_EQ(taking, (std::vector<std::string>{"fit rfl", "fit rst", "topo rfl", "topo rst", "topo rs1", "topo rs2",
                                              "topo rs3", "topo rs4"}));
}

TEST(CommandHelp, TheValueShownAsPresetIsWhatTheCommandTakesWithoutTheOption) {
  // Counts the presets reached, so a set of baselines that reaches none cannot pass by checking
  // nothing.
  int presets = 0;
  for (const Baseline& b : kBaselines) {
    const cli::CommandHelp* help = cli::FindCommandHelp(b.command);
    ASSERT_NE(help, nullptr) << b.command;
    Args without = b.minimal;
    without.insert(without.begin(), b.command);
    // The run without any preset option gives the output that every explicitly given preset must
    // reproduce.
    const CliRun expected = Calc(without);
    for (const auto& o : help->options) {
      if (!o.preset) continue;
      SCOPED_TRACE(b.command + " --" + o.name);
      ++presets;
      // The option must not already be in the minimal arguments, or With would overwrite it
      // instead of adding it.
      ASSERT_EQ(std::count(b.minimal.begin(), b.minimal.end(), "--" + o.name), 0);
      // The preset is written with the field's digits. o.field is dereferenced here, so every
      // option with a preset is taken to have a field.
      const CliRun r = Calc(With(b.command, b.minimal, o.name, orvek::FormatFixed(*o.preset, o.field->digits)));
      // Checked inside the loop, so the trace names the option. If the baseline run itself failed,
      // every comparison below would mean nothing.
      ASSERT_EQ(expected.status, 0) << expected.err;
      EXPECT_EQ(r.status, 0) << r.err;
      // Byte for byte: naming the preset explicitly changes nothing in the output.
      EXPECT_EQ(r.out, expected.out);
      // The help writes the preset with the user's decimal separator.
      EXPECT_NE(cli::OptionDescription(o, ',').find("Vorgabe " + orvek::FormatFixed(*o.preset, o.field->digits, ',')),
                std::string::npos);
    }
  }
  EXPECT_GT(presets, 0);  // the baselines reach the presets at all
}

TEST(CommandHelp, ReachedAsHelpCommandOrOptionAndRefusesAnUnknownCommand) {
  const CliRun help = Calc({"help", "refit"});
  ASSERT_EQ(help.status, 0) << help.err;
  // rfind(text, 0) == 0 means the output begins with the usage line for refit.
  EXPECT_EQ(help.out.rfind("Aufruf: quon-calc refit ", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("5,00 bis 20,00 mm"), std::string::npos) << help.out;
  // The --help option after the command prints exactly the same text as the help command.
  EXPECT_EQ(Calc({"refit", "--help"}).out, help.out);
  // With the point separator, the range in the help is shown with points.
  EXPECT_NE(Calc({"help", "refit"}, '.').out.find("5.00 bis 20.00 mm"), std::string::npos);

  // A misspelt command gives status 2, nothing on standard output, and an error that starts with
  // the name as it was typed.
  const CliRun unknown = Calc({"help", "fitt"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err.rfind("Unbekannter Befehl: fitt\n", 0), 0u) << unknown.err;

  // --version alone prints VersionLine followed by a newline.
  const CliRun version = Calc({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, cli::VersionLine() + "\n");
}

TEST(ManPage, RoffTextIsReadLiterallyAndIsPlainAscii) {
  // Each pair is a text and its roff form. Leading dashes are escaped, a line that begins with a
  // dot or an apostrophe is guarded by \&, and a backslash becomes \e. A dot or quote inside a
  // line is left alone. Every non-ASCII character becomes \[uXXXX], a four-byte sequence included,
  // and a cut UTF-8 sequence becomes U+FFFD while the characters after it are kept.
  const struct {
    const char* text;
    const char* roff;
  } cases[] = {
      {"--rfl R", "\\-\\-rfl R"},
      {".TH am Zeilenanfang\n'x", "\\&.TH am Zeilenanfang\n\\&'x"},
      {"a.b 'c'", "a.b 'c'"},
      {"C:\\pfad", "C:\\epfad"},
      {"Überrefraktion Sph.", "\\[u00DC]berrefraktion Sph."},
      {"F´ flach – „Mit Rückgabe“", "F\\[u00B4] flach \\[u2013] \\[u201E]Mit R\\[u00FC]ckgabe\\[u201C]"},
      {"\xF0\x9F\x91\x81", "\\[u1F441]"},
      {"kaputt \xC3", "kaputt \\[uFFFD]"},
      {"kaputt \xC3x", "kaputt \\[uFFFD]x"},
  };
  for (const auto& c : cases) EXPECT_EQ(cli::RoffText(c.text), c.roff) << c.text;
}

TEST(ManPage, ExplainsEveryCommandAndOptionInPlainAscii) {
  std::ostringstream page;
  // The date is passed in, so the header line can be matched whole.
  cli::WriteManPage(page, "2026-12-12");
  const std::string text = page.str();
  // The .TH line holds the name in capitals with escaped dashes, section 1, the quoted date with
  // escaped dashes, and then the version text put through RoffText.
  EXPECT_NE(text.find(".TH QUON\\-CALC 1 \"2026\\-12\\-12\" \"QUON\\-Zavurov " + cli::RoffText(cli::VersionText())),
            std::string::npos);
  // Every byte of the page is below 0x80.
  EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  for (const auto& help : cli::CommandHelps()) {
    // Each command has its own .SS subsection, and each option's comma-form description appears on
    // the page escaped by RoffText.
    EXPECT_NE(text.find(".SS " + std::string(help.name) + "\n"), std::string::npos) << help.name;
    for (const auto& o : help.options)
      EXPECT_NE(text.find(cli::RoffText(cli::OptionDescription(o, ','))), std::string::npos) << o.name;
  }
}

}  // namespace

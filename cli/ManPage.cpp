/*
 * Turns the command line's help texts into a German manual page in roff. RoffText escapes any
 * literal text so that roff prints it as given. WriteManPage writes the header, synopsis,
 * description, one subsection per command, the exit statuses and the examples. Each command's
 * subsection is taken from CommandHelps and CommandUsage. Macro lines such as .TH, .SH and .TP are
 * written raw, while every piece of prose passes through RoffText first.
 */
#include "ManPage.h"

#include <string>

#include "CommandHelp.h"
#include "QuonCalc.h"

namespace cli {

// Walks the text byte by byte. An ASCII byte is escaped or copied and takes one step. Any other
// byte starts a UTF-8 sequence, which is decoded to a code point and written as a \[u…] glyph, so
// the result is pure ASCII.
std::string RoffText(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  bool lineStart = true;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A dot or apostrophe at the start of an output line would be read as a request; the
    // zero-width \& in front of it turns it into text.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    // Set after the check, so only the character right after a '\n' counts as a line start; the
    // first character of the text counts too, through the initial true.
    lineStart = c == '\n';
    if (c < 0x80) {
      // \e prints a backslash instead of starting an escape; \- prints the minus glyph that man
      // pages use for option dashes.
      if (c == '\\')
        out += "\\e";
      else if (c == '-')
        out += "\\-";
      else
        out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // A UTF-8 sequence: its code point; a broken one becomes U+FFFD.
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // The mask 0x7F >> length keeps the lead byte's payload bits. Example: "ä" is 0xC3 0xA4; 0xC3
    // & 0x1F is 0x03, and the loop makes (0x03 << 6) | 0x24 = 0xE4, written as \[u00E4].
    char32_t code = length == 1 ? 0xFFFD : c & (0x7F >> length);
    size_t n = 1;
    // Stops at a byte that is not a continuation byte, or at the end of the text; that byte is not
    // consumed, so the next round handles it.
    for (; n < length && i + n < text.size(); ++n) {
      const auto next = static_cast<unsigned char>(text[i + n]);
      if ((next & 0xC0) != 0x80) break;
      code = (code << 6) | (next & 0x3F);
    }
    // A truncated sequence becomes U+FFFD, yet only the n bytes actually read are skipped.
    if (n != length) code = 0xFFFD;
    // Four hex digits at least, no leading zero beyond them, as groff names the glyph.
    std::string hex;
    // Nibbles are prepended from the least significant one until no bits remain and at least four
    // digits exist: 0xE4 gives "00E4", and 0x1F600 gives "1F600".
    for (char32_t rest = code; rest != 0 || hex.size() < 4; rest >>= 4) hex.insert(hex.begin(), kHex[rest & 0xF]);
    out += "\\[u" + hex + "]";
    i += n;
  }
  return out;
}

namespace {

// A paragraph of running text.
void Paragraph(std::ostream& os, std::string_view text) { os << ".PP\n" << RoffText(text) << "\n"; }

}  // namespace

// Writes the whole page in order: a roff comment line, .TH with the escaped date and version,
// settings, then the NAME, ÜBERSICHT, BESCHREIBUNG, BEFEHLE, EXIT-STATUS and BEISPIELE sections.
void WriteManPage(std::ostream& os, std::string_view date) {
  // Passed to OptionDescription so that the ranges on the page carry the decimal comma announced
  // in the description.
  constexpr char kSeparator = ',';
  // A line starting with .\" is a roff comment and is not shown on the page.
  os << ".\\\" Written by quon-calc-manpage from the help texts of quon-calc.\n"
     << ".TH QUON\\-CALC 1 \"" << RoffText(date) << "\" \"QUON\\-Zavurov " << RoffText(VersionText())
     << "\" \"" << RoffText("Benutzerbefehle") << "\"\n"
     // German text: no English hyphenation patterns, and no stretched spaces.
     << ".nh\n.ad l\n"
     << ".SH NAME\n"
     << "quon\\-calc \\- " << RoffText("Contactlinsenrechner QUON-Zavurov auf der Kommandozeile") << "\n"
     << ".SH " << RoffText("ÜBERSICHT") << "\n"
     << ".B quon\\-calc\n.I BEFEHL\n.RI [ OPTIONEN ]\n.br\n"
     << ".B quon\\-calc help\n.RI [ BEFEHL ]\n.br\n"
     << ".B quon\\-calc \\-\\-version\n"
     << ".SH BESCHREIBUNG\n";
  os << RoffText(
            "quon-calc rechnet für ein Auge je Aufruf, was die Seiten des Programms QUON-Zavurov "
            "(quon) rechnen: den Anpassvorschlag (fit), die formstabile Rezeptlinse aus einer "
            "Messlinse (refit), die HH-Topometrie (topo), die Umrechnung einer Refraktion auf HSA 0 "
            "(hsa) und die Umrechnung zwischen Q-Wert und mittlerer Exzentrizität (q).")
     << "\n";
  Paragraph(os,
            "Jeder Wert wird gerundet und auf seinen Bereich geprüft wie im Feld des Programms, in "
            "das er getippt würde; als Dezimaltrennzeichen gelten Punkt und Komma. Die einfache "
            "Ausgabe schreibt Zahlen mit dem Dezimaltrennzeichen der Spracheinstellung (LC_ALL, "
            "LC_NUMERIC, LANG), JSON-Ausgabe (--json) immer mit Punkt. Ein Wert, der sich nicht "
            "berechnen lässt, steht in der einfachen Ausgabe als „–“ ohne Einheit, in JSON als null.");
  Paragraph(os, "Die Bereiche unten sind die der Felder, Zahlen hier mit Dezimalkomma.");

  os << ".SH BEFEHLE\n";
  // One .SS per help entry. Its usage comes from the same table that `quon-calc help` prints, and
  // .nf/.fi keeps that usage's line breaks and indentation.
  for (const CommandHelp& help : CommandHelps()) {
    os << ".SS " << RoffText(help.name) << "\n"
       << ".nf\n" << RoffText("quon-calc " + std::string(CommandUsage(help.name))) << "\n.fi\n";
    for (const OptionHelp& o : help.options) {
      // Each option becomes a .TP tagged paragraph: a bold --name, an italic value placeholder if
      // it takes one, and the indented description below.
      os << ".TP\n\\fB\\-\\-" << RoffText(o.name) << "\\fR";
      if (!o.value.empty()) os << " \\fI" << RoffText(o.value) << "\\fR";
      os << "\n" << RoffText(OptionDescription(o, kSeparator)) << "\n";
    }
    // A command's note follows its options as a separate paragraph, only when it has one.
    if (!help.note.empty()) Paragraph(os, help.note);
  }

  os << ".SH EXIT\\-STATUS\n"
     << ".TP\n.B 0\n" << RoffText("Die Berechnung ist gelungen, oder Hilfe und Version sind gezeigt.") << "\n"
     << ".TP\n.B 2\n"
     << RoffText("Eine Angabe fehlt, ist unlesbar, liegt außerhalb ihres Bereichs oder ist -99, wo die "
                 "Felder des Programms das als „kein Wert“ lesen; ein unbekannter Befehl oder eine "
                 "unbekannte Option.")
     << "\n"
     << ".TP\n.B 3\n"
     << RoffText("Die Prüfungen des Programms lehnen die Angaben ab, etwa eine Refraktion, die sich bei "
                 "ihrem HSA nicht auf die Hornhaut umrechnen lässt, oder ein berechneter Wert außerhalb "
                 "des Feldes, das ihn zeigen würde. Die Meldung steht auf der Standardfehlerausgabe.")
     << "\n"
     << ".TP\n.B 4\n"
     << RoffText("Das Anpassprotokoll (--pdf) ließ sich nicht schreiben: der Ordner fehlt, ist schreibgeschützt "
                 "oder voll, oder der Name ist ein Ordner; oder diese Ausgabe von quon-calc ist ohne Qt gebaut und "
                 "schreibt kein PDF. Es wird keine Datei angelegt, eine vorhandene bleibt unverändert; die "
                 "Meldung steht auf der Standardfehlerausgabe.")
     << "\n";

  // The examples sit in no-fill mode so that each command keeps its line. RoffText turns each
  // trailing backslash into \e, so it shows as a shell continuation.
  os << ".SH BEISPIELE\n.nf\n"
     << RoffText("quon-calc fit --rfl 7.80 --rst 7.60 --aflm 0 --ecc 0.45 --hhd 11.5 \\\n"
                 "    --sph -3.00 --cyl -1.00 --axis 180 --hsa 12\n"
                 "quon-calc fit --rfl 7.80 --rst 7.60 --aflm 0 --ecc 0.45 --hhd 11.5 \\\n"
                 "    --sph -3.00 --cyl -1.00 --axis 180 --hsa 12 --pdf Anpassung.pdf\n"
                 "quon-calc hsa --sph -5 --cyl -1 --axis 180 --hsa 12 --json\n"
                 "quon-calc help refit")
     << "\n.fi\n";
}

}  // namespace cli

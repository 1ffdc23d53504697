/*
 * Answers the --version and --help command-line options before any window opens, and gives the
 * running application its desktop menu-entry name and window icon.
 */
#include "app/ProgramInfo.h"

#include <QGuiApplication>
#include <QIcon>
#include <QString>

#include <string_view>

#include "app/Version.h"

#ifndef QUON_APP_ID
#error "QUON_APP_ID must name the program's menu entry"
#endif

std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::ostream& out) {
  // Arguments are checked from the first on, and the first of --version, --help or -h decides the
  // answer; any other argument is passed over. For example, "-x --help" prints the help and
  // returns 0.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--version") {
      out << "quon (QUON-Zavurov) " << ReadVersion(kVersionRecord).toStdString() << "\n";
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      out << "Aufruf: quon [--version | --help]\n"
             "Startet den Contactlinsenrechner QUON-Zavurov. Dieselben Berechnungen ohne "
             "Fenster bietet quon-calc.\n"
             "  --version  zeigt die Version\n"
             "  --help     zeigt diese Hilfe\n";
      return 0;
    }
  }
  return std::nullopt;
}

void SetDesktopIdentity() {
  QGuiApplication::setDesktopFileName(QStringLiteral(QUON_APP_ID));
  QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/quon/icon.svg")));
}

#include "RecordPdfWriter.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>

#include "record/RecordPdf.h"

namespace cli {

namespace {

// Qt's own notes (a missing runtime folder, font fallbacks) are not the user's concern on
// the command line; what fails is reported in German by the writer.
void OnlySevereMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The name as given, byte for byte.
std::optional<std::string> Write(const record::FittingRecord& record, const std::string& path) {
  if (const auto message = record::SaveRecordPdf(record, path)) return message->toStdString();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteRecordPdf(const record::FittingRecord& record, const std::string& path) {
  if (QGuiApplication::instance()) return Write(record, path);
  // Offscreen unless the user names a platform; one that cannot start (no display, or no
  // such plugin) falls back to offscreen instead of ending the program.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty())
    qputenv("QT_QPA_PLATFORM", "offscreen");
  else if (!platform.split(';').contains("offscreen"))
    qputenv("QT_QPA_PLATFORM", platform + ";offscreen");
  const QtMessageHandler previous = qInstallMessageHandler(OnlySevereMessages);
  int argc = 1;
  char name[] = "quon-calc";
  char* argv[] = {name, nullptr};
  std::optional<std::string> result;
  {
    QGuiApplication application(argc, argv);
    result = Write(record, path);
  }
  qInstallMessageHandler(previous);
  return result;
}

}  // namespace cli

#include "QtWriters.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QtGlobal>

#include <cstdio>
#include <functional>
#include <string_view>

#include "fluo/FluoPicture.h"
#include "record/RecordPdf.h"
#include "record/SaveFile.h"

namespace cli {

namespace {

// Qt's own notes (a missing runtime folder, font fallbacks) are not the user's concern on
// the command line; what fails is reported in German by the writer.
void OnlySevereMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Runs `write` with a Qt Gui application, started for it when none runs.
std::optional<std::string> WithGui(const std::function<std::optional<std::string>()>& write) {
  if (QGuiApplication::instance()) return write();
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
    result = write();
  }
  qInstallMessageHandler(previous);
  return result;
}

}  // namespace

std::optional<std::string> WriteRecordPdf(const record::FittingRecord& record, const std::string& path) {
  // The name as given, byte for byte.
  return WithGui([&]() -> std::optional<std::string> {
    if (const auto message = record::SaveRecordPdf(record, path)) return message->toStdString();
    return std::nullopt;
  });
}

std::optional<std::string> WriteFluoPng(const fluo::TearLayerInput& input, const std::string& path, char separator) {
  return WithGui([&]() -> std::optional<std::string> {
    const fluo::TearLayer layer(input);
    const QImage image = fluo::RenderFluoPicture(
        layer, QSize(static_cast<int>(2 * fluo::kPictureWidth), static_cast<int>(2 * fluo::kPictureHeight)), separator);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
      return std::string("Das Fluo-Bild wurde nicht gespeichert: Das Bild ließ sich nicht als PNG schreiben.");
    if (const auto reason =
            record::SaveFileAtomically(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
      return "Das Fluo-Bild wurde nicht gespeichert: " + *reason + " Eine vorhandene Datei bleibt unverändert.";
    return std::nullopt;
  });
}

}  // namespace cli

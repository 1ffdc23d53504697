#include "record/RecordPdf.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "record/RecordPainter.h"

namespace record {

namespace {

QString Quoted(const QString& text) { return QStringLiteral("„") + text + QStringLiteral("“"); }

QString Failure(const QString& reason) {
  return QStringLiteral("Das Anpassprotokoll wurde nicht gespeichert: ") + reason +
         QStringLiteral(" Eine vorhandene Datei bleibt unverändert.");
}

}  // namespace

std::optional<QString> SaveRecordPdf(const FittingRecord& record, const QString& path) {
  if (path.isEmpty()) return Failure(QStringLiteral("Es ist kein Dateiname angegeben."));
  const QFileInfo target(path);
  const QString shown = QDir::toNativeSeparators(target.absoluteFilePath());
  if (target.isDir()) return Failure(Quoted(shown) + QStringLiteral(" ist ein Ordner."));
  const QString folder = QDir::toNativeSeparators(target.absolutePath());
  if (!target.absoluteDir().exists())
    return Failure(QStringLiteral("Den Ordner ") + Quoted(folder) + QStringLiteral(" gibt es nicht."));

  if (target.exists() && !target.isWritable())
    return Failure(QStringLiteral("Die Datei ") + Quoted(shown) + QStringLiteral(" ist schreibgeschützt."));

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return Failure(QStringLiteral("Im Ordner ") + Quoted(folder) +
                   QStringLiteral(" kann keine Datei angelegt werden (keine Berechtigung oder schreibgeschützt)."));
  {
    QPdfWriter writer(&file);
    SetUpRecordPage(writer);
    writer.setTitle(QStringLiteral("Anpassprotokoll"));
    writer.setCreator(QString::fromStdString(record.programName + " " + record.version));
    QPainter painter;
    if (!painter.begin(&writer)) {
      file.cancelWriting();
      return Failure(QStringLiteral("Die PDF-Ausgabe ließ sich nicht beginnen."));
    }
    PaintFittingRecord(painter, record);
    painter.end();
  }
  if (!file.commit())
    return Failure(QStringLiteral("Die Datei ") + Quoted(shown) +
                   QStringLiteral(" konnte nicht vollständig geschrieben werden (zu wenig Speicherplatz oder "
                                  "keine Berechtigung)."));
  return std::nullopt;
}

}  // namespace record

/*
 * Draws the fitting record into a PDF held in memory and passes the bytes to SaveFileAtomically,
 * so the disk is touched only once the whole document exists. SaveRecordPdf runs three steps in
 * order: RefusedTarget, then RecordPdfBytes, then the save. Any failure becomes one German
 * sentence through Failure.
 */
#include "record/RecordPdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <string_view>

#include "record/RecordPainter.h"
#include "record/SaveFile.h"

namespace record {

namespace {

// Puts a reason between the common lead-in and the note about an existing file; the reasons end in
// their own full stop.
QString Failure(const std::string& reason) {
  return QStringLiteral("Das Anpassprotokoll wurde nicht gespeichert: ") + QString::fromStdString(reason) +
         QStringLiteral(" Eine vorhandene Datei bleibt unverändert.");
}

}  // namespace

QByteArray RecordPdfBytes(const FittingRecord& record, const std::optional<QPageLayout>& page) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // An empty array signals failure, and SaveRecordPdf tests for it with isEmpty.
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  {
    // The writer and painter sit in an inner scope, so both are gone before the buffer is closed
    // and the bytes are returned.
    QPdfWriter writer(&buffer);
    if (page)
      writer.setPageLayout(*page);
    else
      SetUpRecordPage(writer);
    writer.setTitle(QStringLiteral("Anpassprotokoll"));
    writer.setCreator(QString::fromStdString(record.programName + " " + record.version));
    QPainter painter;
    // Begin fails when the writer cannot start the PDF; then nothing is drawn and the result is
    // empty.
    if (!painter.begin(&writer)) return {};
    PaintFittingRecord(painter, record);
    if (!painter.end()) return {};
  }
  buffer.close();
  return bytes;
}

std::optional<QString> SaveRecordPdf(const FittingRecord& record, const std::string& path,
                                     const std::optional<QPageLayout>& page) {
  // A target refused by its kind is refused before the page is drawn.
  if (const auto refusal = RefusedTarget(path)) return Failure(*refusal);
  const QByteArray pdf = RecordPdfBytes(record, page);
  if (pdf.isEmpty()) return Failure("Die PDF-Ausgabe ließ sich nicht beginnen.");
  if (const auto reason =
          SaveFileAtomically(path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size()))))
    return Failure(*reason);
  return std::nullopt;
}

}  // namespace record

#pragma once
// Saving the fitting record as a one-page PDF, safely: the page is drawn into memory and
// saved by SaveFileAtomically (record/SaveFile.h), so the target is either the whole new
// record or, after any failure, exactly what it was before.

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <optional>
#include <string>

#include "record/FittingRecord.h"

namespace record {

// The record as the bytes of a one-page PDF on `page` (the record's page of
// SetUpRecordPage when none is given); empty when the PDF could not be drawn. Needs a
// QGuiApplication.
QByteArray RecordPdfBytes(const FittingRecord& record, const std::optional<QPageLayout>& page = std::nullopt);

// Writes the record to `path`, the file name in the system's bytes (as given on the command
// line, or QFile::encodeName of the window's path), on `page` as RecordPdfBytes. Returns the
// German message of a failure: "Das Anpassprotokoll wurde nicht gespeichert: " and the
// reason (a missing folder, a target that is no regular file, no permission, a full disk,
// the system's reason), none on success. Needs a QGuiApplication.
std::optional<QString> SaveRecordPdf(const FittingRecord& record, const std::string& path,
                                     const std::optional<QPageLayout>& page = std::nullopt);

}  // namespace record

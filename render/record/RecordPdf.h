#pragma once
// Saving the fitting record as a one-page PDF, safely: the page is written to a temporary
// file beside the target and renamed over it only when complete, so the target is either
// the whole new record or, after any failure, exactly what it was before.

#include <QString>

#include <optional>

#include "record/FittingRecord.h"

namespace record {

// Writes the record to path. Returns the German message of a failure (a missing folder,
// a folder, no permission, a full disk), none on success. Needs a QGuiApplication.
std::optional<QString> SaveRecordPdf(const FittingRecord& record, const QString& path);

}  // namespace record

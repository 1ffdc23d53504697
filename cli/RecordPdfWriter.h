#pragma once
// quon-calc's record writer: the fitting record as PDF through the record library. It
// starts Qt only for the writing, so every other command runs without it.

#include <optional>
#include <string>

#include "record/FittingRecord.h"

namespace cli {

// Writes the record to path (the file name's bytes as the command line gave them, written
// under exactly that name; record::SaveRecordPdf); returns the German message of a failure.
// Without a running Qt application it starts one for the writing, on the offscreen
// platform unless QT_QPA_PLATFORM names another, and on offscreen when that one cannot start.
std::optional<std::string> WriteRecordPdf(const record::FittingRecord& record, const std::string& path);

}  // namespace cli

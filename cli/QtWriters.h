#pragma once
// quon-calc's writers that need Qt Gui: the fitting record as PDF through the record library
// (--pdf) and the fluorescein picture as PNG through the picture's drawing (--fluo). They
// start Qt only for the writing, so every other command runs without it.

#include <optional>
#include <string>

#include "engine/TearLayer.h"
#include "record/FittingRecord.h"

namespace cli {

// Writes the record to path (the file name's bytes as the command line gave them, written
// under exactly that name; record::SaveRecordPdf); returns the German message of a failure.
// Without a running Qt application it starts one for the writing, on the offscreen
// platform unless QT_QPA_PLATFORM names another, and on offscreen when that one cannot start.
std::optional<std::string> WriteRecordPdf(const record::FittingRecord& record, const std::string& path);

// Writes the fluorescein picture of these inputs as PNG, as the window draws it (at twice
// its layout's size), with the given decimal separator, to path as WriteRecordPdf does:
// the name byte for byte, a temporary file renamed over the target only when complete.
std::optional<std::string> WriteFluoPng(const fluo::TearLayerInput& input, const std::string& path, char separator);

}  // namespace cli

#pragma once
// The options --pdf and --patient of fit and refit: the fitting record of the one eye
// computed, written through the program's record writer (both-eye records come from the
// window).

#include <optional>
#include <string>

#include "CliSupport.h"
#include "record/FittingRecord.h"

namespace cli {

struct RecordRequest {
  std::string path;     // the file name's bytes as given
  std::string patient;  // as the record shows it (record::PatientReference)
};

// The request of --pdf FILE [--patient TEXT]; none without --pdf. Throws Failure
// (kExitInput) for a file name ReadFileOption refuses (empty, "-", beginning with "-"),
// --patient without --pdf, or a patient reference of more than
// record::kPatientMaxCharacters characters.
std::optional<RecordRequest> ReadRecordRequest(const Options& options);

// A record of the page's kind with program, version, the time now, the patient reference
// and the separator; it holds that page's part, where no eye has a result yet.
record::FittingRecord NewRecord(record::PageKind kind, const RecordRequest& request, char separator);

// Writes the record to the request's file through the context's writer. Throws Failure
// (kExitFile) with a German message when it cannot be written, or when the program has no
// writer.
void WriteRecord(const Context& context, const RecordRequest& request, const record::FittingRecord& record);

}  // namespace cli

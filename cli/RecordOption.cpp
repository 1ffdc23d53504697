/*
 * Reads --pdf and --patient into a RecordRequest, builds a fresh FittingRecord stamped with
 * program, version, time and patient, and writes it through the Context's record writer. Option
 * errors end with kExitInput and writing errors with kExitFile. A command reads the request before
 * calculating, then builds and writes the record afterwards.
 */
#include "RecordOption.h"

#include "CommandHelp.h"

namespace cli {

std::optional<RecordRequest> ReadRecordRequest(const Options& options) {
  // The path is read first, so --patient is judged only by whether --pdf was given.
  const auto path = ReadFileOption(options, "pdf");
  const auto patient = options.Value("patient");
  if (!path) {
    if (patient) throw Failure{kExitInput, "--patient gilt nur zusammen mit --pdf."};
    return std::nullopt;
  }
  // A missing --patient is passed on as an empty text; the limit is checked on the reference as
  // the record shows it, counted in characters.
  RecordRequest request{*path, record::PatientReference(patient.value_or(""))};
  if (record::CharacterCount(request.patient) > record::kPatientMaxCharacters)
    throw Failure{kExitInput, "Die Patientenangabe (--patient) hat mehr als " +
                                  std::to_string(record::kPatientMaxCharacters) + " Zeichen."};
  return request;
}

record::FittingRecord NewRecord(record::PageKind kind, const RecordRequest& request, char separator) {
  record::FittingRecord r;
  r.programName = "QUON-Zavurov";
  r.version = std::string(VersionText());
  r.time = record::LocalTimeNow();
  r.patient = request.patient;
  r.separator = separator;
  r.Part(kind);
  return r;
}

void WriteRecord(const Context& context, const RecordRequest& request, const record::FittingRecord& record) {
  // Both the absence of a writer and a writer that is present but empty end with kExitFile.
  if (!context.recordWriter || !*context.recordWriter)
    throw Failure{kExitFile, "Das Speichern als PDF (--pdf) ist in dieser Ausgabe von quon-calc nicht verfügbar."};
  // A returned message means the writing failed; no message means the file was written.
  if (const auto message = (*context.recordWriter)(record, request.path)) throw Failure{kExitFile, *message};
}

}  // namespace cli

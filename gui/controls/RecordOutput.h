#pragma once
// The window's platform jobs for the fitting record: the save dialog that names the PDF
// file and the print dialog that chooses the printer. The window gives Qt's dialogs; tests
// put a stand-in in their place that answers without a dialog.

#include <QString>

#include <memory>
#include <optional>

class QPrinter;

class TRecordOutput {
 public:
  virtual ~TRecordOutput() = default;

  // The file to save the record in, asked with a save dialog that opens on `suggested` (a
  // full path) and offers PDF files. The name returned ends in ".pdf", and replacing a file
  // of that name is confirmed already. None when the user cancels.
  virtual std::optional<QString> PdfFileName(const QString& suggested) = 0;

  // The printer chosen with the print dialog, its page set up for the record beforehand; none
  // when cancelled. It may print into a file (the dialog's PDF output, replacing a file
  // confirmed already): PrintFittingRecord (pages/RecordActions.h) saves that the safe way.
  virtual std::unique_ptr<QPrinter> ChoosePrinter() = 0;
};

#pragma once
// The window's platform jobs for the fitting record: the save dialog that names the PDF
// file and the print dialog that chooses the printer. The window gives Qt's dialogs; tests
// put a stand-in in their place that answers without a dialog.

#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;

class TRecordOutput {
 public:
  virtual ~TRecordOutput() = default;

  // The file to save the record in, asked with a save dialog that opens on `suggested` (a
  // full path) and offers PDF files. The name returned ends in ".pdf", and replacing a file
  // of that name is confirmed already. None when the user cancels.
  virtual std::optional<QString> PdfFileName(const QString& suggested) = 0;

  // Asks for the printer with the print dialog, the page set up for the record beforehand,
  // and once the user confirms, `print` draws on the printer chosen. False when cancelled:
  // then nothing is printed.
  virtual bool Print(const std::function<void(QPagedPaintDevice&)>& print) = 0;
};

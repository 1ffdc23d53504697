#pragma once
// The fitting record's save and print dialogs as the window opens them: Qt's own file dialog
// for saving (PDF files, ".pdf" added to a name without it before the dialog asks about
// replacing) and Qt's print dialog on an A4 page set up for the record.

#include <QPointer>
#include <QWidget>

#include "controls/RecordOutput.h"

class TDialogRecordOutput : public TRecordOutput {
 public:
  // The dialogs are modal to `window`.
  explicit TDialogRecordOutput(QWidget* window) : fWindow(window) {}

  std::optional<QString> PdfFileName(const QString& suggested) override;
  std::unique_ptr<QPrinter> ChoosePrinter() override;

 private:
  void Reactivate();

  QPointer<QWidget> fWindow;
};

// `name` ending in ".pdf" (in any case): as it is, else with ".pdf" added.
QString WithPdfSuffix(const QString& name);

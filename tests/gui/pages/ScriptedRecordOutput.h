#pragma once
// A stand-in for the window's save and print dialogs of the fitting record: the save dialog
// answers with a scripted path or as cancelled, and the print dialog, when a file is named,
// prints into a PDF printer writing that file. No test ever opens a real dialog.

#include <QPagedPaintDevice>
#include <QPrinter>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "controls/RecordOutput.h"
#include "record/RecordPainter.h"

class ScriptedRecordOutput : public TRecordOutput {
 public:
  std::optional<QString> PdfFileName(const QString& suggested) override {
    offered.push_back(suggested);
    return saveAs;
  }

  bool Print(const std::function<void(QPagedPaintDevice&)>& print) override {
    ++printDialogs;
    if (printTo.isEmpty()) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printTo);
    record::SetUpRecordPage(printer);
    print(printer);
    return true;
  }

  // The save dialog's answer: the file chosen, none for "cancelled".
  std::optional<QString> saveAs;
  // The PDF file the printer writes; empty: the print dialog is cancelled.
  QString printTo;
  // The paths the save dialog was opened on, and how often the print dialog opened.
  std::vector<QString> offered;
  int printDialogs = 0;
};

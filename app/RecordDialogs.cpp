#include "app/RecordDialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include "record/RecordPainter.h"

namespace {

// Qt's file dialog that adds ".pdf" to a name without it before it accepts, so that the
// question whether to replace an existing file is asked for the name that is written.
class TPdfFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && !files.first().isEmpty() && !QFileInfo(files.first()).isDir()) {
      const QString named = WithPdfSuffix(files.first());
      if (named != files.first()) selectFile(named);
    }
    QFileDialog::accept();
  }
};

}  // namespace

QString WithPdfSuffix(const QString& name) {
  return name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".pdf");
}

std::optional<QString> TDialogRecordOutput::PdfFileName(const QString& suggested) {
  TPdfFileDialog dialog(fWindow, QStringLiteral("Anpassprotokoll als PDF speichern"));
  // Qt's own dialog: it adds the suffix before asking about replacing, in the program's language.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  const QFileInfo start(suggested);
  dialog.setDirectory(start.absolutePath());
  dialog.selectFile(start.fileName());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
  return files.first();
}

bool TDialogRecordOutput::Print(const std::function<void(QPagedPaintDevice&)>& print) {
  QPrinter printer(QPrinter::HighResolution);
  record::SetUpRecordPage(printer);
  printer.setDocName(QStringLiteral("Anpassprotokoll"));
  QPrintDialog dialog(&printer, fWindow);
  dialog.setWindowTitle(QStringLiteral("Anpassprotokoll drucken"));
  if (dialog.exec() != QDialog::Accepted) return false;
  print(printer);
  return true;
}

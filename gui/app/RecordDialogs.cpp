#include "app/RecordDialogs.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include <memory>

#include "record/RecordPainter.h"

namespace {

// Qt's file dialog that adds ".pdf" to a name without it before it accepts, so that the
// question whether to replace an existing file is asked for the name that is written.
class TPdfFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && !files.first().isEmpty() && !QFileInfo(files.first()).isDir() &&
        WithPdfSuffix(files.first()) != files.first()) {
      // The dialog reads the name from its name field, which keeps what was typed.
      if (auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        field->setText(field->text() + QStringLiteral(".pdf"));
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
  const int answer = dialog.exec();
  Reactivate();
  if (answer != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
  const QString path = WithPdfSuffix(files.first());
  // A dialog that did not add the suffix itself has not asked about the name written.
  if (path != files.first() && QFileInfo::exists(path) &&
      QMessageBox::question(fWindow, dialog.windowTitle(),
                            QStringLiteral("Die Datei „%1“ gibt es bereits. Soll sie ersetzt werden?")
                                .arg(QDir::toNativeSeparators(path)),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
    Reactivate();
    return std::nullopt;
  }
  return path;
}

std::unique_ptr<QPrinter> TDialogRecordOutput::ChoosePrinter() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  record::SetUpRecordPage(*printer);
  printer->setDocName(QStringLiteral("Anpassprotokoll"));
  QPrintDialog dialog(printer.get(), fWindow);
  dialog.setWindowTitle(QStringLiteral("Anpassprotokoll drucken"));
  const int answer = dialog.exec();
  Reactivate();
  if (answer != QDialog::Accepted) return nullptr;
  return printer;
}

void TDialogRecordOutput::Reactivate() {
  // The keyboard goes back to the window, as after a message box.
  if (fWindow) fWindow->activateWindow();
}

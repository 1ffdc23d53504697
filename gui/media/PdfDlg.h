#pragma once
// TFormPDF: the modal dialog "PDF-Anzeige" that shows a document of the information
// material: a bar with "Zurück" along the top and the viewer AcroPDF1 filling the rest,
// whole pages one after the other, without tool bar or side pane.
//
// The PDF engine is heavy (a module of its own), so the viewer is made when the dialog is
// first shown and the document object when the first document is loaded. A document is
// checked before it replaces the one shown: a missing, empty or damaged file leaves the
// viewer as it was.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;
class QVBoxLayout;
class TMessages;
class TPdfEngine;

class TFormPDF : public QDialog {
  Q_OBJECT

 public:
  // The dialog is a window of its own, not a child of the main window, so the names of
  // its controls never meet those of the window's; it opens centred on `mainWindow`.
  explicit TFormPDF(TMessages& messages, QWidget* mainWindow = nullptr);
  ~TFormPDF() override;

  // The document's file name as it was set; property Filename.
  QString Filename() const { return fFilename; }
  void SetFileName(const QString& value) { fFilename = value; }

  // Shows the dialog modally with the document named by Filename.
  int ShowModal();

  // Event handlers.
  void FormShow();
  void SpeedBtnBackClick();

  // The viewer; nullptr until the dialog is first shown.
  TPdfEngine* AcroPDF1() const { return fAcroPDF1.get(); }
  // Full path of the document shown; empty until one has been loaded.
  QString LoadedFile() const { return fLoadedFile; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Shows `text` in an error box once the dialog is on screen.
  void ShowErrorLater(const QString& text);

  TMessages& fMessages;
  QPointer<QWidget> fMainWindow;
  QString fFilename;
  QString fLoadedFile;
  QVBoxLayout* fLayout = nullptr;
  QPushButton* fSpeedBtnBack = nullptr;
  std::unique_ptr<TPdfEngine> fAcroPDF1;
  bool fEngineFailed = false;
};

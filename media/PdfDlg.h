#pragma once
// TFormPDF: the modal dialog "PDF-Anzeige" that shows a document of the information
// material: a bar with "Zurück" along the top and the viewer filling the rest, whole
// pages at a time, without tool bar or side pane.
//
// The PDF engine is heavy, so the document object is made when the first document is
// loaded. A document is checked before it replaces the one shown: a missing, empty or
// damaged file leaves the viewer as it was.

#include <QDialog>
#include <QPointer>
#include <QString>

class QPdfDocument;
class QPdfView;
class QPushButton;
class TMessages;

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

  QPdfView* Viewer() const { return fAcroPDF1; }
  // The document shown; nullptr until one has been loaded.
  QPdfDocument* Document() const { return fDocument; }
  // Full path of the document shown; empty until one has been loaded.
  QString LoadedFile() const { return fLoadedFile; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TMessages& fMessages;
  QPointer<QWidget> fMainWindow;
  QString fFilename;
  QString fLoadedFile;
  QPushButton* fSpeedBtnBack = nullptr;
  QPdfView* fAcroPDF1 = nullptr;
  QPdfDocument* fDocument = nullptr;
};

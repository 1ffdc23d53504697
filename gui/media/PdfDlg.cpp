/*
 * Runs the PDF dialog. The constructor builds only the top bar and leaves a stretch where the
 * viewer will go. Each show that is not a return from minimized centres the dialog and calls
 * FormShow. On the first show, FormShow creates the engine and swaps the stretch for its viewer;
 * it then loads the document found for Filename. Engine and load errors are reported after the
 * show has returned. An engine that fails is reported once and is not tried again.
 */
#include "media/PdfDlg.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/Messages.h"
#include "media/EngineModule.h"
#include "media/MaterialFiles.h"
#include "media/MediaEngines.h"
#include "media/Placement.h"

TFormPDF::TFormPDF(TMessages& messages, QWidget* mainWindow)
    : QDialog(nullptr), fMessages(messages), fMainWindow(mainWindow) {
  setObjectName(QStringLiteral("FormPDF"));
  setWindowTitle(QStringLiteral("PDF-Anzeige"));
  setSizeGripEnabled(true);
  // The dialog has no parent to inherit a font from, so it takes the main window's font.
  if (mainWindow) setFont(mainWindow->font());

  fLayout = new QVBoxLayout(this);
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->setSpacing(0);

  auto* panel1 = new QWidget(this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  panel1->setFixedHeight(40);
  auto* bar = new QHBoxLayout(panel1);
  bar->setContentsMargins(8, 4, 8, 4);
  fSpeedBtnBack = new QPushButton(QStringLiteral("Zurück"), panel1);
  fSpeedBtnBack->setObjectName(QStringLiteral("SpeedBtnBack"));
  fSpeedBtnBack->setAccessibleName(QStringLiteral("Zurück zum Hauptfenster"));
  fSpeedBtnBack->setAutoDefault(false);
  fSpeedBtnBack->setMinimumWidth(96);
  bar->addWidget(fSpeedBtnBack);
  bar->addStretch(1);
  fLayout->addWidget(panel1);
  // The viewer fills the rest once it exists.
  fLayout->addStretch(1);

  connect(fSpeedBtnBack, &QPushButton::clicked, this, &TFormPDF::SpeedBtnBackClick);

  resize(907, 670);
}

TFormPDF::~TFormPDF() {
  // Before the dialog's children go, the viewer among them.
  fAcroPDF1.reset();
}

int TFormPDF::ShowModal() { return media::ShowModalOver(*this, fMainWindow); }

void TFormPDF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // back from minimized
  media::PlaceOver(*this, fMainWindow);
  FormShow();
}

void TFormPDF::FormShow() {
  if (!fAcroPDF1 && !fEngineFailed) {
    QString error;
    fAcroPDF1 = media::NewPdfEngine(this, error);
    if (fAcroPDF1) {
      // Item 1 is the stretch added in the constructor, after Panel1 at 0. Deleting the taken item
      // removes it, and the viewer, added with stretch 1, fills that space instead.
      delete fLayout->takeAt(1);  // the stretch
      fLayout->addWidget(fAcroPDF1->Viewer(), 1);
      fAcroPDF1->Viewer()->show();
    } else {
      fEngineFailed = true;  // said once; the dialog stays empty
      ShowErrorLater(error);
    }
  }
  if (!fAcroPDF1) return;
  const QString path = media::FindMaterial(fFilename);
  if (path.isEmpty()) return;  // no document, or not found: the viewer stays as it was
  if (!fAcroPDF1->Load(path)) {
    ShowErrorLater(QStringLiteral("Das Dokument „%1“ kann nicht angezeigt werden: Die Datei ist leer, "
                                  "beschädigt oder kein PDF-Dokument.")
                       .arg(QFileInfo(path).fileName()));
    return;
  }
  // Set only after a load succeeds, so LoadedFile names the last document actually shown.
  fLoadedFile = path;
}

void TFormPDF::SpeedBtnBackClick() { close(); }

void TFormPDF::ShowErrorLater(const QString& text) {
  // A zero-delay timer holds the box back until the event loop runs again, so it appears over a
  // dialog already on screen rather than inside showEvent. Because it is tied to this dialog, it
  // is dropped if the dialog is deleted first.
  QTimer::singleShot(0, this, [this, text] { fMessages.Error(text); });
}

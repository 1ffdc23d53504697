#include "media/PdfDlg.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Messages.h"
#include "media/MaterialFiles.h"
#include "media/Placement.h"

namespace {

// Whether `path` holds a PDF document with at least one page that the engine can read.
bool Readable(const QString& path) {
  QPdfDocument probe;
  return probe.load(path) == QPdfDocument::Error::None && probe.pageCount() > 0;
}

}  // namespace

TFormPDF::TFormPDF(TMessages& messages, QWidget* mainWindow)
    : QDialog(nullptr), fMessages(messages), fMainWindow(mainWindow) {
  setObjectName(QStringLiteral("FormPDF"));
  setWindowTitle(QStringLiteral("PDF-Anzeige"));
  setSizeGripEnabled(true);
  if (mainWindow) setFont(mainWindow->font());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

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
  layout->addWidget(panel1);

  fAcroPDF1 = new QPdfView(this);
  fAcroPDF1->setObjectName(QStringLiteral("AcroPDF1"));
  fAcroPDF1->setAccessibleName(QStringLiteral("PDF-Dokument"));
  fAcroPDF1->setFocusPolicy(Qt::StrongFocus);
  // Page after page, each scaled to fit the view whole.
  fAcroPDF1->setPageMode(QPdfView::PageMode::MultiPage);
  fAcroPDF1->setZoomMode(QPdfView::ZoomMode::FitInView);
  // A frame of the same width in both states, so the focus shows without a jump.
  fAcroPDF1->setStyleSheet(QStringLiteral("QPdfView#AcroPDF1 { border: 2px solid transparent; }"
                                          "QPdfView#AcroPDF1:focus { border-color: #4b2676; }"));
  layout->addWidget(fAcroPDF1, 1);

  connect(fSpeedBtnBack, &QPushButton::clicked, this, &TFormPDF::SpeedBtnBackClick);

  resize(907, 670);
}

TFormPDF::~TFormPDF() {
  // The view's renderer may still use the document: the view goes first.
  delete fAcroPDF1;
  fAcroPDF1 = nullptr;
}

int TFormPDF::ShowModal() { return exec(); }

void TFormPDF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) media::PlaceOver(*this, fMainWindow);
  if (!event->spontaneous()) FormShow();
}

void TFormPDF::FormShow() {
  const QString path = media::FindMaterial(fFilename);
  if (path.isEmpty()) return;  // no document, or not found: the viewer stays as it was
  if (!Readable(path)) {
    // Shown once the dialog is on screen, not inside the show.
    const QString name = QFileInfo(path).fileName();
    QTimer::singleShot(0, this, [this, name] {
      fMessages.Error(QStringLiteral("Das Dokument „%1“ kann nicht angezeigt werden: Die Datei ist leer, "
                                     "beschädigt oder kein PDF-Dokument.")
                          .arg(name));
    });
    return;
  }
  if (!fDocument) {
    fDocument = new QPdfDocument(this);
    fDocument->setObjectName(QStringLiteral("PdfDocument"));
    fAcroPDF1->setDocument(fDocument);
  }
  if (fDocument->load(path) != QPdfDocument::Error::None) {
    fLoadedFile.clear();  // changed since the check
    return;
  }
  fLoadedFile = path;
  fAcroPDF1->verticalScrollBar()->setValue(0);
  fAcroPDF1->show();
}

void TFormPDF::SpeedBtnBackClick() { close(); }

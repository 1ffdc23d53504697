// The PDF dialog: its controls, loading a document, and documents it cannot show.
#include "media/PdfDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ScriptedMessages.h"
#include "gui/media/MediaFixtures.h"
#include "media/MaterialEntries.h"
#include "media/MediaEngines.h"

namespace {

using mediatest::InWorkingDir;

class PdfDlgTest : public InWorkingDir {
 protected:
  void SetUp() override {
    InWorkingDir::SetUp();
    dlg = std::make_unique<TFormPDF>(messages);
  }
  void TearDown() override {
    dlg.reset();
    InWorkingDir::TearDown();
  }

  // Sets the name and runs the show handler, then lets a deferred message appear.
  void Show(const QString& name) {
    dlg->SetFileName(name);
    dlg->FormShow();
    QCoreApplication::processEvents();
  }
  int Pages() const { return dlg->AcroPDF1() ? dlg->AcroPDF1()->PageCount() : 0; }
  QWidget* Viewer() const { return dlg->AcroPDF1() ? dlg->AcroPDF1()->Viewer() : nullptr; }
  // The Qt document object behind the viewer, read through its properties.
  QObject* ViewerDocument() const { return Viewer() ? Viewer()->property("document").value<QObject*>() : nullptr; }

  ScriptedMessages messages;
  std::unique_ptr<TFormPDF> dlg;
};

TEST_F(PdfDlgTest, ControlsAndAnEmptyViewerOnTheFirstShowing) {
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("PDF-Anzeige"));
  EXPECT_EQ(dlg->size(), QSize(907, 670));
  auto* back = dlg->findChild<QPushButton*>(QStringLiteral("SpeedBtnBack"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text(), QStringLiteral("Zurück"));
  EXPECT_FALSE(back->accessibleName().isEmpty());
  // The PDF engine is started by the dialog's first showing.
  EXPECT_EQ(dlg->AcroPDF1(), nullptr);

  Show(QString());
  ASSERT_NE(Viewer(), nullptr);
  EXPECT_EQ(Viewer()->objectName(), QStringLiteral("AcroPDF1"));
  EXPECT_EQ(Viewer()->parentWidget(), dlg.get());
  EXPECT_EQ(Viewer()->property("pageMode").toString(), QStringLiteral("MultiPage"));
  EXPECT_EQ(Viewer()->property("zoomMode").toString(), QStringLiteral("FitInView"));
  EXPECT_NE(Viewer()->focusPolicy() & Qt::TabFocus, 0);
  EXPECT_FALSE(Viewer()->accessibleName().isEmpty());
  // No document object before the first document.
  EXPECT_EQ(ViewerDocument(), nullptr);
  EXPECT_EQ(Pages(), 0);
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(PdfDlgTest, ADocumentInTheWorkingDirectoryIsLoadedWithAllItsPages) {
  const QString name = QStringLiteral("Selektionshilfe_Kontaktlinsen-Materialien.pdf");
  mediatest::WritePdf(Path(name), 3);
  Show(name);
  EXPECT_EQ(dlg->Filename(), name);  // stored unchanged
  ASSERT_NE(ViewerDocument(), nullptr);
  EXPECT_EQ(ViewerDocument()->property("status").toString(), QStringLiteral("Ready"));
  EXPECT_EQ(ViewerDocument()->property("pageCount").toInt(), 3);
  EXPECT_EQ(Pages(), 3);
  EXPECT_EQ(dlg->LoadedFile(), Path(name));
  EXPECT_TRUE(messages.log.empty());

  // Another document replaces it.
  mediatest::WritePdf(Path(QStringLiteral("Teil_2.pdf")), 1);
  Show(QStringLiteral("Teil_2.pdf"));
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(dlg->LoadedFile(), Path(QStringLiteral("Teil_2.pdf")));
}

TEST_F(PdfDlgTest, TheShownDialogDrawsTheFirstPageWhole) {
  const QString name = QStringLiteral("Fragen.pdf");
  mediatest::WritePdf(Path(name), 2);
  QImage shot;
  QTimer::singleShot(0, dlg.get(), [&] {
    // The pages are drawn in the background; wait for the page's white in the middle.
    (void)QTest::qWaitFor(
        [&] {
          shot = Viewer() ? Viewer()->grab().toImage() : QImage();
          if (shot.isNull()) return false;
          return shot.pixelColor(shot.rect().center()) == QColor(Qt::white);
        },
        5000);
    dlg->close();
  });
  dlg->SetFileName(name);
  dlg->ShowModal();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.pixelColor(shot.rect().center()), QColor(Qt::white));
  // The whole page fits the view: background shows on both sides of it.
  EXPECT_NE(shot.pixelColor(2, shot.height() / 2), QColor(Qt::white));
  EXPECT_NE(shot.pixelColor(shot.width() - 3, shot.height() / 2), QColor(Qt::white));
}

// A document that is missing, empty or damaged leaves the viewer as it was: empty on the
// first opening, otherwise with the document loaded last. Only a file that is there but
// cannot be read is reported.
TEST_F(PdfDlgTest, MissingEmptyOrDamagedDocumentsLeaveTheViewerAsItWas) {
  const QByteArray goodPdf = [&] {
    mediatest::WritePdf(Path(QStringLiteral("gut.pdf")), 2);
    return mediatest::ReadAll(Path(QStringLiteral("gut.pdf")));
  }();
  const struct {
    const char* name;
    std::optional<QByteArray> content;  // none: the file is missing
    bool reported;
  } cases[] = {
      {"fehlt.pdf", std::nullopt, false},
      {"leer.pdf", QByteArray(), true},
      {"text.pdf", QByteArray("Dies ist kein PDF-Dokument.\n"), true},
      {"halb.pdf", goodPdf.left(goodPdf.size() / 3), true},
      {"", std::nullopt, false},  // "Fachinfo zur Anpassung der QUON"
  };
  for (bool afterADocument : {false, true}) {
    for (const auto& row : cases) {
      SCOPED_TRACE(std::string(row.name) + (afterADocument ? " after a document" : " first"));
      if (row.content) mediatest::WriteBytes(Path(QString::fromLatin1(row.name)), *row.content);
      messages.Clear();
      Show(QString::fromLatin1(row.name));
      if (afterADocument) {
        EXPECT_EQ(dlg->LoadedFile(), Path(QStringLiteral("gut.pdf")));
        EXPECT_EQ(Pages(), 2);
      } else {
        EXPECT_EQ(ViewerDocument(), nullptr);
        EXPECT_EQ(Pages(), 0);
        EXPECT_TRUE(dlg->LoadedFile().isEmpty());
      }
      const std::vector<QString> errors = messages.Texts(ScriptedMessages::Kind::Error);
      if (row.reported) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], QStringLiteral("Das Dokument „%1“ kann nicht angezeigt werden: Die Datei ist leer, "
                                            "beschädigt oder kein PDF-Dokument.")
                                 .arg(QString::fromLatin1(row.name)));
      } else {
        EXPECT_TRUE(errors.empty());
      }
    }
    Show(QStringLiteral("gut.pdf"));
  }
}

TEST_F(PdfDlgTest, AnEntryOpensItsDocumentAndTheDialogKeepsIt) {
  const QString name = *media::DocumentOfEntry(4);
  mediatest::WritePdf(Path(name), 2);
  QTimer::singleShot(0, dlg.get(), [&] { dlg->close(); });
  media::OpenDocumentEntry(*dlg, 4);
  EXPECT_EQ(dlg->LoadedFile(), Path(name));
  EXPECT_EQ(Pages(), 2);
  // "Fachinfo zur Anpassung der QUON": opened without a document, still showing the last.
  QTimer::singleShot(0, dlg.get(), [&] { dlg->close(); });
  media::OpenDocumentEntry(*dlg, 6);
  EXPECT_EQ(dlg->LoadedFile(), Path(name));
  EXPECT_EQ(Pages(), 2);
  EXPECT_TRUE(messages.log.empty());
}

}  // namespace

// The video player and the PDF viewer come from a module loaded on first use, so Qt
// Multimedia and Qt Pdf do not slow the program's start.
#include "media/EngineModule.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "ScriptedMessages.h"
#include "app/MainForm.h"
#include "media/MediaEngines.h"
#include "media/PdfDlg.h"
#include "media/VideoDlg.h"

namespace {

// The program chooses its video backend before the application object exists; so do the
// tests, through static initialisation.
[[maybe_unused]] const bool kVideoBackendChosen = (media::SelectVideoBackend(), true);

// Whether a shared library whose file name contains `name` is loaded in this process.
bool Loaded(const char* name) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return maps.readAll().contains(name);
}

TEST(EngineModuleTest, FoldersAreProgramFolderThenInstalledLibraryFolderThenBuildFolder) {
  const QStringList folders = media::EngineModuleFolders();
  ASSERT_EQ(folders.size(), 3);
  EXPECT_EQ(folders[0], QCoreApplication::applicationDirPath());
  EXPECT_TRUE(QDir::isAbsolutePath(folders[1]));
  EXPECT_TRUE(folders[1].endsWith(QStringLiteral("/quon-zavurov"))) << folders[1].toStdString();
  // Found from the program's folder (<prefix>/bin), not from the prefix configured at build
  // time: a program installed under another prefix must still find its own module.
  const QString prefix = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
  EXPECT_TRUE(folders[1].startsWith(prefix + QLatin1Char('/'))) << folders[1].toStdString();
  EXPECT_FALSE(QDir(folders[2]).entryList({QStringLiteral("*quon_media_engines*")}, QDir::Files).isEmpty())
      << folders[2].toStdString();
}

TEST(EngineModuleTest, QtMultimediaAndQtPdfAreLoadedOnlyWhenADialogNeedsThem) {
  if (!QFile::exists(QStringLiteral("/proc/self/maps"))) GTEST_SKIP() << "no /proc to look at";
  if (Loaded("quon_media_engines")) GTEST_SKIP() << "an earlier test in this process loaded the module";
  EXPECT_FALSE(Loaded("libQt6Multimedia"));
  EXPECT_FALSE(Loaded("libQt6Pdf"));

  // The start: the main window, then both dialogs.
  ScriptedMessages messages;
  TMainForm form(TMainFormOptions{&messages, {}, {}});
  TFormVideo video(messages, &form);
  TFormPDF pdf(messages, &form);
  EXPECT_FALSE(Loaded("quon_media_engines"));
  EXPECT_FALSE(Loaded("libQt6Multimedia"));
  EXPECT_FALSE(Loaded("libQt6Pdf"));

  // The PDF dialog's first showing brings the viewer.
  pdf.FormShow();
  ASSERT_NE(pdf.AcroPDF1(), nullptr);
  EXPECT_TRUE(Loaded("libQt6Pdf"));
  EXPECT_TRUE(messages.log.empty());

  // The module's video player works too.
  QString error;
  const std::unique_ptr<TVideoEngine> engine = media::NewVideoEngine(&video, error);
  ASSERT_NE(engine, nullptr) << error.toStdString();
  EXPECT_EQ(engine->State(), TVideoEngine::TState::Stopped);
  EXPECT_TRUE(Loaded("libQt6Multimedia"));
}

}  // namespace

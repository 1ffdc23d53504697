// Where the information material is found, and which file each entry opens.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

#include "ScriptedMessages.h"
#include "gui/media/MediaFixtures.h"
#include "media/MaterialEntries.h"
#include "media/MaterialFiles.h"
#include "media/PdfDlg.h"
#include "media/VideoDlg.h"

namespace {

using mediatest::InWorkingDir;
using mediatest::WriteBytes;

TEST(MaterialFilesTest, FoldersAreWorkingDirectoryThenProgramFolderThenInstalledDataFolder) {
  const QStringList folders = media::MaterialFolders();
  ASSERT_EQ(folders.size(), 3);
  EXPECT_EQ(folders[0], QDir::currentPath());
  EXPECT_EQ(folders[1], QCoreApplication::applicationDirPath());
  EXPECT_EQ(folders[2], media::InstalledMaterialFolder());
  EXPECT_TRUE(QDir::isAbsolutePath(folders[2]));
  EXPECT_TRUE(folders[2].endsWith(QStringLiteral("/share/quon-zavurov"))) << folders[2].toStdString();
  // Found from the program's folder (<prefix>/bin), wherever the prefix was installed.
  const QString prefix = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
  EXPECT_EQ(folders[2], prefix + QStringLiteral("/share/quon-zavurov"));
}

TEST(MaterialFilesTest, TheFirstFolderHoldingAFileOfTheNameWins) {
  QTemporaryDir a, b, c;
  const QStringList folders{a.path(), b.path(), c.path()};
  const QString name = QStringLiteral("QUON_Razerid.wmv");
  // Which folders hold a file (f), a folder of that name (d) or nothing (-), and the
  // folder whose file is found (-1: none).
  const struct {
    const char* layout;
    int found;
  } cases[] = {
      {"fff", 0}, {"-ff", 1}, {"--f", 2}, {"---", -1}, {"df-", 1}, {"d-d", -1}, {"f-d", 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.layout);
    for (int i = 0; i < 3; ++i) {
      QDir folder(folders[i]);
      QFile::remove(folder.filePath(name));
      folder.rmdir(name);
      if (row.layout[i] == 'f') WriteBytes(folder.filePath(name), "video");
      if (row.layout[i] == 'd') {
        ASSERT_TRUE(folder.mkdir(name));
      }
    }
    const QString expected = row.found < 0 ? QString() : QDir(folders[row.found]).filePath(name);
    EXPECT_EQ(media::FindMaterial(name, folders).toStdString(), expected.toStdString());
  }
}

TEST(MaterialFilesTest, EmptyNamesAndFoldersFindNothingAndAnAbsoluteNameStandsForItself) {
  QTemporaryDir a;
  const QString file = WriteBytes(QDir(a.path()).filePath(QStringLiteral("Film.wmv")), "video");
  EXPECT_TRUE(media::FindMaterial(QString(), {a.path()}).isEmpty());
  EXPECT_TRUE(media::FindMaterial(QStringLiteral("Film.wmv"), {QString()}).isEmpty());
  EXPECT_TRUE(media::FindMaterial(QStringLiteral("Film.wmv"), {}).isEmpty());
  QTemporaryDir other;
  EXPECT_EQ(media::FindMaterial(file, {other.path()}), file);
}

class MaterialInWorkingDirTest : public InWorkingDir {};

TEST_F(MaterialInWorkingDirTest, TheWorkingDirectoryIsSearchedFirst) {
  EXPECT_TRUE(media::FindMaterial(media::kProgramVideo).isEmpty());
  WriteBytes(Path(media::kProgramVideo), "video");
  EXPECT_EQ(media::FindMaterial(media::kProgramVideo), Path(media::kProgramVideo));
}

TEST(MaterialEntriesTest, EachEntryNamesItsFile) {
  EXPECT_EQ(media::VideoOfEntry(0), QStringLiteral("QUON_Razerid.wmv"));
  EXPECT_EQ(media::VideoOfEntry(1), QStringLiteral("QUON_Geometrie.wmv"));
  for (int tag : {-1, 2, 6}) EXPECT_TRUE(media::VideoOfEntry(tag).isEmpty()) << tag;

  // Six documents with plain file names: distinct, ASCII, no blanks, ending in ".pdf".
  QSet<QString> names;
  const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]+\\.pdf$"));
  for (int tag = 0; tag <= 5; ++tag) {
    const std::optional<QString> name = media::DocumentOfEntry(tag);
    ASSERT_TRUE(name.has_value()) << tag;
    EXPECT_TRUE(plain.match(*name).hasMatch()) << name->toStdString();
    names.insert(*name);
  }
  EXPECT_EQ(names.size(), 6);
  // "Fachinfo zur Anpassung der QUON" has no document; other tags keep the name set before.
  EXPECT_EQ(media::DocumentOfEntry(6), std::optional<QString>(QString()));
  for (int tag : {-1, 7}) EXPECT_FALSE(media::DocumentOfEntry(tag).has_value()) << tag;
}

// The entries open their dialog modally with the file set first; the file is read while
// the dialog is open, and the dialog is closed again at once.
TEST_F(MaterialInWorkingDirTest, EntriesSetTheFileAndOpenTheirDialog) {
  ScriptedMessages messages;
  TFormVideo video(messages);
  std::vector<QString> films;
  auto openVideo = [&](const std::function<void()>& open) {
    QTimer::singleShot(0, &video, [&] {
      films.push_back(video.isVisible() ? QFileInfo(video.Film()).fileName() : QStringLiteral("not shown"));
      video.close();
    });
    open();
  };
  openVideo([&] { media::OpenVideoEntry(video, 1); });
  openVideo([&] { media::OpenVideoEntry(video, 4); });  // keeps the film set before
  openVideo([&] { media::OpenProgramFilm(video); });
  openVideo([&] { media::OpenVideoEntry(video, 0); });
  EXPECT_EQ(films, (std::vector<QString>{QStringLiteral("QUON_Geometrie.wmv"), QStringLiteral("QUON_Geometrie.wmv"), QStringLiteral("QUON_Razerid.wmv"),
                                         QStringLiteral("QUON_Razerid.wmv")}));
  // A film found nowhere keeps its place in the working directory.
  EXPECT_EQ(video.Film(), Path(QStringLiteral("QUON_Razerid.wmv")));

  TFormPDF pdf(messages);
  std::vector<QString> documents;
  auto openDocument = [&](int tag) {
    QTimer::singleShot(0, &pdf, [&] {
      documents.push_back(pdf.isVisible() ? pdf.Filename() : QStringLiteral("not shown"));
      pdf.close();
    });
    media::OpenDocumentEntry(pdf, tag);
  };
  openDocument(2);
  openDocument(9);  // keeps the name
  openDocument(6);  // no document
  EXPECT_EQ(documents, (std::vector<QString>{*media::DocumentOfEntry(2), *media::DocumentOfEntry(2), QString()}));
  EXPECT_TRUE(messages.log.empty());
}

}  // namespace

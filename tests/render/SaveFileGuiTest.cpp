// The one save function of every file the program writes: any bytes, under exactly the name
// given, whole or not at all; a link keeps being the link; a device is refused by its kind
// before anything is opened; the system's reasons in German whatever the locale.
#include "record/SaveFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <set>
#include <string>

#include "TestLocale.h"
#include "render/PdfFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace pdf_files;

// Bytes no text encoding would keep: NUL, an invalid UTF-8 byte, a PNG signature.
const std::string kContent = std::string("\x89PNG\r\n\x1A\n\0\xFF\xFE", 11) + std::string(70000, '\xC3');

TEST(SaveFile, WritesAnyBytesUnderTheNameGivenByteForByte) {
  for (const char* name : {"bad\xFF.pdf", "Müller ß.png", "-x"}) {
    SCOPED_TRACE(name);
    ScratchFolder scratch;
    ASSERT_EQ(record::SaveFileAtomically((scratch.Path() / name).string(), kContent), std::nullopt);
    EXPECT_EQ(Listing(scratch.Path()), std::set<std::string>{name});
    EXPECT_EQ(Bytes(scratch.Path() / name), kContent);
  }
}

TEST(SaveFile, AReplacedFileKeepsItsPermissions) {
  ScratchFolder scratch;
  const fs::path file = scratch.Path() / "alt.pdf";
  WriteBytes(file, "alt");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(record::SaveFileAtomically(file.string(), kContent), std::nullopt);
  EXPECT_EQ(Bytes(file), kContent);
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(Listing(scratch.Path()), std::set<std::string>{"alt.pdf"});
}

// A link to a regular file stays the link; the file it leads to, in another folder, is
// replaced whole, and neither folder keeps a temporary file.
TEST(SaveFile, ALinkStaysTheLinkAndTheFileItLeadsToIsReplaced) {
  ScratchFolder scratch;
  fs::create_directory(scratch.Path() / "archiv");
  fs::create_directory(scratch.Path() / "aktuell");
  WriteBytes(scratch.Path() / "archiv" / "Anpassung.pdf", "alt");
  fs::create_symlink("../archiv/Anpassung.pdf", scratch.Path() / "aktuell" / "Anpassung.pdf");
  ASSERT_EQ(record::SaveFileAtomically((scratch.Path() / "aktuell" / "Anpassung.pdf").string(), "neu"), std::nullopt);
  const std::map<std::string, std::string> expected{
      {"aktuell", "(Ordner)"},
      {"aktuell/Anpassung.pdf", "(Verknüpfung nach ../archiv/Anpassung.pdf)"},
      {"archiv", "(Ordner)"},
      {"archiv/Anpassung.pdf", "neu"}};
  EXPECT_EQ(Snapshot(scratch.Path()), expected);
}

// The system's /dev/null, looked at by its kind only: nothing in this test opens it.
TEST(SaveFile, ADeviceIsRefusedByItsKindBeforeAnythingIsOpened) {
  struct stat status {};
  ASSERT_EQ(stat("/dev/null", &status), 0);
  ASSERT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_EQ(record::RefusedTarget("/dev/null"), "„/dev/null“ ist ein Gerät, keine gewöhnliche Datei.");
  EXPECT_EQ(record::RefusedTarget("/dev/"), "„/dev/“ ist ein Ordner.");
}

// Each common error its own German sentence, the same in every locale; any other named by
// its symbol, never by the C library's text.
TEST(SaveFile, SystemErrorsInGermanWhateverTheLocale) {
  const int common[] = {ENAMETOOLONG, ENOSPC, EDQUOT, EACCES, EPERM, EROFS,  ENOENT, ENOTDIR,
                        EISDIR,       EEXIST, EFBIG,  EIO,    ELOOP, EMFILE, EBUSY,  EINVAL};
  std::set<std::string> sentences;
  for (const char* locale : {"C.UTF-8", kTestLocale}) {
    SCOPED_TRACE(locale);
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
    for (const int error : common) {
      const std::string text = record::SystemErrorText(error);
      EXPECT_EQ(text.find(std::strerror(error)), std::string::npos) << text;
      EXPECT_EQ(text.find("Das System meldet den Fehler"), std::string::npos) << text;
      EXPECT_EQ(text.back(), '.') << text;
      sentences.insert(text);
    }
    EXPECT_EQ(record::SystemErrorText(EXDEV), "Das System meldet den Fehler EXDEV (Nummer 18).");
  }
  std::setlocale(LC_ALL, kTestLocale);
  EXPECT_EQ(sentences.size(), std::size(common));
  EXPECT_EQ(record::SystemErrorText(ENAMETOOLONG), "Der Name ist für das Dateisystem zu lang.");
  EXPECT_EQ(record::SystemErrorText(ENOSPC), "Auf dem Datenträger ist nicht genug Speicherplatz frei.");
}

}  // namespace

// What the program tells outside its window: --version and --help without a display, its
// icon and its menu entry's id.
#include "app/ProgramInfo.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Puts the program name in front as argv[0], so each case lists only its options, and hands back
// the status together with whatever the call wrote.
std::optional<int> Answer(std::vector<const char*> args, std::string& out) {
  args.insert(args.begin(), "quon");
  std::ostringstream os;
  const auto status = AnswerInfoOption(static_cast<int>(args.size()), args.data(), os);
  out = os.str();
  return status;
}

TEST(ProgramInfo, VersionAndHelpAnswerAndEndWhileOtherArgumentsStartTheProgram) {
  std::string out;
  EXPECT_EQ(Answer({"--version"}, out), 0);
  EXPECT_EQ(out, std::string("quon (QUON-Zavurov) " QUON_VERSION_TEXT "\n"));
  // Qt's own platform option ahead of --version does not stop the answer.
  EXPECT_EQ(Answer({"-platform", "offscreen", "--version"}, out), 0);
  EXPECT_EQ(Answer({"--help"}, out), 0);
  // rfind from position 0 only matches at the start, so this checks that the help text begins with
  // the usage line.
  EXPECT_EQ(out.rfind("Aufruf: quon ", 0), 0u) << out;
  EXPECT_EQ(Answer({"-h"}, out), 0);

  for (const std::vector<const char*>& args : {std::vector<const char*>{},
                                               std::vector<const char*>{"-platform", "offscreen"},
                                               std::vector<const char*>{"QUON_Razerid.wmv"}}) {
    // With no info option there is no status and nothing is written, so the program goes on to
    // start.
    EXPECT_EQ(Answer(args, out), std::nullopt);
    EXPECT_EQ(out, "");
  }
}

TEST(ProgramInfo, TheWindowIconIsTheRingAtEverySizeAndTheMenuEntryIsNamed) {
  SetDesktopIdentity();
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("de.orvek.QuonZavurov"));
  const QIcon icon = QGuiApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  for (const int size : {16, 48, 256}) {
    const QImage image = icon.pixmap(size, size).toImage();
    ASSERT_EQ(image.width(), size);
    // A ring: its centre stays clear, its edge midway up is drawn.
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 0) << size;
    int drawn = 0;
    // Counts drawn pixels in the left eighth of the middle row; at size 16 that is x 0 and 1.
    for (int x = 0; x < size / 8; ++x) drawn += qAlpha(image.pixel(x, size / 2)) > 0;
    EXPECT_GT(drawn, 0) << size;
  }
}

}  // namespace

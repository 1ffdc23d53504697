// The default file name of the record: safe on common systems whatever the patient
// reference holds, umlauts kept.
#include "record/RecordFileName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
  const char* name;
  std::string patient;
  std::string expected;
};

class DefaultFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DefaultFileName, IsSafeForTheSystemsItIsCopiedTo) {
  const NameCase& c = GetParam();
  const std::string file = record::DefaultFileName({2026, 3, 5, 23, 59}, c.patient);
  EXPECT_EQ(file, c.expected);
  // Nothing that would make the name a path, a device or a hidden file.
  for (const char bad : std::string("/\\:*?\"<>|")) EXPECT_EQ(file.find(bad), std::string::npos) << bad;
  for (const char c0 : file) EXPECT_FALSE(static_cast<unsigned char>(c0) < 0x20 || c0 == 0x7F);
  for (const char* invisible : {"\u202E", "\u200B", "\u2028", "\u2029"})
    EXPECT_EQ(file.find(invisible), std::string::npos) << invisible;
}

// A name as a message shows it: every byte visible, the message valid UTF-8.
TEST(ShownFileName, ShowsBytesThatAreNoTextAndInvisibleCharacters) {
  EXPECT_EQ(record::ShownFileName("/tmp/Müller.pdf"), "/tmp/Müller.pdf");
  EXPECT_EQ(record::ShownFileName("bad\xFF.pdf"), "bad\\xFF.pdf");
  EXPECT_EQ(record::ShownFileName("a\nb\u202Ec\U000E0041"), "a\\u000Ab\\u202Ec\\U000E0041");
}

INSTANTIATE_TEST_SUITE_P(
    Patients, DefaultFileName,
    ::testing::Values(
        NameCase{"Empty", "", "Anpassung_2026-03-05.pdf"},
        NameCase{"OnlyBlanksAndDots", " . .. ", "Anpassung_2026-03-05.pdf"},
        NameCase{"UmlautsAndCommaKept", "Müller-Lüdenscheidt, Jürgen ß",
                 "Anpassung_2026-03-05_Müller-Lüdenscheidt, Jürgen ß.pdf"},
        NameCase{"SlashesAndBackslashes", "../etc/passwd\\x", "Anpassung_2026-03-05__etc_passwd_x.pdf"},
        NameCase{"ColonsAndWindowsCharacters", "Nr: 12*3?\"<a>|", "Anpassung_2026-03-05_Nr_ 12_3___a__.pdf"},
        NameCase{"ControlCharacters", "Anna\tB\nC\r\x7F", "Anpassung_2026-03-05_Anna_B_C__.pdf"},
        NameCase{"C1ControlAndBrokenUtf8", "A\xC2\x85Z \xC3(x) \xE0\x80\x80", "Anpassung_2026-03-05_A_Z _(x) ___.pdf"},
        NameCase{"TrailingDotDropped", "Dr. Weiß.", "Anpassung_2026-03-05_Dr. Weiß.pdf"},
        // A direction override would make the name read "…fdp.exe.PDF".
        NameCase{"FormatCharactersDropped", "Anna_\u202EFDP.exe\u200B\u2067", "Anpassung_2026-03-05_Anna_FDP.exe.pdf"},
        NameCase{"SeparatorsLikeControls", "A\u2028B\u2029C", "Anpassung_2026-03-05_A_B_C.pdf"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RecordTime, DatesAreZeroPaddedAndIndependentOfTheLocale) {
  const record::RecordTime t{2026, 3, 5, 9, 7};
  EXPECT_EQ(record::IsoDate(t), "2026-03-05");
  EXPECT_EQ(record::DateText(t), "05.03.2026");
  EXPECT_EQ(record::TimeText(t), "09:07");
}

}  // namespace

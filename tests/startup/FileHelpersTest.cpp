// File helpers: numbered names, environment expansion, can-create, date stamps, text code page.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PosixFileSystem.h"
#include "TempFolder.h"
#include "VornFunc.h"
#include "Windows1252.h"

namespace vornkv {
namespace {

TEST(FreeNumberedName, TakesTheFirstFreeNumberPaddedToEightCharacters) {
  TTempFolder folder;
  TPosixFileSystem files;
  folder.Write("KVWav000.wav", "");
  folder.Write("KVWav001.wav", "");
  folder.MakeFolder("KVWav002.wav");  // a folder of that name counts as taken
  // "KVWav" is padded with three digits to fill eight characters; 000 and 001 are files and 002 a
  // folder, so 003 is the first free name.
  EXPECT_EQ(FreeNumberedName(files, folder.Path(), "KVWav.wav"), folder / "KVWav003.wav");
  // A trailing slash on the folder yields the same single separator in the result.
  EXPECT_EQ(FreeNumberedName(files, folder.Path() + "/", "KVPgm.pgm"), folder / "KVPgm000.pgm");
  EXPECT_EQ(FreeNumberedName(files, folder / "missing", "KVWav.wav"), "");
}

TEST(FreeNumberedName, LongStemsGetNoZerosAndNumbersGrowPastThreeDigits) {
  TTempFolder folder;
  TPosixFileSystem files;
  // "LongStem9" already has nine characters, so the number is appended unpadded, starting at 0.
  EXPECT_EQ(FreeNumberedName(files, folder.Path(), "LongStem9.wav"), folder / "LongStem90.wav");
  for (int i = 0; i < 1000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "KVRec%03d.wav", i);
    folder.Write(name, "");
  }
  // With 000 to 999 all taken, the number simply grows to four digits.
  EXPECT_EQ(FreeNumberedName(files, folder.Path(), "KVRec.wav"), folder / "KVRec1000.wav");
}

TEST(ExpandEnvironmentReferences, ReplacesSetVariablesAndLeavesTheRest) {
  TPosixFileSystem files;
  ::setenv("VORNKV_A", "alpha", 1);
  ::setenv("VORNKV_B", "%VORNKV_A%", 1);  // an inserted value is not expanded again
  ::unsetenv("VORNKV_UNSET");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"%VORNKV_A%/tmp", "alpha/tmp"},
      {"x%VORNKV_A%y%VORNKV_A%z", "xalphayalphaz"},
      {"no percent", "no percent"},
      {"%VORNKV_B%!", "%VORNKV_A%!"},
      {"%VORNKV_UNSET%/%VORNKV_A%", "%VORNKV_UNSET%/alpha"},
      {"100% sure", "100% sure"},
      {"%%", "%%"},
      {"a%VORNKV_A", "a%VORNKV_A"},
  };
  // Only a %NAME% pair naming a set variable is replaced; a lone percent, an empty name, an unset
  // variable or a missing closing percent is copied as it stands.
  for (const auto& c : cases) EXPECT_EQ(ExpandEnvironmentReferences(files, c.in), c.out) << c.in;
}

TEST(CanCreateFile, ExistingOrCreatableYesOtherwiseNoAndLeavesNoTrace) {
  TTempFolder folder;
  TPosixFileSystem files;
  const std::string existing = folder.Write("there.txt", "keep me");
  EXPECT_TRUE(CanCreateFile(files, existing));
  // Checking an existing file must not truncate or rewrite it.
  EXPECT_EQ(files.ReadFile(existing).value_or(""), "keep me");
  EXPECT_TRUE(CanCreateFile(files, folder / "new.txt"));
  // A creatable path answers yes without leaving the probe file behind.
  EXPECT_FALSE(files.FileExists(folder / "new.txt"));
  EXPECT_FALSE(CanCreateFile(files, folder / "no/such/folder/file.txt"));
}

TEST(SetFileDateTime, StampsFilesAndFoldersWithTheLocalTime) {
  TTempFolder folder;
  TPosixFileSystem files;
  const std::string file = folder.Write("stamped.txt", "x");
  const std::string sub = folder.MakeFolder("sub");
  const auto expected = files.LocalToFileTime({2001, 1, 1, 1, 1});
  ASSERT_TRUE(expected);
  for (const auto& path : {file, sub}) {
    // Arguments run day, month, year, hour, minute; folders are stamped as well as files.
    SetFileDateTime(files, path, 1, 1, 2001, 1, 1);
    EXPECT_EQ(files.LastWriteTime(path), expected) << path;
  }
  SetFileDateTime(files, folder / "missing", 1, 1, 2001, 1, 1);  // ignored without a fault
  EXPECT_FALSE(files.FileExists(folder / "missing"));
}

TEST(Windows1252, RoundTripsEveryByteAndRefusesWhatItCannotHold) {
  std::string all;
  // Bytes 1 to 255 are round-tripped; a failed conversion back to Windows-1252 gives an empty
  // optional.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
  EXPECT_EQ(Windows1252ToUtf8("\x80 \xE9"), "\xE2\x82\xAC \xC3\xA9");  // euro sign, e acute
  EXPECT_FALSE(Utf8ToWindows1252("\xE4\xB8\xAD"));                   // a CJK character
  EXPECT_FALSE(Utf8ToWindows1252("\xC3"));                           // cut UTF-8
}

}  // namespace
}  // namespace vornkv

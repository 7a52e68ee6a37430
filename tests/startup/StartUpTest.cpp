// The start-up's choice of the user folder: registry values, the temp file that remembers
// the folder, and the folder question.
#include <gtest/gtest.h>

#include <cstdlib>

#include "FakePlatform.h"
#include "TempFolder.h"
#include "VornFunc.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

// Members initialise in declaration order, so root must come first: the folder and path members
// below are built inside it.
struct StartUpTest : ::testing::Test {
  TTempFolder root;
  TFakePlatform platform;
  std::string documents = root.MakeFolder("Documents");
  std::string temp = root.MakeFolder("Temp");
  std::string tempFile = temp + "/vorn_kvst.tmp";
  std::string defaultFolder = documents + "/vorn_kvst";

  // The platform's folders are set here, before any Open reads them.
  StartUpTest() {
    platform.Documents = documents;
    platform.Temp = temp;
  }

  // Opens a fresh module on the shared platform and returns it.
  std::unique_ptr<TVSTSSModule> Open() {
    // Every module a test opens shares this platform, so questions, beeps and the temp file carry
    // over from one Open to the next.
    auto module = std::make_unique<TVSTSSModule>(platform);
    module->VSTModuleOpen();
    return module;
  }

  // The marker stamp is how an earlier run's temp file is told apart from a foreign one: an
  // unstamped file is replaced without being read.
  bool StampedWithMarker(const std::string& path) {
    auto& files = platform.Files();
    return files.LastWriteTime(path) == files.LocalToFileTime(kFileMarkerTime);
  }

  // Stamping makes the file look as if the module wrote it, so its contents are trusted as a
  // remembered folder.
  void WriteTempFile(const std::string& text, bool stamped) {
    root.Write("Temp/vorn_kvst.tmp", text);
    if (stamped)
      SetFileDateTime(platform.Files(), tempFile, kFileMarkerTime.Day, kFileMarkerTime.Month,
                      kFileMarkerTime.Year, kFileMarkerTime.Hour, kFileMarkerTime.Minute);
  }
};

// The first Open asks once, beeps, creates kvPgm under the chosen folder, and writes that folder
// plus CRLF to the stamped temp file; the second Open reads it back and asks nothing.
TEST_F(StartUpTest, FirstOpenAsksRemembersAndTheNextOpenAsksNothing) {
  auto first = Open();
  ASSERT_EQ(platform.Questions.size(), 1u);
  EXPECT_EQ(platform.Questions[0].Caption, "Vorn Kv");
  EXPECT_EQ(platform.Questions[0].Prompt, "Pgm and Wav path:");
  EXPECT_EQ(platform.Questions[0].Proposed, defaultFolder);
  EXPECT_EQ(platform.Beeps, 1);
  EXPECT_EQ(first->UserFolder, defaultFolder);
  EXPECT_EQ(first->ProgramFolder, defaultFolder + "/kvPgm");
  EXPECT_TRUE(platform.Files().FolderExists(defaultFolder + "/kvPgm"));
  EXPECT_EQ(platform.Files().ReadFile(tempFile), defaultFolder + "\r\n");
  EXPECT_TRUE(StampedWithMarker(tempFile));

  auto second = Open();
  EXPECT_EQ(platform.Questions.size(), 1u);
  EXPECT_EQ(platform.Beeps, 1);
  EXPECT_EQ(second->UserFolder, defaultFolder);
}

TEST_F(StartUpTest, AnsweredFolderIsUsedAndRemembered) {
  const std::string chosen = root.MakeFolder("My Music");
  platform.TextAnswers.push_back(chosen);
  EXPECT_EQ(Open()->UserFolder, chosen);
  EXPECT_EQ(Open()->UserFolder, chosen);
  EXPECT_EQ(platform.Questions.size(), 1u);
}

TEST_F(StartUpTest, AnswersThatKeepTheProposedFolder) {
  struct Case {
    const char* what;
    std::optional<std::string> answer;
  };
  // The case-variant folder really exists, so it is kept because it matches the proposed folder
  // apart from letter case, not for being missing; the default's own spelling is kept.
  const Case cases[] = {
      {"cancelled", std::nullopt},
      {"a folder that does not exist", root / "nowhere"},
      {"the same folder in other letter case", root.MakeFolder("DOCUMENTS/VORN_KVST")},
  };
  for (const auto& c : cases) {
    // Deleting the temp file each round makes each Open ask again.
    platform.Files().DeleteFile(tempFile);
    platform.TextAnswers.push_back(c.answer);
    EXPECT_EQ(Open()->UserFolder, defaultFolder) << c.what;
    EXPECT_TRUE(StampedWithMarker(tempFile)) << c.what;
  }
}

TEST_F(StartUpTest, EmptyAnswerChoosesTheFixedFolder) {
  platform.TextAnswers.push_back(std::string());
  const auto module = Open();
  EXPECT_EQ(module->UserFolder, "Y:\\VK_NROV");
  // Not an absolute path here: nothing is created relative to the host's working folder.
  EXPECT_FALSE(platform.Files().FolderExists(module->ProgramFolder));
}

// An unstamped temp file is never trusted: no question is asked, the default folder is chosen, and
// the file is overwritten and stamped so the next Open is silent too.
TEST_F(StartUpTest, ForeignTempFileIsDeletedSilentlyAndReplaced) {
  WriteTempFile(root.MakeFolder("elsewhere") + "\r\n", false);
  const auto module = Open();
  EXPECT_TRUE(platform.Questions.empty());
  EXPECT_EQ(module->UserFolder, defaultFolder);
  EXPECT_EQ(platform.Files().ReadFile(tempFile), defaultFolder + "\r\n");
  EXPECT_TRUE(StampedWithMarker(tempFile));
  Open();
  EXPECT_TRUE(platform.Questions.empty());
}

TEST_F(StartUpTest, StampedTempFileNamesTheFolderOnlyWhenItExists) {
  const std::string elsewhere = root.MakeFolder("elsewhere");
  struct Case {
    std::string content;
    std::string expected;
  };
  // Only the first line counts and it must name an existing folder; a missing final CRLF is fine,
  // but a leading empty line, an empty file or a vanished folder falls back to the default.
  const Case cases[] = {
      {elsewhere + "\r\nsecond line\r\n", elsewhere},
      {elsewhere, elsewhere},
      {root / "gone" + "\r\n", defaultFolder},
      {"\r\n" + elsewhere + "\r\n", defaultFolder},
      {"", defaultFolder},
  };
  for (const auto& c : cases) {
    WriteTempFile(c.content, true);
    EXPECT_EQ(Open()->UserFolder, c.expected) << c.content;
    EXPECT_TRUE(platform.Questions.empty());
    EXPECT_EQ(platform.Files().ReadFile(tempFile), c.content) << "a valid temp file is left as it is";
  }
}

TEST_F(StartUpTest, FolderNamesBeyondTheCodePageSurviveTheTempFile) {
  // This name cannot be converted to Windows-1252, as the helper test shows for such characters,
  // yet the second Open still reads it back from the temp file.
  const std::string unusual = root.MakeFolder("\xE9\x9F\xB3\xE6\xA5\xBD");  // not Windows-1252
  platform.TextAnswers.push_back(unusual);
  EXPECT_EQ(Open()->UserFolder, unusual);
  EXPECT_EQ(Open()->UserFolder, unusual);
}

TEST_F(StartUpTest, TempSettingIsExpandedAndAlwaysNamesOurOwnFile) {
  ::setenv("VORNKV_TEST_TEMP", temp.c_str(), 1);
  platform.Temp = "%VORNKV_TEST_TEMP%";
  // A %NAME% reference in the Temp setting is expanded from the environment before the file name
  // is added.
  EXPECT_EQ(Open()->TempFile, tempFile);

  // A Temp setting that names a file: that file is never read, stamped or deleted.
  const std::string precious = root.Write("precious.doc", "user data");
  platform.Temp = precious;
  const auto module = Open();
  // The setting is always treated as a folder, so a setting that names a file gives a path inside
  // it, and the file itself is left untouched.
  EXPECT_EQ(module->TempFile, precious + "/vorn_kvst.tmp");
  EXPECT_EQ(platform.Files().ReadFile(precious), "user data");
}

TEST_F(StartUpTest, UnwritableOrMissingTempStillOpens) {
  // Each round clears Questions, so the count of 1 is per Open: with no temp file saved, every
  // Open must ask.
  for (const std::string& setting : {root / "no-such-temp", std::string()}) {
    platform.Temp = setting;
    platform.Questions.clear();
    const auto module = Open();
    EXPECT_EQ(module->UserFolder, defaultFolder) << setting;
    EXPECT_EQ(platform.Questions.size(), 1u) << "nothing remembered, so it asks again";
  }
}

TEST_F(StartUpTest, MissingDocumentsFolderLeavesTheUserFolderEmpty) {
  platform.Documents.clear();
  // With no Documents folder and the question cancelled, there is no fallback folder: UserFolder
  // stays empty and no program folder is created.
  platform.TextAnswers.push_back(std::nullopt);
  const auto module = Open();
  EXPECT_EQ(module->UserFolder, "");
  EXPECT_FALSE(platform.Files().FolderExists(module->ProgramFolder));
}

TEST_F(StartUpTest, OpenSetsTheModuleDefaults) {
  const auto module = Open();
  EXPECT_EQ(module->MaxVoices, 16);
  EXPECT_EQ(module->OutputLevel, 0.5f);
  EXPECT_EQ(module->LastNoteFrequency, 0.0f);
  EXPECT_EQ(module->OscSettings[0].Type, kTypeSaw1);
  // Only oscillator 0 starts as a saw; every later one is off.
  for (int k = 1; k < kOscilatorCount; ++k) EXPECT_EQ(module->OscSettings[k].Type, kTypeNone);
  for (int k = 0; k < kOscilatorCount; ++k) {
    EXPECT_EQ(module->OscOffSavedType[k], -1);
    EXPECT_EQ(module->OscOff[k], 0);
  }
}

}  // namespace
}  // namespace vornkv

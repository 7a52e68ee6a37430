// ListFilesRecursive: masks, depth, links and loops, message pumping and cue pacing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "FakePlatform.h"
#include "TempFolder.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

struct FileListingTest : ::testing::Test {
  TTempFolder folder;
  TFakePlatform platform;
  TVSTSSModule module{platform};

  std::vector<std::string> Sorted(std::vector<std::string> list) {
    std::sort(list.begin(), list.end());
    return list;
  }
};

TEST_F(FileListingTest, FindsMatchesAtAnyDepthIgnoringLetterCase) {
  folder.Write("kvWav/a.wav", "");
  folder.Write("kvWav/B.WAV", "");
  folder.Write("kvWav/notes.txt", "");
  folder.Write("kvWav/deep/er/c.Wav", "");
  folder.Write("kvWav/x.wavx", "");
  const auto found = module.ListFilesRecursive(folder / "kvWav/*.wav");
  EXPECT_EQ(Sorted(found), (std::vector<std::string>{folder / "kvWav/B.WAV", folder / "kvWav/a.wav",
                                                     folder / "kvWav/deep/er/c.Wav"}));
}

TEST_F(FileListingTest, MissingFolderGivesAnEmptyList) {
  EXPECT_TRUE(module.ListFilesRecursive(folder / "nothing/*.pgm").empty());
}

TEST_F(FileListingTest, EndsOnLinkedAndLoopingFolders) {
  folder.Write("root/one.pgm", "");
  ASSERT_EQ(::symlink((folder / "root").c_str(), (folder / "root/loop").c_str()), 0);
  ASSERT_EQ(::symlink((folder / "root").c_str(), (folder / "root/loop.pgm").c_str()), 0);
  const auto found = module.ListFilesRecursive(folder / "root/*.pgm");
  // The link itself matches the mask (any attributes) but is never walked into.
  EXPECT_EQ(Sorted(found), (std::vector<std::string>{folder / "root/loop.pgm", folder / "root/one.pgm"}));
}

TEST_F(FileListingTest, PumpsMessagesAfterEveryEntryAndPacesTheCue) {
  for (int i = 0; i < 6; ++i) folder.Write("busy/f" + std::to_string(i) + ".wav", "");
  platform.TickStep = 500;  // each entry of the second pass reads the clock once
  module.ListFilesRecursive(folder / "busy/*.wav");
  EXPECT_EQ(platform.MessagePumps, 12);  // six entries, both passes
  // Ticks 500, 1000, …, 3000: a cue at the first entry, then whenever a second has passed.
  EXPECT_EQ(platform.CueNames(), (std::vector<TCue>{TCue::FindFiles, TCue::FindFiles, TCue::FindFiles}));
  for (const auto& cue : platform.Cues) EXPECT_EQ(cue.Mode, TCueMode::Asynchronous);
}

}  // namespace
}  // namespace vornkv

// "Pgm.txt" and "Wav.txt" of a fixture user folder, byte for byte, and the folder stamps.
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "SourceExportCommands.h"
#include "TempFolder.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

class SourceExportTest : public ::testing::Test {
 protected:
  // Read gives an empty optional for a file that was not written, which the tests check with
  // EXPECT_FALSE.
  std::optional<std::string> Read(const std::string& relative) { return platform.Files().ReadFile(folder / relative); }

  TTempFolder folder;
  TFakePlatform platform;
};

TEST_F(SourceExportTest, ProgramsDirectlyInTheProgramFolder) {
  folder.Write("kvPgm/Alpha.pgm", "6\r\n15\r\n50\r\n");
  folder.Write("kvPgm/One.pgm", "it's");                   // one line, no line break
  folder.Write("kvPgm/Caf\xC3\xA9.pgm", "\xE9\r\n2\r\n");  // the name in UTF-8, the text in 1252
  folder.Write("kvPgm/Sub/Deep.pgm", "1\r\n");
  // Only files directly in kvPgm count: Deep sits in Sub and Missing has no file, so neither is
  // exported, and the output follows the order of the name list.
  PgmToInternalPgm(platform, folder.Path(), {"Alpha", "Deep", "One", "Caf\xC3\xA9", "Missing"});
  // Each line becomes a quoted string; lines are joined with +#13#10+ and the last ends with a
  // comma; the header name is turned from UTF-8 into the single byte E9 while the file's bytes are
  // copied unchanged.
  EXPECT_EQ(Read("kvPgm/Pgm.txt"),
            "// Alpha\r\n"
            "'6'+#13#10+\r\n"
            "'15'+#13#10+\r\n"
            "'50',\r\n"
            "// One\r\n"
            "'it's',\r\n"
            "// Caf\xE9\r\n"
            "'\xE9'+#13#10+\r\n"
            "'2',\r\n");
  // A successful export plays one Good1 cue and shows no message.
  EXPECT_EQ(platform.CueNames(), std::vector<TCue>{TCue::Good1});
  EXPECT_TRUE(platform.Messages.empty());
}

TEST_F(SourceExportTest, NothingToExportSaysSoAndWritesNothing) {
  folder.Write("kvPgm/Sub/Deep.pgm", "1\r\n");
  folder.MakeFolder("kvWav");
  PgmToInternalPgm(platform, folder.Path(), {"Deep"});
  WavToInternalWav(platform, folder.Path(), {"Sine", "White noise"});
  // Each export that finds nothing shows its own message and a Bad cue, and no text file is
  // written.
  EXPECT_EQ(platform.Messages, (std::vector<std::string>{"No Pgm!", "No Wav!"}));
  EXPECT_EQ(platform.CueNames(), (std::vector<TCue>{TCue::Bad, TCue::Bad}));
  EXPECT_FALSE(Read("kvPgm/Pgm.txt"));
  EXPECT_FALSE(Read("kvWav/Wav.txt"));
}

TEST_F(SourceExportTest, SampleBytesAfterTheHeader240ToALine) {
  const std::string header(44, 'h');
  std::string data;
  // 500 data bytes cycling through 0..6 follow the 44-byte header.
  for (int i = 0; i < 500; ++i) data += static_cast<char>(i % 7);
  folder.Write("kvWav/a.wav", header + data);
  folder.Write("kvWav/b.wav", header + "\x09\x09");          // same name directly in the folder
  folder.Write("kvWav/Sub/b.wav", header + "\x01\xFF");      // the bytes that are exported
  folder.Write("kvWav/Sub/c.wav", header + "\x05\x05");      // no c.wav in the folder itself
  // The name must exist directly in kvWav, yet the bytes come from the listed path: b gives #1#255
  // from Sub/b.wav, c is left out and the plain names produce nothing.
  WavToInternalWav(platform, folder.Path(),
                   {"Sine", folder / "kvWav/a.wav", folder / "kvWav/Sub/b.wav", folder / "kvWav/Sub/c.wav", "White noise"});
  std::string line1, line2, line3;
  // 500 bytes split into lines of 240, 240 and 20; each byte is written as # and its decimal
  // value.
  for (int i = 0; i < 240; ++i) line1 += "#" + std::to_string(i % 7);
  for (int i = 240; i < 480; ++i) line2 += "#" + std::to_string(i % 7);
  for (int i = 480; i < 500; ++i) line3 += "#" + std::to_string(i % 7);
  EXPECT_EQ(Read("kvWav/Wav.txt"), "// a\r\n" + line1 + "+\r\n" + line2 + "+\r\n" + line3 + ",\r\n" +
                                       "// b\r\n#1#255,\r\n");
  EXPECT_EQ(platform.CueNames(), std::vector<TCue>{TCue::Good1});
}

TEST_F(SourceExportTest, StampsDistributedSubFoldersAndTheirFiles) {
  FilesAndDirsDateTime(platform, folder.Path());
  // Without kvPgm or kvWav sub-folders the call plays no cue at all.
  EXPECT_TRUE(platform.Cues.empty());  // none of the sub-folders exists

  TFileSystem& files = platform.Files();
  const std::string pgm = folder.Write("kvPgm/Saw oct/x.pgm", "1");
  const std::string wav = folder.Write("kvWav/Soft LFO/y.WAV", "1");
  const std::string other = folder.Write("kvWav/Saw/z.txt", "1");
  const std::string elsewhere = folder.Write("kvWav/Other/w.wav", "1");
  FilesAndDirsDateTime(platform, folder.Path());
  const auto marker = files.LocalToFileTime(kFileMarkerTime);
  EXPECT_EQ(files.LastWriteTime(pgm), marker);
  EXPECT_EQ(files.LastWriteTime(wav), marker);
  // The test expects the stamp on the Saw folder but not on its .txt file or on anything in Other;
  // the upper-case .WAV file is stamped.
  EXPECT_EQ(files.LastWriteTime(folder / "kvWav/Saw"), marker);
  EXPECT_NE(files.LastWriteTime(other), marker);
  EXPECT_NE(files.LastWriteTime(elsewhere), marker);
  EXPECT_EQ(platform.CueNames(), std::vector<TCue>{TCue::Good1});
  // The walk is expected to pump messages at least five times.
  EXPECT_GE(platform.MessagePumps, 5);
}

}  // namespace
}  // namespace vornkv

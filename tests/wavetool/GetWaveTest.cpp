// The wave tool's model driven with simulated keys: cut points, selection, test loop,
// cutting and silencing, saving, opening and recording.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "FakePlatform.h"
#include "FakeWaveToolView.h"
#include "FileSystem.h"
#include "GetWave.h"
#include "TempFolder.h"
#include "WavFixtures.h"
#include "WavImage.h"
#include "WavToolFixtures.h"

namespace vornkv {

// Fails when no recorded bytes are prepared or no file system is attached. Otherwise it returns
// whatever WriteFile reports for writing those bytes at path.
bool TFakeWaveToolView::StopRecording(const std::string& path) {
  if (!Recorded || !Files) return false;
  return Files->WriteFile(path, *Recorded);
}

namespace {

using namespace wavekeys;
using fixtures::Image;
using fixtures::SamplesOf;

// `cycles` of a sine of `period` samples; shifted by half a sample, no sample is exactly 0.
std::vector<std::int16_t> Sine(int cycles, int period, bool exactZeros, double amplitude = 10000.0) {
  std::vector<std::int16_t> samples;
  for (int n = 0; n < cycles * period; ++n) {
    // With the half-sample shift, signs change only between samples. Without it, samples at
    // multiples of half a period round to exactly 0, since sin of a multiple of pi is tiny.
    const double phase = 2.0 * std::numbers::pi * (n + (exactZeros ? 0.0 : 0.5)) / period;
    samples.push_back(static_cast<std::int16_t>(std::lround(amplitude * std::sin(phase))));
  }
  return samples;
}

// Byte offset of a sample in a 16-bit mono image: 44 header bytes, then 2 bytes per sample. Sample
// 50, for example, is at byte 144.
std::int32_t Offset(int sample) { return static_cast<std::int32_t>(44 + 2 * sample); }

class GetWaveTest : public ::testing::Test {
 protected:
  // The tool's wave folder is the temp folder with a trailing slash. The view is given the
  // platform's files so that StopRecording can write the prepared recording.
  GetWaveTest() : tool(platform, view, folder.Path() + "/") { view.Files = &platform.Files(); }

  void Load(const std::vector<std::int16_t>& samples) {
    // Assigning WholeWave does not recompute the cut points, so GetCutPoints must follow.
    tool.WholeWave = Image(samples);
    tool.GetCutPoints();
  }
  // A key pressed and released 100 ms after the last one.
  void Key(int key, TKeyShift shift = {}) {
    // Advancing the fake clock 100 ms per key keeps every release outside the 50 ms window in
    // which a repeated release is ignored.
    platform.Tick += 100;
    tool.FormKeyDown(key, shift);
    tool.FormKeyUp(key, shift);
  }
  std::vector<TCue> Cues() const { return platform.CueNames(); }

  // Members are constructed in declaration order, so folder, platform and view exist before tool's
  // constructor receives them.
  TTempFolder folder;
  TFakePlatform platform;
  TFakeWaveToolView view;
  TGetWave tool;
};

TEST_F(GetWaveTest, StartsWithZeroItemsAndPlayLoopTicked) {
  EXPECT_EQ(tool.OptionsList.Items, (std::vector<std::string>{"Open file...", "Record file", "Save file"}));
  // A fresh tool shows a single "0" in the point and sample lists.
  EXPECT_EQ(tool.fpList.Items, std::vector<std::string>{"0"});
  EXPECT_EQ(tool.SampleList.Items, std::vector<std::string>{"0"});
  EXPECT_TRUE(tool.PlayLoopChecked);
}

TEST_F(GetWaveTest, CutPointsOfSinesAndSilence) {
  Load(Sine(5, 100, false));  // crossings fall between samples
  // Each first point is the first sample after a positive-to-negative change (sample 49 is
  // positive, 50 negative). The final last point is the wave's last sample, 499.
  EXPECT_EQ(tool.FirstPointOffsets, (std::vector<std::int32_t>{Offset(50), Offset(150), Offset(250), Offset(350), Offset(450)}));
  EXPECT_EQ(tool.LastPointOffsets, (std::vector<std::int32_t>{Offset(150), Offset(250), Offset(350), Offset(450), Offset(499)}));
  EXPECT_EQ(tool.fpList.Items, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(tool.lpList.Items, (std::vector<std::string>{"2", "3", "4", "5", "6"}));
  EXPECT_EQ(tool.fpList.Index, 0);
  EXPECT_EQ(tool.lpList.Index, 4);
  EXPECT_EQ(tool.SampleList.Items, std::vector<std::string>{"1"});
  tool.MakeSelection();
  // The whole selection runs from sample 50 up to, but not including, sample 499: 449 samples
  // after the 44-byte header.
  EXPECT_EQ(tool.Selection.size(), 44u + 2 * 449);

  Load(Sine(3, 100, true));  // exact zeros at every half cycle
  // An exactly 0 sample counts as a cut point on either slope, so points come every 50 samples.
  // Sample 0 is also 0 but is not one.
  EXPECT_EQ(tool.FirstPointOffsets, (std::vector<std::int32_t>{Offset(50), Offset(100), Offset(150), Offset(200), Offset(250)}));
  EXPECT_EQ(tool.LastPointOffsets.back(), Offset(299));

  Load(std::vector<std::int16_t>(300, 0));
  // With no sign change at all, both lists show a lone "0" and the first offsets hold only 0.
  EXPECT_EQ(tool.fpList.Items, std::vector<std::string>{"0"});
  EXPECT_EQ(tool.lpList.Items, std::vector<std::string>{"0"});
  EXPECT_EQ(tool.FirstPointOffsets, std::vector<std::int32_t>{0});
}

TEST_F(GetWaveTest, StereoWaveIsMixedBeforeCutting) {
  std::vector<std::int16_t> stereo;
  for (const std::int16_t s : Sine(2, 100, false)) {
    stereo.push_back(s);
    stereo.push_back(s);
  }
  tool.WholeWave = Image(stereo, 44100, 2);
  tool.GetCutPoints();
  // A two-channel image is replaced by its mono mix, and identical channels mix back to the
  // original samples.
  EXPECT_EQ(SamplesOf(tool.WholeWave), Sine(2, 100, false));
  EXPECT_EQ(tool.FirstPointOffsets, (std::vector<std::int32_t>{Offset(50), Offset(150)}));
}

TEST_F(GetWaveTest, SampleListWalksCyclesAndRefusesEnds) {
  Load(Sine(5, 100, false));
  tool.Focus = TWaveToolControl::SampleList;
  Key(kLeft);  // the whole wave is selected: first point 0
  // A refused move produces a single Bad cue and nothing else.
  EXPECT_EQ(Cues(), std::vector<TCue>{TCue::Bad});
  tool.lpList.Index = 0;  // cycle 1
  Key(kRight);
  Key(kDown);
  // In the sample list, Right and Down each step the one-cycle selection forward. Two keys from
  // cycle 1 therefore reach index 2, shown as cycle "3"; Up steps back.
  EXPECT_EQ(tool.fpList.Index, 2);
  EXPECT_EQ(tool.lpList.Index, 2);
  EXPECT_EQ(tool.SampleList.Items, std::vector<std::string>{"3"});
  // The selection is the header plus the bytes from the first point up to the last point: cycle 3
  // is samples 250–349, which is 200 bytes.
  EXPECT_EQ(tool.Selection.substr(44), tool.WholeWave.substr(Offset(250), 200));
  ASSERT_FALSE(view.Played.empty());
  EXPECT_EQ(view.Played.back(), tool.Selection);
  // Walking the cycles plays each selection looped while the Play loop box is ticked, as it is by
  // default.
  EXPECT_TRUE(view.Looped.back());
  Key(kUp);
  EXPECT_EQ(tool.fpList.Index, 1);
  Key(kDown);
  Key(kDown);
  Key(kDown);
  Key(kRight);  // past the last cycle
  EXPECT_EQ(tool.fpList.Index, 4);
  EXPECT_EQ(Cues().back(), TCue::Bad);

  tool.lpList.Index = 1;  // reversed: last point before first point
  platform.Cues.clear();
  // PageUp is refused while the points are reversed.
  Key(kPageUp);
  EXPECT_EQ(Cues(), std::vector<TCue>{TCue::Bad});
}

TEST_F(GetWaveTest, KeyReleasesWithin50MsActOnce) {
  Load(Sine(5, 100, false));
  tool.Focus = TWaveToolControl::FirstPoints;
  platform.Tick = 1000;
  tool.FormKeyDown(kDown, {});
  tool.FormKeyUp(kDown, {});
  const auto playedOnce = view.Played.size();
  // This release comes 49 ms after the previous one and is ignored: nothing plays and the sample
  // list stays at cycle 2.
  platform.Tick = 1049;
  tool.FormKeyDown(kDown, {});
  tool.FormKeyUp(kDown, {});
  EXPECT_EQ(view.Played.size(), playedOnce);
  EXPECT_TRUE(tool.fpList.Checked[2]);  // still ticked
  EXPECT_EQ(tool.SampleList.Items, std::vector<std::string>{"2"});
  platform.Tick = 1100;
  // A lone release outside the window acts, moving the sample list to cycle 3.
  tool.FormKeyUp(kDown, {});
  EXPECT_EQ(tool.SampleList.Items, std::vector<std::string>{"3"});
}

TEST_F(GetWaveTest, HomeEndAndEscapeKeys) {
  Load(Sine(5, 100, false));
  tool.Focus = TWaveToolControl::LastPoints;
  // Home and End report the key as handled and jump the focused list to its first or last point.
  EXPECT_TRUE(tool.FormKeyDown(kHome, {}));
  EXPECT_EQ(tool.lpList.Index, 0);
  EXPECT_TRUE(tool.FormKeyDown(kEnd, {}));
  EXPECT_EQ(tool.lpList.Index, 4);
  tool.Focus = TWaveToolControl::PlayLoop;
  // On the Play loop box, End clears the tick.
  EXPECT_TRUE(tool.FormKeyDown(kEnd, {}));
  EXPECT_FALSE(tool.PlayLoopChecked);
  const int stops = view.Stops;
  tool.FormKeyDown(kEscape, {});
  // Escape stops the sound through the view exactly once.
  EXPECT_EQ(view.Stops, stops + 1);
}

TEST_F(GetWaveTest, TestLoopTakesAt802Samples) {
  struct Case {
    int samples;
    bool builds;
  };
  // 802 samples is the largest selection the test loop is built from. One sample more gives a Bad
  // cue and leaves the loop empty.
  for (const Case c : {Case{802, true}, Case{803, false}}) {
    std::vector<std::int16_t> samples(c.samples, 100);
    // 5, 3, -2 puts the only sign change between indices 1 and 2, and the wrap from 100 back to 5
    // adds none. Building the loop therefore rotates the selection to start at -2.
    samples[0] = 5;
    samples[1] = 3;
    samples[2] = -2;
    tool.Selection = Image(samples);
    tool.TestLoop.clear();
    platform.Cues.clear();
    Key(kT);
    if (!c.builds) {
      EXPECT_EQ(Cues(), std::vector<TCue>{TCue::Bad});
      EXPECT_TRUE(tool.TestLoop.empty());
      continue;
    }
    EXPECT_EQ(SamplesOf(tool.Selection)[0], -2);  // rotated to its zero crossing, kept
    std::size_t expected = 2u * 802;
    // Expected data size: the selection's 1604 bytes once, then, for i from 1 to 20, ten blocks of
    // 1604 bytes plus an even extra amount (i*i/2+1)/2*2. For example, i = 3 gives (4+1)/2*2 = 4,
    // so each of its ten blocks is 1608 bytes.
    for (std::size_t i = 1; i <= 20; ++i) expected += 10 * (2 * 802 + (i * i / 2 + 1) / 2 * 2);
    EXPECT_EQ(tool.TestLoop.size(), 44 + expected);
    EXPECT_EQ(view.Played.back(), tool.TestLoop);
    // Shift+Space replays the test loop, while plain Space plays the selection.
    Key(kSpace, {.Shift = true});
    EXPECT_EQ(view.Played.back(), tool.TestLoop);
    Key(kSpace);
    EXPECT_EQ(view.Played.back(), tool.Selection);
  }
}

TEST_F(GetWaveTest, VPlaysNormalisedAndShiftVSilences) {
  Load(Sine(5, 100, false, 16384.0));
  tool.Focus = TWaveToolControl::FirstPoints;
  tool.lpList.Index = 1;  // cycles 1 and 2
  Key(kV);
  // V rescales the selection to a 99 % peak, here up from about half of full scale.
  EXPECT_EQ(WavPeakPercent(tool.Selection), 99);
  Key(kV, {.Shift = true});
  for (const auto s : SamplesOf(tool.Selection)) ASSERT_EQ(s, 0);
  EXPECT_EQ(view.Played.back(), tool.Selection);
  const auto whole = SamplesOf(tool.WholeWave);
  // Silencing also writes into the whole wave: samples 50–249 of cycles 1 and 2 become 0, while
  // their neighbours 49 and 250 keep their values.
  EXPECT_NE(whole[49], 0);
  EXPECT_EQ(whole[50], 0);
  EXPECT_EQ(whole[249], 0);
  EXPECT_NE(whole[250], 0);
}

TEST_F(GetWaveTest, DeleteOutOfSelectionAndDeleteSelection) {
  const auto sine = Sine(5, 100, false);
  struct Case {
    bool shift;
    TAnswer answer;
    std::vector<std::int16_t> expected;
  };
  // Kept ranges run one sample earlier than the selection.
  std::vector<std::int16_t> inside(sine.begin() + 149, sine.begin() + 249);
  std::vector<std::int16_t> outside(sine.begin(), sine.begin() + 149);
  outside.insert(outside.end(), sine.begin() + 249, sine.end());
  // Ctrl+Delete keeps only the selection and Ctrl+Shift+Delete removes it. Either asks first, and
  // answering No leaves the wave whole.
  for (const Case& c : {Case{false, TAnswer::Yes, inside}, Case{true, TAnswer::Yes, outside}, Case{true, TAnswer::No, sine}}) {
    Load(sine);
    tool.Focus = TWaveToolControl::LastPoints;
    tool.fpList.Index = 1;
    tool.lpList.Index = 1;  // cycle 2
    view.Answers = {c.answer};
    view.Questions.clear();
    Key(kDelete, {.Shift = c.shift, .Ctrl = true});
    EXPECT_EQ(view.Questions, std::vector<std::string>{c.shift ? "Delete selection?|Wav file" : "Delete out of selection?|Wav file"});
    EXPECT_EQ(SamplesOf(tool.WholeWave), c.expected);
  }
  Load(sine);  // the whole wave selected: nothing to delete, no question
  tool.Focus = TWaveToolControl::FirstPoints;
  view.Questions.clear();
  Key(kDelete, {.Ctrl = true});
  EXPECT_TRUE(view.Questions.empty());
}

TEST_F(GetWaveTest, SaveNumbersInvertsAndNormalises) {
  // A file named KVWav000.wav already exists in the folder before anything is saved.
  platform.Files().WriteFile(folder / "KVWav000.wav", "taken");
  tool.WavePath = folder.Path() + "/";
  Load(Sine(5, 100, false));
  // Cycle 2 starts falling: saved inverted, normalised to 99 %.
  tool.fpList.Index = 1;
  tool.lpList.Index = 1;
  tool.MakeSelection();
  const auto cycle = SamplesOf(tool.Selection);
  // Cycle 2 starts at sample 150, just after a falling crossing, so its first sample is negative.
  ASSERT_LT(cycle[0], 0);
  tool.SaveSelection(folder / "KVWav001.wav");
  const auto saved = platform.Files().ReadFile(folder / "KVWav001.wav");
  ASSERT_TRUE(saved);
  EXPECT_EQ(WavHeaderTest(*saved), 44);
  // The saved copy starts positive because the selection was inverted before writing.
  EXPECT_GT(SamplesOf(*saved)[0], 0);
  EXPECT_EQ(WavPeakPercent(*saved), 99);
  // After saving KVWav001, the suggested name moves to KVWav002, and the Save option shows it
  // without the extension.
  EXPECT_EQ(tool.SaveName, folder / "KVWav002.wav");
  EXPECT_EQ(tool.OptionsList.Items[2], "Save KVWav002");
  EXPECT_EQ(tool.Focus, TWaveToolControl::FirstPoints);
  // No .tmp file is left beside the saved one.
  EXPECT_FALSE(platform.Files().FileExists(folder / "KVWav001.wav.tmp"));

  // A selection already at 99 % is written as it stands.
  std::vector<std::int16_t> at99 = {100, 32438, -32000, 7};
  tool.Selection = Image(at99);
  tool.SaveSelection(tool.SaveName);
  EXPECT_EQ(SamplesOf(*platform.Files().ReadFile(folder / "KVWav002.wav")), at99);
  EXPECT_EQ(tool.OptionsList.Items[2], "Save KVWav003");
  // Each successful save gives one Good1 cue.
  EXPECT_EQ(Cues(), (std::vector<TCue>{TCue::Good1, TCue::Good1}));
}

TEST_F(GetWaveTest, OneSampleSelectionIsSavedWithItsOwnSizes) {
  Load(std::vector<std::int16_t>{-5, 9, -7, 6, -3, 4, -2});
  tool.fpList.Index = 2;  // cut points at samples 1, 3, 5 and 6: the last cycle is one sample
  tool.lpList.Index = 2;
  // The offsets are two bytes apart, so the third cycle holds one sample.
  ASSERT_EQ(tool.LastPointOffsets[2] - tool.FirstPointOffsets[2], 2);
  tool.SaveSelection(folder / "one.wav");
  const auto saved = platform.Files().ReadFile(folder / "one.wav");
  ASSERT_TRUE(saved);
  // 44 header bytes plus 2 data bytes. The RIFF size field is 38, the byte '&', and the data size
  // is 2.
  ASSERT_EQ(saved->size(), 46u);
  EXPECT_EQ(saved->substr(0, 16), std::string("RIFF&\0\0\0WAVEfmt ", 16));
  EXPECT_EQ(saved->substr(36, 8), std::string("data\x02\0\0\0", 8));
}

TEST_F(GetWaveTest, SaveRefusals) {
  tool.SaveSelection(folder / "x.txt");
  tool.SaveSelection(folder / "empty.wav");  // nothing loaded: no samples to save
  // A name not ending in .wav, and a save with nothing loaded, are each refused with only a Bad
  // cue.
  EXPECT_EQ(Cues(), (std::vector<TCue>{TCue::Bad, TCue::Bad}));
  tool.SaveSelection(folder / "missing/x.wav");
  // A folder that does not exist makes the write fail, which is reported once as a warning
  // message.
  ASSERT_EQ(view.Messages.size(), 1u);
  EXPECT_EQ(view.Messages[0].Text, "Unable to save.");
  EXPECT_EQ(view.Messages[0].Icon, TMessageIcon::Warning);
  // The refused empty save wrote no file.
  EXPECT_FALSE(platform.Files().FileExists(folder / "empty.wav"));
}

TEST_F(GetWaveTest, OpensAnyLayoutTheReaderTakes) {
  using namespace fixtures;
  TBytes pcm16;
  for (const auto s : Sine(4, 100, false)) Put16(pcm16, static_cast<std::uint16_t>(s));
  // A fmt chunk, a LIST chunk and a data chunk holding the 16-bit samples of four sine cycles.
  const TBytes withList = Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 2, 16)) + Chunk("LIST", "INFOsome") + Chunk("data", pcm16));
  struct Case {
    const char* name;
    TBytes bytes;
  };
  for (const Case& c : {Case{"list.wav", withList}, Case{"pcm24.wav", PCMWave(24, 2, 300)},
                        Case{"float.wav", PCMWave(32, 1, 300, true)}}) {
    platform.Cues.clear();
    view.FileToOpen = folder.Write(std::string("in/") + c.name, c.bytes);
    tool.Focus = TWaveToolControl::OptionsList;
    tool.OptionsList.Index = 0;
    Key(kEnter);
    EXPECT_EQ(Cues(), std::vector<TCue>{TCue::Good1}) << c.name;
    EXPECT_EQ(WavSampleAt(tool.WholeWave, 22), 1) << c.name;  // mono
    EXPECT_GT(tool.fpList.Items.size(), 1u) << c.name;        // real cycles found
    // Opening moves the wave folder to the opened file's folder and resets the suggested save name
    // to KVWav000 there.
    EXPECT_EQ(tool.WavePath, folder / "in/");
    EXPECT_EQ(tool.SaveName, folder / "in/KVWav000.wav");
    EXPECT_EQ(tool.Focus, TWaveToolControl::FirstPoints);
  }
  view.FileToOpen = folder.Write("in/list.wav", withList);
  tool.OpenFile();
  EXPECT_EQ(SamplesOf(tool.WholeWave), Sine(4, 100, false));  // 16-bit samples unchanged

  // A file the reader refuses: its numbered error, and the open wave stays.
  const std::string before = tool.WholeWave;
  // A RIFF header with nothing after WAVE.
  view.FileToOpen = folder.Write("in/bad.wav", "RIFF\x04\0\0\0WAVE");
  tool.OpenFile();
  ASSERT_EQ(view.Messages.size(), 1u);
  EXPECT_EQ(view.Messages[0].Text.substr(0, 6), "Error ");
  EXPECT_EQ(view.Messages[0].Caption, "Wav file");
  EXPECT_EQ(view.Messages[0].Icon, TMessageIcon::Error);
  EXPECT_EQ(tool.WholeWave, before);
}

TEST_F(GetWaveTest, RecordingFailuresSayUnableToRecord) {
  struct Case {
    const char* name;
    std::string wavePath;
    bool device;
    std::optional<std::string> recorded;
  };
  // An image with a header and no samples.
  const std::string silenceFile = Image(std::vector<std::int16_t>{});
  for (const Case& c : {Case{"no folder", folder / "missing/", true, std::nullopt},
                        Case{"no device", folder.Path() + "/", false, std::nullopt},
                        Case{"nothing saved", folder.Path() + "/", true, std::nullopt},
                        Case{"no data", folder.Path() + "/", true, silenceFile}}) {
    tool.WavePath = c.wavePath;
    view.DeviceAvailable = c.device;
    view.Recorded = c.recorded;
    view.Messages.clear();
    // Any case that gets as far as recording is then stopped and saved, so each failure path ends
    // in the same single message.
    tool.RecordChunk();
    if (tool.Recording()) {
      EXPECT_EQ(tool.OptionsList.Items[1], "Stop rec");
      tool.SaveRecordedChunk();
    }
    ASSERT_EQ(view.Messages.size(), 1u) << c.name;
    EXPECT_EQ(view.Messages[0].Text, "Unable to record.") << c.name;
    EXPECT_EQ(tool.OptionsList.Items[1], "Record file") << c.name;
    EXPECT_FALSE(tool.Recording());
    // No recording file is left behind in any case.
    EXPECT_FALSE(platform.Files().FileExists(folder / "KVRec000.wav")) << c.name;
  }
}

TEST_F(GetWaveTest, RecordingLoadsNormalisesAndCuts) {
  view.Recorded = Image(Sine(3, 100, false, 8000.0));
  tool.Focus = TWaveToolControl::OptionsList;
  tool.OptionsList.Index = 1;
  Key(kEnter);
  // The recording goes to KVRec000.wav in the wave folder.
  EXPECT_EQ(view.RecordPath, folder / "KVRec000.wav");
  ASSERT_TRUE(tool.Recording());
  // A second Enter on the same option stops the recording and loads it.
  Key(kEnter);
  EXPECT_FALSE(tool.Recording());
  EXPECT_EQ(WavPeakPercent(tool.WholeWave), 99);
  // The loaded recording is normalised to 99 % and cut, and its three cycles give three first
  // points.
  EXPECT_EQ(tool.fpList.Items.size(), 3u);
  EXPECT_EQ(tool.SaveName, folder / "KVWav000.wav");
  // The recording file is gone once it has been loaded.
  EXPECT_FALSE(platform.Files().FileExists(folder / "KVRec000.wav"));
  EXPECT_EQ(Cues(), (std::vector<TCue>{TCue::Good1, TCue::Good1}));
}

}  // namespace
}  // namespace vornkv

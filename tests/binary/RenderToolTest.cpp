// vornkv-render as a user runs it: info on the built plug-in, the demo score rendered to a
// WAV of the right length, events on their exact frames (seen through a probe plug-in),
// and every command-line mistake answered with a message instead of a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "BinaryTestSupport.h"
#include "Portable.h"
#include "Renderer.h"
#include "Score.h"
#include "SmfBuilder.h"
#include "TempFolder.h"

namespace vornkv::binarytest {
namespace {

// The returned string is the written file's path, which the tests below pass straight into command
// lines.
std::string WriteFile(const TTempFolder& folder, const std::string& name, const std::string& bytes) {
  return folder.Write(name, bytes);
}

// Each expected text is searched for on its own, so their order in the output is not checked,
// except in the last entry. That entry holds two lines together: programs 268 and 269 must be
// adjacent, and with "Programs: 270" that makes "Merge PGMs" the final slot.
TEST(RenderTool, InfoListsTheVornKvProperties) {
  const TCommandResult run = RunCommand({VORNKV_RENDER_PATH, "info", VORNKV_PLUGIN_PATH});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  for (const char* expected :
       {"Effect name: Vorn Kv", "Vendor: Vornsoft", "Product: Vorn Kv", "Unique ID: VRNK", "VST version: 2400",
        "Flags: can-mono, can-replacing, program-chunks, is-synth", "Audio: 2 in, 2 out", "Category: synth (2)",
        "receiveVstMidiEvent: yes", "plugAsSend: yes", "Parameters: 857", "Programs: 270, current 0", "  0: _1-osc White noise 01",
        "  268: Zanfonas\n  269: Merge PGMs"}) {
    EXPECT_NE(run.Output.find(expected), std::string::npos) << "missing \"" << expected << "\" in:\n" << run.Output;
  }
}

TEST(RenderTool, RendersTheDemoScoreToAWavOfTheExpectedLength) {
  // The score is parsed here with the same parser the tool uses, so the WAV length expected below
  // comes from the same end time the tool renders to.
  const auto text = render::ReadWholeFile(VORNKV_DEMO_SCORE);
  ASSERT_TRUE(text);
  std::string error;
  const auto score = render::ParseScore(*text, error);
  ASSERT_TRUE(score) << error;
  // The 8 to 15 second window keeps the demo long enough to measure and short enough to render
  // quickly.
  EXPECT_GE(score->EndSeconds, 8.0);
  EXPECT_LE(score->EndSeconds, 15.0);

  TTempFolder folder;
  const std::string wavPath = folder / "demo.wav";
  const TCommandResult run = RunCommand({VORNKV_RENDER_PATH, "render", VORNKV_PLUGIN_PATH, VORNKV_DEMO_SCORE, wavPath});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("CPU time in audio calls: "), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("Real-time factor: "), std::string::npos) << run.Output;
  // The plug-in's share of the process's memory: what loading and opening it added.
  const std::size_t memory = run.Output.find("Resident memory: ");
  ASSERT_NE(memory, std::string::npos) << run.Output;
  double before = 0.0, opened = 0.0, peak = 0.0;
  // sscanf must fill all three numbers, so the printed wording must match this format exactly up
  // to the peak figure.
  ASSERT_EQ(std::sscanf(run.Output.c_str() + memory,
                        "Resident memory: %lf MiB before loading, %lf MiB after open, %lf MiB at the peak", &before,
                        &opened, &peak),
            3)
      << run.Output;
  // Opening must add resident memory, and the peak can never be below the figure taken after
  // opening.
  EXPECT_GT(opened, before);
  EXPECT_GE(peak, opened);

  TFloatWav wav;
  ASSERT_TRUE(ReadFloatWav(wavPath, wav));
  // Format tag 3 is IEEE float, which together with 32 bits per sample means float samples.
  EXPECT_EQ(wav.Format, 3);
  EXPECT_EQ(wav.Channels, 2);
  EXPECT_EQ(wav.SampleRate, 44100);
  EXPECT_EQ(wav.BitsPerSample, 32);
  const render::TRenderSettings defaults;
  // The frame count is the score's end plus the default tail, rounded at 44100 Hz. For example, an
  // end of 10 s and a tail of 1 s would give 485100 frames.
  EXPECT_EQ(wav.Frames, std::llround((score->EndSeconds + defaults.TailSeconds) * 44100));
  // ASSERT inside the loop stops at the first NaN or infinity instead of reporting every sample.
  for (const float sample : wav.Samples) ASSERT_TRUE(std::isfinite(sample));
}

// Renders through the probe plug-in; its left channel shows where each note on landed.
class ProbeRender : public ::testing::Test {
 protected:
  // The helper uses EXPECT and not ASSERT because gtest's ASSERT needs a void function. A failed
  // run is recorded, and the caller then compares whatever was read.
  TFloatWav Render(const std::string& input, const std::vector<std::string>& options) {
    const std::string wavPath = folder_ / "probe.wav";
    std::vector<std::string> arguments = {VORNKV_RENDER_PATH, "render", VORNKV_PROBE_PATH, input, wavPath};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const TCommandResult run = RunCommand(arguments);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    TFloatWav wav;
    EXPECT_TRUE(ReadFloatWav(wavPath, wav)) << run.Output;
    return wav;
  }
  // Frame → impulse height for every non-zero left sample.
  static std::map<std::int64_t, float> Impulses(const TFloatWav& wav) {
    // A frame-keyed map compared whole checks the positions, the heights, and that no other frame
    // is non-zero. Two notes on one frame collapse to a single entry.
    std::map<std::int64_t, float> found;
    for (std::int64_t frame = 0; frame < wav.Frames; ++frame)
      if (wav.At(frame, 0) != 0.0f) found[frame] = wav.At(frame, 0);
    return found;
  }
  TTempFolder folder_;
};

// Beat 0.25 is frame 6000, beat 1 is 24000 and beat 1.5 is 36000. Each height is velocity / 127.
// The chord's two notes share frame 24000, so the map holds one entry there.
TEST_F(ProbeRender, ScoreEventsLandOnTheirExactFrameInsideBlocks) {
  // 120 BPM at 48 kHz: a beat is 24000 frames. Blocks of 64 frames, so most events fall
  // inside a block (6000 = 93 × 64 + 48).
  const std::string score = WriteFile(folder_, "timing.score",
                                      "tempo 120\n"
                                      "0 C4 0.5 127\n"
                                      "0.25 D4 0.25 64   # frame 6000\n"
                                      "1 E4,G4 1 100     # a chord: one frame\n"
                                      "1.5 60 0.5 32     # frame 36000\n");
  // "0=0.25" sets the probe's parameter 0, which its right channel reports on every frame (checked
  // below).
  const TFloatWav wav = Render(score, {"--rate", "48000", "--block", "64", "--tail", "0.1", "--param", "0=0.25"});
  ASSERT_EQ(wav.SampleRate, 48000);
  // The last note ends at beat 2 (1.5 + 0.5, or the chord's 1 + 1), which is 48000 frames. A 0.1 s
  // tail adds 4800 frames.
  EXPECT_EQ(wav.Frames, 48000 + 4800);  // ends at beat 2 (1 s), plus the tail
  const std::map<std::int64_t, float> expected = {
      {0, 1.0f}, {6000, 64 / 127.0f}, {24000, 100 / 127.0f}, {36000, 32 / 127.0f}};
  EXPECT_EQ(Impulses(wav), expected);
  // The right channel already reads 0.25 at frame 0, so the parameter is set before the first
  // block renders.
  for (std::int64_t frame = 0; frame < wav.Frames; ++frame) ASSERT_EQ(wav.At(frame, 1), 0.25f) << frame;
}

// Tempo 500000 µs per beat is 120 BPM and 1000000 is 60 BPM. The frames expected are 0.5 s, 1 s
// and 2 s at 44100 Hz.
TEST_F(ProbeRender, MidiFileTempoChangesMoveTheFollowingEvents) {
  // Type 1, 480 ticks per beat: 120 BPM, then 60 BPM from tick 960 (1 s). Notes at ticks
  // 480 (0.5 s), 960 (1 s) and 1440 (1 s + one beat at 60 BPM = 2 s); running status.
  TSmfTrack tempo;
  tempo.Tempo(0, 500000).Tempo(960, 1000000).End();
  TSmfTrack notes;
  // The second and third events leave out the status byte and reuse 0x90. The final 0x80 is a note
  // off, which leaves no impulse in the probe's output.
  notes.Event(480, {0x90, 60, 127}).Event(480, {62, 64}).Event(480, {64, 32}).Event(10, {0x80, 64, 0}).End();
  const std::string midi = WriteFile(folder_, "tempo.mid", SmfFile(1, 480, {tempo, notes}));
  // With 100-frame blocks, frame 22050 falls halfway into block 220, while 44100 and 88200 fall on
  // block starts.
  const TFloatWav wav = Render(midi, {"--rate", "44100", "--block", "100", "--tail", "0"});
  const std::map<std::int64_t, float> expected = {{22050, 1.0f}, {44100, 64 / 127.0f}, {88200, 32 / 127.0f}};
  EXPECT_EQ(Impulses(wav), expected);
}

// Parameter lines set a waveform by name and a level in its own units, or normalised.
TEST(RenderTool, ScoreParameterLinesSetTheSoundByNameIndexOrNormalisedValue) {
  TTempFolder folder;
  // Renders the score through the real plug-in and returns the largest absolute sample over both
  // channels.
  const auto peakOf = [&](const std::string& score) {
    const std::string wavPath = folder / "param.wav";
    const TCommandResult run =
        RunCommand({VORNKV_RENDER_PATH, "render", VORNKV_PLUGIN_PATH, WriteFile(folder, "param.score", score), wavPath});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    TFloatWav wav;
    EXPECT_TRUE(ReadFloatWav(wavPath, wav));
    float peak = 0.0f;
    for (float x : wav.Samples) peak = std::max(peak, std::fabs(x));
    return peak;
  };
  // The parameter name is written in a different case from the one in ScoreTest, and the plug-in
  // still accepts it. A waveform given by its name makes the A2 audible.
  EXPECT_GT(peakOf("param \"Osc1 type\" Sample\nparam \"osc1 sample file index\" \"Electric gtr 05\"\n0 A2 1\n"), 0.1f);
  // Parameters and values are given here as plain numbers. The level parameter at 0 must leave
  // every sample exactly zero.
  EXPECT_EQ(peakOf("param 0 6\nparam 99 172\nparam \"Osc1 Level\" 0\n0 A4 1\n"), 0.0f);
  // normparam sets parameter 7 to the normalised value 0.5 at beat 0.5, and the note must still
  // come through.
  EXPECT_GT(peakOf("param 0 6\nparam 99 172\nnormparam 7 0.5 0.5\n0 A4 1\n"), 0.05f);
}

// Every case must exit with code 1 and print text containing its message, so none of them may
// crash or exit 0.
TEST(RenderTool, CommandLineMistakesAreReportedWithAMessage) {
  TTempFolder folder;
  const std::string score = WriteFile(folder, "ok.score", "0 C4 1\n");
  const std::string badScore = WriteFile(folder, "bad.score", "# fine\n0 H4 1\n");
  const std::string notAPlugin = WriteFile(folder, "fake.so", "not a library");
  const std::string wav = folder / "out.wav";
  const std::string render = VORNKV_RENDER_PATH, plugin = VORNKV_PLUGIN_PATH, probe = VORNKV_PROBE_PATH;
  const struct {
    std::vector<std::string> Arguments;
    const char* Message;
  } kCases[] = {
      {{render, "play"}, "unknown command"},
      {{render, "info"}, "info takes one argument"},
      {{render, "render", plugin, score}, "render needs"},
      {{render, "info", folder / "missing.so"}, "cannot load"},
      {{render, "info", notAPlugin}, "cannot load"},
      {{render, "render", plugin, folder / "missing.score", wav}, "cannot read"},
      {{render, "render", plugin, badScore, wav}, "line 2: \"H4\" is not a note"},
      {{render, "render", plugin, score, folder / "no/such/folder/out.wav"}, "cannot create"},
      {{render, "render", plugin, score, wav, "--program", "270"}, "the plug-in has 270 programs"},
      {{render, "render", probe, score, wav, "--param", "2=0.5"}, "the plug-in has 2 parameters"},
      {{render, "render", plugin, score, wav, "--param", "0=1.5"}, "VALUE from 0 to 1"},
      {{render, "render", plugin, score, wav, "--param", "0"}, "INDEX=VALUE"},
      {{render, "render", plugin, score, wav, "--rate", "0"}, "--rate needs"},
      {{render, "render", plugin, score, wav, "--block", "x"}, "--block needs"},
      {{render, "render", plugin, score, wav, "--tail"}, "needs a value"},
      {{render, "render", plugin, score, wav, "--loud", "1"}, "unknown option"},
      {{render, "render", plugin, WriteFile(folder, "p1.score", "param \"Osc1 typo\" 1\n0 C4 1\n"), wav}, "line 1: the plug-in has no parameter \"Osc1 typo\""},
      {{render, "render", plugin, WriteFile(folder, "p2.score", "0 C4 1\nparam 99 Nonsense 0.5\n"), wav}, "line 2: the plug-in does not take \"Nonsense\" for parameter 99"},
      {{render, "render", plugin, WriteFile(folder, "p3.score", "normparam 7 2\n"), wav}, "line 1: a normalised value must be"},
  };
  // The same out.wav is the target in every failing case, including those whose arguments parse
  // correctly and fail later.
  for (const auto& c : kCases) {
    const TCommandResult run = RunCommand(c.Arguments);
    EXPECT_EQ(run.ExitCode, 1) << c.Message << "\n" << run.Output;
    EXPECT_NE(run.Output.find(c.Message), std::string::npos) << "expected \"" << c.Message << "\" in: " << run.Output;
  }
  // No failing run leaves an output file behind.
  EXPECT_FALSE(std::filesystem::exists(wav));

  // --help is the one case here that exits 0; it prints the usage line.
  const TCommandResult help = RunCommand({render, "--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_NE(help.Output.find("vornkv-render render PLUGIN INPUT OUT.wav"), std::string::npos);
}

}  // namespace
}  // namespace vornkv::binarytest

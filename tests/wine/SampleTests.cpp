// User samples on Windows: the wave reader through the audio compression manager on
// compressed fixtures made by the tests' own encoders, and the plug-in opening with a
// sample folder of PCM, float, compressed and unreadable files.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// The file system's header comes before windows.h, which maps DeleteFile onto DeleteFileW.
#include "Win32FileSystem.h"
// clang-format off
#include "AcmDecoder.h"
#include "PCMWaveReader.h"
#include "PluginAudio.h"
#include "Scenario.h"
#include "WavFixtures.h"
#include "WineTest.h"
#include "WineTests.h"
// clang-format on

#undef DeleteFile

namespace wine_test {
namespace {

using namespace vornkv::fixtures;

// Tolerances are the codecs' own error on the test tone (the 4-bit ADPCM encoders here
// trade accuracy for brevity).
struct TSampleFixture {
  // Also the file stem, written as Name.wav, and in the plug-in case the string that selects the
  // waveform.
  const char* Name;
  // The complete wave file, written to disk unchanged.
  TBytes File;
  // The decoded frame count expected, compared with the size of the loaded sample.
  int Frames;
  // The largest allowed absolute difference at any frame between the decoded value and Mix.
  double Tolerance;
};

// The order here is the order in which all three cases write and check the fixtures.
std::vector<TSampleFixture> SampleFixtures() {
  return {{"pcm16", PCMWave(16, 1, 300), 300, 1e-4},         {"stereo24", PCMWave(24, 2, 300), 300, 1e-6},
          {"float", PCMWave(32, 1, 300, true), 300, 1e-7},   {"ima-adpcm", ImaAdpcmWave(2), 1010, 0.08},
          {"ms-adpcm", MsAdpcmWave(2), 1000, 0.03},          {"alaw", G711Wave(true, 400), 400, 0.02},
          {"mulaw", G711Wave(false, 400), 400, 0.02}};
}

double Mix(int frame, int frames, const std::string& name) {
  // The stereo fixture is compared with the mean of its two channels, so the reader is expected to
  // give one mixed value per frame.
  return name == "stereo24" ? (Tone(frame, frames, 0) + Tone(frame, frames, 1)) / 2.0 : Tone(frame, frames);
}

}  // namespace

void RunSampleCases(const TPluginLibrary& library, const std::wstring& workRoot) {
  const std::wstring folder = JoinPath(workRoot, L"samples");
  // Every fixture in the first two cases is written into this one folder as Name.wav.
  CreateFolders(folder);

  RunCase("samples: every fixture reads through the compression manager as its sound", [&] {
    vornkv::TWin32FileSystem files;
    vornkv::TAcmDecoder decoder;
    for (const auto& fixture : SampleFixtures()) {
      const std::wstring path = JoinPath(folder, Wide(fixture.Name) + L".wav");
      WriteBytes(path, fixture.File);
      try {
        const auto sample = vornkv::LoadUserSample(files, &decoder, Utf8(path));
        // A wrong frame count skips the comparison, since the loop below indexes Samples up to
        // Frames.
        if (!Check(sample.Samples.size() == static_cast<std::size_t>(fixture.Frames),
                   std::string(fixture.Name) + ": " + std::to_string(sample.Samples.size()) + " frames"))
          continue;
        double worst = 0.0;
        for (int f = 0; f < fixture.Frames; ++f)
          worst = std::max(worst, std::abs(static_cast<double>(sample.Samples[f]) - Mix(f, fixture.Frames, fixture.Name)));
        Check(worst < fixture.Tolerance, std::string(fixture.Name) + ": off by " + std::to_string(worst));
      } catch (const vornkv::EWaveError& e) {
        // A reader error fails this fixture with its message and the loop moves on to the next
        // one.
        Check(false, std::string(fixture.Name) + ": " + e.what());
      }
    }
  });

  RunCase("samples: MPEG Layer-3 and unknown codecs give their numbered errors", [&] {
    vornkv::TWin32FileSystem files;
    vornkv::TAcmDecoder decoder;
    TBytes extra;
    // A two-byte zero extension appended to both format bodies.
    Put16(extra, 0);
    const struct {
      const char* Name;
      TBytes File;
      const char* Message;
    } cases[] = {{"mp3", Wave(FormatBody(85, 1, 8000, 1, 0, &extra), TBytes(8, '\0')), "Error 19: MPEG Layer-3 compression is not supported."},
                 {"odd", Wave(FormatBody(0x1234, 1, 8000, 4, 4, &extra), TBytes(64, '\x11')), "Error 26: Cannot suggest pcm format."}};
    for (const auto& c : cases) {
      const std::wstring path = JoinPath(folder, Wide(c.Name) + L".wav");
      WriteBytes(path, c.File);
      // If the load does not throw, this text stays and the comparison with the expected message
      // fails.
      std::string got = "no error";
      try {
        vornkv::LoadUserSample(files, &decoder, Utf8(path));
      } catch (const vornkv::EWaveError& e) {
        got = e.what();
      }
      Check(got == c.Message, std::string(c.Name) + ": " + got);
    }
  });

  RunCase("samples: the plug-in opens with a sample folder and names only the unreadable file", [&] {
    const TScenario s = MakeScenario(workRoot, L"samples");
    // The remembered-folder file points at the default user folder and carries the marker time
    // before the open.
    WriteTempFile(s, s.DefaultUserFolder, MarkerFileTime());
    const std::wstring wav = JoinPath(s.DefaultUserFolder, L"kvWav");
    // The unreadable file sits in a subfolder, so the check on its message also needs the scan to
    // reach into subfolders.
    CreateFolders(JoinPath(wav, L"Saw"));
    for (const auto& fixture : SampleFixtures()) WriteBytes(JoinPath(wav, Wide(fixture.Name) + L".wav"), fixture.File);
    // Twelve bytes: a RIFF header whose form type is not WAVE.
    WriteBytes(JoinPath(wav, L"Saw\\broken.wav"), TBytes("RIFF\x04\x00\x00\x00JUNK", 12));
    TPluginInstance plugin(library);
    const auto seen = OpenPlugin(plugin, {});
    std::wstring texts;
    std::vector<std::wstring> messages;  // besides the question "Load programs?"
    for (const auto& dialog : seen) {
      texts += dialog.Text + L" | ";
      // Every dialog text except the programs question counts as a message; texts keeps them all
      // for the failure report.
      if (dialog.Text != L"Load programs?") messages.push_back(dialog.Text);
    }
    Check(messages.size() == 1 && messages[0].find(L"broken") != std::wstring::npos &&
              messages[0].find(L"Error 13: Not a wave file!") != std::wstring::npos,
          "one message, for the broken file: " + Utf8(texts));
    // Every readable file is a waveform after the built-ins: the host's words name it, and
    // a Sample oscillator set to it plays its sound.
    plugin.Resume(44100.0f, 512);
    char sampleType[] = "Sample";
    // A result of 1 means the host's string was taken for parameter 0.
    Check(plugin.Dispatch(vst2::kString2Parameter, 0, 0, sampleType) == 1, "oscillator 1 set to Sample");
    for (const auto& fixture : SampleFixtures()) {
      std::string name = fixture.Name;
      // A fixture that cannot be chosen by name is reported and skipped without playing.
      if (!Check(plugin.Dispatch(vst2::kString2Parameter, 99, 0, name.data()) == 1, name + " chosen by name")) continue;
      char words[64] = {};
      plugin.Dispatch(vst2::kGetParamDisplay, 99, 0, words);
      // The shown words must be a non-empty prefix of the name, so a display that shortens the
      // name still passes, while an empty one, a prefix of everything, does not.
      Check(name.rfind(words, 0) == 0 && words[0] != '\0', name + " shown as " + words);
      TNoteEvents(0x90, 69, 100).Send(plugin);
      const std::vector<float> out = Render(plugin, 4096);
      TNoteEvents(0x80, 69, 0).Send(plugin);
      // The rendered release is thrown away so the next fixture starts after the note has ended.
      Render(plugin, 8192);
      double peak = 0.0;
      bool finite = true;
      for (float v : out) {
        finite = finite && std::isfinite(v);
        peak = std::fmax(peak, std::fabs(static_cast<double>(v)));
      }
      Check(finite && peak > 0.01, name + " sounds, peak " + std::to_string(peak));
    }
  });
}

}  // namespace wine_test

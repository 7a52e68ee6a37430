// Save → load → save over random programs of every oscillator type and every line form:
// the second text is byte-identical to the first, whichever decimal separator each save
// used, and the loaded program holds the settings that were saved. Not kept by the format,
// and so not compared: switched-off blocks (the others are packed), the global lines
// 48..52 (always written 0), waveforms of idle LFOs (written 0), and line 97 of blocks that
// are not Sines (its handler only reaches Sines oscillators).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "ParameterTable.h"
#include "ProgramFixtures.h"
#include "ProgramWriter.h"
#include "Rounding.h"

namespace vornkv {
namespace {

// A value in the parameter's own units that the row can hold exactly in a program text.
float RandomValue(std::mt19937& random, int row) {
  const auto integer = [&](int low, int high) {
    return static_cast<float>(std::uniform_int_distribution<int>(low, high)(random));
  };
  const auto real = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
  const TOscilatorRow& r = kOscilatorRows[static_cast<std::size_t>(row)];
  const TLineForm form = kOscilatorLineFormats[static_cast<std::size_t>(row)].Form;
  switch (form) {
    case TLineForm::Percent: return integer(0, 100);
    case TLineForm::Whole: return integer(0, 4);
    case TLineForm::WaveForm:
    case TLineForm::LFOWaveForm: return integer(0, kBuiltInWaveFormCount);  // 249: "White noise"
    case TLineForm::KeyTrack: return integer(1, 7);
    case TLineForm::SmoothCutoff: return integer(0, 200);
    case TLineForm::Decimal:
      if (row == 32 || row == 34 || row == 35 || row == 37 || row == 60 || row == 63 || row == 65 || row == 75)
        return integer(0, 120);  // LFO depths and speeds: sometimes idle
      if (row == 73) return integer(0, 100);  // lo-fi start: rounded by its handler
      // Scoped rows take magnitudes; direct rows keep their sign.
      return r.Scope == TScope::Direct ? real(-50.0f, 50.0f) : real(0.0f, 100.0f);
    default: return 0.0f;
  }
}

struct TRandomProgram {
  std::vector<int> On;  // the switched-on oscillators, ascending
};

TRandomProgram SetRandomProgram(TVSTSSModule& m, std::mt19937& random) {
  // Values within the parameter's list range, as a host or the editor sets them: a file
  // that holds more is held to the range when it loads.
  const auto set = [&m](int index, float value) {
    const TParameterProperties& p = m.ParameterProperties(index);
    m.SetParameter(index, value == 0.0f ? value : std::clamp(value, p.Min, p.Max));
  };
  TRandomProgram program;
  for (int k = 0; k < kOscilatorCount; ++k) {
    const bool on = std::bernoulli_distribution(0.5)(random) || (k == kOscilatorCount - 1 && program.On.empty());
    const int type = on ? std::uniform_int_distribution<int>(1, 9)(random) : 0;
    m.SetParameter(100 * k, static_cast<float>(type));
    if (!on) continue;
    program.On.push_back(k);
    for (int row = 1; row < kOscilatorRowCount; ++row) {
      float value = RandomValue(random, row);
      if (row == 97) value = type == kTypeSines ? static_cast<float>(std::uniform_int_distribution<int>(10, 99999)(random)) : 0.0f;
      set(100 * k + row, value);
    }
  }
  const auto integer = [&](int low, int high) {
    return static_cast<float>(std::uniform_int_distribution<int>(low, high)(random));
  };
  set(800, integer(0, 1));
  set(801, std::uniform_real_distribution<float>(0.0f, 100.0f)(random));
  set(802, integer(0, 100));
  set(803, integer(0, 100));
  set(804, integer(0, kBuiltInWaveFormCount - 1));
  set(805, integer(0, 100));
  set(853, integer(1, 100));
  return program;
}

// The settings as the format keeps them: idle LFO waveforms read 0.
TOscilatorSettings Kept(TOscilatorSettings s) {
  const auto idle = [](double v) { return !RoundsInto(v, 1, 100); };
  if (idle(s.VCADepth) || idle(s.VCASpeed)) s.VCAWaveForm = 0;
  if (idle(s.VibratoDepth) || idle(s.VibratoSpeed)) s.VibratoWaveForm = 0;
  if (idle(static_cast<double>(s.Cutoff) * 100.0) || idle(s.LPFSpeed)) s.LPFWaveForm = 0;
  if (idle(s.PitchADDepth) || idle(s.PitchADSpeed)) s.PitchADWaveForm = 0;
  if (idle(s.QSpeed)) s.QWaveForm = 0;
  return s;
}

void ExpectSameSettings(const TOscilatorSettings& saved, const TOscilatorSettings& loaded, const std::string& where) {
  EXPECT_EQ(saved.Type, loaded.Type) << where;
  for (int row = 1; row < kOscilatorRowCount; ++row) {
    const auto field = kOscilatorRows[static_cast<std::size_t>(row)].Field;
    if (field == nullptr) continue;
    EXPECT_EQ(saved.*field, loaded.*field) << where << " row " << row;
  }
  EXPECT_EQ(saved.SmoothCutoffHigh, loaded.SmoothCutoffHigh) << where;
}

struct ProgramRoundTrip : TProgramFolderFixture, ::testing::Test {
  // The one user program the folder holds, selected in a fresh module.
  TVSTSSModule& OpenSaved() {
    auto& m = Open();
    EXPECT_EQ(m.ProgramNames.size(), 1u);
    m.SetCurrentProgram(0);
    return m;
  }
  std::string SavedFile() const { return ProgramFolder() + "/KVPgm000.pgm"; }
  // Saves the live settings with this separator and takes the text out of the folder.
  std::string SaveAndTake(char separator) {
    Platform.Files().DeleteFile(SavedFile());  // the program just loaded, if any
    Platform.Separator = separator;
    Module->SetParameter(kSaveProgramIndex, 1.0f);
    auto bytes = Platform.Files().ReadFile(SavedFile());
    Platform.Files().DeleteFile(SavedFile());
    return bytes.value_or("");
  }
};

TEST_F(ProgramRoundTrip, RandomProgramsSurviveSaveLoadSaveThroughBothSeparators) {
  std::mt19937 random(20261213);
  for (int round = 0; round < 12; ++round) {
    auto& original = Open();
    const TRandomProgram program = SetRandomProgram(original, random);
    std::vector<TOscilatorSettings> saved;
    for (const int k : program.On) saved.push_back(Kept(original.OscilatorSettings(k)));
    const float level = original.OutputLevel;
    const float drive = original.ModuleDrive;
    const float resonance = original.GlobalLPFResonanceTarget;
    const std::string first = SaveAndTake(round % 2 ? '.' : ',');
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(SplitProgramLines(first).size(), 100 * program.On.size() + 54);

    Root.Write("Documents/vorn_kvst/kvPgm/KVPgm000.pgm", first);
    auto& loaded = OpenSaved();
    for (std::size_t p = 0; p < saved.size(); ++p)
      ExpectSameSettings(saved[p], loaded.OscilatorSettings(static_cast<int>(p)),
                         "round " + std::to_string(round) + " oscillator " + std::to_string(p));
    EXPECT_EQ(loaded.OutputLevel, level);
    EXPECT_EQ(loaded.ModuleDrive, drive);
    EXPECT_EQ(loaded.GlobalLPFResonanceTarget, resonance);

    // Written with the other separator, the text reads back to the same values and, with
    // the first separator again, to the same bytes.
    const std::string other = SaveAndTake(round % 2 ? ',' : '.');
    Root.Write("Documents/vorn_kvst/kvPgm/KVPgm000.pgm", other);
    OpenSaved();
    const std::string again = SaveAndTake(round % 2 ? '.' : ',');
    EXPECT_EQ(again, first) << "round " << round;
  }
}

TEST_F(ProgramRoundTrip, ALoadedProgramRendersAsTheSavedOne) {
  const auto render = [](TVSTSSModule& m) {
    m.VSTModuleProcessMidi(TMidiEvent{0x90, 60, 100, 0});
    std::vector<float> left(2048), right(2048);
    float* outputs[] = {left.data(), right.data()};
    m.VSTModuleProcess(nullptr, outputs, 2048);
    return left;
  };
  auto& original = Open();
  const std::pair<int, float> settings[] = {{0, 5},    {1, 2},   {7, 60},  {8, 12},  {9, 7.25f}, {54, 40},
                                            {55, 30},  {100, 3}, {107, 40}, {109, -3.5f}, {200, 8}, {206, 80},
                                            {801, 20}, {853, 70}};
  for (const auto& [index, value] : settings) original.SetParameter(index, value);
  const std::vector<float> expected = render(original);
  Platform.Files().WriteFile(SavedFile(), SaveAndTake(','));
  auto& loaded = OpenSaved();
  const std::vector<float> rendered = render(loaded);
  EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 0.01f);
  EXPECT_EQ(rendered, expected);
}

}  // namespace
}  // namespace vornkv

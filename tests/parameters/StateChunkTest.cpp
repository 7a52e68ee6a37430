// The chunk a host keeps in its project: every value of every slot, the names and the
// current program come back exactly; user samples and "White noise" go by name and are
// found again where they sit on another machine; anything malformed is refused whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "LiveSound.h"
#include "OpenedModule.h"
#include "ParameterTable.h"
#include "StateChunk.h"

namespace vornkv {
namespace {

// The built-in names, the given user samples (full paths) and "White noise" last, as the
// start-up lists them once user samples are loaded.
void UseSamples(TVSTSSModule& m, const std::vector<std::string>& userSamples) {
  m.WaveFormNames.resize(249);
  m.WaveFormNames.insert(m.WaveFormNames.end(), userSamples.begin(), userSamples.end());
  m.WaveFormNames.push_back("White noise");
}

struct StateChunks : ::testing::Test {
  TOpenedModule source;
  TOpenedModule target;
  TVSTSSModule& s = source.M();
  TVSTSSModule& t = target.M();

  // A sound with values across the ranges, user samples among them, in two slots.
  void MakeSound() {
    UseSamples(s, {"/home/u/kvWav/Gone.wav", "/home/u/kvWav/Pad.wav", "/home/u/kvWav/str/Strings.wav"});
    const std::pair<int, float> values[] = {
        {0, 4}, {1, 39}, {8, -12}, {10, 100}, {14, 1.5f}, {33, 172}, {77, 150}, {87, -44}, {36, 252},  // 252: White noise
        {100, 6}, {199, 251}, {201, 10}, {299, -250}, {301, -39}, {499, 249}, {804, 250},
        {850, -6}, {851, 0.25f}, {853, 50}};
    for (const auto& [index, value] : values) s.SetParameter(index, value);
    const int second = s.AddProgram(std::string("Bass % \n\x01") + std::string(60, 'x'));
    s.StoreProgramValue(second, 0, 9);
    s.StoreProgramValue(second, 97, 11006);
    s.StoreProgramValue(second, 2, -0.0f);
    s.StoreProgramValue(second, 9, 1e-30f);
  }
};

TEST_F(StateChunks, ABankComesBackWithEveryValueAndFindsSamplesByName) {
  MakeSound();
  const std::string chunk = s.GetChunk(false);
  EXPECT_NE(chunk.find("\n199 wave Strings\n"), std::string::npos);
  EXPECT_NE(chunk.find("\n299 -wave Pad\n"), std::string::npos);
  EXPECT_NE(chunk.find("\n36 wave White noise\n"), std::string::npos);

  // Another machine: other samples, in other places, names in other letter case.
  UseSamples(t, {"/data/Alpha.wav", "/data/PAD.WAV", "/data/more/strings.wav"});
  ASSERT_TRUE(t.SetChunk(false, chunk.data(), chunk.size()));
  ASSERT_EQ(t.ProgramCount(), 2);
  EXPECT_EQ(t.CurrentProgram(), 0);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(t.ProgramName(p), s.ProgramName(p));
    for (int i = 0; i < 857; ++i) {
      float expected = s.ProgramValue(p, i);
      if (p == 0 && i == 199) expected = 251;   // Strings, found at its new place
      if (p == 0 && i == 299) expected = -250;  // Pad
      if (p == 0 && i == 36) expected = 252;    // White noise, after three samples here too
      if (p == 0 && i == 499) expected = 0;     // Gone: missing here, so 0 as in a program text
      EXPECT_EQ(t.ProgramValue(p, i), expected) << "slot " << p << " parameter " << i;
    }
  }
  EXPECT_EQ(t.ProgramName(1).size(), 50u);  // the 50-character rule
  EXPECT_TRUE(std::signbit(t.ProgramValue(1, 2)));
  // The live sound is the current slot's.
  EXPECT_FLOAT_EQ(target.Osc(0).Attack, 0.39f);
  EXPECT_EQ(target.Osc(0).Interval, -12.0f);
  EXPECT_EQ(target.Osc(1).Type, 6);
  EXPECT_EQ(target.Osc(1).SampleFileIndex, 250.0f);  // Strings, then Pad sent to every oscillator
  EXPECT_EQ(target.Osc(0).SmoothCutoffHigh, 50.0f);
  EXPECT_EQ(t.Transpose.Load(), -6.0f);

  // On the same machine the chunk is written back byte for byte.
  UseSamples(t, {"/home/u/kvWav/Gone.wav", "/home/u/kvWav/Pad.wav", "/home/u/kvWav/str/Strings.wav"});
  ASSERT_TRUE(t.SetChunk(false, chunk.data(), chunk.size()));
  EXPECT_EQ(t.GetChunk(false), chunk);
}

TEST_F(StateChunks, AProgramChunkReplacesTheCurrentSlotOnly) {
  MakeSound();
  s.SetCurrentProgram(1);
  const std::string chunk = s.GetChunk(true);
  t.AddProgram("Keep");
  t.AddProgram("Replace");
  t.StoreProgramValue(1, 1, 77);
  t.SetCurrentProgram(2);
  ASSERT_TRUE(t.SetChunk(true, chunk.data(), chunk.size()));
  EXPECT_EQ(t.ProgramCount(), 3);
  EXPECT_EQ(t.CurrentProgram(), 2);
  EXPECT_EQ(t.ProgramName(2), s.ProgramName(1));
  EXPECT_EQ(t.ProgramName(1), "Keep");
  EXPECT_EQ(t.ProgramValue(1, 1), 77.0f);
  for (int i = 0; i < 857; ++i) EXPECT_EQ(t.ProgramValue(2, i), s.ProgramValue(1, i)) << i;
  EXPECT_EQ(target.Osc(0).Type, 9);
  EXPECT_EQ(target.Osc(0).SinesString, 11006.0f);
}

TEST_F(StateChunks, MalformedOrForeignChunksAreRefusedAndChangeNothing) {
  t.SetParameter(1, 39);
  const std::string good = t.GetChunk(false);
  const std::string program = t.GetChunk(true);
  const std::string before = good;
  const std::string header = "VornKv chunk 1\n";
  const std::string cases[] = {
      "",
      "garbage",
      std::string("\xFF\xFE\x00\x01", 4),
      good.substr(0, good.size() - 4),                                   // truncated
      good.substr(0, good.size() / 2),
      "VornKv chunk 3\nprogram\nslot x\nend\n",                          // another version
      "VornKv chunk 2\nprogram\nslot x\nend\n",                          // version 2 without its live sound
      header + "bank 4294967296 0\nslot x\nend\n",                       // a 4 GB count
      header + "bank 8193 0\nslot x\nend\n",                             // beyond the slot limit
      header + "bank 2 0\nslot x\nend\n",                                // fewer slots than claimed
      header + "bank 1 1\nslot x\nend\n",                                // current beyond the slots
      header + "program\nslot x\n1 nan\nend\n",                          // not a number
      header + "program\nslot x\n1 NaN\nend\n",
      header + "program\nslot x\n1 inf\nend\n",
      header + "program\nslot x\n1 1e39\nend\n",                         // beyond a float
      header + "program\nslot x\n1 39x\nend\n",
      header + "program\nslot x\n857 1\nend\n",                          // no such parameter
      header + "program\nslot x\n2 1\n1 1\nend\n",                       // out of order
      header + "program\nslot x\n1 wave Pad\nend\n",                     // a name on a number row
      header + "program\nslot x%G0\nend\n",                              // a broken escape
      header + "program\nslot x\nend\nmore\n",                           // text after the end
      header + "program\nslot x\nend",                                   // no last line break
      header + "program\nslot x\r\nend\n",
      program,                                                           // a program chunk as a bank
  };
  for (const std::string& chunk : cases) {
    EXPECT_FALSE(t.SetChunk(false, chunk.data(), chunk.size())) << chunk;
    EXPECT_EQ(t.GetChunk(false), before) << chunk;
    EXPECT_FLOAT_EQ(target.Osc(0).Attack, 0.39f);
  }
  EXPECT_FALSE(t.SetChunk(true, good.data(), good.size()));  // a bank as a program chunk
  EXPECT_FALSE(t.SetChunk(false, nullptr, 10));
  EXPECT_EQ(t.GetChunk(false), before);
}

// Before any program is applied the sound is the start-up sound (oscillator 1 a Saw 1 with
// its own envelope) plus what was set since, not the current slot: the chunk says so.
TEST_F(StateChunks, AnInstanceNoProgramWasAppliedToComesBackWithItsStartUpSound) {
  s.SetParameter(1, 39);
  s.SetParameter(108, -12);
  const std::string chunk = s.GetChunk(false);
  EXPECT_NE(chunk.find("\nedits 1 108\n"), std::string::npos) << chunk;
  t.SetCurrentProgram(0);  // the target had a program applied and edited: that goes
  t.SetParameter(2, 80);
  ASSERT_TRUE(t.SetChunk(false, chunk.data(), chunk.size()));
  EXPECT_EQ(target.Osc(0).Type, kTypeSaw1);
  EXPECT_FLOAT_EQ(target.Osc(0).Attack, 0.39f);
  EXPECT_FLOAT_EQ(target.Osc(0).Decay, 0.5f);
  EXPECT_EQ(target.Osc(1).Interval, -12.0f);
  EXPECT_EQ(t.GetChunk(false), chunk);

  s.SetCurrentProgram(0);  // from now on the slot is the sound
  EXPECT_EQ(s.GetChunk(false).find("edits"), std::string::npos);
}

// Handlers act beyond their own value (an oscillator switched on keeps what it had, a type
// sets a shift, "Oscs off / on" keeps the type aside), so the chunk carries the records as
// they play: every field, the switched-off state and the module-wide values come back
// exactly, waveforms by name on another machine.
TEST_F(StateChunks, TheLiveSoundComesBackExactly) {
  UseSamples(s, {"/home/u/kvWav/Pad.wav", "/home/u/kvWav/Strings.wav"});
  s.SetCurrentProgram(0);
  {
    TVSTSSModule::TSettingsEdit settings(s);
    for (int k = 0; k < kOscilatorCount; ++k) {
      float next = 1.0f + static_cast<float>(k) / 8.0f;
      for (const auto field : LiveRecordFields()) settings[k].*field = next += 0.125f;
      settings[k].Type = static_cast<std::uint8_t>(k + 1);
      settings[k].VibratoWaveForm = 250.0f;  // Strings
    }
    settings[3].Type = kTypeNone;
    s.OscOff[3] = 1;
    s.OscOffSavedType[3] = kTypeSaw2;
  }
  s.Transpose = -7.0f;
  s.GlobalLPFWaveForm = 249.0f;  // Pad
  s.LFOTable.store(&s.WaveForms[12], std::memory_order_release);
  const std::string chunk = s.GetChunk(false);
  EXPECT_EQ(chunk.rfind("VornKv chunk 2\n", 0), 0u);
  EXPECT_NE(chunk.find("\nosc 3\noff 1\nsaved 5\n"), std::string::npos) << chunk;
  EXPECT_NE(chunk.find("\n36 wave Strings\n"), std::string::npos) << chunk;

  UseSamples(t, {"/data/Other.wav", "/data/STRINGS.wav", "/data/Pad.wav"});
  ASSERT_TRUE(t.SetChunk(false, chunk.data(), chunk.size()));
  for (int k = 0; k < kOscilatorCount; ++k) {
    const TOscilatorSettings restored = target.Osc(k);
    const TOscilatorSettings heard = source.Osc(k);
    EXPECT_EQ(restored.Type, heard.Type) << k;
    EXPECT_EQ(restored.VibratoWaveForm, 250.0f) << k;  // Strings, found at its place here
    for (const auto field : LiveRecordFields())
      if (field != &TOscilatorSettings::VibratoWaveForm) {
        EXPECT_EQ(restored.*field, heard.*field) << "oscillator " << k;
      }
    EXPECT_EQ(t.OscOff[k].Load(), s.OscOff[k].Load()) << k;
    EXPECT_EQ(t.OscOffSavedType[k].Load(), s.OscOffSavedType[k].Load()) << k;
  }
  EXPECT_EQ(t.Transpose.Load(), -7.0f);
  EXPECT_EQ(t.GlobalLPFWaveForm.Load(), 251.0f);  // Pad
  EXPECT_EQ(t.LFOTable.load(), &t.WaveForms[12]);
  EXPECT_EQ(t.GlobalLPFResonanceTarget.Load(), s.GlobalLPFResonanceTarget.Load());
  EXPECT_EQ(t.LFOIncrement.Load(), s.LFOIncrement.Load());
  EXPECT_EQ(t.OutputLevel.Load(), s.OutputLevel.Load());

  // The keys reach every field of a record: one added later without a key fails here.
  std::vector<std::size_t> offsets;
  const TOscilatorSettings probe{};
  for (const auto field : LiveRecordFields()) {
    const auto offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*field)) - reinterpret_cast<const char*>(&probe));
    EXPECT_EQ(std::count(offsets.begin(), offsets.end(), offset), 0) << offset;
    offsets.push_back(offset);
  }
  EXPECT_EQ(offsets.size(), (sizeof(TOscilatorSettings) - offsetof(TOscilatorSettings, SinesString)) / sizeof(float));
}

// A chunk saved before the live sound was carried restores as it always did: the slot applied.
TEST_F(StateChunks, AVersionOneChunkStillRestoresItsSlot) {
  s.SetCurrentProgram(0);
  s.SetParameter(100, kTypeSaw1);  // switched on with the values it had: the slot holds none
  const std::string chunk = s.GetChunk(false);
  const std::size_t live = chunk.find("\nosc 0\n");
  ASSERT_NE(live, std::string::npos);
  const std::string slotsOnly = "VornKv chunk 1" + chunk.substr(14, live + 1 - 14) + "end\n";
  ASSERT_TRUE(t.SetChunk(false, chunk.data(), chunk.size()));
  EXPECT_EQ(target.Osc(1).Level, source.Osc(1).Level);
  ASSERT_TRUE(t.SetChunk(false, slotsOnly.data(), slotsOnly.size()));
  EXPECT_EQ(target.Osc(1).Type, kTypeSaw1);
  EXPECT_EQ(target.Osc(1).Level, 0.0f);  // as the slot says
  s.SetCurrentProgram(0);  // the slot applied again: the sound a version-1 chunk has always given
  for (int k = 0; k < kOscilatorCount; ++k) {
    EXPECT_EQ(target.Osc(k).Type, source.Osc(k).Type) << k;
    for (const auto field : LiveRecordFields()) EXPECT_EQ(target.Osc(k).*field, source.Osc(k).*field) << k;
  }
}

TEST_F(StateChunks, DamagedLiveSectionsAreRefusedWhole) {
  s.SetParameter(1, 39);
  const std::string good = s.GetChunk(false);
  ASSERT_TRUE(t.SetChunk(false, good.data(), good.size()));
  const std::string before = t.GetChunk(false);
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const std::string cases[] = {
      replaced("\nosc 1\n", "\nosc 8\n"),                  // no such oscillator
      replaced("\nosc 1\n", "\nosc 0\n"),                  // one twice, another missing
      replaced("\nglobal\n", "\nosc 9\n"),                 // no module-wide section
      replaced("\nosc 0\ntype 4\n", "\nosc 0\ntype 4\ntype 4\n"),   // a key twice
      replaced("\nosc 0\ntype 4\n", "\nosc 0\ntype 256\n"),  // a type no byte holds
      replaced("\nosc 0\ntype 4\n", "\nosc 0\ntype 4.5\n"),
      replaced("\nosc 0\ntype 4\n", "\nosc 0\ntype 4\noff 2\n"),
      replaced("\nosc 0\ntype 4\n", "\nosc 0\ntype 4\nSpeed 1\n"),  // an unknown key
      replaced("\nosc 0\ntype 4\n", "\nosc 0\ntype 4\n2 wave Pad\n"),  // a name on a number
      replaced("\nosc 0\ntype 4\n", "\nosc 0\ntype 4\n2 nan\n"),
      replaced("\nosc 0\ntype 4\n", "\nosc 0\ntype 4\nslot x\n"),  // a slot after the live sound
      replaced("\nosc 0\ntype 4\n", "\nosc 0\ntype 4\nty-pe 4\n"),
      replaced("\nglobal\n", "\nglobal\nLevel 1\nLevel 2\n"),
      replaced("\nglobal\n", "\nglobal\nDrive wave Pad\n"),
      replaced("\nslot ", "\nosc 0\nslot "),                 // live sound before the slots
  };
  for (const std::string& chunk : cases) {
    EXPECT_FALSE(t.SetChunk(false, chunk.data(), chunk.size())) << chunk.substr(chunk.find("\nosc 0"));
    EXPECT_EQ(t.GetChunk(false), before);
  }
}

// Until a program is applied the host's reads and display texts are the sound's (the
// start-up sound and what was set since), not the current slot's; the slot keeps its
// values and the chunk its edits, and an applied program makes the slot the sound.
TEST_F(StateChunks, UntilAProgramIsAppliedTheHostReadsTheSoundThatPlays) {
  s.StoreProgramValue(0, 0, static_cast<float>(kTypeWhiteNoise));  // a slot 0 like the first built-in program
  s.StoreProgramValue(0, 100, static_cast<float>(kTypeSine));
  s.StoreProgramValue(0, 853, 80);
  const struct {
    int Index;
    const char* Shown;
  } startUp[] = {{0, "Saw 1"}, {100, "(None)"}, {853, "50"}, {849, "Espa\xC3\xB1ol"}};
  for (const auto& c : startUp) {
    SCOPED_TRACE(c.Index);
    EXPECT_EQ(s.ParameterDisplay(c.Index, s.Parameter(c.Index)), c.Shown);
    EXPECT_EQ(s.ParameterNormalized(c.Index), std::clamp(s.Normalize(c.Index, s.Parameter(c.Index)), 0.0f, 1.0f));
  }
  s.SetParameter(1, 39);
  s.SetParameterNormalized(853, 0.25f);
  const float level = s.HostValue(853, 0.25f);
  EXPECT_EQ(s.Parameter(1), 39.0f);
  EXPECT_EQ(s.Parameter(853), level);
  EXPECT_EQ(s.ProgramValue(0, 0), static_cast<float>(kTypeWhiteNoise)) << "the slot keeps its values";

  const std::string chunk = s.GetChunk(false);
  EXPECT_NE(chunk.find("\nedits 1 853\n"), std::string::npos) << chunk;
  ASSERT_TRUE(t.SetChunk(false, chunk.data(), chunk.size()));
  EXPECT_EQ(t.ParameterDisplay(0, t.Parameter(0)), "Saw 1");
  EXPECT_EQ(t.Parameter(1), 39.0f);
  EXPECT_EQ(t.Parameter(853), level);
  EXPECT_EQ(t.GetChunk(false), chunk);

  s.SetCurrentProgram(0);
  EXPECT_EQ(s.ParameterDisplay(0, s.Parameter(0)), "White noise");
  EXPECT_EQ(s.Parameter(100), static_cast<float>(kTypeSine));
}

TEST(StateChunkText, IsShortAndReadable) {
  TStateChunk chunk;
  chunk.Bank = true;
  chunk.Current = 0;
  TChunkSlot slot;
  slot.Name = "50% saw\n";
  slot.Values.assign(857, 0.0f);
  slot.Values[1] = 39;
  slot.Values[2] = -0.0f;
  slot.Values[9] = -4.3f;
  slot.WaveForms.push_back({99, false, "Pad"});
  chunk.Slots.push_back(slot);
  EXPECT_EQ(WriteStateChunk(chunk),
            "VornKv chunk 1\nbank 1 0\nslot 50%25 saw%0A\n1 39\n2 -0\n9 -4.3\n99 wave Pad\nend\n");
  chunk.Live.push_back({2, {{"type", 4.0f, false, {}}, {"1", 0.0f, false, {}}, {"98", 0.0f, false, "lo-fi_Pad"}}});
  chunk.Live.push_back({TLiveSection::kGlobal, {{"Level", -0.0f, false, {}}}});
  const std::string text = WriteStateChunk(chunk);
  EXPECT_EQ(text, "VornKv chunk 2\nbank 1 0\nslot 50%25 saw%0A\n1 39\n2 -0\n9 -4.3\n99 wave Pad\n"
                  "osc 2\ntype 4\n98 wave lo-fi_Pad\nglobal\nLevel -0\nend\n");
  const auto read = ReadStateChunk(text, 857, [](int index) { return index == 99; });
  ASSERT_TRUE(read);
  ASSERT_EQ(read->Live.size(), 2u);
  EXPECT_EQ(read->Live[0].Oscilator, 2);
  ASSERT_EQ(read->Live[0].Values.size(), 2u);  // the +0 line is not written
  EXPECT_EQ(read->Live[0].Values[1].WaveForm, "lo-fi_Pad");
  EXPECT_EQ(read->Live[1].Oscilator, TLiveSection::kGlobal);
  EXPECT_TRUE(std::signbit(read->Live[1].Values[0].Value));
}

}  // namespace
}  // namespace vornkv

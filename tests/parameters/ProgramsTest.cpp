// The framework's parameter and program rules: storing and writing back, the host's 0..1
// mapping, automation reports, the program slots, and program selection in index order.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "OpenedModule.h"
#include "ParameterTable.h"

namespace vornkv {
namespace {

// A bare framework module whose handlers record the order they run in.
struct TRecordingModule : TVSTModule {
  std::vector<std::pair<int, float>> Runs;
  TRecordingModule() {
    for (int i = 0; i < 5; ++i)
      AddParameter("P" + std::to_string(i), [this](int index, float& value) {
        Runs.emplace_back(index, value);
        if (index == 3) value = -value;  // what a handler leaves is what the program keeps
      });
  }
};

TEST(Framework, SetParameterStoresRunsTheHandlerAndKeepsWhatItLeft) {
  TRecordingModule m;
  m.SetParameter(3, 2.5f);
  EXPECT_EQ(m.Runs, (std::vector<std::pair<int, float>>{{3, 2.5f}}));
  EXPECT_EQ(m.Parameter(3), -2.5f);
  m.SetParameter(5, 1.0f);  // no such parameter
  m.SetParameter(-1, 1.0f);
  EXPECT_EQ(m.Runs.size(), 1u);
}

TEST(Framework, SelectingAProgramAppliesItsValuesInAscendingIndexOrder) {
  TRecordingModule m;
  const int second = m.AddProgram("Second");
  for (int i = 0; i < 5; ++i) m.StoreProgramValue(second, i, static_cast<float>(10 + i));
  EXPECT_TRUE(m.Runs.empty());  // storing raw values runs no handler
  m.SetCurrentProgram(second);
  EXPECT_EQ(m.CurrentProgram(), second);
  EXPECT_EQ(m.Runs, (std::vector<std::pair<int, float>>{{0, 10.f}, {1, 11.f}, {2, 12.f}, {3, 13.f}, {4, 14.f}}));
  EXPECT_EQ(m.ProgramValue(second, 3), -13.0f);
  m.Runs.clear();
  m.SetCurrentProgram(2);  // outside 0..count-1: ignored
  m.SetCurrentProgram(-1);
  EXPECT_TRUE(m.Runs.empty());
  EXPECT_EQ(m.CurrentProgram(), second);
}

TEST(Framework, ProgramSlotsKeepNamesToFiftyCharactersAndCopyOut) {
  TRecordingModule m;
  EXPECT_EQ(m.ProgramCount(), 1);
  EXPECT_EQ(m.ProgramName(0), "Init");
  const std::string longName(60, 'x');
  const int slot = m.AddProgram(longName);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(m.ProgramCount(), 2);
  EXPECT_EQ(m.ProgramName(slot), std::string(50, 'x'));
  // Fifty characters, not bytes: a name is never cut inside a character.
  std::string accented;
  for (int i = 0; i < 55; ++i) accented += "\xC3\xB1";
  m.SetProgramName(slot, accented);
  EXPECT_EQ(m.ProgramName(slot).size(), 100u);
  m.StoreProgramValue(slot, 4, 0.25f);
  const TProgram copy = m.Program(slot);
  EXPECT_EQ(copy.Values.size(), 5u);
  EXPECT_EQ(copy.Values[4], 0.25f);
  EXPECT_TRUE(m.Program(7).Values.empty());
  EXPECT_EQ(m.ProgramName(7), "");
  m.SetProgramName(7, "nowhere");  // ignored
  m.StoreProgramValue(7, 0, 1.0f);
  EXPECT_EQ(m.ProgramValue(7, 0), 0.0f);
}

TEST(Framework, ManySlotsGrowWithoutLosingAny) {
  TRecordingModule m;
  for (int i = 1; i < 300; ++i) {
    m.AddProgram("Program " + std::to_string(i));
    m.StoreProgramValue(i, 2, static_cast<float>(i));
  }
  ASSERT_EQ(m.ProgramCount(), 300);
  for (int i = 1; i < 300; ++i) {
    EXPECT_EQ(m.ProgramName(i), "Program " + std::to_string(i));
    EXPECT_EQ(m.ProgramValue(i, 2), static_cast<float>(i));
  }
}

TEST(Framework, SampleRateIs44100UntilTheHostSetsOneInTheRangeHostsUse) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct TCase {
    float Rate;
    bool Accepted;
  };
  const TCase cases[] = {{0.0f, false},      {-1.0f, false},      {std::numeric_limits<float>::quiet_NaN(), false},
                         {kInf, false},      {-kInf, false},      {1e-38f, false},
                         {1.0f, false},      {7999.0f, false},    {8000.0f, true},
                         {48000.0f, true},   {384000.0f, true},   {384001.0f, false},
                         {1e7f, false}};
  for (const TCase& c : cases) {
    TRecordingModule m;
    EXPECT_EQ(m.SampleRate(), 44100.0f);
    EXPECT_EQ(m.SetSampleRate(c.Rate), c.Accepted) << c.Rate;
    EXPECT_EQ(m.SampleRate(), c.Accepted ? c.Rate : 44100.0f) << c.Rate;
  }
}

TEST(HostMapping, HostValuesMapOntoEachParametersRangeAndBack) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  m.SetParameterNormalized(0, 1.0f / 9.0f);  // type: 0..9
  EXPECT_FLOAT_EQ(m.Parameter(0), 1.0f);
  EXPECT_EQ(opened.Osc(0).Type, kTypeSine);
  EXPECT_FLOAT_EQ(m.ParameterNormalized(0), 1.0f / 9.0f);
  m.SetParameterNormalized(1, 0.39f);  // attack: 0..100
  EXPECT_EQ(m.Parameter(1), 39.0f);
  EXPECT_FLOAT_EQ(opened.Osc(0).Attack, 0.39f);
  EXPECT_FLOAT_EQ(m.ParameterNormalized(1), 0.39f);
  m.SetParameterNormalized(8, 0.38f);  // interval: -50..50
  EXPECT_EQ(opened.Osc(0).Interval, -12.0f);
  EXPECT_FLOAT_EQ(m.ParameterNormalized(8), 0.38f);
}

// A host sends any float: parameters of whole values take the nearest one (ties to even),
// so a fractional interval or split never reaches the engine.
TEST(HostMapping, WholeStepParametersTakeTheNearestWholeValue) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  struct TCase {
    int Index;
    float Normalized;
    float Expected;
  } cases[] = {
      {8, 0.5f + 1.0f / 256.0f, 0.0f},   // interval 0.390625 -> 0
      {8, 0.5f - 1.0f / 256.0f, 0.0f},   // interval -0.390625 -> 0
      {8, 0.5078125f, 1.0f},            // interval 0.78125 -> 1
      {0, 0.5f, 4.0f},                  // type 4.5 -> 4 (ties to even)
      {87, 0.75f, 44.0f},               // split: -88..88
      {87, 0.501f, 0.0f},               // split 0.176 -> 0
      {33, 172.2f / 249.0f, 172.0f},    // VCA waveform: 0..249
      {14, 0.53125f, 1.0f},             // AM: -16..16 in tenths, not rounded to whole values
      {14, 0.5f + 1.0f / 64.0f, 0.5f},
  };
  for (const TCase& c : cases) {
    m.SetParameterNormalized(c.Index, c.Normalized);
    EXPECT_FLOAT_EQ(m.Parameter(c.Index), c.Expected) << c.Index << " at " << c.Normalized;
  }
  m.SetParameterNormalized(100 * 1 + 87, 0.75f);
  EXPECT_EQ(opened.Osc(1).Split, 44.0f);
}

TEST(HostMapping, AutomatedChangesAreReportedNormalisedAndClampedInsideBeginAndEnd) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  TRecordingHost host;
  m.SetHost(&host);
  m.SetParameterAutomated(0, 4.5f);     // type 4.5 of 0..9
  m.SetParameterAutomated(201, 300.0f);  // beyond the attack's 0..100: reported as 1
  m.SetParameterAutomated(8, -12.0f);    // interval -50..50: (-12 + 50) / 100
  m.SetParameterAutomated(kOscsOffOnIndex, 0.0f);  // a command is never reported
  ASSERT_EQ(host.Calls.size(), 9u);
  const std::vector<std::string> order = {"begin", "automate", "end"};
  for (std::size_t i = 0; i < host.Calls.size(); ++i) EXPECT_EQ(host.Calls[i].What, order[i % 3]);
  EXPECT_EQ(host.Calls[1].Index, 0);
  EXPECT_FLOAT_EQ(host.Calls[1].Value, 0.5f);
  EXPECT_EQ(host.Calls[4].Index, 201);
  EXPECT_EQ(host.Calls[4].Value, 1.0f);
  EXPECT_FLOAT_EQ(host.Calls[7].Value, 0.38f);
  m.SetParameterAutomated(301, -39.0f);  // below the range (every oscillator): reported as 0
  EXPECT_EQ(host.Calls[10].Value, 0.0f);
  host.Calls.resize(9);
  EXPECT_EQ(opened.Osc(0).Interval, -12.0f);  // the change itself happened as for any set
  EXPECT_EQ(m.Parameter(8), -12.0f);
  m.SetParameterAutomated(857, 1.0f);  // no such parameter: nothing reported
  EXPECT_EQ(host.Calls.size(), 9u);
  m.SetHost(nullptr);
}

// Within a block the type comes first, so a program that leaves an oscillator empty keeps
// its scoped fields as they were while its direct fields take the program's values.
TEST(ProgramSelection, AnEmptyOscilatorKeepsScopedFieldsAndTakesDirectOnes) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  m.SetParameter(1, 30.0f);  // oscillator 0 (Saw 1): attack 0.3
  const int program = m.AddProgram("Empty first");
  m.StoreProgramValue(program, 0, 0.0f);    // type "(None)"
  m.StoreProgramValue(program, 1, 80.0f);   // scoped attack
  m.StoreProgramValue(program, 8, -5.0f);   // direct interval
  m.StoreProgramValue(program, 100, 1.0f);  // oscillator 1 becomes a sine
  m.StoreProgramValue(program, 101, 70.0f); // and takes its scoped attack
  m.SetCurrentProgram(program);
  EXPECT_EQ(opened.Osc(0).Type, kTypeNone);
  EXPECT_FLOAT_EQ(opened.Osc(0).Attack, 0.3f);
  EXPECT_EQ(opened.Osc(0).Interval, -5.0f);
  EXPECT_EQ(opened.Osc(1).Type, kTypeSine);
  EXPECT_FLOAT_EQ(opened.Osc(1).Attack, 0.7f);
  EXPECT_EQ(m.Parameter(101), 70.0f);
}

TEST(ProgramSelection, HandlersThatChangeTheirValueLeaveItInTheProgram) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  m.StoreProgramValue(0, 97, 5.0f);  // a sines string that encodes nothing
  m.SetCurrentProgram(0);
  EXPECT_EQ(m.ProgramValue(0, 97), 0.0f);
}

}  // namespace
}  // namespace vornkv

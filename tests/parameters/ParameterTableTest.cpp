// The registered parameters: count, order, every display name and the value ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "ExpectedNames.h"
#include "OpenedModule.h"
#include "ParameterTable.h"

namespace vornkv {
namespace {

// Constructing the module registers no rows, yet its properties already declare 857: the declared
// count is known before open, while the table itself is filled only when the module opens.
TEST(ParameterTable, NoParameterExistsBeforeOpen) {
  TFakePlatform platform;
  TVSTSSModule module(platform);
  EXPECT_EQ(module.ParameterCount(), 0);
  EXPECT_EQ(module.Properties().DeclaredParameters, 857);
}

TEST(ParameterTable, OpenRegistersAll857InIndexOrderWithTheirNames) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  ASSERT_EQ(m.ParameterCount(), 857);
  // The eight oscillator blocks hold 100 indices each (0..799), and the 57 module-wide parameters
  // follow at 800..856, so these two loops cover every index exactly once.
  for (int k = 0; k < 8; ++k)
    for (int j = 0; j < 100; ++j)
      EXPECT_EQ(m.ParameterProperties(100 * k + j).DisplayName, ExpectedName(100 * k + j));
  for (int g = 0; g < 57; ++g) EXPECT_EQ(m.ParameterProperties(800 + g).DisplayName, ExpectedName(800 + g));
  // Spot checks in the form users see them.
  EXPECT_EQ(m.ParameterProperties(201).DisplayName, "Osc3 Attack");
  EXPECT_EQ(m.ParameterProperties(97).DisplayName, "Osc1 Sines string");
  EXPECT_EQ(m.ParameterProperties(802).DisplayName, "LPF Cutoff");
  EXPECT_EQ(m.ParameterProperties(806).DisplayName, "Not used");
}

// The host's 0..1 covers the values each row's list sends, in the row's own units.
TEST(ParameterTable, RangesAreTheValuesOfEachRowsList) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  // The longest loaded waveform table sets row 72's maximum, which is the last position in that
  // table (its length less one).
  std::size_t longest = 0;
  for (const auto& w : m.WaveForms) longest = std::max(longest, w.size());
  // Every waveform row takes this as its maximum, and the check below fixes it at 249 for the
  // names an opened module loads.
  const float lastWaveForm = static_cast<float>(m.WaveFormNames.size() - 1);  // "White noise"
  struct TCase {
    int Index;
    float Min, Max;
    bool Whole;
  } cases[] = {
      {0, 0, 9, true},       {101, 0, 100, true},      {8, -50, 50, true},   {10, 0, 199, true},
      {14, -16, 16, false},  {22, 0, 8, true},         {33, 0, lastWaveForm, true},
      {41, 0, 5, true},      {62, 1, 7, true},         {70, 12, 113, true},  {71, 0, 20, true},
      {72, 0, static_cast<float>(longest - 1), true},  {77, 0, 200, true},   {81, 0, 214, true},
      {82, 0, 2, true},      {87, -88, 88, true},      {88, 0, 1, false},    {97, 0, 12222229, true},
      {799, 0, lastWaveForm, true},                    {800, 0, 1, true},    {804, 0, lastWaveForm, true},
      {806, 0, 1, false},    {849, 0, 1, true},        {850, -12, 12, true}, {853, 0, 100, true},
  };
  EXPECT_EQ(lastWaveForm, 249.0f);
  // Each case checks the range in the row's own units and whether the host moves it in whole
  // steps; AM (14) goes in tenths, so it is not whole. None of these rows is a command.
  for (const TCase& c : cases) {
    const auto& p = m.ParameterProperties(c.Index);
    EXPECT_EQ(p.Min, c.Min) << c.Index;
    EXPECT_EQ(p.Max, c.Max) << c.Index;
    EXPECT_EQ(p.WholeSteps, c.Whole) << c.Index;
    EXPECT_FALSE(p.IsCommand) << c.Index;
  }
  // Commands sit at these four indices, and the next loop requires a change handler on every
  // registered row, commands included.
  for (const int command : {848, 854, 855, 856}) EXPECT_TRUE(m.ParameterProperties(command).IsCommand) << command;
  for (int i = 0; i < m.ParameterCount(); ++i) EXPECT_TRUE(static_cast<bool>(m.ParameterProperties(i).OnParameterChange)) << i;
}

// Opening again must not append a second set of rows, so the count stays at 857.
TEST(ParameterTable, ASecondOpenKeepsOneTable) {
  TOpenedModule opened;
  opened.M().VSTModuleOpen();
  EXPECT_EQ(opened.M().ParameterCount(), 857);
}

// An index is divided into its block of 100, so 0..99 give 0 and 799 gives 7; indices past the
// oscillator blocks, and negative ones, give -1.
TEST(ParameterTable, OscilatorNumberOfAnIndex) {
  EXPECT_EQ(VSTSSModuleOscilatorNumber(0), 0);
  EXPECT_EQ(VSTSSModuleOscilatorNumber(99), 0);
  EXPECT_EQ(VSTSSModuleOscilatorNumber(100), 1);
  EXPECT_EQ(VSTSSModuleOscilatorNumber(799), 7);
  EXPECT_EQ(VSTSSModuleOscilatorNumber(800), -1);
  EXPECT_EQ(VSTSSModuleOscilatorNumber(-1), -1);
}

// The field order and widths are the engine's contract with programs and voices.
TEST(ParameterTable, SettingsRecordIsATypeByteAndNinetyOneFloatsWithTheOpenDefaults) {
  // The type byte is padded to 4 bytes and followed by 91 floats, 368 bytes in all. SinesString is
  // the first float, LoFiSampleIndex the 34th (offset 136) and SampleLoopWave the last (offset
  // 364).
  EXPECT_EQ(sizeof(TOscilatorSettings), 4u + 91u * 4u);
  EXPECT_EQ(offsetof(TOscilatorSettings, SinesString), 4u);
  EXPECT_EQ(offsetof(TOscilatorSettings, SampleLoopWave), 4u + 90u * 4u);
  EXPECT_EQ(offsetof(TOscilatorSettings, LoFiSampleIndex), 4u + 33u * 4u);
  TOpenedModule opened;
  const TOscilatorSettings first = opened.Osc(0);
  EXPECT_EQ(first.Type, kTypeSaw1);
  EXPECT_FLOAT_EQ(first.Attack, 0.15f);
  EXPECT_FLOAT_EQ(first.Release, 0.29f);
  EXPECT_FLOAT_EQ(first.Level, 0.9f);
  EXPECT_FLOAT_EQ(first.VelocitySense, 6.0f);
  EXPECT_FLOAT_EQ(first.LPFRelease, 1.0f);
  // After open, only oscillator 0 plays, as a Saw 1 with the defaults above, and the other seven
  // are empty.
  for (int k = 1; k < 8; ++k) EXPECT_EQ(opened.Osc(k).Type, kTypeNone);
  EXPECT_EQ(opened.Osc(8).Type, kTypeNone);  // out of range: an empty record, no crash
  EXPECT_EQ(opened.Osc(-1).Type, kTypeNone);
}

}  // namespace
}  // namespace vornkv

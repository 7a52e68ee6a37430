// The registered parameters: count, order, every display name and the value ranges.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "ExpectedNames.h"
#include "OpenedModule.h"
#include "ParameterTable.h"

namespace vornkv {
namespace {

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

TEST(ParameterTable, RangesAreZeroToOneExceptTheEightTypesWhichReachNine) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  for (int i = 0; i < m.ParameterCount(); ++i) {
    const auto& p = m.ParameterProperties(i);
    EXPECT_EQ(p.Min, 0.0f) << i;
    EXPECT_EQ(p.Max, i < 800 && i % 100 == 0 ? 9.0f : 1.0f) << i;
    EXPECT_TRUE(static_cast<bool>(p.OnParameterChange)) << i;
  }
}

TEST(ParameterTable, ASecondOpenKeepsOneTable) {
  TOpenedModule opened;
  opened.M().VSTModuleOpen();
  EXPECT_EQ(opened.M().ParameterCount(), 857);
}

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
  for (int k = 1; k < 8; ++k) EXPECT_EQ(opened.Osc(k).Type, kTypeNone);
  EXPECT_EQ(opened.Osc(8).Type, kTypeNone);  // out of range: an empty record, no crash
  EXPECT_EQ(opened.Osc(-1).Type, kTypeNone);
}

}  // namespace
}  // namespace vornkv

// The parameters through the built plug-in's binary interface, as a host sees them: count,
// names, set and get, display text, REAPER's value-text extension and whole-step properties.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BinaryTestSupport.h"
#include "ExpectedNames.h"

namespace vornkv {
namespace {

using binarytest::OpenVornKv;

struct ParameterBinary : ::testing::Test {
  render::TVst2Host host;
  std::unique_ptr<render::TPluginInstance> plugin = OpenVornKv(host);
  vst2::Effect& e = plugin->Effect();

  void Set(int index, float normalized) { e.setParameter(&e, index, normalized); }
  float Get(int index) { return e.getParameter(&e, index); }
  std::string Display(int index) { return plugin->String(vst2::kGetParamDisplay, index); }
  // REAPER's query for the text of any value, without setting it.
  vst2::IntPtr TextOf(int index, float normalized, char (&buffer)[256]) {
    std::memset(buffer, 0, sizeof buffer);
    return plugin->Dispatch(vst2::kVendorSpecific, vst2::kGetParamDisplay, index, buffer, normalized);
  }
};

TEST_F(ParameterBinary, OffersAll857ByTheirNames) {
  ASSERT_EQ(e.numParams, 857);
  for (int i = 0; i < 857; ++i) EXPECT_EQ(plugin->String(vst2::kGetParamName, i), ExpectedName(i)) << i;
  EXPECT_EQ(plugin->Dispatch(vst2::kCanBeAutomated, 853), 1);
  EXPECT_EQ(plugin->Dispatch(vst2::kCanBeAutomated, 856), 0);  // commands are the editor's
}

TEST_F(ParameterBinary, ValuesSetByTheHostReadBack) {
  for (const int index : {1, 8, 201, 499, 800, 850, 853}) {
    Set(index, 0.0f);
    EXPECT_EQ(Get(index), 0.0f) << index;
    Set(index, 1.0f);
    EXPECT_EQ(Get(index), 1.0f) << index;
  }
  for (const int index : {1, 8, 201, 850, 853}) {  // ranges where a quarter is a whole value
    Set(index, 0.25f);
    EXPECT_FLOAT_EQ(Get(index), 0.25f) << index;
  }
  Set(0, 0.25f);  // the type's 2.25 is taken as 2
  EXPECT_FLOAT_EQ(Get(0), 2.0f / 9.0f);
  Set(1, 7.0f);  // beyond 0..1: clamped
  EXPECT_EQ(Get(1), 1.0f);
  Set(854, 1.0f);  // a command: the host cannot set it; it reads 0
  EXPECT_EQ(Get(854), 0.0f);
  Set(857, 0.5f);  // no such parameter: ignored
  EXPECT_EQ(Get(857), 0.0f);
}

TEST_F(ParameterBinary, DisplayTextIsTheValueListWord) {
  Set(0, 4.0f / 9.0f);
  EXPECT_EQ(Display(0), "Saw 1");
  Set(100, 0.0f);
  EXPECT_EQ(Display(100), "(None)");
  Set(161, 1.0f);
  EXPECT_EQ(Display(161), "Yes");
  Set(71, 1.0f / 20.0f);
  EXPECT_EQ(Display(71), "1 - 21");
  Set(10, 1.0f / 199.0f);
  EXPECT_EQ(Display(10), "0.001");
  Set(1, 0.5f);
  EXPECT_EQ(Display(1), "50");
  // The nominal 8-byte buffer holds 7 characters: longer words are cut there.
  Set(200, 8.0f / 9.0f);
  EXPECT_EQ(Display(200), "Absolut");
}

TEST_F(ParameterBinary, ReaperGetsTheWordsOfAnyValueWhole) {
  EXPECT_EQ(plugin->Dispatch(vst2::kCanDo, 0, 0, const_cast<char*>("hasCockosExtensions")),
            static_cast<vst2::IntPtr>(0xbeef0000u));
  char text[256];
  EXPECT_EQ(TextOf(300, 8.0f / 9.0f, text), 0xbeef);
  EXPECT_STREQ(text, "Absolute sine");
  EXPECT_EQ(Get(300), 0.0f);  // asking sets nothing
  EXPECT_EQ(TextOf(8, 0.5f + 1.0f / 256.0f, text), 0xbeef);
  EXPECT_STREQ(text, "0");  // the whole value that setting it would give, not 0.3906
  EXPECT_EQ(TextOf(849, 0.0f, text), 0xbeef);
  EXPECT_STREQ(text, "Espa\xC3\xB1ol");
  EXPECT_EQ(TextOf(857, 0.0f, text), 0);  // no such parameter
  EXPECT_EQ(TextOf(0, 0.0f, text) , 0xbeef);
  EXPECT_EQ(plugin->Dispatch(vst2::kVendorSpecific, vst2::kGetParamDisplay, 0, nullptr, 0.0f), 0);
  // The parameter-range query carries two doubles: declined, nothing written.
  double range[2] = {-1.0, -1.0};
  EXPECT_EQ(plugin->Dispatch(vst2::kVendorSpecific, static_cast<vst2::Int32>(0xdeadbef0u), 0, range, 0.0f), 0);
  EXPECT_EQ(range[0], -1.0);
  EXPECT_EQ(range[1], -1.0);
}

// Whole steps are declared as steps of the normalised 0..1, with no integer range (a host
// would take that range for the control's own and send 39 for attack 39, which reads as
// the last value): a host that moves by these steps reaches every value of the list.
TEST_F(ParameterBinary, WholeValuedParametersDeclareWholeStepsOfTheNormalisedRange) {
  struct TCase {
    int Index;
    int Steps;            // whole values from first to last, less one
    const char* Words[3]; // the display at the first, the middle step given and the last
    int Middle;
  };
  const TCase cases[] = {
      {0, 9, {"(None)", "Saw 2", "Sines"}, 5},  // Osc1 type
      {1, 100, {"0", "39", "100"}, 39},     // Osc1 Attack
      {108, 100, {"-50", "-11", "50"}, 39}, // Osc2 Interval
      {161, 1, {"No", "No", "Yes"}, 0},     // Real sound
      {850, 24, {"-12", "-1", "12"}, 11},   // Transpose
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Index);
    vst2::ParameterProperties properties{};
    ASSERT_EQ(plugin->Dispatch(vst2::kGetParameterProperties, c.Index, 0, &properties), 1);
    EXPECT_EQ(properties.flags & (vst2::kParamUsesIntegerMinMax | vst2::kParamUsesIntStep), 0);
    EXPECT_NE(properties.flags & vst2::kParamUsesFloatStep, 0);
    EXPECT_FLOAT_EQ(properties.stepFloat, 1.0f / static_cast<float>(c.Steps));
    EXPECT_EQ(properties.smallStepFloat, properties.stepFloat);
    EXPECT_GE(properties.largeStepFloat, properties.stepFloat);
    EXPECT_LE(properties.largeStepFloat, 1.0f);
    const int at[3] = {0, c.Middle, c.Steps};
    for (int i = 0; i < 3; ++i) {
      e.setParameter(&e, c.Index, static_cast<float>(at[i]) * properties.stepFloat);
      EXPECT_EQ(plugin->String(vst2::kGetParamDisplay, c.Index), c.Words[i]) << "step " << at[i];
    }
    // Every step lands on its own whole value, in order.
    float last = -1.0f;
    for (int step = 0; step <= c.Steps; ++step) {
      e.setParameter(&e, c.Index, static_cast<float>(step) * properties.stepFloat);
      const float read = e.getParameter(&e, c.Index);
      EXPECT_FLOAT_EQ(read * static_cast<float>(c.Steps), static_cast<float>(step));
      EXPECT_GT(read, last);
      last = read;
    }
  }
  vst2::ParameterProperties am{};
  ASSERT_EQ(plugin->Dispatch(vst2::kGetParameterProperties, 14, 0, &am), 1);
  EXPECT_EQ(am.flags & (vst2::kParamUsesFloatStep | vst2::kParamUsesIntStep | vst2::kParamUsesIntegerMinMax), 0);  // AM: tenths
  EXPECT_STREQ(am.label, "Osc1 AM1");
  ASSERT_EQ(plugin->Dispatch(vst2::kGetParameterProperties, 0, 0, &am), 1);
  EXPECT_STREQ(am.label, "Osc1 type");
}

}  // namespace
}  // namespace vornkv

// Cuts inside a note's own envelope fade out instead of stopping at once: release 0, the
// releases that swell to their number's level and stop there (0, 4, … 56), and an LPF
// release that ends the note as it opens to its peak. The cut stays where it was; on a
// sine the fade adds no step larger than the sine's own, and 5 ms after the cut the note
// is over. The block renderer follows the sample-by-sample voice through the fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ReferenceHarness.h"

namespace vornkv::test {
namespace {

using reference::TPlay;

struct TCutCase {
  const char* Name;
  void (*Set)(TOscilatorSettings&);
  bool AtTheNoteOff;  // the cut comes with the note off itself
};

float LargestStep(const std::vector<float>& x, int begin, int end) {
  float step = 0.0f;
  for (int i = std::max(begin, 1); i < end; ++i)
    step = std::max(step, std::fabs(x[static_cast<std::size_t>(i)] - x[static_cast<std::size_t>(i - 1)]));
  return step;
}

float Peak(const std::vector<float>& x, int begin, int end) {
  float peak = 0.0f;
  for (int i = begin; i < end; ++i) peak = std::max(peak, std::fabs(x[static_cast<std::size_t>(i)]));
  return peak;
}

TEST(EnvelopeCut, FadesOutWithoutAStepLargerThanTheSines) {
  const TCutCase cases[] = {
      {"release 0", [](TOscilatorSettings& s) { s.Release = 0.0f; }, true},
      {"release 44 swelling from 0.4",
       [](TOscilatorSettings& s) {
         s.Sustain = 0.4f;
         s.Release = 0.44f;
       },
       false},
      {"opening LPF release",
       [](TOscilatorSettings& s) {
         s.Release = 0.9f;  // far slower than the LPF release, which ends the note
         s.Cutoff = 0.5f;
         s.LPFAttack = s.LPFAttack2 = s.LPFDecay = s.LPFSustainAttack = 0.0f;
         s.LPFBreakPoint = 1.0f;
         s.LPFSustain = 0.4f;
         s.LPFRelease = 0.32f;  // 32, a multiple of 4: opens
       },
       false},
  };
  for (const float rate : {44100.0f, 96000.0f}) {
    const int fade = static_cast<int>(rate * 0.005f);
    const int period = static_cast<int>(rate / 440.0f) + 1;
    for (const TCutCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(static_cast<int>(rate)) + " Hz");
      TPlay play;
      play.Settings[0] = Steady(kTypeSine);
      play.Settings[0].Sustain = 0.5f;
      c.Set(play.Settings[0]);
      play.Note = 69;
      play.Rate = rate;
      play.Held = static_cast<int>(rate * 0.2f) + period / 4;  // near the sine's peak
      play.Length = static_cast<int>(rate * 0.4f);
      const auto runs = reference::Runs(play);

      // The voice one sample at a time, watched for the sample where its envelope cuts.
      reference::TStartedNote note(play);
      std::vector<float> x(static_cast<std::size_t>(play.Length));
      std::vector<float> level(x.size());  // the envelope's
      int cut = -1;
      int finished = -1;
      for (int i = 0; i < play.Length; ++i) {
        if (i == play.Held) note.Voice.Release();
        x[static_cast<std::size_t>(i)] = note.Voice.Process();
        level[static_cast<std::size_t>(i)] = note.Voice.Oscilator(0).Amplitude;
        if (cut < 0 && note.Voice.Oscilator(0).AmplitudeStep == kStepCutFade) cut = i;
        if (finished < 0 && note.Voice.IsFinished()) finished = i;
      }
      ASSERT_GE(cut, play.Held);
      if (c.AtTheNoteOff) {
        EXPECT_EQ(cut, play.Held);
      }

      const auto blocks = reference::Blocks(play, runs);
      const auto [worst, at] = reference::WorstDifference(blocks.Samples, x);
      EXPECT_LE(worst, 1e-5f) << "at sample " << at;

      // The sine's own largest step over its last cycle before the cut, at the level the
      // envelope had reached when it cut (a swelling release still rises in that cycle).
      float own = 0.0f;
      for (int i = cut - period; i < cut; ++i) {
        const auto k = static_cast<std::size_t>(i);
        own = std::max(own, std::fabs(x[k] - x[k - 1]) * level[static_cast<std::size_t>(cut - 1)] / level[k]);
      }
      ASSERT_GT(own, 0.005f);
      const std::vector<float>* renders[] = {&x, &blocks.Samples};
      for (const std::vector<float>* render : renders) {
        const std::vector<float>& y = *render;
        EXPECT_LT(LargestStep(y, cut - 1, cut + fade + 2), own);
        // A fade, not a cut: halfway through, the sine is still there at about half its level.
        EXPECT_GT(Peak(y, cut + fade / 2 - period / 2, cut + fade / 2 + period / 2), 0.3f * Peak(y, cut - period, cut));
        for (int i = cut + fade; i < play.Length; ++i) ASSERT_EQ(y[static_cast<std::size_t>(i)], 0.0f) << i - cut;
      }
      EXPECT_EQ(finished, cut + fade - 1) << "the note ends with its fade";
    }
  }
}

}  // namespace
}  // namespace vornkv::test

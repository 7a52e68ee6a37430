// Voices cut while they sound (stolen at the voice limit, controller 126, the editor's own
// cuts) leave the list at once but fade out over 5 ms: on sine voices the cut adds no step
// larger than the sines' own to the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "OpenedModule.h"

namespace vornkv::test {
namespace {

constexpr int kBlock = 512;
constexpr int kBefore = 8 * kBlock;  // the sines' attack is long over
constexpr int kAfter = 4 * kBlock;
constexpr std::size_t kFadeFrames = 221;  // 5 ms at 44.1 kHz, and a frame

using TStep = std::function<void(TOpenedModule&)>;

struct TCutCase {
  const char* Name;
  TStep Start;  // the notes that will be cut
  TStep Cut;    // the cut, sent before the block at kBefore
  TStep Kept;   // the same moment in the render without the cut
  int VoicesAfter;
};

std::vector<float> Play(const TCutCase& c, bool cut) {
  TOpenedModule m;
  m.SetType(0, kTypeSine);
  c.Start(m);
  std::vector<float> out;
  while (static_cast<int>(out.size()) < kBefore + kAfter) {
    const bool now = static_cast<int>(out.size()) == kBefore;
    if (now) (cut ? c.Cut : c.Kept)(m);
    const auto channels = m.Render(kBlock);
    out.insert(out.end(), channels[0].begin(), channels[0].end());
    if (now && cut) {
      EXPECT_EQ(m.Voices(), c.VoicesAfter) << "the cut itself happens when it did";
    }
  }
  return out;
}

float LargestStep(const std::vector<float>& x, std::size_t begin, std::size_t end) {
  float step = 0.0f;
  for (std::size_t i = begin + 1; i < end; ++i) step = std::max(step, std::fabs(x[i] - x[i - 1]));
  return step;
}

TEST(CutFade, CutVoicesFadeOutWithoutAStepLargerThanTheSines) {
  const TStep nothing = [](TOpenedModule&) {};
  const TCutCase cases[] = {
      {"a voice stolen at the limit",
       [](TOpenedModule& m) {
         m.NoteOn(69);
         m.NoteOn(76);
       },
       [](TOpenedModule& m) {
         m.M().MaxVoices = 2;  // each new voice sets the limit of its program again
         m.NoteOn(81);
       },
       [](TOpenedModule& m) { m.NoteOn(81); }, 2},
      {"controller 126",
       [](TOpenedModule& m) {
         m.NoteOn(69);
         m.NoteOn(76);
       },
       [](TOpenedModule& m) { m.Midi(0xB0, 126, 0); }, nothing, 0},
      {"the editor's key stopped",
       [](TOpenedModule& m) { m.M().PostEditorNote(TEditorNoteRequest::Start, 69); },
       [](TOpenedModule& m) { m.M().PostEditorNote(TEditorNoteRequest::Stop, 69); }, nothing, 0},
      {"the editor's notes cleared",
       [](TOpenedModule& m) {
         m.M().PostEditorNote(TEditorNoteRequest::Start, 69);
         m.M().PostEditorNote(TEditorNoteRequest::Start, 76);
       },
       [](TOpenedModule& m) { m.M().PostEditorNote(TEditorNoteRequest::Clear); }, nothing, 0},
  };
  for (const TCutCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto kept = Play(c, false);
    const auto cut = Play(c, true);
    // What the cut took away: the cut voices, fading.
    std::vector<float> removed(cut.size());
    for (std::size_t i = 0; i < cut.size(); ++i) removed[i] = kept[i] - cut[i];
    // Once faded, what is missing is the cut voices as they would have sounded on.
    const std::size_t faded = kBefore + kFadeFrames;
    const float own = LargestStep(removed, faded, cut.size());
    ASSERT_GT(own, 0.01f);
    EXPECT_LT(LargestStep(removed, kBefore - 1, faded), own);
    EXPECT_GT(std::fabs(removed[kBefore + 1]), 0.0f);
    if (c.VoicesAfter > 0) continue;
    for (std::size_t i = kBefore + kFadeFrames; i < cut.size(); ++i) ASSERT_EQ(cut[i], 0.0f) << i - kBefore;
  }
}

}  // namespace
}  // namespace vornkv::test

// Hostile host input through the binary interface: sample rates no host means, and a short
// run of random host calls (parameters, event lists, rates, block sizes, both audio calls,
// the table read rates' settings over their whole ranges, event lists from a second
// thread) that fails on any non-finite output sample. VORNKV_HOST_FUZZ_SECONDS lengthens
// the run (scripts/fuzz runs it for minutes); VORNKV_HOST_FUZZ_SEED picks another sequence;
// VORNKV_HOST_FUZZ_BUDGET=1 also fails on an audio call over its real-time budget at up to
// 48 kHz (beyond, sixteen voices of eight oscillators outrun a small machine's budget).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "BinaryTestSupport.h"
#include "PluginEvents.h"

namespace vornkv::test {
namespace {

constexpr int kParameterCount = 857;
constexpr int kMergePrograms = 848;
constexpr int kSaveProgram = 856;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct TStats {
  float Peak = 0.0f;
  long long NonFinite = 0;
  double SlowestShare = 0.0;  // the slowest block's processor time over its real-time budget
  int SlowestFrames = 0;
  double SlowestRate = 0.0;
  double SlowestCommonShare = 0.0;  // the same at the rates hosts commonly run (up to 48 kHz)
  int SlowestCommonFrames = 0;
  double SlowestCommonRate = 0.0;
};

void Check(const TBlock& block, TStats& stats) {
  for (const auto* channel : {&block.Left, &block.Right})
    for (float x : *channel) {
      if (!std::isfinite(x)) {
        ++stats.NonFinite;
        continue;
      }
      stats.Peak = std::max(stats.Peak, std::fabs(x));
    }
}

// The peak of 40 blocks of note 64 on a Saw 2 through the swept low-pass (cutoff 1, speed 1),
// after `before` has run on the same instance.
template <class Before>
TStats FilteredSaw2Note(Before before) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  vst2::Effect& e = plugin->Effect();
  e.setParameter(&e, 802, 1.0f);  // global LPF cutoff 1 (of a 0..1 range)
  e.setParameter(&e, 805, 1.0f);  // global LPF speed 1
  e.setParameter(&e, 0, 5.0f / 9.0f);  // oscillator 1: Saw 2
  TStats stats;
  before(*plugin, stats);
  SendMidi(*plugin, {{0xB0, 126, 0}, {0x90, 64, 100}});
  TBlock block(512);
  for (int i = 0; i < 40; ++i) {
    block.Render(*plugin);
    Check(block, stats);
  }
  return stats;
}

TEST(PluginHostileInput, ARateNoHostMeansIsRefusedAndTheFilteredSoundStaysFinite) {
  const TStats clean = FilteredSaw2Note([](render::TPluginInstance&, TStats&) {});
  // A once-reported path: the rate set to 1e-38 Hz for a Saw 2 note of 513 frames, then back
  // to 44,100 Hz with the voices cleared and a new note.
  const TStats after = FilteredSaw2Note([](render::TPluginInstance& plugin, TStats& stats) {
    for (const float rate : {1e-38f, 0.0f, -1.0f, kNaN, kInf, 1.0f, 7999.0f, 384001.0f, 1e7f})
      EXPECT_EQ(plugin.Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, rate), 0) << rate;
    for (const float rate : {8000.0f, 384000.0f, 1e-38f})
      plugin.Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, rate);
    SendMidi(plugin, {{0x90, 60, 100}});
    TBlock odd(513);
    odd.Render(plugin);
    Check(odd, stats);
    EXPECT_EQ(plugin.Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, 44100.0f), 1);
  });
  EXPECT_EQ(after.NonFinite, 0);
  ASSERT_GT(clean.Peak, 0.0f);
  EXPECT_NEAR(after.Peak, clean.Peak, 0.5f * clean.Peak) << "the new note sounds as on a fresh instance";
}

// Once found by random host calls: eight Sample oscillators at the fastest read the settings
// allow (Interval 50, Phase-inverted "7") under sixteen high notes took seconds per block.
TEST(PluginHostileInput, TheFastestReadsOnEveryOscilatorStayWithinTheBudget) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  vst2::Effect& e = plugin->Effect();
  for (int block = 0; block < 800; block += 100) {
    e.setParameter(&e, block, 6.0f / 9.0f);  // Sample
    e.setParameter(&e, block + 8, 1.0f);     // Interval 50
    e.setParameter(&e, block + 22, 1.0f);    // Phase-inverted "7"
  }
  for (int note = 93; note < 109; ++note) SendMidi(*plugin, {{0x90, note, 100}});
  TStats stats;
  double slowest = 0.0;
  TBlock block(512);
  for (int i = 0; i < 10; ++i) {
    const double start = ThreadSeconds();
    block.Render(*plugin);
    slowest = std::max(slowest, ThreadSeconds() - start);
    Check(block, stats);
  }
  EXPECT_EQ(stats.NonFinite, 0);
  EXPECT_GT(stats.Peak, 0.0f);
  EXPECT_LT(slowest, BlockBudget(512)) << "128 oscillators";
}

// One random host session: every call a host can make that shapes the sound.
class THostFuzzer {
 public:
  THostFuzzer(render::TPluginInstance& plugin, std::uint32_t seed) : plugin_(plugin), random_(seed) {}

  // One host call; false once the instance has been closed (the session then ends).
  bool Step(TStats& stats) {
    switch (Pick(10)) {
      case 0:
      case 1: SetRandomParameter(); break;
      case 2:
        if (Pick(2) == 0) SetRandomReadRate();
        else SetRandomParameter();
        break;
      case 3: SendRandomEvents(); break;
      case 4:
        if (Pick(8) == 0) SetRate(RandomRate());
        break;
      case 5: SetRandomOscilatorType(); break;
      case 6:
        if (Pick(4) == 0) return LifecycleCall(stats);
        break;
      default: Render(stats); break;
    }
    return true;
  }

  // The parameters that are not at 0, as "index=value" pairs: what made a peak.
  std::string Settings() {
    if (!plugin_.IsOpen()) return "(closed)";
    std::ostringstream text;
    vst2::Effect& e = plugin_.Effect();
    for (int i = 0; i < kParameterCount; ++i) {
      const float v = e.getParameter(&e, i);
      if (v != 0.0f) text << i << '=' << v << ' ';
    }
    return text.str();
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  float Uniform() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_); }

  float RandomValue() {
    switch (Pick(10)) {
      case 0: return 0.0f;
      case 1: return 1.0f;
      case 2: {
        const float odd[] = {kNaN, kInf, -kInf, -1.0f, 2.0f, 1e30f, -1e30f, 1e-38f, 0.5f};
        return odd[Pick(9)];
      }
      default: return Uniform();
    }
  }

  float RandomRate() {
    const float rates[] = {44100.0f, 48000.0f, 96000.0f, 8000.0f, 384000.0f, 22050.0f,
                           1e-38f,   1.0f,     0.0f,     -44100.0f, kNaN,    1e7f};
    return rates[Pick(12)];
  }

  // The settings that multiply a table's read rate, over their whole ranges and mostly at
  // their ends, on an oscillator that is often a Sample one.
  void SetRandomReadRate() {
    constexpr int kTypeRow = 0, kIntervalRow = 8, kPhaseInvertedRow = 22;
    constexpr float kSampleType = 6.0f / 9.0f;
    const int block = 100 * Pick(8);
    vst2::Effect& e = plugin_.Effect();
    const auto endOrAny = [this] { return Pick(3) == 0 ? Uniform() : static_cast<float>(Pick(2)); };
    if (Pick(2) == 0) e.setParameter(&e, block + kTypeRow, kSampleType);
    e.setParameter(&e, block + kIntervalRow, endOrAny());
    e.setParameter(&e, block + kPhaseInvertedRow, endOrAny());
  }

  void SetRandomParameter() {
    int index = Pick(kParameterCount);
    if (index == kSaveProgram || index == kMergePrograms) index = 0;  // file commands: not sound
    vst2::Effect& e = plugin_.Effect();
    e.setParameter(&e, index, RandomValue());
  }

  // Every kind of oscillator, the tables-reading ones (Sample, Sines) and noise included.
  void SetRandomOscilatorType() {
    vst2::Effect& e = plugin_.Effect();
    e.setParameter(&e, 100 * Pick(8), static_cast<float>(Pick(10)) / 9.0f);
  }

  // The calls a host makes around its audio: in any order, any number of times, while notes
  // sound. Closing ends the session after a few calls on the closed instance.
  bool LifecycleCall(TStats& stats) {
    switch (Pick(12)) {
      case 0:
      case 1:
      case 2: plugin_.Dispatch(vst2::kOpen); break;
      case 3:
      case 4:
      case 5: plugin_.Dispatch(vst2::kMainsChanged, 0, Pick(2)); break;
      case 6:
      case 7: plugin_.Dispatch(vst2::kSetBlockSize, 0, Pick(2) ? 1 + Pick(64) : 1 << Pick(16)); break;
      case 8:
      case 9:
      case 10: SetRate(RandomRate()); break;
      default: {
        if (!mayClose_) {  // another thread is sending events: a host closes only after stopping it
          plugin_.Dispatch(vst2::kOpen);
          break;
        }
        vst2::Effect* stale = &plugin_.Effect();
        plugin_.Close();
        for (int i = 0; i < 4; ++i) {
          stale->dispatcher(stale, Pick(2) ? vst2::kClose : vst2::kOpen, 0, 0, nullptr, 0.0f);
          stale->setParameter(stale, Pick(kParameterCount), Uniform());
          TBlock block(64);
          float* outputs[] = {block.Left.data(), block.Right.data()};
          stale->processReplacing(stale, outputs, outputs, 64);
          Check(block, stats);
        }
        return false;
      }
    }
    return true;
  }

  // Sends the sample rate, keeping the one in force when the plug-in refuses it.
  void SetRate(float rate) {
    if (plugin_.Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, rate) == 1) rate_ = rate;
  }

 public:
  // False while another thread sends events to the instance.
  void AllowClose(bool allowed) { mayClose_ = allowed; }

  void SendRandomEvents() {
    const int count = 1 + Pick(6);
    std::vector<vst2::MidiEvent> events(static_cast<std::size_t>(count));
    std::vector<char> list(sizeof(vst2::Events) + events.size() * sizeof(vst2::Event*));
    auto* header = reinterpret_cast<vst2::Events*>(list.data());
    header->numEvents = count;
    for (int i = 0; i < count; ++i) {
      vst2::MidiEvent& m = events[static_cast<std::size_t>(i)];
      m = vst2::MidiEvent{};
      m.type = vst2::kEventMidi;
      m.byteSize = sizeof(vst2::MidiEvent);
      m.deltaFrames = Pick(4096) - 8;
      const int statuses[] = {0x90, 0x80, 0xB0, 0xC0, 0xE0, 0x90, 0x90};
      m.midiData[0] = static_cast<char>(statuses[Pick(7)] | Pick(16));
      // Mostly valid data bytes, sometimes a byte with the top bit set.
      m.midiData[1] = static_cast<char>(Pick(8) == 0 ? Pick(256) : (Pick(4) == 0 ? Pick(128) : 24 + Pick(84)));
      m.midiData[2] = static_cast<char>(Pick(8) == 0 ? Pick(256) : Pick(128));
      if ((m.midiData[0] & 0xF0) == 0xB0 && Pick(3) == 0) m.midiData[1] = static_cast<char>(Pick(2) ? 7 : 126);
      header->events[i] = reinterpret_cast<vst2::Event*>(&m);
    }
    plugin_.Dispatch(vst2::kProcessEvents, 0, 0, list.data());
  }

 private:
  void Render(TStats& stats) {
    const int sizes[] = {1, 2, 3, 64, 127, 256, 512, 513, 1024, 4096};
    TBlock block(sizes[Pick(10)]);
    vst2::Effect& e = plugin_.Effect();
    float* outputs[] = {block.Left.data(), block.Right.data()};
    float* inputs[] = {nullptr, nullptr};
    const double start = ThreadSeconds();
    if (Pick(4) == 0) {
      e.process(&e, inputs, outputs, static_cast<vst2::Int32>(block.Left.size()));  // accumulating, onto zeros
    } else {
      e.processReplacing(&e, inputs, outputs, static_cast<vst2::Int32>(block.Left.size()));
    }
    NoteTime(block, ThreadSeconds() - start, stats);
    Check(block, stats);
  }

  // Blocks of 64 frames and more against their budget at the rate in force (shorter ones
  // hold less sound than the call's own overhead and the clock's noise).
  void NoteTime(const TBlock& block, double seconds, TStats& stats) const {
    const int frames = static_cast<int>(block.Left.size());
    if (frames < 64) return;
    const double share = seconds / BlockBudget(frames, rate_);
    if (rate_ <= 48000.0 && share > stats.SlowestCommonShare) {
      stats.SlowestCommonShare = share;
      stats.SlowestCommonFrames = frames;
      stats.SlowestCommonRate = rate_;
    }
    if (share > stats.SlowestShare) {
      stats.SlowestShare = share;
      stats.SlowestFrames = frames;
      stats.SlowestRate = rate_;
    }
  }

  render::TPluginInstance& plugin_;
  std::mt19937 random_;
  double rate_ = 44100.0;
  bool mayClose_ = true;
};

// A host thread sending random event lists while the session runs, 100 to 300 µs apart
// (some hosts deliver events on another thread than the audio calls; lists sent back to
// back are PluginThreads' case).
class TEventThread {
 public:
  TEventThread(render::TPluginInstance& plugin, std::uint32_t seed)
      : sender_(plugin, seed ^ 0x5EED5EEDu), thread_([this, seed] { Run(seed); }) {}
  ~TEventThread() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Run(std::uint32_t seed) {
    std::mt19937 pause(seed);
    while (!stop_.load()) {
      sender_.SendRandomEvents();
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(100, 300)(pause)));
    }
  }

  THostFuzzer sender_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

long EnvironmentNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

TEST(PluginHostileInput, RandomHostCallsNeverMakeANonFiniteSample) {
  const double seconds = static_cast<double>(EnvironmentNumber("VORNKV_HOST_FUZZ_SECONDS", 3));
  auto seed = static_cast<std::uint32_t>(EnvironmentNumber("VORNKV_HOST_FUZZ_SEED", 1));
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  const bool budget = EnvironmentNumber("VORNKV_HOST_FUZZ_BUDGET", 0) != 0;
  long long calls = 0;
  int sessions = 0;
  TStats total;
  std::string peakSettings, slowestSettings;
  TStats slowestCommon;
  std::string slowestCommonSettings;
  while (elapsed() < seconds) {
    render::TVst2Host host;
    auto plugin = binarytest::OpenVornKv(host);
    THostFuzzer fuzzer(*plugin, seed++);
    ++sessions;
    std::optional<TEventThread> events;  // every other session
    if (seed % 2 == 0) events.emplace(*plugin, seed - 1);
    fuzzer.AllowClose(!events);
    bool open = true;
    for (int i = 0; open && i < 2000 && elapsed() < seconds; ++i, ++calls) {
      TStats stats;
      open = fuzzer.Step(stats);
      total.NonFinite += stats.NonFinite;
      ASSERT_EQ(stats.NonFinite, 0) << "session seed " << seed - 1 << ", call " << i << ": " << fuzzer.Settings();
      if (stats.Peak > total.Peak) {
        total.Peak = stats.Peak;
        peakSettings = fuzzer.Settings();
      }
      if (stats.SlowestShare > total.SlowestShare) {
        total.SlowestShare = stats.SlowestShare;
        total.SlowestFrames = stats.SlowestFrames;
        total.SlowestRate = stats.SlowestRate;
        slowestSettings = "session seed " + std::to_string(seed - 1) + ", call " + std::to_string(i) + ": " + fuzzer.Settings();
      }
      if (stats.SlowestCommonShare > slowestCommon.SlowestCommonShare) {
        slowestCommon = stats;
        slowestCommonSettings = "session seed " + std::to_string(seed - 1) + ", call " + std::to_string(i) + ": " + fuzzer.Settings();
      }
      if (budget) {
        ASSERT_LE(stats.SlowestCommonShare, 1.0) << "session seed " << seed - 1 << ", call " << i << ": " << fuzzer.Settings();
      }
    }
  }
  std::printf("host fuzz: %lld calls in %d sessions, %lld non-finite samples, largest peak %g (%.1f dBFS)\n", calls,
              sessions, total.NonFinite, static_cast<double>(total.Peak),
              20.0 * std::log10(std::max(1e-9, static_cast<double>(total.Peak))));
  std::printf("host fuzz: settings at the peak (index=normalised value): %s\n", peakSettings.c_str());
  std::printf("host fuzz: slowest block (%d frames at %g Hz) took %.3f of its real-time budget; %s\n",
              total.SlowestFrames, total.SlowestRate, total.SlowestShare / kBuildSlowdown, slowestSettings.c_str());
  std::printf("host fuzz: slowest block at up to 48 kHz (%d frames at %g Hz) took %.3f of its real-time budget; %s\n",
              slowestCommon.SlowestCommonFrames, slowestCommon.SlowestCommonRate,
              slowestCommon.SlowestCommonShare / kBuildSlowdown, slowestCommonSettings.c_str());
  EXPECT_EQ(total.NonFinite, 0);
}

}  // namespace
}  // namespace vornkv::test

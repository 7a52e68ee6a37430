// A single oscillator started with LFO tables available: waveform 0 is one sine cycle,
// waveform 1 a table of ones (an LFO that settles at its full value).
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "EngineFixtures.h"
#include "SineOscilator.h"

namespace vornkv::test {

inline constexpr int kSineTable = 0;
inline constexpr int kOnesTable = 1;

struct TModulated {
  TFakeVoiceContext Context;
  TVornKvVoice Voice;

  TModulated(const TOscilatorSettings& settings, int note, float frequency, float previousNote = 0.0f) {
    TWaveForm sine(256);
    for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 256.0));
    Context.Waves = {sine, TWaveForm(8, 1.0f)};
    Context.Settings[0] = settings;
    Context.LastNote = previousNote;
    Voice.Create(Context);
    Voice.NoteNumber = note;
    Voice.VelocityByte = 100;
    Voice.NoteOn(frequency, 100.0f / 128);
  }
  TSineOscilator& Oscilator() { return static_cast<TSineOscilator&>(Voice.Oscilator(0)); }
  float Next() { return Voice.Oscilator(0).Process(); }
  std::vector<float> Render(int count) {
    std::vector<float> out(static_cast<std::size_t>(count));
    for (auto& x : out) x = Next();
    return out;
  }
};

}  // namespace vornkv::test

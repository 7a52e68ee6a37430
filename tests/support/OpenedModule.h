// An opened module on the recording platform with its folders in a fresh temp folder, a
// host double that records what the module reports to it, and helpers that send MIDI and
// render blocks of two channels. Header only: tests that use it link the plug-in core.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "HostCallbacks.h"
#include "TempFolder.h"
#include "VornKvModule.h"

namespace vornkv {

class TRecordingHost final : public THostCallbacks {
 public:
  struct TCall {
    std::string What;  // "begin", "automate", "end", "update"
    int Index;
    float Value;
  };
  void BeginEdit(int index) override { Calls.push_back({"begin", index, 0.0f}); }
  void Automate(int index, float normalized) override { Calls.push_back({"automate", index, normalized}); }
  void EndEdit(int index) override { Calls.push_back({"end", index, 0.0f}); }
  void UpdateDisplay() override { Calls.push_back({"update", 0, 0.0f}); }
  void SendMidi(const TMidiEvent* events, int count) override { MidiOut.insert(MidiOut.end(), events, events + count); }
  std::vector<TCall> Calls;
  std::vector<TMidiEvent> MidiOut;
};

struct TOpenedModule {
  TTempFolder Root;
  TFakePlatform Platform;
  std::unique_ptr<TVSTSSModule> Module;

  // What the open itself played, showed or beeped is cleared, so tests see only their own.
  TOpenedModule() {
    Platform.Documents = Root.MakeFolder("Documents");
    Platform.Temp = Root.MakeFolder("Temp");
    Module = std::make_unique<TVSTSSModule>(Platform);
    Module->VSTModuleOpen();
    Platform.Cues.clear();
    Platform.Messages.clear();
    Platform.Beeps = 0;
  }
  TVSTSSModule& M() { return *Module; }

  TOscilatorSettings Osc(int k) const { return Module->OscilatorSettings(k); }
  // Sets an oscillator's type directly through its row (value >= 0 reaches only that one).
  void SetType(int k, int type) { Module->SetParameter(100 * k, static_cast<float>(type)); }

  void Midi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    Module->VSTModuleProcessMidi(TMidiEvent{status, data1, data2, 0});
  }
  void NoteOn(int note, int velocity = 100) {
    Midi(0x90, static_cast<std::uint8_t>(note), static_cast<std::uint8_t>(velocity));
  }
  void NoteOff(int note) { Midi(0x80, static_cast<std::uint8_t>(note), 64); }

  // One block; channel 0 starts from `input`, channel 1 from `other`.
  std::vector<std::vector<float>> Render(int frames, float input = 0.0f, float other = 0.0f) {
    std::vector<std::vector<float>> channels{std::vector<float>(frames, input), std::vector<float>(frames, other)};
    float* outputs[] = {channels[0].data(), channels[1].data()};
    Module->VSTModuleProcess(nullptr, outputs, frames);
    return channels;
  }
  // A block from given channel-0 samples.
  std::vector<std::vector<float>> RenderSamples(const std::vector<float>& input, float other = 0.0f) {
    std::vector<std::vector<float>> channels{input, std::vector<float>(input.size(), other)};
    float* outputs[] = {channels[0].data(), channels[1].data()};
    Module->VSTModuleProcess(nullptr, outputs, static_cast<int>(input.size()));
    return channels;
  }

  int Voices() {
    auto lock = Module->VoiceList.Lock();
    return Module->VoiceList.Count();
  }
  TVornKvVoice& Voice(int position) {
    auto lock = Module->VoiceList.Lock();
    return *Module->VoiceList.Get(position);
  }
};

}  // namespace vornkv

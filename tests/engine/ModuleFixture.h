// An opened module on the recording platform with its folders in a fresh temp folder, and
// helpers that send MIDI and render blocks of two channels.
#pragma once

#include <memory>
#include <vector>

#include "FakePlatform.h"
#include "TempFolder.h"
#include "VornKvModule.h"

namespace vornkv::test {

struct TOpenModule {
  TTempFolder Root;
  TFakePlatform Platform;
  std::unique_ptr<TVSTSSModule> Module;

  TOpenModule() {
    Platform.Documents = Root.MakeFolder("Documents");
    Platform.Temp = Root.MakeFolder("Temp");
    Module = std::make_unique<TVSTSSModule>(Platform);
    Module->VSTModuleOpen();
    Platform.Cues.clear();
    Platform.Messages.clear();
    Platform.Beeps = 0;
  }
  TVSTSSModule& M() { return *Module; }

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

}  // namespace vornkv::test

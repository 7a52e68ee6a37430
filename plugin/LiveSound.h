// The sound as it plays, for the project chunk. Several handlers act on more than their own
// value (a type change sets or clears the shift, a vibrato clears "Noisy", a sample sets or
// clears its lo-fi companion, a cutoff gives a blank LPF envelope its standard shape, an
// oscillator switched on keeps what was set while it was empty, "Oscs off / on" keeps the
// type aside), so applying the slot again need not give what the user heard. The chunk
// therefore carries the live records and module-wide values beside the slot values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "OscilatorSettings.h"
#include "StateChunk.h"
#include "VornKvModule.h"

namespace vornkv {

// Module-wide values the sound depends on, in the order their keys are written.
inline constexpr int kLiveGlobalCount = 12;

struct TLiveSound {
  std::array<TOscilatorSettings, kOscilatorCount> Records{};
  std::array<std::int32_t, kOscilatorCount> OffSavedType{};
  std::array<std::uint8_t, kOscilatorCount> Off{};
  std::array<float, kLiveGlobalCount> Globals{};
  float LFOTable = -1.0f;  // the output stage modulator's waveform position; -1: none
};

// The live sections of `module`: one per oscillator, then "global". Waveform values that
// name a user sample or "White noise" go by name, as in the slots.
std::vector<TLiveSection> LiveSoundSections(const TVSTSSModule& module);

// The sound the sections describe, names found among the module's waveforms (a missing
// one is 0, as in the slots); nothing unless every oscillator and "global" are there, with
// known keys only and values each field can hold.
std::optional<TLiveSound> ReadLiveSound(const TVSTSSModule& module, const std::vector<TLiveSection>& sections);

// Makes `sound` the module's sound. Not on the audio thread.
void RestoreLiveSound(TVSTSSModule& module, const TLiveSound& sound);

// The record fields the sections carry, each once: a record equal in these is equal whole.
std::vector<float TOscilatorSettings::*> LiveRecordFields();

}  // namespace vornkv

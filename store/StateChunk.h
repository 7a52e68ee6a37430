// The state a host keeps in its project: every value of every program slot, the slot
// names, the current program and the sound as it plays, as a small versioned text of our
// own (not the program text, which drops switched-off oscillators and some globals). Pure
// text in and out.
//
//   VornKv chunk 2              the format and its version (1: the same without live sections)
//   bank 270 5                  slot count and current slot; or "program" for one slot
//   edits 1 8                   only while no program was applied since start-up: the sound
//                               is the start-up sound with these parameters of the current
//                               slot set, rather than the current slot applied
//   slot _Sine                  a slot's name, %XX for control bytes and '%'
//   1 39                        parameter index and value, for every value that is not +0
//   99 wave Strings             a waveform reference by name (user samples, "White noise")
//   101 -wave Strings           the same, negative (the value reaches every oscillator)
//   osc 0                       after the slots, version 2 only: a live section, here
//   type 4                      oscillator 1's record as it plays; KEY VALUE for every value
//   1 0.39                      that is not +0 (keys are words of letters and digits, each
//   98 wave lo-fi_Strings       once a section; values as above, or a waveform by name)
//   global                      the module-wide live values
//   end
//
// Values are written in the shortest form that reads back to the same float, with a point
// whatever the locale. The reader refuses anything else whole: a truncated or foreign
// text, another version, counts that do not match, a value that is not a finite number.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornkv {

inline constexpr const char* kStateChunkHeader = "VornKv chunk 2";
// Chunks saved before the live sections: read as before, the sound is the slot applied.
inline constexpr const char* kSlotsOnlyChunkHeader = "VornKv chunk 1";
// The most slots a bank chunk may hold: far beyond 269 built-ins and a user's files, and
// small enough that no chunk can make the reader allocate much.
inline constexpr int kMaxChunkSlots = 8192;
// The highest oscillator number a live section may name.
inline constexpr int kMaxLiveOscilator = 255;

struct TWaveFormByName {
  int Index = 0;          // the parameter
  bool Negative = false;  // the value was minus the waveform's position
  std::string Name;       // the waveform's file name without folder and extension
};

struct TChunkSlot {
  std::string Name;
  std::vector<float> Values;               // one per parameter
  std::vector<TWaveFormByName> WaveForms;  // parameters whose value is this named waveform
};

// One value of a live section.
struct TLiveValue {
  std::string Key;       // letters and digits
  float Value = 0.0f;    // +0 where the text has no line for the key
  bool Negative = false;
  std::string WaveForm;  // not empty: the value is this named waveform (minus it when Negative)
};

// What the sound depends on beyond the slot values: the writers decide the keys.
struct TLiveSection {
  static constexpr int kGlobal = -1;
  int Oscilator = kGlobal;  // 0 and up: that oscillator's record ("osc K"); kGlobal: "global"
  std::vector<TLiveValue> Values;
};

struct TStateChunk {
  bool Bank = true;  // false: the current program only (one slot)
  int Current = 0;
  std::optional<std::vector<int>> Edits;  // ascending parameter indexes
  std::vector<TChunkSlot> Slots;
  // Written as version 2 when not empty; a version-1 text reads with none.
  std::vector<TLiveSection> Live;
};

// Parameters whose values may be waveforms written by name.
using TIsWaveFormParameter = std::function<bool(int index)>;

std::string WriteStateChunk(const TStateChunk& chunk);

// Nothing unless the whole text is a well-formed chunk of version 1 or 2 for
// `parameterCount` parameters (version 2 with at least one live section, each oscillator
// and "global" at most once, no key twice in a section).
std::optional<TStateChunk> ReadStateChunk(std::string_view text, int parameterCount,
                                          const TIsWaveFormParameter& isWaveFormParameter);

}  // namespace vornkv

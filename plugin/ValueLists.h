// The value lists of the parameters: the items a user chooses from (the editor's lists) and
// the value each item sends. The parameter table names a list for every row; the host's
// display text and the editor's lists both come from here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vornkv {

enum class TValueList : std::uint8_t {
  None,            // no list: the raw number (unused rows, commands)
  Numbers,         // the whole numbers First..Last; an item sends its number + Offset
  Types,           // oscillator types, "(None)" … "Sines (Enter)"
  Delays,          // i²/1000 for i = 0..99, "Random", "1".."99"
  AMSteps,         // 0, -0.1 … -16, then 0, 0.1 … 16; an item sends its number
  VelocityBounds,  // "0", "1 - 21" … "106 - 127"
  Splits,          // "0", "-40".."-88", "40".."88"; an item sends its number
  WaveFormNames,   // every waveform by file name, "White noise" last
  SampleNames,     // the same without "White noise"
  LoopPoints,      // sample positions built from the oscillator's sample; an item sends its number
  NoYes,
  PhaseInverted,   // "No", "Yes", "1".."7"
  ShiftTargets,    // "All ADSR", "Attack", "Decay", "Sustain Attack", "Sustain", "Release"
  ApplyTargets,    // "All", "Cutoff & resonance"
  CenterKeys,      // "0" (sends 12), then "13".."113"
  BuiltInWaves,    // "(None)", then the first 214 waveform names as they stand
  ReverseModes,    // "(None)", "Sample", "Loops"
  HelpLanguages,   // "Español", "English"
};

struct TValueListSpec {
  TValueList Kind = TValueList::None;
  std::int16_t First = 0;   // Numbers only
  std::int16_t Last = 0;    // Numbers only
  std::int16_t Offset = 0;  // Numbers only: value sent = number + Offset
};

inline constexpr int kBuiltInWaveChoices = 214;  // waveforms a forced cycle or loop wave may use

// The fixed words of the named lists, in item order (empty for other kinds).
const std::vector<std::string>& FixedListWords(TValueList kind);

// The editor's items of a list. Lists built from the waveform table take the module's
// WaveFormNames; LoopPoints has no fixed items (it is built from a sample) and gives none.
std::vector<std::string> ValueListItems(const TValueListSpec& list, const std::vector<std::string>& waveFormNames);

// The value that choosing item i sends, given the items of the list.
float ItemValue(const TValueListSpec& list, int item, const std::vector<std::string>& items);

// The item of a list that shows a value in the parameter's own units (what the item
// sends), given the list's items; −1 when no item stands for it. Values between items go
// to the nearest one, halves to even.
int ValueItem(const TValueListSpec& list, double value, const std::vector<std::string>& items);

// A value as the words of its list: the item it stands for, or the number itself when it
// stands for none. Waveform lists take the module's WaveFormNames.
std::string ValueWords(const TValueListSpec& list, float value, const std::vector<std::string>& waveFormNames);

// A waveform entry as the lists show it: a path reduced to its file name without
// extension; a built-in name, which has no folder, as it stands.
std::string WaveFormListName(const std::string& entry);

// A number as a short text: whole numbers without separator, others with up to four
// significant digits ("0.004", "-1.5"); "-0" never appears.
std::string NumberText(double value);

}  // namespace vornkv

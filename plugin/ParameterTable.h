// The parameter table: one descriptor per row, never renumbered. It drives registration,
// the handlers, the host's display text and the editor's lists. Index layout: 100·k + j is
// row j of oscillator k (0..7, shown as 1..8); 800..856 are the global parameters.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "OscilatorSettings.h"
#include "ValueLists.h"

namespace vornkv {

class TVSTSSModule;
// A parameter's change handler on the module: (index, value in the parameter's own units).
using TModuleHandler = void (TVSTSSModule::*)(int index, float& value);

inline constexpr int kOscilatorRowCount = 100;
inline constexpr int kGlobalParameterBase = 800;
inline constexpr int kGlobalRowCount = 57;

// Global rows that other code addresses by index.
inline constexpr int kMonophonicIndex = 800;
inline constexpr int kLPFWaveFormIndex = 804;
inline constexpr int kMergePGMsIndex = 848;
inline constexpr int kHelpLngIndex = 849;
inline constexpr int kLevelWarningIndex = 852;
inline constexpr int kOutputLevelIndex = 853;
inline constexpr int kOscsOffOnIndex = 854;
inline constexpr int kCopyOscIndex = 855;
inline constexpr int kSaveProgramIndex = 856;

// Which oscillators a value reaches.
enum class TScope : std::uint8_t {
  Scoped,  // 0 or more: oscillator k; negative: all eight; either way only non-empty ones, with |value|
  Direct,  // oscillator k only, whatever its type, the value as it is
  Own,     // the row's handler has a rule of its own (type, smooth cutoff, sines string, sample file)
  None,    // "not used": nothing happens
};

// How the value becomes the field.
enum class TConversion : std::uint8_t {
  Plain,      // as it is
  Scaled,     // × 0.01
  Resonance,  // × 0.01, but a magnitude above 99 stores 0.998
  MinusFour,  // value − 4
  Rounded,    // to the nearest whole number
};

// What a scoped row does after storing, on each oscillator it reached.
enum class TSideEffect : std::uint8_t {
  None,
  ShiftEndFollows,            // ShiftEnd := the value while ShiftSpeed is 0
  HPFSustainFollows,          // HPFSustain := the value while HPFSustain is 0
  ClearsNoisy,                // Noisy := 0 when the rounded magnitude is 1..100
  ClearsVibratoAndPortamento, // VibratoSpeed, PortamentoTime := 0 when the rounded magnitude is 1..18
  StandardLPFEnvelope,        // a blank LPF envelope gets the standard shape
};

struct TOscilatorRow {
  const char* Suffix;                  // display name after "Osc" and the oscillator number
  float TOscilatorSettings::*Field;    // the field the row sets; null for type and unused rows
  TScope Scope;
  TConversion Conversion;
  TSideEffect SideEffect;
  TValueListSpec List;
  const char* EditorName;              // the editor's parameter item; null where it has none
  TModuleHandler Handler;
};

struct TGlobalRow {
  const char* Name;
  TValueListSpec List;
  const char* EditorName;  // the editor's "General" item; null where it has none
  TModuleHandler Handler;
};

extern const std::array<TOscilatorRow, kOscilatorRowCount> kOscilatorRows;
extern const std::array<TGlobalRow, kGlobalRowCount> kGlobalRows;

// The oscillator (0..7) a parameter index belongs to, or −1 for a global or invalid index.
int VSTSSModuleOscilatorNumber(int index);

// The registered display name of a parameter index ("Osc3 Attack", "LPF Cutoff").
std::string ParameterDisplayName(int index);

// The value list of a parameter index (kind None for an invalid index).
TValueListSpec ParameterValueList(int index);

// The scope of a parameter index (Direct for global rows, None for an invalid index).
TScope ParameterScope(int index);

}  // namespace vornkv

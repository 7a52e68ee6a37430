// The program text writer: the form of every line of an oscillator block and of the
// global block, and the text built from the settings behind them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ProgramText.h"

namespace vornkv {

enum class TLineForm : std::uint8_t {
  Type,           // the type code as a whole number
  Percent,        // the setting × 100, nearest whole number (the setting holds a fraction)
  Whole,          // the setting, nearest whole number
  Decimal,        // the setting in general format
  WaveForm,       // a waveform reference: a built-in number or a sample's name
  LFOWaveForm,    // a waveform reference, "0" while its LFO is idle
  KeyTrack,       // the setting + 4, decimal (the setting holds the parameter value − 4)
  SmoothCutoff,   // rebuilt from SmoothCutoff and SmoothCutoffHigh
  Zero,           // always "0"
};

struct TLineFormat {
  TLineForm Form = TLineForm::Zero;
  // LFOWaveForm: the lines of the LFO's depth and speed (−1: none); the LFO is idle when
  // either, taken to the nearest whole number, lies outside 1..100.
  std::int8_t DepthLine = -1;
  std::int8_t SpeedLine = -1;
  bool DepthInPercent = false;  // the depth line holds a fraction (the cutoff): × 100 first
};

extern const std::array<TLineFormat, kProgramBlockLines> kOscilatorLineFormats;

// The settings behind one oscillator block: Line[n] is the setting line n comes from (the
// type code for line 0, SmoothCutoff for line 77, the stored setting for the key track).
struct TProgramBlock {
  std::array<double, kProgramBlockLines> Line{};
  double SmoothCutoffHigh = 0.0;
};

// The module-wide settings behind the global block.
struct TProgramGlobals {
  double Monophonic = 0.0;
  double Drive = 0.0;
  double LPFCutoff = 0.0;
  double LPFResonanceTarget = 0.0;
  double LPFWaveForm = 0.0;
  double LPFSpeed = 0.0;
  double OutputLevel = 0.5;
};

struct TWaveFormNaming {
  const std::vector<std::string>& Names;  // waveform number → name or full path
  int BuiltInCount;                       // numbers below this are written as numbers
};

// One line in its form. A waveform reference names a user sample by its file name
// without folder and extension; a number without a waveform behind it stays a number.
std::string FormatProgramLine(const TLineFormat& format, const TProgramBlock& block, int line,
                              const TWaveFormNaming& naming, char separator);

// The blocks in the order given (the caller passes only switched-on oscillators), then the
// 54 global lines.
std::vector<std::string> WriteProgramLines(const std::vector<TProgramBlock>& blocks, const TProgramGlobals& globals,
                                           const TWaveFormNaming& naming, char separator);

}  // namespace vornkv

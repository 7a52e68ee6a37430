// The writer's line forms, line by line as the text format lists them.
#include "ProgramWriter.h"

#include <cmath>

namespace vornkv {
namespace {

// A line form that reads no other line: depth and speed stay −1.
constexpr TLineFormat F(TLineForm form) { return TLineFormat{form, -1, -1, false}; }
// Depth and speed are line indexes within the block, 0..99, so int8 holds them; −1 skips that
// check.
constexpr TLineFormat LFO(int depth, int speed, bool depthInPercent = false) {
  return TLineFormat{TLineForm::LFOWaveForm, static_cast<std::int8_t>(depth), static_cast<std::int8_t>(speed),
                     depthInPercent};
}

// One-letter names keep the 100-entry table below aligned by line.
constexpr auto P = F(TLineForm::Percent);
constexpr auto D = F(TLineForm::Decimal);
constexpr auto W = F(TLineForm::Whole);
constexpr auto Z = F(TLineForm::Zero);

// The same tie-to-even rounding as the one behind FormatWhole, so the LFO range test agrees with
// the whole number a depth or speed line is written as.
double RoundHalfEven(double value) {
  const double down = std::floor(value);
  const double fraction = value - down;
  if (fraction > 0.5) return down + 1.0;
  if (fraction < 0.5) return down;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

// Example: 0.5 rounds to 0 and 100.5 to 100, so 0.5 counts as idle and 100.5 as active; NaN and
// infinity count as idle.
bool RoundsIntoLFORange(double value) {
  if (!std::isfinite(value)) return false;
  const double whole = RoundHalfEven(value);
  return whole >= 1.0 && whole <= 100.0;
}

// The file name of a path without folder and extension; a plain name stays as it is.
std::string BaseName(const std::string& entry) {
  // The extension is removed only when a folder part was found: "C:\Samples\Bell.wav" gives
  // "Bell", a plain "Bell.v2" stays whole, and a name whose only dot is its first character keeps
  // it.
  const auto slash = entry.find_last_of("/\\");
  std::string name = slash == std::string::npos ? entry : entry.substr(slash + 1);
  if (slash != std::string::npos) {
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
  }
  return name;
}

std::string WaveFormReference(double setting, const TWaveFormNaming& naming) {
  if (!std::isfinite(setting)) return "0";
  // Example with 40 built-ins and 45 names: 41.6 rounds to 42 and writes the base name of
  // Names[42], while 39 and 45 stay numbers, "39" and "45".
  const double whole = RoundHalfEven(setting);
  if (whole >= naming.BuiltInCount && whole < static_cast<double>(naming.Names.size()))
    return BaseName(naming.Names[static_cast<std::size_t>(whole)]);
  return FormatWhole(whole);
}

}  // namespace

const std::array<TLineFormat, kProgramBlockLines> kOscilatorLineFormats = {{
    F(TLineForm::Type), P, P, P, P, P, P, P,             // 0 type, 1..7 envelope and level
    D, D, D, D, D, D, D, D, D, D, D, D, D, D, D,         // 8..22
    D, D, D, D, D, D, D, D, D,                           // 23..31 HPF
    D, LFO(32, 34), D,                                   // 32..34 VCA depth, waveform, speed
    D, LFO(35, 37), D,                                   // 35..37 vibrato
    D, D, D, D, D,                                       // 38..42
    P, P, P, P, P, P,                                    // 43..48 LPF envelope
    D, D, D, D, D,                                       // 49..53 LPF senses
    P, P, D, D, D,                                       // 54 cutoff, 55 resonance, 56..58
    LFO(54, 60, true), D, D,                             // 59 LPF waveform, 60 speed, 61 real sound
    F(TLineForm::KeyTrack),                              // 62
    D, LFO(63, 65), D, D,                                // 63..66 pitch AD
    D, D, D, D, D, D, D,                                 // 67..73
    LFO(-1, 75), D, D,                                   // 74 Q waveform, 75 Q speed, 76
    F(TLineForm::SmoothCutoff),                          // 77
    D, D, D, D, D, D,                                    // 78..83
    P, P, W, W,                                          // 84, 85 attack2, 86 ADSR track, 87 split
    Z, Z, Z, Z, Z, Z, Z, Z, Z,                           // 88..96 not used
    D,                                                   // 97 sines string
    F(TLineForm::WaveForm), F(TLineForm::WaveForm),      // 98 lo-fi sample, 99 sample file
}};

std::string FormatProgramLine(const TLineFormat& format, const TProgramBlock& block, int line,
                              const TWaveFormNaming& naming, char separator) {
  // line must be 0..99, the range of Line.
  const double value = block.Line[static_cast<std::size_t>(line)];
  switch (format.Form) {
    case TLineForm::Type:
    case TLineForm::Whole: return FormatWhole(value);
    case TLineForm::Percent: return FormatWhole(value * 100.0);
    case TLineForm::Decimal: return FormatDecimal(value, separator);
    case TLineForm::WaveForm: return WaveFormReference(value, naming);
    case TLineForm::LFOWaveForm: {
      // Depth is tested before speed, and either outside 1..100 writes "0": a cutoff of 0.005
      // becomes 0.5, rounds to 0, and the waveform line reads "0".
      if (format.DepthLine >= 0) {
        double depth = block.Line[static_cast<std::size_t>(format.DepthLine)];
        if (format.DepthInPercent) depth *= 100.0;
        if (!RoundsIntoLFORange(depth)) return "0";
      }
      if (format.SpeedLine >= 0 && !RoundsIntoLFORange(block.Line[static_cast<std::size_t>(format.SpeedLine)]))
        return "0";
      return WaveFormReference(value, naming);
    }
    // Example: a stored −1.5 gives "2,5" with ',' as separator.
    case TLineForm::KeyTrack: return FormatDecimal(value + 4.0, separator);
    case TLineForm::SmoothCutoff:
      // Example: a SmoothCutoffHigh of 25 writes "125"; with it at 0, a setting of 0.3 writes
      // "30".
      return block.SmoothCutoffHigh == 0.0 ? FormatWhole(value * 100.0)
                                           : FormatDecimal(block.SmoothCutoffHigh + 100.0, separator);
    case TLineForm::Zero: return "0";
  }
  // Reached only for a TLineForm value outside the listed enumerators.
  return "0";
}

std::vector<std::string> WriteProgramLines(const std::vector<TProgramBlock>& blocks, const TProgramGlobals& globals,
                                           const TWaveFormNaming& naming, char separator) {
  std::vector<std::string> lines;
  // Two blocks give 254 lines, a count IsProgramLineCount accepts, and so does any count of one to
  // eight blocks.
  lines.reserve(blocks.size() * kProgramBlockLines + kProgramGlobalLines);
  for (const TProgramBlock& block : blocks)
    for (int n = 0; n < kProgramBlockLines; ++n)
      lines.push_back(FormatProgramLine(kOscilatorLineFormats[static_cast<std::size_t>(n)], block, n, naming, separator));
  lines.push_back(FormatDecimal(globals.Monophonic, separator));  // 0
  lines.push_back(FormatDecimal(globals.Drive, separator));       // 1
  lines.push_back(FormatWhole(globals.LPFCutoff));                // 2
  // The resonance target holds a fraction and is written × 100, like a Percent line.
  lines.push_back(FormatWhole(globals.LPFResonanceTarget * 100.0));  // 3
  lines.push_back(FormatWhole(globals.LPFWaveForm));              // 4
  lines.push_back(FormatWhole(globals.LPFSpeed));                 // 5
  // The zeros keep the output level on the last global line, which MapProgramLines sends to target
  // 853.
  for (int g = 6; g < kProgramGlobalLines - 1; ++g) lines.push_back("0");  // 6..52
  // Example: an OutputLevel of 0.5 is written as "50".
  lines.push_back(FormatWhole(globals.OutputLevel * 100.0));      // 53
  return lines;
}

}  // namespace vornkv

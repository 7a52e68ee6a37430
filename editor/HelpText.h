// The help texts shown on F1: one pair per parameter or command, Spanish first and English
// second, with CR LF line breaks. They are kept as Windows-1252 bytes, what an ANSI message
// box shows; HelpTextUtf8 gives the same text for the platform's wide (UTF-16) boxes.
#pragma once

#include <string>

namespace vornkv {

inline constexpr int kHelpPairCount = 62;
inline constexpr const char* kHelpCaption = "Vorn Kv";

// Pairs that are not chosen by an oscillator parameter's offset.
enum THelpPair : int {
  kHelpGeneral = 0,
  kHelpOscilatorCommands = 1,
  kHelpHarmonicSlot = 56,
  kHelpHarmonicLast = 57,
  kHelpFormulaX = 58,
  kHelpFormulaY = 59,
  kHelpFormulaOperators = 60,
  kHelpFormulaFirst = 61,
};

// The pair of oscillator parameter offset j (0..87); −1 outside.
int OscilatorHelpPair(int j);
// The pair of item `item` of the harmonic slots (slots 0..6, "Last = " at 7) or of the
// harmonic formula (items 0..6); −1 outside.
int HarmonicSlotsHelpPair(int item);
int HarmonicFormulaHelpPair(int item);

// The text in Windows-1252 (language 0 Español, 1 English); empty for a pair outside the
// table and for the empty "Split" pair.
const char* HelpText(int pair, int language);
std::string HelpTextUtf8(int pair, int language);

}  // namespace vornkv

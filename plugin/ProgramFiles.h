// The module's program file work: saving the playing sound, merging two programs into the
// last slot, and where a slot's text comes from. The loader at open is
// TVSTSSModule::LoadPrograms (ProgramLoader.cpp).
#pragma once

#include <string>
#include <vector>

namespace vornkv {

class TVSTSSModule;

inline constexpr const char* kLoadProgramsQuestion = "Load programs?";
inline constexpr const char* kMergeSlotName = "Merge PGMs";
inline constexpr const char* kUnableToSavePgm = "Unable to save Pgm.";
inline constexpr const char* kNumberedProgramName = "KVPgm.pgm";

// Writes the live settings to a .pgm file: named after the current slot (`named`) or the
// first free KVPgm000.pgm …; GOOD1 when written, BAD (and "Unable to save Pgm." when the
// target cannot be written) otherwise. Never on the audio thread.
// Returns the saved file's name without folder and extension; empty when nothing was saved.
std::string SaveProgramFile(TVSTSSModule& module, bool named);

// Builds the last slot from the oscillators of slots a and b and the globals of a, then
// selects it; BAD when a source is missing or malformed. Never on the audio thread.
void MergeProgramSlots(TVSTSSModule& module, int a, int b);

// A slot's program text: built-in text i below the built-in count, otherwise the stamped
// file in the program folder named after the slot. Empty when there is none.
std::vector<std::string> ProgramSourceLines(TVSTSSModule& module, int slot);

}  // namespace vornkv

// Reads a Standard MIDI File (type 0 or 1) into timed channel messages: every track merged
// by time, running status understood, tempo changes from any track applied to all.
#pragma once

#include <optional>
#include <string>

#include "TimedEvents.h"

namespace vornkv::render {

bool LooksLikeMidiFile(const std::string& bytes);

// Null with a reason in `error` for a damaged or unsupported file (type 2, bad data).
// System exclusive and meta events are not played.
std::optional<TEventList> ReadMidiFile(const std::string& bytes, std::string& error);

}  // namespace vornkv::render

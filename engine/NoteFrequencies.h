// Equal-tempered note frequencies for MIDI notes 0..128, note 69 at 440 Hz, each cut to
// four decimal places (note 60 is 261.6255 Hz).
#pragma once

namespace vornkv {

inline constexpr int kNoteFrequencyCount = 129;

// The frequency of note n in Hz; notes outside 0..128 are held at the nearest end.
double NoteFrequency(int note) noexcept;

}  // namespace vornkv

// The text score format of vornkv-render: one event per line, times in beats.
//
//   # a comment runs to the end of the line
//   tempo BPM [BEAT]             tempo from BEAT on (default 0); 120 BPM until the first
//   control NUMBER VALUE [BEAT]  a MIDI controller change at BEAT (default 0), e.g. 7 = volume
//   param NAME|INDEX VALUE [BEAT]      a parameter set to VALUE, given to the plug-in as text
//                                      (own units or a word of its list) at BEAT
//   normparam NAME|INDEX VALUE [BEAT]  a parameter set to the normalised VALUE 0..1
//   BEAT NOTES LENGTH [VELOCITY] notes starting at BEAT, held LENGTH beats
//
// BEAT and LENGTH are decimal numbers of beats (quarter notes), BEAT >= 0, LENGTH > 0.
// NOTES is a note or several joined by commas (a chord): a MIDI number 0..127 or a name
// such as C4 (middle C, 60), F#3, Bb2, c-1 (0); letters in either case. VELOCITY is 1..127,
// 100 when left out. Lines may come in any order; notes play on MIDI channel 1. A word in
// double quotes may hold spaces ("Osc1 Sample file index"). Parameter names are resolved
// against the plug-in when the piece is rendered.
#pragma once

#include <optional>
#include <string>

#include "TimedEvents.h"

namespace vornkv::render {

// Null with "line N: reason" in `error` for the first line that cannot be read.
std::optional<TEventList> ParseScore(const std::string& text, std::string& error);

// A note name or number as a MIDI note 0..127; null if it is neither.
std::optional<int> ParseNote(const std::string& text);

}  // namespace vornkv::render

// What a render plays: MIDI channel messages at times in seconds, and a tempo map that
// turns musical positions (beats, i.e. quarter notes) into seconds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vornkv::render {

struct TTimedMidi {
  double Seconds = 0.0;
  std::array<std::uint8_t, 3> Bytes{};  // status, data 1, data 2 (0 when unused)
};

// A parameter change: the parameter by index or name, the value as the score wrote it
// (own units or a word of the parameter's list; or 0..1 when Normalised).
struct TTimedParameter {
  double Seconds = 0.0;
  std::string Parameter;
  std::string Value;
  bool Normalised = false;
  int Line = 0;  // of the score, for messages
};

struct TEventList {
  std::vector<TTimedMidi> Events;  // in playing order: by time, ties in the order given
  std::vector<TTimedParameter> Parameters;  // by time; each applies before the MIDI of its frame
  double EndSeconds = 0.0;         // where the piece ends (last note off or end of track)
};

// Piecewise-constant tempo. Positions are in beats; a change applies from its position on.
class TTempoMap {
 public:
  explicit TTempoMap(double secondsPerBeat = 0.5) : initialSecondsPerBeat_(secondsPerBeat) {}
  // A later change at the same position replaces an earlier one.
  void Change(double beat, double secondsPerBeat);
  double Seconds(double beat) const;

 private:
  struct TChange {
    double Beat;
    double SecondsPerBeat;
    double StartSeconds;  // where the change falls, filled in by Prepare
  };
  void Prepare() const;

  double initialSecondsPerBeat_;
  mutable std::vector<TChange> changes_;  // sorted by beat
  mutable bool prepared_ = true;
};

}  // namespace vornkv::render

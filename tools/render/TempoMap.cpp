// Beats to seconds through a list of tempo changes.
#include <algorithm>

#include "TimedEvents.h"

namespace vornkv::render {

void TTempoMap::Change(double beat, double secondsPerBeat) {
  // After every change already at this position, so the last one given wins.
  const auto at = std::upper_bound(changes_.begin(), changes_.end(), beat,
                                   [](double b, const TChange& change) { return b < change.Beat; });
  changes_.insert(at, {beat, secondsPerBeat, 0.0});
  prepared_ = false;
}

void TTempoMap::Prepare() const {
  double seconds = 0.0;
  double position = 0.0;
  double secondsPerBeat = initialSecondsPerBeat_;
  for (TChange& change : changes_) {
    seconds += (change.Beat - position) * secondsPerBeat;
    change.StartSeconds = seconds;
    position = change.Beat;
    secondsPerBeat = change.SecondsPerBeat;
  }
  prepared_ = true;
}

double TTempoMap::Seconds(double beat) const {
  if (!prepared_) Prepare();
  // The last change strictly before the position rules it (a change at the position itself
  // starts there, so both give the same time).
  const auto after = std::lower_bound(changes_.begin(), changes_.end(), beat,
                                      [](const TChange& change, double b) { return change.Beat < b; });
  if (after == changes_.begin()) return beat * initialSecondsPerBeat_;
  const TChange& rule = *(after - 1);
  return rule.StartSeconds + (beat - rule.Beat) * rule.SecondsPerBeat;
}

}  // namespace vornkv::render

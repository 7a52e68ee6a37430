// The filter part of a note's set-up (first SetFrequency): key tracking, peak cutoff, the
// LPF envelope's start and its scaled sustain and break point.
#include <cmath>

#include "EngineMath.h"
#include "SineOscilator.h"

namespace vornkv {

void TSineOscilator::SetUpFilters() noexcept {
  TOscilatorSettings& s = Settings;
  if (s.Cutoff >= 1.0f) s.Cutoff = 0.998f;
  if (s.Resonance >= 1.0f) s.Resonance = 0.998f;

  // Key tracking: the cutoff follows the note around the centre key by a whole, a quarter
  // or an eighth of a semitone per key (upwards for positive settings, inversely for
  // negative ones).
  const float k = s.LPFKeyTrack;
  const std::int32_t steps = dsp::RoundToInt(std::fabs(k));
  if (steps >= 1 && steps <= 3) {
    if (!dsp::RoundsInto(s.LPFCenterKey, 13, 113)) s.LPFCenterKey = k > 0.0f ? 93.0f : 60.0f;
    const long double perKey = steps == 3 ? dsp::kSemitone : std::pow(dsp::kSemitone, steps == 2 ? 0.25L : 0.125L);
    const double n = NoteNumber;
    const double c = s.LPFCenterKey;
    long double factor = 1.0L;
    if (n > c) factor = std::pow(perKey, static_cast<long double>(n - c));
    if (n < c) factor = 1.0L / std::pow(perKey, static_cast<long double>(c - n));
    if (k < 0.0f) factor = 1.0L / factor;
    s.Cutoff = static_cast<float>(s.Cutoff * factor);
    if (s.Cutoff >= 1.0f) s.Cutoff = 0.998f;
  }

  PeakCutoff = s.Cutoff;
  SavedResonance = s.Resonance;
  ResonanceValue = s.Resonance;

  // The LPF envelope starts half the range below its peak.
  if (PeakCutoff - 0.5f >= 0.01f) {
    CutoffValue = PeakCutoff - 0.5f;
    HPFAttackThreshold = (PeakCutoff - 0.1665f) * 100.0f;
  } else {
    CutoffValue = 0.01f;
    HPFAttackThreshold = 99.0f;
  }
  RawLPFSustain = s.LPFSustain;
  LPFSustainLevel = s.LPFSustain * PeakCutoff;
  LPFBreakPointLevel = s.LPFBreakPoint * PeakCutoff;
}

}  // namespace vornkv

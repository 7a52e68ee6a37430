// TOscilator, the base of every oscillator: the settings copy with its load-time
// conversions, velocity handling, the envelopes' state and the amplitude envelope. On its
// own it is the silent oscillator of an empty block ("(None)").
// Threads: an oscillator belongs to one voice; whoever drives that voice calls it.
#pragma once

#include <cstdint>
#include <optional>

#include "EngineMath.h"
#include "FilterMemories.h"
#include "LaneFilter.h"
#include "LaneOscilator.h"
#include "LowPassBend.h"
#include "OscilatorSettings.h"
#include "RateScaling.h"
#include "VoiceContext.h"
#include "WaveTable.h"

namespace vornkv {

// Amplitude envelope steps (3 is not used by this envelope). kStepCutFade ends the
// release where the envelope cuts the note: the level fades to 0 over 5 ms.
enum TAmplitudeStep : std::uint8_t {
  kStepAttack = 0,
  kStepAttack2 = 1,
  kStepDecay = 2,
  kStepSustainAttack = 4,
  kStepSustain = 5,
  kStepRelease = 6,
  kStepCutFade = 7,
};

// The five LFOs of an oscillator, by the role of their table.
enum TLfoKind : int { kLfoVCA = 0, kLfoVibrato, kLfoCutoff, kLfoResonance, kLfoPitchAD, kLfoCount };

// One LFO: its table, the four table values around the read position (oldest first), the
// fractional position between the middle two and the step per sample, and the table index.
struct TLfoState {
  TLfoTable Table;
  float Window[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  double Phase = 0.0;
  double Increment = 0.0;
  std::int32_t Index = 0;
};

// The velocity factor of a sense setting (level, pitch-AD, LPF velocity sense): defined for
// settings that round to 1..11, where g is 9..4 (normal) or −5..−9 (inverse).
struct TVelocityFactor {
  double G = 0.0;
  double F = 0.0;
};
std::optional<TVelocityFactor> VelocityFactor(float sense, double velocity) noexcept;

class TOscilator {
 public:
  TOscilator() noexcept;
  virtual ~TOscilator() = default;
  TOscilator(const TOscilator&) = delete;
  TOscilator& operator=(const TOscilator&) = delete;

  virtual void SetSampleRate(float rate) noexcept {
    SampleRate = rate;
    RateRatio = rate > 0.0f ? dsp::kReferenceRate / static_cast<double>(rate) : 1.0;
    mappedCutoff_ = -1.0f;
    bendMatch_ = dsp::BendMatchAt(rate > 0.0f ? static_cast<double>(rate) : dsp::kReferenceRate, dsp::kReferenceRate);
    bendCutoff_ = smoothBendCutoff_ = -1.0f;
  }
  // velocity 0..1; called right after the first SetFrequency of a note.
  virtual void SetVelocity(double velocity) noexcept;
  // Note start and later pitch changes, in Hz. The silent oscillator ignores it.
  virtual void SetFrequency(float) noexcept {}
  virtual void LoadSettings(const TOscilatorSettings& settings) noexcept;
  // Advances the LPF, HPF and amplitude envelopes by one sample; returns the amplitude.
  virtual float ProcessADSR() noexcept;
  // The next output sample.
  virtual float Process() noexcept { return 0.0f; }
  // The next `frames` samples, each added to sum[i], with sounding[i] marked (set to 1)
  // when the amplitude after it is not 0: the voice finishes at the first sample that no
  // oscillator marks. The pipeline classes run their loop without a call per sample.
  virtual void ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept;
  // One step of ProcessRun for the voices rendered side by side (VoiceLanes.h): either
  // samples rendered into `sum` as ProcessRun would, or (step.Deferred) a filtered run
  // whose low-pass is left to the lanes. By default the whole of ProcessRun.
  virtual int LaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step) noexcept {
    step.Deferred = false;
    ProcessRun(sum, sounding, frames);
    return frames;
  }
  // Whether LaneStep may leave runs to the lanes.
  virtual bool RunsInLanes() const noexcept { return false; }
  // The oscillator lanes' loop (LaneOscilator.h) this note's runs may take, or kLaneWaves.
  virtual TLaneWave LaneWave() const noexcept { return kLaneWaves; }
  // Like LaneStep, but a Deferred run is loaded into lane `lane` of `lanes`, whose kernel
  // turns the whole oscillator; EndLaneRun takes back its state after `frames` samples.
  virtual int OscilatorLaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step, TOscilatorLanes&, int) noexcept {
    return LaneStep(sum, sounding, frames, step);
  }
  virtual void EndLaneRun(const TOscilatorLanes&, int, int, const TLaneStep&) noexcept {}
  // Note off: the amplitude and HPF envelopes go to their release steps.
  virtual void Release() noexcept;
  // Once per block, by the voice: every recursive state (filters, envelopes, LFOs, phasors)
  // that holds inf or NaN is reset, so that one runaway value cannot silence the rest of
  // the note or feed the output. True when something was reset.
  virtual bool RecoverNonFiniteState() noexcept;

  // Rate c scaled by the velocity according to sense setting s (1..25 faster for harder
  // keys, 26..50 slower, others ignore velocity).
  double SenseRate(double rate, float sense) const noexcept;
  // Replaces every envelope time by its per-sample coefficient (first SetFrequency).
  void ConvertEnvelopeTimes() noexcept;
  // Away from 44.1 kHz, the velocity-sensed one-pole and growth rates that
  // ConvertEnvelopeTimes left at 44.1 kHz: sensed there, then converted (SetVelocity).
  void SenseEnvelopeRates() noexcept;
  // Whether SenseRate scales a rate by the velocity under this sense setting.
  static bool SensesRate(float sense) noexcept;
  // Per-sample quantities at 44.1 kHz carried to the running rate (RateScaling.h); a count
  // of samples keeps its length in seconds.
  double OnePoleAtRate(double c) const noexcept { return dsp::OnePoleAtRate(c, RateRatio); }
  double GrowthAtRate(double c) const noexcept { return dsp::GrowthAtRate(c, RateRatio); }
  double StepAtRate(double c) const noexcept { return dsp::StepAtRate(c, RateRatio); }
  std::int32_t SamplesAtRate(std::int32_t n) const noexcept;
  // A low-pass coefficient at the running rate, mapped through the pole's place so the
  // corner stays at the same frequency in hertz.
  inline float CoefficientAtRate(float f) const noexcept;
  // Off 44.1 kHz, the zeros after a low-pass that give it the 44.1 kHz treble: for the main
  // low-pass (three stages) from its clamped and its mapped coefficient, for Smooth Cutoff's
  // (two stages) likewise. Resonance fades them: near the resonant peak the loop, not the
  // stages, shapes the response, and there the full correction overshoots.
  inline const dsp::TBendTaps& LowPassBend(float clamped, float mapped, float resonance) const noexcept;
  inline const dsp::TBendTaps& SmoothLowPassBend(float clamped, float mapped, float resonance,
                                                 bool resonant) const noexcept;
  // The envelopes' work of one sample, without the virtual call (the pipeline's path). A
  // note without filters skips the filter envelopes' tests.
  template <bool kFilterEnvelopes = true>
  inline float AdvanceEnvelopes() noexcept;

  // ---- where this oscillator lives ----
  TVoiceContext* Context = nullptr;

  // ---- the settings, converted by LoadSettings; stages may overwrite some of them ----
  TOscilatorSettings Settings;
  std::int32_t ReleaseNumber = 0;     // round(Release × 100)
  std::int32_t LPFReleaseNumber = 0;  // round(LPFRelease × 100)

  // ---- pitch and level ----
  float SampleRate = 44100.0f;
  double RateRatio = 1.0;  // 44100 / SampleRate
  float NoteNumber = 0.0f;
  float BaseFrequency = 0.0f;          // the note's frequency, kept for the whole note
  float CurrentFrequency = 0.0f;       // 0 silences the oscillator
  // What setting up this note cost beyond the usual, in harmonics summed at one position of
  // a cycle (a Sines cycle costs its length times its harmonics): the audio call counts it
  // against its share of the block's time.
  std::int64_t StartWork = 0;
  float PreviousNoteFrequency = 0.0f;  // portamento start, then the gliding frequency
  float PortamentoStep = 0.0f;
  float GlobalDetune = 0.0f;
  double Velocity = 0.0;
  float EffectiveLevel = 1.0f;  // Level × velocity factor
  double PitchADDepthAfterVelocity = 0.0;
  // The powers of the frequency's fixed terms and of the vibrato and pitch AD depths.
  dsp::TSemitonePowerCache GlobalDetunePower, IntervalPower, DetunePower, VibratoPower, PitchADPower;

  // ---- amplitude envelope ----
  float Amplitude = 0.0f;
  std::uint8_t AmplitudeStep = kStepAttack;
  float AMStepRate = 0.0f;  // published for the AM1 amount ramp
  // The fade of a cut (kStepCutFade): from the level before the cut, Left of Length samples to go.
  float CutFadeFrom = 0.0f;
  std::int32_t CutFadeLeft = 0;
  std::int32_t CutFadeLength = 0;

  // ---- filter envelopes and filters ----
  std::uint8_t LPFStep = 0;
  std::uint8_t HPFStep = 0;
  float CutoffValue = 0.0f;  // the LPF envelope's current cutoff coefficient
  float PeakCutoff = 0.0f;   // below 0.01 the filters are off
  float ResonanceValue = 0.0f;
  float SavedResonance = 0.0f;
  float LPFSustainLevel = 0.0f;
  float LPFBreakPointLevel = 0.0f;
  float RawLPFSustain = 0.0f;
  double HPFValue = 0.0;
  float HPFAttackThreshold = 0.0f;
  TLowPassMemory LowPass;
  TSmoothLowPassMemory SmoothLowPass;
  THighPassMemory HighPass;

  // ---- flags and counters ----
  bool Released = false;
  bool Disabled = false;      // the amplitude guard tripped
  bool ZeroCrossing = false;  // an upward zero crossing in this sample
  bool AM1Rising = false;
  bool VibratoSpread = false;
  std::uint32_t SampleCounter = 0;  // samples that reached the signal path; wraps
  std::uint32_t CycleCounter = 0;   // upward zero crossings; wraps
  std::int32_t RealSoundCycleLength = 0;
  float AM1Amount = 0.0f;  // percent
  double AM1ReleaseStep = 0.0;  // its rise per sample in the release (AM1 to 5), from the release at 44.1 kHz

  // ---- LFOs ----
  TLfoState Lfos[kLfoCount];
  double ResonanceRamp = 0.0, VCARamp = 0.0, VibratoRamp = 0.0, CutoffRamp = 0.0;

  // ---- start delay, counted in samples of audio (a rendering faster than real time
  // waits as long as playing live) ----
  std::uint32_t NoteClock = 0;     // samples processed since the note's first one
  std::uint32_t DelaySamples = 0;  // the start delay
  std::int32_t RandomStartCountdown = 0;
  std::int32_t TableStartIndex = 0;
  bool CountingDelays = false;  // the start delay or the LFO delay is not over yet

  float NoiseBaseFrequency = 0.0f;

  // ---- tables (views of the module's waveforms) ----
  TTableView SampleTable;
  TTableView ForceCycleWave;
  TTableView LoopWave;

 protected:
  bool sensedRatesWait_ = false;  // ConvertEnvelopeTimes left sensed rates for SenseEnvelopeRates
  mutable float mappedCutoff_ = -1.0f;
  mutable float mappedCoefficient_ = 0.0f;
  dsp::TBendMatch bendMatch_;
  mutable float bendCutoff_ = -1.0f, bendResonance_ = 0.0f;
  mutable dsp::TBendTaps bendTaps_;
  mutable float smoothBendCutoff_ = -1.0f, smoothBendResonance_ = 0.0f;
  mutable dsp::TBendTaps smoothBendTaps_;
  mutable int smoothBendStages_ = 0;
  // The amplitude envelope's step of one sample; returns the new level.
  inline float AdvanceAmplitudeEnvelope() noexcept;
  template <int kStep>
  inline double AmplitudeStepFrom(double a) noexcept;
  // Where the envelope cuts the note (a swelling release passing its top, the LPF release
  // opening to its peak): from the level `from`, the note fades out over 5 ms of audio
  // instead of stopping at once. False, with nothing started, for a level at or under the
  // envelope's floor of 0.001, which ends at once as it always would.
  inline bool StartCutFade(float from) noexcept;
  // The fade's next level; 0 from its last sample on.
  inline float NextCutFadeLevel() noexcept;
  // The guard after the envelopes: a level beyond full scale disables the oscillator.
  inline float GuardAmplitude(float a) noexcept;
  // The amplitude envelope's step kStep as a segment (AmplitudeSegments.h).
  template <int kStep>
  inline auto AmplitudeSegment() noexcept;
  inline bool LegatoEntry() const noexcept;
  // LPF and HPF envelopes (filter stages).
  inline void AdvanceLPFEnvelope() noexcept;
  inline void AdvanceHPFEnvelope() noexcept;
  void ReportGuard(const char* prefix, float value) noexcept;
};

}  // namespace vornkv

namespace vornkv {

VORNKV_PER_SAMPLE float TOscilator::CoefficientAtRate(float f) const noexcept {
  if (RateRatio == 1.0 || !(f > 0.0f && f < 1.0f)) return f;
  // The cutoff mostly holds from sample to sample: the last mapping is kept.
  if (f == mappedCutoff_) return mappedCoefficient_;
  const float g = static_cast<float>(OnePoleAtRate(f));
  mappedCutoff_ = f;
  mappedCoefficient_ = g >= 1.0f ? 0.998f : g;
  return mappedCoefficient_;
}

namespace detail {
// Which stages the zeros follow: the main low-pass's three, Smooth Cutoff's resonant pole
// and its plain one, or Smooth Cutoff's plain pole and the second pole it steps twice a sample
// (one pole of coefficient 1 − (1 − c)²).
enum class TBendStages { kMain, kSmoothResonant, kSmoothPlain };
// The taps, kept while the cutoff and the resonance hold.
inline const dsp::TBendTaps& CachedBend(float clamped, float mapped, float resonance, TBendStages stages,
                                        const dsp::TBendMatch& match, float& cutoff, float& lastResonance,
                                        dsp::TBendTaps& taps) noexcept {
  if (clamped == cutoff && resonance == lastResonance) return taps;
  cutoff = clamped;
  lastResonance = resonance;
  const double c = clamped;
  const double m = mapped;
  if (!(c > 0.0 && c < 1.0 && m > 0.0 && m < 1.0)) {
    taps = dsp::TBendTaps{};
    return taps;
  }
  const double q = resonance;
  const double fade = q >= 1.0 ? 0.0 : (q > 0.0 ? 1.0 - q : 1.0);
  const double a = fade * dsp::StageBendZero(c, m, match);
  switch (stages) {
    case TBendStages::kMain:
      taps = dsp::BendTaps(a, a, a);
      break;
    case TBendStages::kSmoothResonant:
      taps = dsp::BendTaps(a, a, 0.0);
      break;
    case TBendStages::kSmoothPlain: {
      const double twice = 1.0 - (1.0 - c) * (1.0 - c);
      const double twiceMapped = 1.0 - (1.0 - m) * (1.0 - m);
      taps = dsp::BendTaps(a, fade * dsp::StageBendZero(twice, twiceMapped, match), 0.0);
      break;
    }
  }
  return taps;
}
}  // namespace detail

VORNKV_PER_SAMPLE const dsp::TBendTaps& TOscilator::LowPassBend(float clamped, float mapped,
                                                               float resonance) const noexcept {
  return detail::CachedBend(clamped, mapped, resonance, detail::TBendStages::kMain, bendMatch_, bendCutoff_,
                            bendResonance_, bendTaps_);
}

VORNKV_PER_SAMPLE const dsp::TBendTaps& TOscilator::SmoothLowPassBend(float clamped, float mapped, float resonance,
                                                                     bool resonant) const noexcept {
  const auto stages = resonant ? detail::TBendStages::kSmoothResonant : detail::TBendStages::kSmoothPlain;
  // The form follows the settings; a change of it starts afresh.
  if (static_cast<int>(stages) != smoothBendStages_) smoothBendCutoff_ = -1.0f;
  smoothBendStages_ = static_cast<int>(stages);
  return detail::CachedBend(clamped, mapped, resonance, stages, bendMatch_, smoothBendCutoff_, smoothBendResonance_,
                            smoothBendTaps_);
}

}  // namespace vornkv

#include "AmplitudeEnvelope.h"
#include "AmplitudeSegments.h"

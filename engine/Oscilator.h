// TOscilator, the base of every oscillator: the settings copy with its load-time
// conversions, velocity handling, the envelopes' state and the amplitude envelope. On its
// own it is the silent oscillator of an empty block ("(None)").
// Threads: an oscillator belongs to one voice; whoever drives that voice calls it.
#pragma once

#include <cstdint>
#include <optional>

#include "EngineMath.h"
#include "FilterMemories.h"
#include "LaneRing.h"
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
    bendMatch_ = dsp::BendMatchAt(rate > 0.0f ? static_cast<double>(rate) : dsp::kReferenceRate, dsp::kReferenceRate);
    lowPassCutoff_ = smoothLowPassCutoff_ = -1.0f;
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
  // The oscillator lanes' loop (LaneOscilator.h) this note's runs may take, or kLaneWaves.
  virtual TLaneWave LaneWave() const noexcept { return kLaneWaves; }
  // One step of ProcessRun for the voices rendered side by side (VoiceLanes.h): either
  // samples rendered into `sum` as ProcessRun would, or (step.Deferred) a run loaded into
  // lane `lane` of `lanes`, whose kernel turns the whole oscillator; EndLaneRun takes back
  // its state after `frames` samples. By default the whole of ProcessRun.
  virtual int OscilatorLaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step, TOscilatorLanes&, int) noexcept {
    step.Deferred = false;
    ProcessRun(sum, sounding, frames);
    return frames;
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
  // Off 44.1 kHz, a low-pass as it sounds at 44.1 kHz (LowPassBend.h): the stages'
  // coefficients and feedback at the running rate and the zeros after them, for the main
  // low-pass (three stages) or Smooth Cutoff's (two), from the clamped 44.1 kHz coefficient
  // and the resonance. Kept while both hold.
  inline const dsp::TLowPassAtRate& LowPassAtRate(float clamped, float resonance) const noexcept;
  inline const dsp::TLowPassAtRate& SmoothLowPassAtRate(float clamped, float resonance, bool resonant) const noexcept;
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
  dsp::TBendMatch bendMatch_;
  mutable float lowPassCutoff_ = -1.0f, lowPassResonance_ = 0.0f;
  mutable dsp::TLowPassAtRate lowPassAtRate_;
  mutable float smoothLowPassCutoff_ = -1.0f, smoothLowPassResonance_ = 0.0f;
  mutable dsp::TLowPassAtRate smoothLowPassAtRate_;
  mutable int smoothLowPassStages_ = 0;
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

namespace detail {
// Which stages: the main low-pass's three, Smooth Cutoff's resonant two, or Smooth Cutoff's
// plain pole and the second pole it steps twice a sample (one pole of coefficient 1 − (1 − c)²).
enum class TLowPassStages { kMain, kSmoothResonant, kSmoothPlain };

inline dsp::TLowPassAtRate LowPassAtRate(double c, float resonance, double ratio, TLowPassStages stages,
                                         const dsp::TBendMatch& match) noexcept {
  if (resonance > 0.0f && c > 0.0 && c < 1.0 && stages != TLowPassStages::kSmoothPlain) {
    const double q = resonance;
    return dsp::ResonantLowPassAtRate(c, q + q / (1.0 - c), ratio, match, stages == TLowPassStages::kMain);
  }
  // Without resonance each stage is mapped alone, and the zeros follow the stages.
  dsp::TLowPassAtRate out;
  float mapped = static_cast<float>(dsp::OnePoleAtRate(c, ratio));
  if (c > 0.0 && c < 1.0 && mapped >= 1.0f) mapped = 0.998f;
  out.C = out.Last = mapped;
  out.Feedback = resonance + resonance / (1.0f - mapped);
  const double m = mapped;
  if (!(c > 0.0 && c < 1.0 && m > 0.0 && m < 1.0)) return out;
  const double a = dsp::StageBendZero(c, m, match);
  switch (stages) {
    case TLowPassStages::kMain:
      out.Taps = dsp::BendTaps(a, a, a);
      dsp::SetInvertedDelay(out, 3.0 * (dsp::StageDelay(m) + dsp::ZeroDelay(a)) - 3.0 * dsp::StageDelay(c) / ratio);
      break;
    case TLowPassStages::kSmoothResonant:
      out.Taps = dsp::BendTaps(a, a, 0.0);
      break;
    case TLowPassStages::kSmoothPlain: {
      const double twice = 1.0 - (1.0 - c) * (1.0 - c);
      const double twiceMapped = 1.0 - (1.0 - m) * (1.0 - m);
      out.Taps = dsp::BendTaps(a, dsp::StageBendZero(twice, twiceMapped, match), 0.0);
      break;
    }
  }
  return out;
}
}  // namespace detail

VORNKV_PER_SAMPLE const dsp::TLowPassAtRate& TOscilator::LowPassAtRate(float clamped, float resonance) const noexcept {
  if (clamped != lowPassCutoff_ || resonance != lowPassResonance_) {
    lowPassCutoff_ = clamped;
    lowPassResonance_ = resonance;
    lowPassAtRate_ = detail::LowPassAtRate(clamped, resonance, RateRatio, detail::TLowPassStages::kMain, bendMatch_);
  }
  return lowPassAtRate_;
}

VORNKV_PER_SAMPLE const dsp::TLowPassAtRate& TOscilator::SmoothLowPassAtRate(float clamped, float resonance,
                                                                           bool resonant) const noexcept {
  const auto stages = resonant ? detail::TLowPassStages::kSmoothResonant : detail::TLowPassStages::kSmoothPlain;
  // The form follows the settings; a change of it starts afresh.
  if (static_cast<int>(stages) != smoothLowPassStages_ || clamped != smoothLowPassCutoff_ ||
      resonance != smoothLowPassResonance_) {
    smoothLowPassStages_ = static_cast<int>(stages);
    smoothLowPassCutoff_ = clamped;
    smoothLowPassResonance_ = resonance;
    smoothLowPassAtRate_ = detail::LowPassAtRate(clamped, resonance, RateRatio, stages, bendMatch_);
  }
  return smoothLowPassAtRate_;
}

}  // namespace vornkv

#include "AmplitudeEnvelope.h"
#include "AmplitudeSegments.h"

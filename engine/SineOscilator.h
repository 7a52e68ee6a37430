// TSineOscilator, the base of every sounding oscillator: the frequency computation and note
// set-up of SetFrequency, the three phasors (main, AM1, AM2), the cycle ramp, and the
// per-sample pipeline that every waveform class runs with its own differences
// (OscilatorTraits.h). The pipeline's stages are member functions so that each lives in the
// file of its subject: modulation (ModulationStages.h), filters (FilterStages.h), noise
// (NoisyStage.h).
#pragma once

#include <cstdint>
#include <typeinfo>

#include "ModulationState.h"
#include "Oscilator.h"

namespace vornkv {

// A point turned by a fixed rotation every sample; starting at (0, −1) its x after k turns
// is sin(k·w).
struct TPhasor {
  double X = 0.0;
  double Y = -1.0;
  double Cos = 0.0;
  double Sin = 0.0;
};

// The main phasor: its x is always the float that the last turn yielded, so it is kept as
// a float; loading it back into the next turn then needs no conversion.
struct TMainPhasor {
  float X = 0.0f;
  double Y = -1.0;
  double Cos = 0.0;
  double Sin = 0.0;
};

// What the five LFOs yield in one sample (0 for an LFO that is off).
struct TLfoValues {
  float Cutoff = 0.0f;
  float PitchAD = 0.0f;
  float Resonance = 0.0f;
  float VCA = 0.0f;
  float Vibrato = 0.0f;
  std::uint8_t Active = 0;  // one bit per TLfoKind that runs in this sample
};

// How a gliding frequency ends on its target.
enum class TPortamentoArrival { AtOrPast, StrictlyPast, None };

class TSineOscilator : public TOscilator {
 public:
  // The previous output before the first SetFrequency: marks that the note is not set up.
  static constexpr float kNotStarted = -2.0f;

  TSineOscilator() noexcept;

  void SetFrequency(float frequency) noexcept override;
  float Process() noexcept override;
  void ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept override;
  bool RecoverNonFiniteState() noexcept override;
  // The sine's runs take the oscillator lanes; the classes built on it (their tables,
  // the absolute sine's first sample) do not.
  TLaneWave LaneWave() const noexcept override {
    return typeid(*this) == typeid(TSineOscilator) ? LaneWaveOf(kLaneSine) : kLaneWaves;
  }
  int OscilatorLaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step, TOscilatorLanes& lanes,
                        int lane) noexcept override;
  void EndLaneRun(const TOscilatorLanes& lanes, int lane, int frames, const TLaneStep& step) noexcept override;

  bool FirstCall() const noexcept { return PreviousOutput == kNotStarted; }
  // The amplitude-envelope step that the "Shift to" and "AM1 to" settings gate on.
  bool ShiftGateOpen() const noexcept;
  // G, the shift amount as a fraction.
  double ShiftFraction() const noexcept { return static_cast<double>(ShiftAmount) / 100.0; }

  // ---- oscillator state ----
  TMainPhasor Main;
  TPhasor AM1, AM2;
  float PreviousOutput = kNotStarted;  // the value the next zero-crossing test compares
  float ShiftAmount = 0.0f;            // percent
  bool ShiftUp = true;
  float ShiftCrossings = 0.0f;
  float ShiftSpeedCopy = 0.0f;
  double CycleRamp = 0.0;      // 1 at each upward zero crossing, falling about 2 per cycle
  double CycleRampStep = 0.0;  // 2 × frequency / sample rate
  float AM1Frequency = 0.0f;
  float AM2Frequency = 0.0f;
  float ModulatorShape = 0.0f;  // AMModType × 0.02 − 1
  float LPFFeedback = 0.0f;
  long double SquareGain = 1.0L;  // 1.0594631^round(128 − note)
  double SquareGainInRuns = 1.0;  // the same rounded to double, for the run form
  TModulationState Modulation;    // decided at the note's set-up

 protected:
  // Runs the pipeline with one class's differences; every class's Process calls it.
  template <class Traits>
  inline float RunPipeline() noexcept;
  // The pipeline over a run of samples (ProcessRun), modulated or not decided once; the
  // absolute sine's rectifier is kRectified (PipelineRuns.h).
  template <class Traits, bool kRectified = false>
  inline void RunPipelineOver(float* sum, std::uint8_t* sounding, int frames) noexcept;
  // The run form of a note without modulation: how many samples it rendered from the
  // start of `sum` (0 where the per-sample pipeline has to take the next one).
  // kFiltered: a note whose only modulation or filter stages are the low-pass with its
  // envelope and the drive (FilteredRunsFit).
  template <class Traits, bool kRectified, bool kFiltered>
  inline int RunSteady(float* sum, std::uint8_t* sounding, int frames) noexcept;
  template <class Traits, bool kRectified, bool kFiltered, int kStep>
  inline int RunSteadyWith(float* sum, std::uint8_t* sounding, int frames) noexcept;
  inline bool FilteredRunsFit() const noexcept;
  // One step of RunPipelineOver for the oscillator lanes (LaneSteps.cpp): whether this run
  // can take a lane, its load into the lane, and the state taken back.
  template <class Traits>
  int OscilatorLaneStepOver(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step, TOscilatorLanes& lanes,
                            int lane) noexcept;
  template <class Traits>
  bool OscilatorLaneFits() const noexcept;
  template <class Traits>
  void EndLaneRunOf(const TOscilatorLanes& lanes, int lane, int frames, const TLaneStep& step) noexcept;
  // Whether the note's runs may take the oscillator lanes at all: without modulation or
  // filter stages, or with only those of the filtered run form and the low-pass on.
  bool TakesOscilatorLanes() const noexcept;
  // The lanes' loop of the waveform `shape` for this note (filtered or not), or kLaneWaves.
  TLaneWave LaneWaveOf(TLaneWave shape) const noexcept;
  // Whether the cutoff sits on its held sustain already (its step keeps it there).
  bool CutoffHeld() const noexcept;
  // A filtered run's frames in the lanes (0: none here), as RunSteady would run them.
  int FilteredLaneFrames(int frames) const noexcept;
  // A filtered run's drive, low-pass and cutoff step into `lane`.
  void LoadFilterLane(TOscilatorLanes& lanes, int lane) const noexcept;
  // The pipeline itself; without modulation (decided at the note's set-up) the modulation
  // and filter stages are left out at compile time, so that they cost nothing when off.
  template <class Traits, bool kModulated>
  inline float RunStages() noexcept;

  // A time in milliseconds as a whole number of samples at this oscillator's rate.
  std::uint32_t MillisecondsToSamples(double milliseconds) const noexcept;
  // Note set-up of the first SetFrequency; `noteFrequency` is the frequency given.
  void SetUpNote(float noteFrequency) noexcept;
  // Hooks of the table-reading classes, run by SetFrequency.
  virtual void SynthesizeHarmonics() noexcept {}
  virtual void PrepareTables(bool /*firstCall*/) noexcept {}

  // ---- pipeline stages (the numbers are the pipeline's steps) ----
  inline float TurnPhasors(double& r, double& s) noexcept;  // 5
  inline float TurnMain() noexcept;                          // 5, the main phasor alone
  template <class Traits>
  inline TLfoValues AdvanceLfos() noexcept;  // 6
  inline void MoveShift() noexcept;          // 7, at an upward zero crossing
  inline void ShapeModulators(double& r, double& s) noexcept;  // 10
  template <class Traits>
  inline void ModulateBeforeFilters(float& x, double r, double s) noexcept;  // 13
  inline void InvertPhase(float& x) noexcept;                                // 14
  inline void ApplyPitchAD(const TLfoValues& lfo) noexcept;                  // 15
  inline void ApplyHighPass(float& x) noexcept;                              // 16
  inline void ApplyCutoffLfo(const TLfoValues& lfo) noexcept;                // 17
  inline void ApplyResonanceLfo(const TLfoValues& lfo) noexcept;             // 18
  template <class Traits>
  inline void ApplyTremolo(float& x, const TLfoValues& lfo) noexcept;  // 19
  inline void ApplyVibrato(const TLfoValues& lfo) noexcept;  // 20
  template <class Traits>
  inline void ApplyPortamento() noexcept;                    // 21
  inline void ApplyNoisy() noexcept;                         // 22
  inline void ApplyDrive(float& x) noexcept;                 // 23
  inline void ApplyLowPassFilters(float& x) noexcept;        // 24
  inline void ModulateAfterFilters(float& x, double r, double s) noexcept;  // 24

  // Note set-up parts owned by the stages.
  void SetUpModulation() noexcept;        // set-up 5
  void SetUpFilters() noexcept;           // set-up 6
  void SetUpShift() noexcept;             // set-up 10
  void SetUpLfoIncrements() noexcept;     // set-up 11
  void SetModulatorFrequencies() noexcept;  // frequency step 12
};

}  // namespace vornkv

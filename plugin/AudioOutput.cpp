// The audio block: the voices summed into channel 0, then the output stage (drive, a
// low-pass swept by a waveform, the output level), then channel 0 copied to the others
// unless the level warning fires. Audio thread: no allocation, no sleeping, no dialogs.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "EngineMath.h"
#include "LowPassBend.h"
#include "RateScaling.h"
#include "VornKvModule.h"

namespace vornkv {

void TVSTSSModule::VSTModuleProcess(const float* const*, float* const* outputs, int frames) {
  if (outputs == nullptr || outputs[0] == nullptr || frames <= 0) return;
  float* const out = outputs[0];
  RunEditorNotes();  // the editor's keyboard notes start and stop at the block's start

  // The filter's depth and its coefficients step every 512 frames at 44.1 kHz (the same time
  // at other rates), counted in audio, not in calls: every buffer size sounds alike.
  const int period = OutputStageStepFrames();
  if (StageStepFrame >= period) StageStepFrame = 0;
  if (StageStepFrame == 0) StepOutputStage();

  // Pass 1: the voices, added to what the buffer holds, with the host's events at their frames.
  MixVoices(out, frames);
  const bool voiceSounding = AnyVoiceSounding();
  for (int start = 0; start < frames;) {
    if (StageStepFrame == 0 && start > 0) StepOutputStage();
    const int run = std::min(frames - start, period - StageStepFrame);
    OutputStageRun(out + start, run, voiceSounding);
    start += run;
    StageStepFrame += run;
    if (StageStepFrame >= period) StageStepFrame = 0;
  }

  // Pass 3: the output level.
  const float level = OutputLevel;
  for (int i = 0; i < frames; ++i) out[i] *= level;
  RecoverOutputStage(out, frames);

  // The other channels carry the same signal, unless the first sample is too loud with the
  // warning on: then the user hears the "bad" cue (played from another thread) and the
  // other channels keep what the host passed.
  for (int c = 1; c < properties_.NumOutputs; ++c) {
    if (LevelWarning.Load() == 1.0f && std::fabs(out[0]) >= 0.9f) {
      notices_.RequestWarningCue();
      break;
    }
    if (outputs[c] != nullptr) std::memcpy(outputs[c], out, sizeof(float) * static_cast<std::size_t>(frames));
  }
}

int TVSTSSModule::OutputStageStepFrames() const {
  const float rate = SampleRate();
  return rate > 0.0f ? std::max(1, dsp::RoundToInt(512.0 * static_cast<double>(rate) / dsp::kReferenceRate)) : 512;
}

void TVSTSSModule::StepOutputStage() {
  const float cutoffAmount = GlobalLPFCutoff;
  StageDepth = 9.99e-5f * cutoffAmount * cutoffAmount;
  GlobalLPFCutoffCoefficient = 0.9f * GlobalLPFCutoffCoefficient + 0.1f * GlobalLPFCutoffTarget.Load();
  GlobalLPFResonanceCoefficient = 0.9f * GlobalLPFResonanceCoefficient + 0.1f * GlobalLPFResonanceTarget.Load();
  const float resonance = GlobalLPFResonanceCoefficient;
  StageFeedback = resonance + resonance / (1.0f - 0.9f * GlobalLPFCutoffCoefficient);
}

bool TVSTSSModule::AnyVoiceSounding() {
  auto lock = VoiceList.Lock();
  if (VoiceList.FadingCount() > 0) return true;
  for (int v = 0; v < VoiceList.Count(); ++v)
    if (!VoiceList.Get(v)->IsFinished()) return true;
  return false;
}

void TVSTSSModule::OutputStageRun(float* out, int frames, bool voiceSounding) {
  // The swept low-pass's cutoff is 0 once the sweep is reset, and the filter would then hold
  // its last value for good (an offset, or a hum where the silence flag alternates block by
  // block): after the last sound of the last voice its output fades out instead.
  const bool sweeping = StageDepth > 0.0f && dsp::RoundsInto(GlobalLPFSpeed, 1, 100);
  int sounding = frames;
  if (sweeping && !voiceSounding)
    while (sounding > 0 && out[sounding - 1] == 0.0f) --sounding;
  if (sounding > 0) {
    ScanSilence(out, sounding);
    const float drive = ModuleDrive;
    if (dsp::RoundsInto(drive, 1, 100))
      for (int i = 0; i < sounding; ++i)
        out[i] = static_cast<float>(dsp::SoftSaturation(static_cast<double>(out[i] * drive)) * 0.3);
    // Pass 2: the swept low-pass.
    Draining = false;
    if (sweeping && SilenceFlag.Load() == 0) SweptLowPass(out, sounding, StageDepth, StageFeedback);
    StageLastOut = out[sounding - 1];
  }
  if (sounding < frames) {
    ScanSilence(out + sounding, frames - sounding);
    DrainSweptLowPass(out + sounding, frames - sounding);
    StageLastOut = out[frames - 1];
  }
}

void TVSTSSModule::ScanSilence(const float* out, int frames) {
  // Every exact zero flips the silence flag; the first one of a run also resets the sweep.
  std::uint8_t silence = SilenceFlag;
  for (int i = 0; i < frames; ++i) {
    if (out[i] != 0.0f) {
      silence = 0;
    } else if (silence == 0) {
      silence = 1;
      GlobalLPFCutoffTarget = 0.0f;
      GlobalLPFCutoffCoefficient = 0.0f;
      LFOIndex = 0;
    } else {
      silence = 0;
    }
  }
  SilenceFlag = silence;
}

void TVSTSSModule::DrainSweptLowPass(float* out, int frames) {
  if (!Draining) {
    Draining = true;
    DrainFrom = StageLastOut;
    DrainLength = std::max(1, dsp::RoundToInt(0.005 * static_cast<double>(SampleRate())));
    DrainLeft = DrainLength;
  }
  for (int i = 0; i < frames; ++i) {
    if (DrainLeft > 0) --DrainLeft;
    const float value = DrainFrom * static_cast<float>(DrainLeft) / static_cast<float>(DrainLength);
    // The filter resumes from where its output is when the next note comes.
    GlobalLPFStage1 = GlobalLPFStage2 = value;
    GlobalLPFBend = {value, value};
    out[i] = value;
  }
}

void TVSTSSModule::RecoverOutputStage(float* out, int frames) {
  // x·0 is 0 for every finite x and NaN for inf or NaN, so one sum tells whether anything
  // went non-finite. The filter feeds back: left alone, one such value would stay in its
  // state for the instance's life and every later block would be NaN.
  float poison = (GlobalLPFStage1 + GlobalLPFStage2 + GlobalLPFBend[0] + GlobalLPFBend[1] + GlobalLPFCutoffCoefficient + GlobalLPFResonanceCoefficient +
                  GlobalLPFCutoffTarget.Load() + LFOPhase + LFOHistory[0] + LFOHistory[1] + LFOHistory[2] +
                  LFOHistory[3]) * 0.0f;
  for (int i = 0; i < frames; ++i) poison += out[i] * 0.0f;
  if (poison == 0.0f) return;
  GlobalLPFStage1 = GlobalLPFStage2 = 0.0f;
  GlobalLPFBend = {};
  GlobalLPFCutoffCoefficient = GlobalLPFResonanceCoefficient = 0.0f;
  GlobalLPFCutoffTarget = 0.0f;
  LFOPhase = 0.0f;
  LFOIndex = 0;
  LFOHistory = {};
  StageLastOut = DrainFrom = 0.0f;
  std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames));
}

void TVSTSSModule::SweptLowPass(float* out, int frames, float depth, float feedback) {
  const TWaveForm* table = LFOTable.load(std::memory_order_acquire);
  const std::int32_t length = table == nullptr ? 0 : static_cast<std::int32_t>(table->size());
  const bool lifted = dsp::IsMultipleOf4(dsp::RoundToInt(GlobalLPFCutoff));
  // The sweep's speed and the filter's corner hold in hertz at every rate.
  const double ratio = dsp::kReferenceRate / static_cast<double>(SampleRate());
  const float increment = static_cast<float>(dsp::StepAtRate(LFOIncrement, ratio));
  float cutoff = GlobalLPFCutoffCoefficient;
  // Off 44.1 kHz the two stages run with the poles they make at 44.1 kHz, moved to the rate,
  // and two zeros give them their 44.1 kHz treble (as the voices' low-passes).
  const bool bend = ratio != 1.0;
  dsp::TBendTaps taps;
  if (bend && cutoff > 0.0f && cutoff < 1.0f) {
    const dsp::TLowPassAtRate at = dsp::ResonantLowPassAtRate(
        cutoff, feedback, ratio, dsp::BendMatchAt(static_cast<double>(SampleRate()), dsp::kReferenceRate), false);
    cutoff = at.C;
    feedback = at.Feedback;
    taps = at.Taps;
  }
  for (int i = 0; i < frames; ++i) {
    if (length > 0) {
      float m = dsp::CatmullRom(LFOHistory[0], LFOHistory[1], LFOHistory[2], LFOHistory[3], LFOPhase);
      LFOPhase += increment;
      m = std::fabs(m);
      if (lifted) m = 0.4999f * m + 0.4999f;  // the sweep stays in the upper half
      for (std::int32_t steps = 0; LFOPhase >= 1.0f; ++steps) {
        if (steps > length) {  // an absurd speed: skip whole laps at once
          LFOPhase -= std::floor(LFOPhase);
          if (!std::isfinite(LFOPhase)) LFOPhase = 0.0f;
          break;
        }
        if (++LFOIndex >= length) LFOIndex = 0;
        LFOPhase -= 1.0f;
        LFOHistory = {LFOHistory[1], LFOHistory[2], LFOHistory[3], (*table)[static_cast<std::size_t>(LFOIndex)]};
      }
      float target = depth * m;
      if (target > depth) {
        target = depth;
      } else if (target <= 0.0f) {
        target = 0.01f;
      }
      GlobalLPFCutoffTarget = target;
    }
    const float x = out[i];
    GlobalLPFStage1 += ((x - GlobalLPFStage1) + (GlobalLPFStage1 - GlobalLPFStage2) * feedback) * cutoff;
    GlobalLPFStage2 += (GlobalLPFStage1 - GlobalLPFStage2) * cutoff;
    if (bend) {
      out[i] = taps.T[0] * GlobalLPFStage2 + taps.T[1] * GlobalLPFBend[0] + taps.T[2] * GlobalLPFBend[1];
      GlobalLPFBend = {GlobalLPFStage2, GlobalLPFBend[0]};
    } else {
      out[i] = GlobalLPFStage2;
    }
  }
}

}  // namespace vornkv

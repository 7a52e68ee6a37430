// The oscillator commands: "Oscs off / on" (854) switches oscillators off and on again
// without losing their type; "Copy osc" (855) copies one oscillator's record onto another.
// Records change under the settings door; cues play after it has closed.
#include <array>

#include "ParameterTable.h"
#include "Rounding.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

// The cues a command decided on, played once the settings are published.
class TCueSequence {
 public:
  void Add(TCue cue, TCueMode mode = TCueMode::Asynchronous) {
    if (count_ < cues_.size()) cues_[count_++] = {cue, mode};
  }
  void PlayOn(TVSTSSModule& module) const {
    for (std::size_t i = 0; i < count_; ++i) module.PlayCue(cues_[i].Cue, cues_[i].Mode);
  }

 private:
  struct TEntry {
    TCue Cue;
    TCueMode Mode;
  };
  std::array<TEntry, kOscilatorCount> cues_{};
  std::size_t count_ = 0;
};

}  // namespace

// Value n (rounded): 9..16 toggles oscillator n − 9. Any other n, with nothing switched
// off, keeps oscillator n − 1 alone by switching every other sounding one off; with
// something switched off, switches all of them on again. The value reads 0 afterwards.
void TVSTSSModule::VSTSSModuleOscilatorsOffOn(int, float& value) {
  if (value == 0.0f) return;
  const std::int64_t n = RoundedWhole(value).value_or(0);
  value = 0.0f;
  TCueSequence cues;
  {
    TSettingsEdit settings(*this);
    const auto switchOff = [&](int k) {
      OscOffSavedType[k] = settings[k].Type;
      settings[k].Type = kTypeNone;
      OscOff[k] = 1;
    };
    const auto switchOn = [&](int k) {
      if (OscOffSavedType[k] >= 0) settings[k].Type = static_cast<std::uint8_t>(OscOffSavedType[k]);
      OscOffSavedType[k] = -1;
      OscOff[k] = 0;
    };
    if (n >= 9 && n <= 16) {
      const int k = static_cast<int>(n - 9);
      if (settings[k].Type == kTypeNone && OscOffSavedType[k] == -1) {
        cues.Add(TCue::Bad);
      } else if (settings[k].Type != kTypeNone) {
        switchOff(k);
        cues.Add(TCue::Good2);
      } else {
        switchOn(k);
        cues.Add(TCue::Good1);
      }
    } else {
      bool anyOff = false;
      for (int k = 0; k < kOscilatorCount; ++k) anyOff = anyOff || OscOff[k] != 0;
      if (anyOff) {
        for (int k = 0; k < kOscilatorCount; ++k)
          if (OscOff[k] != 0) switchOn(k);
        cues.Add(TCue::Good1);
      } else if (n >= 1 && n <= kOscilatorCount) {  // other numbers address no oscillator
        const int solo = static_cast<int>(n - 1);
        if (settings[solo].Type == kTypeNone) {
          // Played to its end where the caller may wait (the editor); never on the audio thread.
          cues.Add(TCue::Bad, OnAudioThread() ? TCueMode::Asynchronous : TCueMode::Synchronous);
        } else {
          for (int k = 0; k < kOscilatorCount; ++k) {
            if (k == solo || settings[k].Type == kTypeNone) continue;
            switchOff(k);
            cues.Add(TCue::Good2);
          }
        }
      }
    }
  }
  cues.PlayOn(*this);
}

// Copies oscillator CopySource's record, type included, onto CopyDestination, unless the
// two are the same or the source is switched off; the destination is no longer switched
// off. The command then consumes its arguments (destination := source), so the copy is not
// repeated when a program is applied later. The value reads 0 afterwards.
void TVSTSSModule::VSTSSModuleCopyOscilator(int, float& value) {
  value = 0.0f;
  const auto source = RoundedIndex(CopySource, kOscilatorCount);
  const auto destination = RoundedIndex(CopyDestination, kOscilatorCount);
  if (!source || !destination || *source == *destination) return;
  const int a = static_cast<int>(*source);
  const int b = static_cast<int>(*destination);
  if (OscOff[a] != 0) return;
  {
    TSettingsEdit settings(*this);
    settings[b] = settings[a];
    OscOffSavedType[b] = -1;
    OscOff[b] = 0;
  }
  CopyDestination = CopySource.Load();
}

}  // namespace vornkv

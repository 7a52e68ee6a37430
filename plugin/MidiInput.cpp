// MIDI input: note on and off become voices and releases; controllers 7 and 126 and
// program change. Runs on the host's event thread (normally the audio thread, just before
// a block). Voices are built outside the voice list's lock, so the lock is only ever held
// for list work.
#include <algorithm>

#include "EngineMath.h"
#include "NoteFrequencies.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kVolumeController = 7;
constexpr std::uint8_t kMonoModeController = 126;

// Data bytes are 0..127: a byte with the top bit set is a status, never data, so a message
// carrying one is not read (a controller 7 of 255 would otherwise set a level of 2).
bool HasValidData(const TMidiEvent& event) {
  const std::uint8_t kind = event.Status & 0xF0;
  const std::uint8_t data2 = kind == kProgramChange ? 0 : event.Data2;
  return ((event.Data1 | data2) & 0x80) == 0;
}

}  // namespace

int TVSTSSModule::TransposedNote(std::uint8_t key) const {
  return std::clamp(dsp::RoundToInt(static_cast<double>(key) + static_cast<double>(Transpose.Load())), 0, 127);
}

// A key's note-off finds its voices by the key they remember, not by transposing it again:
// the Transpose may have changed while the key was down. Every voice sounding one of those
// notes is released with them, so two keys clamped to the same note end together.
void TVSTSSModule::ReleaseKey(std::uint8_t key) {
  std::uint32_t notes[4] = {};  // a bit per note 0..127
  for (int i = 0; i < VoiceList.Count(); ++i) {
    const TVornKvVoice* voice = VoiceList.Get(i);
    if (voice->Key != key) continue;
    const auto note = static_cast<std::uint32_t>(voice->NoteNumber) & 127u;
    notes[note >> 5] |= 1u << (note & 31u);
  }
  for (int i = 0; i < VoiceList.Count(); ++i) {
    TVornKvVoice* voice = VoiceList.Get(i);
    const auto note = static_cast<std::uint32_t>(voice->NoteNumber) & 127u;
    if ((notes[note >> 5] >> (note & 31u)) & 1u) voice->Release();
  }
}

std::int64_t TVSTSSModule::HandleMidi(const TMidiEvent& event) {
  constexpr std::int64_t kEventWork = 200;  // the list work of any event
  constexpr std::int64_t kProgramChangeWork = 150000;  // every setting of the program, about 95 µs
  if (!HasValidData(event)) return kEventWork;
  const std::uint8_t kind = event.Status & 0xF0;
  const bool noteOn = kind == kNoteOn && event.Data2 > 0;
  TVornKvVoice* voice = nullptr;
  {
    auto lock = VoiceList.Lock();
    // Finished voices go, then the oldest voice if the limit is reached.
    for (int i = VoiceList.Count() - 1; i >= 0; --i)
      if (VoiceList.Get(i)->IsFinished()) VoiceList.Delete(i);
    if (VoiceList.Count() >= MaxVoices.Load()) VoiceList.Delete(0);
    if (VoiceList.Count() == 0) LastNoteFrequency = 0.0f;

    if (noteOn) {
      voice = VoiceList.TakeFreeVoice();
      if (voice == nullptr) {  // every voice in use (editor notes among them): reuse the oldest
        VoiceList.Delete(0);
        voice = VoiceList.TakeFreeVoice();
      }
    } else if (kind == kNoteOff || kind == kNoteOn) {
      ReleaseKey(event.Data1);
    } else if (kind == kControlChange && event.Data1 == kMonoModeController) {
      VoiceList.Clear();  // every voice stops at once, without release
    }
  }

  if (kind == kControlChange && event.Data1 == kVolumeController) {
    OutputLevel = static_cast<float>(event.Data2) / 127.0f;
  } else if (kind == kProgramChange) {
    SetCurrentProgram(event.Data1);  // ignored for a program that does not exist
    return kProgramChangeWork;
  }
  if (voice == nullptr) return kEventWork;

  // Not in the list yet: no other thread can reach this voice.
  voice->Create(voiceContext_);
  const int note = TransposedNote(event.Data1);
  voice->NoteNumber = note;
  voice->Key = event.Data1;
  voice->VelocityByte = event.Data2;
  voice->NoteOn(static_cast<float>(NoteFrequency(note)), static_cast<float>(event.Data2) * 0.0078125f);

  const std::int64_t work = kEventWork + voice->StartWork();

  auto lock = VoiceList.Lock();
  if (VoiceList.Add(voice) < 0) {
    VoiceList.ReturnFreeVoice(voice);
    return work;
  }
  if (Monophonic.Load() > 0.0f)
    for (int i = 0; i < VoiceList.Count() - 1; ++i) VoiceList.Get(i)->Release();
  return work;
}

}  // namespace vornkv

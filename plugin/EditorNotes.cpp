// The editor's keyboard notes, carried out by the audio call (see EditorNotes.h). Like a
// MIDI note-on they become voices of the list, but without the transposition, the voice
// limit or the monophonic release; each one is reported to the host's MIDI output.
#include "EngineMath.h"
#include "NoteFrequencies.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

constexpr std::uint8_t kNoteOffStatus = 0x80;  // channel 1
constexpr std::uint8_t kNoteOnStatus = 0x90;
constexpr std::uint8_t kKeyboardVelocity = 100;

}  // namespace

bool TVSTSSModule::PostEditorNote(TEditorNoteRequest::TKind kind, int note) {
  if (note < 0 || note > 127) return false;
  return editorNotes_.Post({kind, static_cast<std::uint8_t>(note)});
}

void TVSTSSModule::RunEditorNotes() {
  int sent = 0;
  const auto send = [&](std::uint8_t status, std::uint8_t note, std::uint8_t velocity) {
    if (sent < static_cast<int>(editorMidiOut_.size())) editorMidiOut_[static_cast<std::size_t>(sent++)] = {status, note, velocity, 0};
  };
  TEditorNoteRequest request;
  while (editorNotes_.Take(request)) {
    const int note = request.Note;
    switch (request.Kind) {
      case TEditorNoteRequest::Clear: {
        auto lock = VoiceList.Lock();
        VoiceList.Clear();
        break;
      }
      case TEditorNoteRequest::Stop: {
        send(kNoteOffStatus, request.Note, kKeyboardVelocity);
        auto lock = VoiceList.Lock();
        for (int i = 0; i < VoiceList.Count(); ++i)
          if (VoiceList.Get(i)->NoteNumber == note) {
            VoiceList.Delete(i);
            break;
          }
        break;
      }
      case TEditorNoteRequest::ReleaseNewest: {
        send(kNoteOffStatus, request.Note, 0);
        auto lock = VoiceList.Lock();
        for (int i = VoiceList.Count() - 1; i >= 0; --i) {
          TVornKvVoice* voice = VoiceList.Get(i);
          if (voice->NoteNumber == note && !voice->Released) {
            voice->Release();
            break;
          }
        }
        break;
      }
      case TEditorNoteRequest::Start: {
        TVornKvVoice* voice = nullptr;
        {
          auto lock = VoiceList.Lock();
          bool sounding = false;
          for (int i = 0; i < VoiceList.Count() && !sounding; ++i) sounding = VoiceList.Get(i)->NoteNumber == note;
          if (sounding) break;  // the key's auto-repeat, or the note already plays from MIDI
          voice = VoiceList.TakeFreeVoice();
        }
        send(kNoteOnStatus, request.Note, kKeyboardVelocity);
        if (voice == nullptr) break;  // every pooled voice plays: the host still hears of it
        // Not in the list yet: no other thread can reach this voice.
        voice->Create(voiceContext_);
        voice->NoteNumber = note;
        voice->Key = note;  // the editor's notes are not transposed
        voice->VelocityByte = kKeyboardVelocity;
        voice->NoteOn(static_cast<float>(NoteFrequency(note)), static_cast<float>(kKeyboardVelocity) / 128.0f);
        auto lock = VoiceList.Lock();
        if (VoiceList.Add(voice) < 0) VoiceList.ReturnFreeVoice(voice);
        break;
      }
    }
  }
  if (sent > 0 && Host() != nullptr) Host()->SendMidi(editorMidiOut_.data(), sent);
}

}  // namespace vornkv

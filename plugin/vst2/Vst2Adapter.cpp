// The VST 2 dispatcher and audio entry points of the plug-in.
#include "Vst2Adapter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "DenormalsOff.h"

namespace vornkv {
namespace {

// REAPER's extensions: the answer to "hasCockosExtensions", the vendor-specific query for
// the text of any value of a parameter, and the answer that says the query was served.
// The same bits hosts compare with on either width: 0xbeef0000, not sign-extended.
constexpr vst2::IntPtr kCockosExtensionsAnswer = static_cast<vst2::IntPtr>(0xbeef0000u);
constexpr vst2::IntPtr kCockosServed = 0xbeef;
// The value-text buffer of that query: larger than the nominal 8 bytes of opcode 7, so
// that whole words ("Absolute sine") reach a screen reader.
constexpr int kCockosDisplaySize = 64;

// Copies text into a host buffer of `size` bytes, terminator included, cut if too long,
// never inside a UTF-8 character.
vst2::IntPtr CopyString(void* destination, const std::string& text, int size) {
  if (destination == nullptr || size <= 0) return 0;
  std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
  if (length < text.size())
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  std::memcpy(destination, text.data(), length);
  static_cast<char*>(destination)[length] = '\0';
  return 1;
}

// The largest chunk taken from a host: far above any real bank, and a size beyond it is a
// host's mistake rather than a buffer to read.
constexpr vst2::IntPtr kMaxChunkSize = 64 << 20;

// Reads a host string of at most `size` bytes, stopping at its terminator.
std::string ReadString(const void* source, std::size_t size) {
  const auto* text = static_cast<const char*>(source);
  std::size_t length = 0;
  while (length < size && text[length] != '\0') ++length;
  return std::string(text, length);
}

// The longest text a string-to-parameter call is read to (a waveform's path at most).
constexpr std::size_t kLongestParameterText = 1024;

// Effect records of closed instances, kept until the library is unloaded. Each is a few
// hundred bytes; a host that keeps its pointer after close (a bridge tearing down on two
// threads, a host recovering from an error) reads a cleared magic and gets no answer.
void RetireEffectRecord(std::unique_ptr<vst2::Effect> record) {
  static std::mutex lock;
  static std::vector<std::unique_ptr<vst2::Effect>> retired;
  record->magic = 0;
  record->object = nullptr;
  record->user = nullptr;
  std::lock_guard guard(lock);
  retired.push_back(std::move(record));
}

}  // namespace

TVst2Adapter::~TVst2Adapter() { editor_.reset(); }

void TVst2Adapter::SetEditorFactory(TEditorFactory factory) {
  editorFactory_ = std::move(factory);
  if (editorFactory_) effect_.flags |= vst2::kFlagHasEditor;
  else effect_.flags &= ~vst2::kFlagHasEditor;
}

void TVst2Adapter::InitEffect() {
  const TEffectProperties& p = module_->Properties();
  effect_.magic = vst2::kEffectMagic;
  effect_.dispatcher = &DispatcherThunk;
  effect_.process = &ProcessThunk;
  effect_.setParameter = &SetParameterThunk;
  effect_.getParameter = &GetParameterThunk;
  effect_.numInputs = p.NumInputs;
  effect_.numOutputs = p.NumOutputs;
  effect_.flags = (p.HasEditor ? vst2::kFlagHasEditor : 0) | (p.CanMono ? vst2::kFlagCanMono : 0) |
                  (p.CanReplace ? vst2::kFlagCanReplacing : 0) | (p.IsSynth ? vst2::kFlagIsSynth : 0) |
                  (p.ProgramChunks ? vst2::kFlagProgramChunks : 0);
  effect_.ioRatio = 1.0f;
  effect_.object = this;
  effect_.user = module_.get();
  effect_.uniqueID = p.UniqueId;
  effect_.version = p.Version;
  effect_.processReplacing = &ProcessReplacingThunk;
  effect_.processDoubleReplacing = nullptr;
  RefreshCounts();
  module_->SetHost(this);
}

void TVst2Adapter::RefreshCounts() {
  effect_.numPrograms = module_->ProgramCount();
  effect_.numParams = std::max(module_->ParameterCount(), module_->Properties().DeclaredParameters);
}

TVst2Adapter* TVst2Adapter::From(vst2::Effect* effect) {
  if (effect == nullptr || effect->magic != vst2::kEffectMagic) return nullptr;
  return static_cast<TVst2Adapter*>(effect->object);
}

vst2::IntPtr TVst2Adapter::DispatcherThunk(vst2::Effect* effect, vst2::Int32 opcode, vst2::Int32 index,
                                           vst2::IntPtr value, void* ptr, float opt) {
  TVst2Adapter* adapter = From(effect);
  if (adapter == nullptr) return 0;
  if (opcode == vst2::kClose) {
    adapter->module_->VSTModuleClose();
    effect->magic = 0;  // a host that calls again after close finds no plug-in here
    // The record stays where the host's pointer points; the adapter's reference to it stays
    // valid while the module is destroyed.
    std::unique_ptr<vst2::Effect> record = std::move(adapter->record_);
    delete adapter;
    RetireEffectRecord(std::move(record));
    return 1;
  }
  return adapter->Dispatch(opcode, index, value, ptr, opt);
}

void TVst2Adapter::ProcessThunk(vst2::Effect* effect, float** inputs, float** outputs, vst2::Int32 frames) {
  if (TVst2Adapter* adapter = From(effect)) adapter->Process(inputs, outputs, frames, false);
}

void TVst2Adapter::ProcessReplacingThunk(vst2::Effect* effect, float** inputs, float** outputs,
                                         vst2::Int32 frames) {
  if (TVst2Adapter* adapter = From(effect)) adapter->Process(inputs, outputs, frames, true);
}

void TVst2Adapter::Process(float** inputs, float** outputs, vst2::Int32 frames, bool replacing) {
  if (outputs == nullptr || frames <= 0) return;
  const TDenormalsOff denormalsOff;  // the host's mode returns with the call
  module_->NoteAudioThread();
  // Replacing: the voices are mixed into a cleared channel, not into what the host left.
  if (replacing && outputs[0] != nullptr) std::fill(outputs[0], outputs[0] + frames, 0.0f);
  module_->VSTModuleProcess(inputs, outputs, frames);
}

void TVst2Adapter::SetParameterThunk(vst2::Effect* effect, vst2::Int32 index, float value) {
  TVst2Adapter* adapter = From(effect);
  if (adapter == nullptr || !adapter->module_->IsParameter(index) || !std::isfinite(value)) return;
  adapter->module_->SetParameterNormalized(index, std::clamp(value, 0.0f, 1.0f));
}

float TVst2Adapter::GetParameterThunk(vst2::Effect* effect, vst2::Int32 index) {
  TVst2Adapter* adapter = From(effect);
  if (adapter == nullptr || !adapter->module_->IsParameter(index)) return 0.0f;
  return adapter->module_->ParameterNormalized(index);
}

vst2::IntPtr TVst2Adapter::Dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr,
                                    float opt) {
  TVSTModule& m = *module_;
  switch (opcode) {
    case vst2::kOpen:
      m.VSTModuleOpen();
      RefreshCounts();
      return 0;
    case vst2::kSetProgram:
      if (value < 0 || value >= m.ProgramCount()) return 0;
      m.SetCurrentProgram(static_cast<int>(value));
      return 0;
    case vst2::kGetProgram:
      return m.CurrentProgram();
    case vst2::kSetProgramName:
      if (ptr == nullptr) return 0;
      // Up to 50 characters of up to four bytes each; the framework cuts by characters.
      m.SetProgramName(m.CurrentProgram(), ReadString(ptr, 4 * kProgramNameLength));
      return 0;
    case vst2::kGetProgramName:
      return CopyString(ptr, m.ProgramName(m.CurrentProgram()), vst2::kProgramNameSize);
    case vst2::kGetProgramNameIndexed:
      if (!m.IsProgram(index)) return 0;
      return CopyString(ptr, m.ProgramName(index), vst2::kProgramNameSize);
    case vst2::kGetParamLabel:
      if (!m.IsParameter(index)) return 0;
      return CopyString(ptr, m.ParameterLabel(index), vst2::kParamLabelSize);
    case vst2::kGetParamDisplay:
      if (!m.IsParameter(index)) return 0;
      return CopyString(ptr, m.ParameterDisplay(index, m.Parameter(index)), vst2::kParamDisplaySize);
    case vst2::kGetParamName:
      if (!m.IsParameter(index)) return 0;
      return CopyString(ptr, m.ParameterProperties(index).DisplayName, vst2::kParamNameSize);
    case vst2::kCanBeAutomated:
      return m.IsParameter(index) && !m.IsCommandParameter(index) ? 1 : 0;
    case vst2::kGetChunk:
      return GetChunk(index != 0, ptr);
    case vst2::kSetChunk:
      return SetChunk(index != 0, value, ptr);
    case vst2::kString2Parameter: {
      // ptr: a value typed in the parameter's own units, or one of its list's words.
      if (ptr == nullptr || !m.IsParameter(index) || m.IsCommandParameter(index)) return 0;
      const auto parsed = m.ParameterValueOfText(index, ReadString(ptr, kLongestParameterText));
      if (!parsed) return 0;
      m.SetParameter(index, *parsed);
      m.NoteOutsideChange();
      return 1;
    }
    case vst2::kSetSampleRate:
      return m.SetSampleRate(opt) ? 1 : 0;
    case vst2::kSetBlockSize:
      if (value > 0 && value <= 1 << 24) m.SetBlockSize(static_cast<int>(value));
      return 0;
    case vst2::kProcessEvents:
      return ProcessEvents(static_cast<const vst2::Events*>(ptr));
    case vst2::kGetInputProperties:
      return FillPinProperties(index, ptr, true);
    case vst2::kGetOutputProperties:
      return FillPinProperties(index, ptr, false);
    case vst2::kGetPlugCategory:
      return m.Properties().IsSynth ? vst2::kPlugCategorySynth : 0;
    case vst2::kGetEffectName:
      return CopyString(ptr, m.Properties().EffectName, vst2::kEffectNameSize);
    case vst2::kGetVendorString:
      return CopyString(ptr, m.Properties().VendorName, vst2::kVendorStringSize);
    case vst2::kGetProductString:
      return CopyString(ptr, m.Properties().ProductName, vst2::kProductStringSize);
    case vst2::kGetVendorVersion:
      return m.Properties().Version;
    case vst2::kVendorSpecific:
      return VendorSpecific(index, value, ptr, opt);
    case vst2::kCanDo:
      return CanDo(static_cast<const char*>(ptr));
    case vst2::kGetParameterProperties:
      return FillParameterProperties(index, ptr);
    case vst2::kGetVstVersion:
      return vst2::kVstVersion;
    case vst2::kIdentify:
      return vst2::FourChars('N', 'v', 'E', 'f');
    case vst2::kEditGetRect:
    case vst2::kEditOpen:
    case vst2::kEditClose:
    case vst2::kEditIdle:
    case vst2::kEditKeyDown:
    case vst2::kEditKeyUp:
      return EditorCall(opcode, index, value, ptr, opt);
    case vst2::kGetNumMidiInputChannels:
    case vst2::kGetNumMidiOutputChannels:
      return 16;
    default:
      return 0;
  }
}

vst2::IntPtr TVst2Adapter::ProcessEvents(const vst2::Events* events) {
  if (events == nullptr || events->numEvents <= 0) return 0;
  for (vst2::Int32 i = 0; i < events->numEvents; ++i) {
    const vst2::Event* event = events->events[i];
    if (event == nullptr || event->type != vst2::kEventMidi) continue;
    const auto* midi = reinterpret_cast<const vst2::MidiEvent*>(event);
    TMidiEvent message;
    message.Status = static_cast<std::uint8_t>(midi->midiData[0]);
    message.Data1 = static_cast<std::uint8_t>(midi->midiData[1]);
    message.Data2 = static_cast<std::uint8_t>(midi->midiData[2]);
    message.DeltaFrames = midi->deltaFrames;
    module_->VSTModuleQueueMidi(message);
  }
  return 1;
}

// index 0: the bank, 1: the current program. The text stays ours until the next call or
// close, as hosts expect.
vst2::IntPtr TVst2Adapter::GetChunk(bool currentProgramOnly, void* ptr) {
  if (ptr == nullptr) return 0;
  chunk_ = module_->GetChunk(currentProgramOnly);
  *static_cast<void**>(ptr) = chunk_.empty() ? nullptr : chunk_.data();
  return static_cast<vst2::IntPtr>(chunk_.size());
}

vst2::IntPtr TVst2Adapter::SetChunk(bool currentProgramOnly, vst2::IntPtr size, void* ptr) {
  if (ptr == nullptr || size <= 0 || size > kMaxChunkSize) return 0;
  if (!module_->SetChunk(currentProgramOnly, static_cast<const char*>(ptr), static_cast<std::size_t>(size))) return 0;
  // A bank may bring another number of slots: the host reads the counts again.
  const int programs = effect_.numPrograms;
  RefreshCounts();
  if (programs != effect_.numPrograms) CallHost(vst2::kHostIOChanged, 0, 0, nullptr, 0.0f);
  UpdateDisplay();
  return 1;
}

vst2::IntPtr TVst2Adapter::FillPinProperties(vst2::Int32 index, void* ptr, bool input) const {
  const int count = input ? module_->Properties().NumInputs : module_->Properties().NumOutputs;
  if (ptr == nullptr || index < 0 || index >= count) return 0;
  auto* pin = static_cast<vst2::PinProperties*>(ptr);
  std::memset(pin, 0, sizeof *pin);
  const std::string label = std::string(input ? "In " : "Out ") + std::to_string(index + 1);
  CopyString(pin->label, label, sizeof pin->label);
  CopyString(pin->shortLabel, label, sizeof pin->shortLabel);
  pin->flags = vst2::kPinIsActive | (index % 2 == 0 && index + 1 < count ? vst2::kPinIsStereo : 0);
  return 1;
}

vst2::IntPtr TVst2Adapter::FillParameterProperties(vst2::Int32 index, void* ptr) const {
  if (ptr == nullptr || !module_->IsParameter(index)) return 0;
  auto* properties = static_cast<vst2::ParameterProperties*>(ptr);
  std::memset(properties, 0, sizeof *properties);
  const std::string& name = module_->ParameterProperties(index).DisplayName;
  CopyString(properties->label, name, sizeof properties->label);
  CopyString(properties->shortLabel, name, sizeof properties->shortLabel);
  // Whole steps are told as steps of the host's 0..1, never as an integer range: a host
  // that takes an integer range for the control's own range sends its values (attack 39)
  // to setParameter unscaled, where only 0..1 has a meaning, so all but the first two
  // would read as the last. One step of 0..1 is one whole value of the list.
  int minimum = 0, maximum = 0;
  if (module_->ParameterIntegerRange(index, minimum, maximum) && maximum > minimum) {
    const int steps = maximum - minimum;
    properties->flags |= vst2::kParamUsesFloatStep;
    properties->stepFloat = 1.0f / static_cast<float>(steps);
    properties->smallStepFloat = properties->stepFloat;
    properties->largeStepFloat = static_cast<float>(std::max(1, steps / 10)) / static_cast<float>(steps);
  }
  return 1;
}

vst2::IntPtr TVst2Adapter::VendorSpecific(vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt) const {
  // REAPER's value-text query: value = parameter, opt = a normalised value, ptr = a buffer.
  // It asks with the opcode of "get parameter display" as index.
  if (index == vst2::kGetParamDisplay) {
    if (ptr == nullptr || value < 0 || value >= module_->ParameterCount() || !std::isfinite(opt)) return 0;
    const int parameter = static_cast<int>(value);
    const float own = module_->HostValue(parameter, opt);  // the value setting it would give
    CopyString(ptr, module_->ParameterDisplay(parameter, own), kCockosDisplaySize);
    return kCockosServed;
  }
  // Anything else is declined without writing: REAPER's parameter-range query (index
  // 0xdeadbef0) among them, whose ptr holds two doubles rather than a text buffer.
  return 0;
}

vst2::IntPtr TVst2Adapter::CanDo(const char* text) const {
  if (text == nullptr) return 0;
  const std::string query = ReadString(text, 256);
  if (query == "hasCockosExtensions") return kCockosExtensionsAnswer;
  const auto& list = module_->Properties().CanDo;
  return std::find(list.begin(), list.end(), query) != list.end() ? 1 : 0;
}

// The editor's opcodes. "Get rect" answers with a rectangle the adapter owns, valid until
// the next call; a host may ask before or after opening.
vst2::IntPtr TVst2Adapter::EditorCall(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr,
                                      float opt) {
  if (!editorFactory_) return 0;
  // Forwarded keys: a code and modifier bits outside any sensible range are no key.
  const int key = value >= 0 && value < 256 ? static_cast<int>(value) : 0;
  const int modifiers = std::isfinite(opt) && opt >= 0.0f && opt < 256.0f ? static_cast<int>(opt) : 0;
  switch (opcode) {
    case vst2::kEditGetRect: {
      if (ptr == nullptr) return 0;
      std::unique_ptr<TEditorWindow> probe;
      const TEditorWindow* window = editor_.get();
      if (window == nullptr) {
        probe = editorFactory_(*module_);
        window = probe.get();
      }
      if (window == nullptr) return 0;
      editorRect_ = vst2::Rect{0, 0, static_cast<vst2::Int16>(window->Height()), static_cast<vst2::Int16>(window->Width())};
      *static_cast<vst2::Rect**>(ptr) = &editorRect_;
      return 1;
    }
    case vst2::kEditOpen: {
      if (ptr == nullptr) return 0;
      editor_.reset();  // a host that opens twice gets one window
      auto window = editorFactory_(*module_);
      if (!window || !window->Open(ptr)) return 0;
      editor_ = std::move(window);
      return 1;
    }
    case vst2::kEditClose:
      editor_.reset();
      return 1;
    case vst2::kEditKeyDown:
      return editor_ && editor_->ForwardedKeyDown(index, key, modifiers) ? 1 : 0;
    case vst2::kEditKeyUp:
      return editor_ && editor_->ForwardedKeyUp(index, key, modifiers) ? 1 : 0;
    default:  // idle: the editor does its work on key events; nothing to do here
      return 0;
  }
}

vst2::IntPtr TVst2Adapter::CallHost(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr,
                                    float opt) {
  return host_ == nullptr ? 0 : host_(&effect_, opcode, index, value, ptr, opt);
}

void TVst2Adapter::BeginEdit(int index) { CallHost(vst2::kHostBeginEdit, index, 0, nullptr, 0.0f); }
void TVst2Adapter::Automate(int index, float normalized) {
  CallHost(vst2::kHostAutomate, index, 0, nullptr, normalized);
}
void TVst2Adapter::EndEdit(int index) { CallHost(vst2::kHostEndEdit, index, 0, nullptr, 0.0f); }
void TVst2Adapter::UpdateDisplay() { CallHost(vst2::kHostUpdateDisplay, 0, 0, nullptr, 0.0f); }

// MIDI out, in batches on the stack: the audio call must not allocate.
void TVst2Adapter::SendMidi(const TMidiEvent* events, int count) {
  constexpr int kBatch = 32;
  struct {
    vst2::Int32 numEvents;
    vst2::IntPtr reserved;
    vst2::Event* events[kBatch];
  } list{};
  vst2::MidiEvent midi[kBatch]{};
  for (int done = 0; done < count; done += kBatch) {
    const int n = count - done < kBatch ? count - done : kBatch;
    for (int i = 0; i < n; ++i) {
      const TMidiEvent& event = events[done + i];
      midi[i] = vst2::MidiEvent{};
      midi[i].type = vst2::kEventMidi;
      midi[i].byteSize = static_cast<vst2::Int32>(sizeof(vst2::MidiEvent));
      midi[i].deltaFrames = event.DeltaFrames;
      midi[i].midiData[0] = static_cast<char>(event.Status);
      midi[i].midiData[1] = static_cast<char>(event.Data1);
      midi[i].midiData[2] = static_cast<char>(event.Data2);
      list.events[i] = reinterpret_cast<vst2::Event*>(&midi[i]);
    }
    list.numEvents = n;
    CallHost(vst2::kHostProcessEvents, 0, 0, &list, 0.0f);
  }
}

}  // namespace vornkv

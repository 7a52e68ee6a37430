// The host callback and the plug-in instance wrapper.
#include "HostedPlugin.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vornkv::render {
namespace {

// Which host answers for which effect. During the entry call the effect is not known yet,
// so calls with an unknown effect go to the host that is creating one on this thread.
std::mutex registryMutex;
// Pairs each effect with the host that answers for it. Create adds an entry only after the effect
// passes its checks, Close removes it, and lookups scan the whole list under the mutex.
std::vector<std::pair<vst2::Effect*, TVst2Host*>> registry;
// Set only for the length of the entry call in Create, and per thread. A callback made from
// another thread during that call finds no host here.
thread_local TVst2Host* creatingHost = nullptr;

// The registry is searched only for a non-null effect. If the effect is null or not registered,
// the answer is the host creating an effect on this thread, and that is null outside Create.
TVst2Host* HostOf(vst2::Effect* effect) {
  if (effect != nullptr) {
    std::lock_guard lock(registryMutex);
    for (const auto& [known, host] : registry)
      if (known == effect) return host;
  }
  return creatingHost;
}

void Register(vst2::Effect* effect, TVst2Host* host) {
  std::lock_guard lock(registryMutex);
  registry.emplace_back(effect, host);
}

void Unregister(vst2::Effect* effect) {
  std::lock_guard lock(registryMutex);
  std::erase_if(registry, [effect](const auto& entry) { return entry.first == effect; });
}

// Copies at most 63 bytes and always writes the terminator. "vornkv-render" (13 bytes) therefore
// arrives whole, while a 100-byte text would be cut to 63. A null destination answers 0.
vst2::IntPtr CopyHostString(void* destination, const char* text) {
  if (destination == nullptr) return 0;
  constexpr std::size_t kNominal = 64;  // host vendor and product strings
  const std::size_t length = std::min(std::strlen(text), kNominal - 1);
  std::memcpy(destination, text, length);
  static_cast<char*>(destination)[length] = '\0';
  return 1;
}

// What this host can do for a plug-in that asks (host opcode 37).
bool HostCanDo(const char* text) {
  if (text == nullptr) return false;
  static constexpr const char* kYes[] = {"sendVstEvents", "sendVstMidiEvent", "receiveVstEvents",
                                         "receiveVstMidiEvent"};
  return std::any_of(std::begin(kYes), std::end(kYes),
                     [text](const char* yes) { return std::strncmp(text, yes, 64) == 0; });
}

}  // namespace

// Each getter takes the same lock the callback takes, and the vector is returned by value, so a
// reader gets a snapshot while the plug-in may still be reporting from another thread.
std::vector<TVst2Host::TAutomation> TVst2Host::Automations() const {
  std::lock_guard lock(mutex_);
  return automations_;
}
int TVst2Host::BeginEdits() const {
  std::lock_guard lock(mutex_);
  return beginEdits_;
}
int TVst2Host::EndEdits() const {
  std::lock_guard lock(mutex_);
  return endEdits_;
}
int TVst2Host::MidiEventsOut() const {
  std::lock_guard lock(mutex_);
  return midiEventsOut_;
}

vst2::IntPtr TVst2Host::Callback(vst2::Effect* effect, vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value,
                                 void* ptr, float opt) {
  TVst2Host* host = HostOf(effect);
  // With no host to ask, only the version query gets an answer (2400), and every other opcode gets
  // 0.
  if (host == nullptr) return opcode == vst2::kHostVersion ? kHostVersion : 0;
  return host->Answer(opcode, index, value, ptr, opt);
}

vst2::IntPtr TVst2Host::Answer(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr, void* ptr, float opt) {
  switch (opcode) {
    case vst2::kHostAutomate: {
      std::lock_guard lock(mutex_);
      // The parameter index comes in `index` and its new value in `opt`. Entries are kept in
      // arrival order, duplicates included.
      automations_.push_back({index, opt});
      return 0;
    }
    case vst2::kHostBeginEdit: {
      std::lock_guard lock(mutex_);
      ++beginEdits_;
      return 1;
    }
    case vst2::kHostEndEdit: {
      std::lock_guard lock(mutex_);
      ++endEdits_;
      return 1;
    }
    case vst2::kHostProcessEvents: {
      const auto* events = static_cast<const vst2::Events*>(ptr);
      // Only the count of events is added up; their types are not examined. A null or empty list
      // answers 0 and records nothing.
      if (events == nullptr || events->numEvents <= 0) return 0;
      std::lock_guard lock(mutex_);
      midiEventsOut_ += events->numEvents;
      return 1;
    }
    case vst2::kHostVersion:
      return kHostVersion;
    case vst2::kHostGetSampleRate:
      // The fractional part is cut off, so 44100.0 answers 44100.
      return static_cast<vst2::IntPtr>(SampleRate);
    case vst2::kHostGetBlockSize:
      return BlockSize;
    case vst2::kHostGetVendorString:
      return CopyHostString(ptr, "Vornsoft");
    case vst2::kHostGetProductString:
      return CopyHostString(ptr, "vornkv-render");
    case vst2::kHostGetVendorVersion:
      return 1000;
    case vst2::kHostCanDo:
      return HostCanDo(static_cast<const char*>(ptr)) ? 1 : 0;
    case vst2::kHostGetLanguage:
      return 1;  // English
    default:
      return 0;  // not offered: no time info, no window, unknown opcodes
  }
}

std::unique_ptr<TPluginInstance> TPluginInstance::Create(const TPluginLibrary& library, TVst2Host& host,
                                                         std::string& error) {
  const EntryProc entry = library.Entry();
  if (entry == nullptr) {
    error = library.Path() + " exports neither VSTPluginMain nor main: not a VST 2 plug-in";
    return nullptr;
  }
  // The previous value is saved and restored so that a Create nested inside another entry call on
  // the same thread gives the outer host back afterwards.
  TVst2Host* const outer = creatingHost;
  creatingHost = &host;
  vst2::Effect* effect = entry(&TVst2Host::Callback);
  creatingHost = outer;
  if (effect == nullptr) {
    error = library.Path() + ": the plug-in refused to start (its entry point returned no effect)";
    return nullptr;
  }
  // An effect that fails these checks is neither registered nor closed; only the error is set.
  if (effect->magic != vst2::kEffectMagic || effect->dispatcher == nullptr) {
    error = library.Path() + ": the entry point returned something that is not a VST 2 effect";
    return nullptr;
  }
  // Registration happens after the entry call returns. Callbacks made during that call were
  // already served through `creatingHost`.
  Register(effect, &host);
  return std::unique_ptr<TPluginInstance>(new TPluginInstance(effect, host));
}

TPluginInstance::~TPluginInstance() { Close(); }

vst2::IntPtr TPluginInstance::Dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr,
                                       float opt) {
  // Once Close has run, every dispatch answers 0 without reaching the plug-in.
  if (effect_ == nullptr) return 0;
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::string TPluginInstance::String(vst2::Int32 opcode, vst2::Int32 index) {
  // Far larger than any nominal size: plug-ins that overrun still land inside it.
  char buffer[512] = {};
  // A result counts as empty only when the call returns 0 and also leaves the buffer blank. Text
  // written alongside a 0 return is kept, and the last byte is forced to zero before the copy.
  if (Dispatch(opcode, index, 0, buffer) == 0 && buffer[0] == '\0') return {};
  buffer[sizeof buffer - 1] = '\0';
  return buffer;
}

void TPluginInstance::Open() {
  // Open comes first. The sample rate travels in `opt` as a float, and the block size travels in
  // `value`.
  Dispatch(vst2::kOpen);
  Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, static_cast<float>(host_.SampleRate));
  Dispatch(vst2::kSetBlockSize, 0, host_.BlockSize);
}

void TPluginInstance::Close() {
  if (effect_ == nullptr) return;
  // `effect_` is cleared before kClose is sent, so a second Close, or any Dispatch made during the
  // close, sees null and does nothing. Unregistering comes after kClose, so callbacks made while
  // closing still find their host.
  vst2::Effect* effect = std::exchange(effect_, nullptr);
  effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f);
  Unregister(effect);
}

void TPluginInstance::Process(float** inputs, float** outputs, int frames) {
  if (effect_ == nullptr || frames <= 0) return;
  // The replacing path needs both the flag and a non-null function; without either, the
  // accumulating path is used.
  if (CanReplace() && effect_->processReplacing != nullptr) {
    effect_->processReplacing(effect_, inputs, outputs, frames);
    return;
  }
  // The accumulating call adds into `outputs`, so the first numOutputs buffers are zeroed for
  // `frames` samples first. The caller must supply that many buffers.
  for (int c = 0; c < effect_->numOutputs; ++c) std::fill(outputs[c], outputs[c] + frames, 0.0f);
  if (effect_->process != nullptr) effect_->process(effect_, inputs, outputs, frames);
}

}  // namespace vornkv::render

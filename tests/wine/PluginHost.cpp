// The host side: loading, the host callback and the guarded string calls.
#include "PluginHost.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace wine_test {
namespace {

// Every byte of a CallString buffer starts as this value, so any byte that differs afterwards was
// written by the plug-in.
constexpr unsigned char kGuard = 0xA5;
// CallString offsets into a buffer of this size by its limit, so a limit must not exceed 1024.
constexpr std::size_t kGuardedBufferSize = 1024;

// The host callback: a 2.4 host at 44.1 kHz with 512-frame blocks; everything else unknown.
vst2::IntPtr VST2_CALL HostCallback(vst2::Effect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
  // Only these three queries get an answer; any other opcode returns 0.
  switch (opcode) {
    case vst2::kHostVersion: return 2400;
    case vst2::kHostGetSampleRate: return 44100;
    case vst2::kHostGetBlockSize: return 512;
    default: return 0;
  }
}

}  // namespace

// A failed load leaves module_ null, which IsLoaded reports and which makes Export and Entry
// return null.
TPluginLibrary::TPluginLibrary(const std::wstring& path) : module_(LoadLibraryW(path.c_str())) {}

TPluginLibrary::~TPluginLibrary() {
  // Copying is deleted, so each loaded handle is freed by exactly one object.
  if (module_ != nullptr) FreeLibrary(module_);
}

FARPROC TPluginLibrary::Export(const char* name) const {
  return module_ == nullptr ? nullptr : GetProcAddress(module_, name);
}

TPluginEntry TPluginLibrary::Entry() const {
  // VSTPluginMain is tried first; a null result when neither export exists leaves the instance
  // without an effect.
  FARPROC entry = Export("VSTPluginMain");
  if (entry == nullptr) entry = Export("main");
  return reinterpret_cast<TPluginEntry>(reinterpret_cast<void*>(entry));
}

TPluginInstance::TPluginInstance(const TPluginLibrary& library, vst2::HostCallback host) : effect_(nullptr) {
  // A null host selects HostCallback; with no entry point effect_ stays null and IsValid is false.
  if (TPluginEntry entry = library.Entry()) effect_ = entry(host != nullptr ? host : &HostCallback);
}

TPluginInstance::~TPluginInstance() {
  // Only an effect that was created is closed.
  if (effect_ != nullptr) effect_->dispatcher(effect_, vst2::kClose, 0, 0, nullptr, 0.0f);
}

vst2::IntPtr TPluginInstance::Dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr,
                                       float opt) {
  // effect_ is not checked here: callers test IsValid before dispatching.
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void TPluginInstance::Resume(float sampleRate, int blockSize) {
  // The rate travels in opt and the block size in value; kMainsChanged with value 1 switches the
  // effect on before processing starts.
  Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, sampleRate);
  Dispatch(vst2::kSetBlockSize, 0, blockSize);
  Dispatch(vst2::kMainsChanged, 0, 1);
  Dispatch(vst2::kStartProcess);
}

TStringCall CallString(TPluginInstance& plugin, vst2::Int32 opcode, vst2::Int32 index, std::size_t limit) {
  std::array<char, kGuardedBufferSize> buffer;
  buffer.fill(static_cast<char>(kGuard));
  TStringCall call;
  call.Result = plugin.Dispatch(opcode, index, 0, buffer.data());
  const auto isGuard = [](char c) { return static_cast<unsigned char>(c) == kGuard; };
  // With limit 64, a plug-in that writes 70 bytes changes byte 64, so WithinLimit becomes false.
  call.WithinLimit = std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(limit), buffer.end(), isGuard);
  // True only when the whole buffer still holds the guard, as after a call that ignores the
  // buffer.
  call.Untouched = std::all_of(buffer.begin(), buffer.end(), isGuard);
  const char* begin = buffer.data();
  // The terminator is looked for only in the first limit bytes.
  const char* end = static_cast<const char*>(std::memchr(begin, '\0', limit));
  call.Terminated = end != nullptr;
  // Without a terminator all limit bytes become Text, guard bytes included when nothing was
  // written there.
  call.Text.assign(begin, end != nullptr ? end : begin + limit);
  return call;
}

}  // namespace wine_test

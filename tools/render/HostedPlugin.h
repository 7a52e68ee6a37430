// The host side of the VST 2 interface: the host callback (what a plug-in may ask of its
// host) and one created plug-in instance with safe wrappers for the calls a host makes.
// One thread drives an instance; the callback may be called from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PluginLibrary.h"
#include "Vst2Abi.h"

namespace vornkv::render {

// Answers the plug-in's callbacks and records what the plug-in reported.
class TVst2Host {
 public:
  static constexpr vst2::Int32 kHostVersion = 2400;

  double SampleRate = 44100.0;
  int BlockSize = 512;

  struct TAutomation {
    int Index;
    float Value;
  };
  // What the plug-in reported: automation (opcode 0), begin/end edit, MIDI sent to the host.
  std::vector<TAutomation> Automations() const;
  int BeginEdits() const;
  int EndEdits() const;
  int MidiEventsOut() const;

  // The callback handed to every plug-in's entry point.
  static vst2::IntPtr VST2_CALL Callback(vst2::Effect* effect, vst2::Int32 opcode, vst2::Int32 index,
                                         vst2::IntPtr value, void* ptr, float opt);

 private:
  friend class TPluginInstance;
  vst2::IntPtr Answer(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt);

  mutable std::mutex mutex_;
  std::vector<TAutomation> automations_;
  int beginEdits_ = 0;
  int endEdits_ = 0;
  int midiEventsOut_ = 0;
};

// One plug-in instance created through the library's entry point. Closing (opcode 1) frees
// it; the destructor closes an instance that is still open.
class TPluginInstance {
 public:
  // Null with a reason in `error` if the entry point is missing or returns no valid effect.
  static std::unique_ptr<TPluginInstance> Create(const TPluginLibrary& library, TVst2Host& host,
                                                 std::string& error);
  ~TPluginInstance();
  TPluginInstance(const TPluginInstance&) = delete;
  TPluginInstance& operator=(const TPluginInstance&) = delete;

  vst2::Effect& Effect() { return *effect_; }
  TVst2Host& Host() { return host_; }
  bool IsOpen() const { return effect_ != nullptr; }

  vst2::IntPtr Dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                        float opt = 0.0f);
  // A string call (name, label, display, vendor…) into a roomy zeroed buffer, terminated
  // whatever the plug-in wrote; empty when the call fails.
  std::string String(vst2::Int32 opcode, vst2::Int32 index = 0);

  // Open, then tell the plug-in the host's sample rate and block size.
  void Open();
  // Suspend and free the plug-in (opcode 1). Safe to call twice.
  void Close();

  bool CanReplace() const { return (effect_->flags & vst2::kFlagCanReplacing) != 0; }
  // The replacing call when offered, else the accumulating call into cleared buffers.
  void Process(float** inputs, float** outputs, int frames);

 private:
  TPluginInstance(vst2::Effect* effect, TVst2Host& host) : effect_(effect), host_(host) {}
  vst2::Effect* effect_;
  TVst2Host& host_;
};

}  // namespace vornkv::render

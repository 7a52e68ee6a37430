// Adapts one module to the VST 2 binary interface: owns the effect record, checks every
// host call (bad index or null pointer: a fallback value, never a crash) and forwards it.
// Threads: the dispatcher and parameter calls arrive on the host's window or audio thread;
// process calls on the audio thread.
#pragma once

#include <memory>
#include <string>

#include "EditorWindow.h"
#include "HostCallbacks.h"
#include "Platform.h"
#include "VSTModule.h"
#include "Vst2Abi.h"

namespace vornkv {

class TVst2Adapter final : public THostCallbacks {
 public:
  // The module is built once the platform exists, since it keeps a reference to it.
  template <typename ModuleFactory>
  TVst2Adapter(vst2::HostCallback host, std::unique_ptr<TPlatform> platform, ModuleFactory makeModule)
      : host_(host), platform_(std::move(platform)), module_(makeModule(*platform_)) {
    InitEffect();
  }
  ~TVst2Adapter() override;

  vst2::Effect* Effect() { return &effect_; }
  TVSTModule& Module() { return *module_; }

  // Gives the plug-in a window: the effect then reports an editor. Without a factory (the
  // Linux library) it reports none and refuses to open one.
  void SetEditorFactory(TEditorFactory factory);

  // THostCallbacks
  void BeginEdit(int index) override;
  void Automate(int index, float normalized) override;
  void EndEdit(int index) override;
  void UpdateDisplay() override;
  void SendMidi(const TMidiEvent* events, int count) override;

 private:
  static TVst2Adapter* From(vst2::Effect* effect);
  static vst2::IntPtr VST2_CALL DispatcherThunk(vst2::Effect* effect, vst2::Int32 opcode, vst2::Int32 index,
                                                vst2::IntPtr value, void* ptr, float opt);
  static void VST2_CALL ProcessThunk(vst2::Effect* effect, float** inputs, float** outputs, vst2::Int32 frames);
  static void VST2_CALL ProcessReplacingThunk(vst2::Effect* effect, float** inputs, float** outputs,
                                              vst2::Int32 frames);
  // The audio call both entry points share; `replacing` clears channel 0 first.
  void Process(float** inputs, float** outputs, vst2::Int32 frames, bool replacing);
  static void VST2_CALL SetParameterThunk(vst2::Effect* effect, vst2::Int32 index, float value);
  static float VST2_CALL GetParameterThunk(vst2::Effect* effect, vst2::Int32 index);

  void InitEffect();
  void RefreshCounts();
  vst2::IntPtr Dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt);
  vst2::IntPtr ProcessEvents(const vst2::Events* events);
  vst2::IntPtr GetChunk(bool currentProgramOnly, void* ptr);
  vst2::IntPtr SetChunk(bool currentProgramOnly, vst2::IntPtr size, void* ptr);
  vst2::IntPtr FillPinProperties(vst2::Int32 index, void* ptr, bool input) const;
  vst2::IntPtr FillParameterProperties(vst2::Int32 index, void* ptr) const;
  vst2::IntPtr VendorSpecific(vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt) const;
  vst2::IntPtr CanDo(const char* text) const;
  vst2::IntPtr EditorCall(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt);
  vst2::IntPtr CallHost(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt);

  vst2::HostCallback host_;
  // The record the host holds. It outlives the adapter: at close it is retired (its magic
  // cleared) rather than freed, so that a host calling again after close is answered
  // nothing instead of reaching freed memory.
  std::unique_ptr<vst2::Effect> record_ = std::make_unique<vst2::Effect>();
  vst2::Effect& effect_ = *record_;
  std::string chunk_;  // the last chunk handed to the host
  std::unique_ptr<TPlatform> platform_;
  std::unique_ptr<TVSTModule> module_;  // destroyed before the platform it refers to
  TEditorFactory editorFactory_;
  std::unique_ptr<TEditorWindow> editor_;  // the open window; destroyed before the module
  vst2::Rect editorRect_{};               // what "editor get rect" points the host at
};

}  // namespace vornkv

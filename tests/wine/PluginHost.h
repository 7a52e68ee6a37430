// Loads the plug-in DLL the way a Windows host does and drives one effect through the
// VST 2 binary interface only.
#pragma once

#include <windows.h>

#include <string>

#include "Vst2Abi.h"

namespace wine_test {

using TPluginEntry = vst2::Effect*(VST2_CALL*)(vst2::HostCallback host);

class TPluginLibrary {
 public:
  explicit TPluginLibrary(const std::wstring& path);
  ~TPluginLibrary();
  TPluginLibrary(const TPluginLibrary&) = delete;
  TPluginLibrary& operator=(const TPluginLibrary&) = delete;

  bool IsLoaded() const { return module_ != nullptr; }
  HMODULE Module() const { return module_; }
  FARPROC Export(const char* name) const;
  // VSTPluginMain, or main for a library that has only the old name.
  TPluginEntry Entry() const;

 private:
  HMODULE module_;
};

// One effect from the entry point; closed through the dispatcher when it goes.
class TPluginInstance {
 public:
  // `host` answers the plug-in's calls; the default one is a plain 2.4 host.
  explicit TPluginInstance(const TPluginLibrary& library, vst2::HostCallback host = nullptr);
  ~TPluginInstance();
  TPluginInstance(const TPluginInstance&) = delete;
  TPluginInstance& operator=(const TPluginInstance&) = delete;

  vst2::Effect* Effect() const { return effect_; }
  bool IsValid() const { return effect_ != nullptr; }
  vst2::IntPtr Dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                        float opt = 0.0f);
  void SetParameter(int index, float value) { effect_->setParameter(effect_, index, value); }
  float GetParameter(int index) { return effect_->getParameter(effect_, index); }
  // What a host does before it plays: rate, block size, resume, start.
  void Resume(float sampleRate, int blockSize);

 private:
  vst2::Effect* effect_;
};

// A string call into a buffer filled with a guard pattern.
struct TStringCall {
  vst2::IntPtr Result = 0;
  std::string Text;        // up to the terminator (or the limit)
  bool Terminated = false;  // a terminator within the limit
  bool WithinLimit = true;  // nothing written at or past the limit
  bool Untouched = true;    // nothing written at all
};
TStringCall CallString(TPluginInstance& plugin, vst2::Int32 opcode, vst2::Int32 index, std::size_t limit);

}  // namespace wine_test

// Loads a VST 2 plug-in binary (a .so on Linux, a .dll on Windows) from a UTF-8 path and
// finds its entry point: VSTPluginMain, or `main` for old plug-ins.
#pragma once

#include <memory>
#include <string>

#include "Vst2Abi.h"

namespace vornkv::render {

using EntryProc = vst2::Effect*(VST2_CALL*)(vst2::HostCallback host);

class TPluginLibrary {
 public:
  // Null with a readable reason in `error` when the file cannot be loaded.
  static std::unique_ptr<TPluginLibrary> Load(const std::string& utf8Path, std::string& error);
  ~TPluginLibrary();
  TPluginLibrary(const TPluginLibrary&) = delete;
  TPluginLibrary& operator=(const TPluginLibrary&) = delete;

  // VSTPluginMain, else main; null when the library exports neither.
  EntryProc Entry() const;
  const std::string& Path() const { return path_; }

 private:
  TPluginLibrary(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  using AnyProc = void (*)();
  AnyProc Symbol(const char* name) const;

  void* handle_;
  std::string path_;
};

}  // namespace vornkv::render

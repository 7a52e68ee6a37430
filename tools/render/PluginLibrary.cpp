// The one place that knows how each system loads a library: dlopen/dlsym on Linux,
// LoadLibraryExW/GetProcAddress on Windows (wide API, so every UTF-8 path works).
#include "PluginLibrary.h"

#if defined(_WIN32)
#include <windows.h>

#include "Portable.h"
#else
#include <dlfcn.h>
#endif

namespace vornkv::render {

#if defined(_WIN32)

std::unique_ptr<TPluginLibrary> TPluginLibrary::Load(const std::string& utf8Path, std::string& error) {
  const std::wstring wide = Utf8ToWide(utf8Path);
  // A full path, and the plug-in's own folder searched first for the DLLs it needs.
  wchar_t full[4096];
  const DWORD length = GetFullPathNameW(wide.c_str(), 4096, full, nullptr);
  const std::wstring path = length > 0 && length < 4096 ? std::wstring(full, length) : wide;
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    error = "cannot load " + utf8Path + ": " + LastSystemError();
    return nullptr;
  }
  return std::unique_ptr<TPluginLibrary>(new TPluginLibrary(module, utf8Path));
}

TPluginLibrary::~TPluginLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

TPluginLibrary::AnyProc TPluginLibrary::Symbol(const char* name) const {
  // Through void(*)(), the one function type that converts to any other without a warning.
  return reinterpret_cast<AnyProc>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

#else

std::unique_ptr<TPluginLibrary> TPluginLibrary::Load(const std::string& utf8Path, std::string& error) {
  // dlopen searches the library path for a bare name; a user means the file in this folder.
  const std::string path = utf8Path.find('/') == std::string::npos ? "./" + utf8Path : utf8Path;
  // The code stays mapped until the process ends (RTLD_NODELETE): a plug-in may leave
  // threads, exit handlers or its static runtime's allocations behind, and unmapping it
  // first turns those into crashes at exit or leaks with no owner.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = "cannot load " + utf8Path + ": " + (reason != nullptr ? reason : "unknown reason");
    return nullptr;
  }
  return std::unique_ptr<TPluginLibrary>(new TPluginLibrary(handle, utf8Path));
}

TPluginLibrary::~TPluginLibrary() { dlclose(handle_); }

TPluginLibrary::AnyProc TPluginLibrary::Symbol(const char* name) const {
  return reinterpret_cast<AnyProc>(dlsym(handle_, name));
}

#endif

EntryProc TPluginLibrary::Entry() const {
  AnyProc entry = Symbol("VSTPluginMain");
  if (entry == nullptr) entry = Symbol("main");
  return reinterpret_cast<EntryProc>(entry);
}

}  // namespace vornkv::render

// The library's entry point: VSTPluginMain (and main, for old hosts) creates one module
// with its platform and adapter and hands the effect record to the host, or null.
#include <memory>
#include <new>

#include "VornKvModule.h"
#include "vst2/Vst2Adapter.h"
#if defined(_WIN32)
#include "Win32EditorWindow.h"
#endif

namespace {

vst2::Effect* CreateEffect(vst2::HostCallback host) noexcept {
  try {
    auto* adapter = new vornkv::TVst2Adapter(host, vornkv::CreateSystemPlatform(), [](vornkv::TPlatform& platform) {
      return std::make_unique<vornkv::TVSTSSModule>(platform);
    });
#if defined(_WIN32)
    // The window exists on Windows only; elsewhere the plug-in reports no editor and hosts
    // show their own list of the parameters, which speaks in words.
    adapter->SetEditorFactory([](vornkv::TVSTModule& module) -> std::unique_ptr<vornkv::TEditorWindow> {
      return std::make_unique<vornkv::TWin32EditorWindow>(static_cast<vornkv::TVSTSSModule&>(module));
    });
#endif
    return adapter->Effect();  // freed by the adapter itself on the host's close call
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

#if defined(_WIN32)
// Exported under both names by VornKv.def.
extern "C" vst2::Effect* VST2_CALL VSTPluginMain(vst2::HostCallback host) { return CreateEffect(host); }
#else
extern "C" __attribute__((visibility("default"))) vst2::Effect* VSTPluginMain(vst2::HostCallback host) {
  return CreateEffect(host);
}
// Old hosts look for "main"; C++ reserves that name, so the symbol is given by its label.
extern "C" __attribute__((visibility("default"))) vst2::Effect* VSTPluginMainLegacy(vst2::HostCallback host)
    __asm__("main");
extern "C" vst2::Effect* VSTPluginMainLegacy(vst2::HostCallback host) { return CreateEffect(host); }
#endif

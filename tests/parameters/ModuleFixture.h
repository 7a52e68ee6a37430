// An opened module on the recording platform, with its folders in a fresh temp folder,
// and a host double that records what the module reports to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "HostCallbacks.h"
#include "TempFolder.h"
#include "VornKvModule.h"

namespace vornkv {

class TRecordingHost final : public THostCallbacks {
 public:
  struct TCall {
    std::string What;  // "begin", "automate", "end", "update"
    int Index;
    float Value;
  };
  void BeginEdit(int index) override { Calls.push_back({"begin", index, 0.0f}); }
  void Automate(int index, float normalized) override { Calls.push_back({"automate", index, normalized}); }
  void EndEdit(int index) override { Calls.push_back({"end", index, 0.0f}); }
  void UpdateDisplay() override { Calls.push_back({"update", 0, 0.0f}); }
  std::vector<TCall> Calls;
};

struct TOpenedModule {
  TTempFolder Root;
  TFakePlatform Platform;
  std::unique_ptr<TVSTSSModule> Module;

  TOpenedModule() {
    Platform.Documents = Root.MakeFolder("Documents");
    Platform.Temp = Root.MakeFolder("Temp");
    Module = std::make_unique<TVSTSSModule>(Platform);
    Module->VSTModuleOpen();
    Platform.Cues.clear();
  }

  TVSTSSModule& M() { return *Module; }
  TOscilatorSettings Osc(int k) const { return Module->OscilatorSettings(k); }
  // Sets an oscillator's type directly through its row (value ≥ 0 reaches only that one).
  void SetType(int k, int type) { Module->SetParameter(100 * k, static_cast<float>(type)); }
};

}  // namespace vornkv

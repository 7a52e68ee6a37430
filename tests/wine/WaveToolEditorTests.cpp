// The wave tool as a user reaches it: the plug-in's editor opened by the host, real key
// presses only (SendInput from a second thread) down to "Wav file...", Enter, the fixture
// chosen in "Open file", cycle 3, T, save; then the next instance of the plug-in offers
// the saved KVWav000 as a sample.
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>

#include "Scenario.h"
#include "WaveToolDriver.h"
#include "WineTest.h"
#include "WineTests.h"

namespace wine_test {
namespace {

// Handles this thread's messages (the editor's, and the tool's inside its modal loop)
// until `done` is set or `milliseconds` passed.
void PumpUntil(const std::atomic<bool>& done, DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  MSG message;
  while (!done && static_cast<int>(end - GetTickCount()) > 0) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// The window that has the keyboard focus on the host's thread (this thread has none).
HWND FocusOf(HWND host) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(host, nullptr), &info) ? info.hwndFocus : nullptr;
}

// The user's keys, from the editor's first list to the tool closed again.
void DriveFromEditor(HWND host, const std::wstring& fixture) {
  TypeKeys(host, {{VK_END}, {VK_UP}, {VK_RETURN}});  // List1: "Save program", "Wav file...", open the tool
  const HWND tool = WaitForWindow(L"VornKvWaveTool", L"Wav file");
  if (!Check(tool != nullptr, "Enter on \"Wav file...\" opened the \"Wav file\" window")) return;
  const TToolControls controls = ControlsOf(tool);
  if (!Check(controls.Found, "four check lists")) {
    PostMessageW(tool, WM_CLOSE, 0, 0);
    return;
  }
  std::thread answer([&] { AnswerOpenDialog(fixture); });
  TypeKeys(tool, {{VK_RETURN}});  // "Open file..."
  answer.join();
  for (int i = 0; i < 100 && ListView_GetItemCount(controls.Lists[1]) < 5; ++i) Sleep(20);
  Check(ListView_GetItemCount(controls.Lists[1]) == 5, "five cycles found");
  // The focus is on the first points: Tab to the last points, Home (cycle 1), Tab to the
  // sample list, Right twice (cycle 3), T; Tab past "Play loop" to the options, down to
  // "Save KVWav000", Enter.
  TypeKeys(tool, {{VK_TAB}, {VK_HOME}, {VK_TAB}, {VK_RIGHT}, {VK_RIGHT}, {'T'}, {VK_TAB}, {VK_TAB}, {VK_DOWN}, {VK_DOWN}});
  Check(ItemText(controls.Lists[3], 0) == L"3", "the sample list shows cycle " + Utf8(ItemText(controls.Lists[3], 0)));
  Check(ItemText(controls.Lists[0], 2) == L"Save KVWav000", "option 3 reads " + Utf8(ItemText(controls.Lists[0], 2)));
  TypeKeys(tool, {{VK_RETURN}});
  Check(ItemText(controls.Lists[0], 2) == L"Save KVWav001", "then " + Utf8(ItemText(controls.Lists[0], 2)));
  TypeKeys(tool, {{VK_F4, false, true}});  // Alt+F4
  if (!Check(WaitUntilGone(tool, 3000), "Alt+F4 closed the tool")) PostMessageW(tool, WM_CLOSE, 0, 0);
  // The keys are the editor's again: the focus is on the list that opened the tool, and Up
  // moves it from "Wav file..." to "Osc 8".
  const HWND list = FocusOf(host);
  wchar_t name[32] = {};
  if (list != nullptr) GetClassNameW(list, name, 32);
  if (!Check(list != nullptr && _wcsicmp(name, L"ListBox") == 0, "the focus is on an editor list after the tool closed"))
    return;
  Check(SendMessageW(list, LB_GETCURSEL, 0, 0) == 9, "the section list still on \"Wav file...\"");
  TypeKeys(host, {{VK_UP}});
  Check(SendMessageW(list, LB_GETCURSEL, 0, 0) == 8, "Up moved it to \"Osc 8\"");
}

}  // namespace

void RunWaveToolEditorCases(const TPluginLibrary& library, const std::wstring& workRoot) {
  RunCase("wave tool from the editor, keys only: cycle 3 saved as KVWav000, a sample of the next instance", [&] {
    const TScenario s = MakeScenario(workRoot, L"wavetool-editor");
    const std::wstring user = JoinPath(s.Root, L"user");
    const std::wstring samples = JoinPath(user, L"kvWav");
    CreateFolders(samples);
    const std::wstring fixture = JoinPath(samples, L"in.wav");
    // A falling sine: cycle 3 turns negative at its first zero crossing, so the save inverts it.
    WriteBytes(fixture, SineImage(-10000.0));
    WriteTempFile(s, user, MarkerFileTime());
    {
      TPluginInstance plugin(library);
      if (!Check(plugin.IsValid(), "an instance")) return;
      OpenPlugin(plugin, {});
      const HWND host = MakeHostWindow();
      if (Check(plugin.Dispatch(vst2::kEditOpen, 0, 0, host) == 1, "the editor opens")) {
        std::atomic<bool> done{false};
        std::thread driver([&] {
          DriveFromEditor(host, fixture);
          done = true;
        });
        PumpUntil(done, 30000);
        driver.join();
        plugin.Dispatch(vst2::kEditClose);
      }
      DestroyWindow(host);
    }
    const auto saved = ReadBytes(JoinPath(samples, L"KVWav000.wav"));
    if (!Check(saved.has_value(), "KVWav000.wav saved beside the fixture")) return;
    Check(*saved == SavedCycle(3, -10000.0), "it holds cycle 3 rotated, inverted (it starts negative), at 99 %");

    TPluginInstance next(library);
    OpenPlugin(next, {});
    char sampleType[] = "Sample";
    Check(next.Dispatch(vst2::kString2Parameter, 0, 0, sampleType) == 1, "oscillator 1 set to Sample");
    char name[] = "KVWav000";
    Check(next.Dispatch(vst2::kString2Parameter, 99, 0, name) == 1, "KVWav000 is a sample name of the next instance");
    char shown[64] = {};
    next.Dispatch(vst2::kGetParamDisplay, 99, 0, shown);
    // The display holds seven characters and the terminator.
    Check(std::string(shown) == "KVWav00", std::string("the sample parameter shows ") + shown);
    char unknown[] = "KVWav001";
    Check(next.Dispatch(vst2::kString2Parameter, 99, 0, unknown) == 0, "a name never saved is not offered");
  });
}

}  // namespace wine_test

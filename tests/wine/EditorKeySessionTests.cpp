// A keys-only session in the real editor window: three values changed, an oscillator
// copied and switched off, the program saved, the F1 box found by its caption and read,
// F2 sounding in the render while held (and reported to the host's MIDI output), Escape
// silencing. Real key presses come from a second thread, which also plays the audio
// thread: it renders while a key is held.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Scenario.h"
#include "WineTest.h"
#include "WineTests.h"

namespace wine_test {
namespace {

struct TMidiOut {
  int Status, Note, Velocity;
};
std::vector<TMidiOut> gMidiOut;  // written by the key thread's render, read after it ends

vst2::IntPtr VST2_CALL MidiRecordingHost(vst2::Effect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void* ptr,
                                         float) {
  switch (opcode) {
    case vst2::kHostProcessEvents: {
      const auto* events = static_cast<const vst2::Events*>(ptr);
      for (int i = 0; events != nullptr && i < events->numEvents; ++i) {
        const auto* midi = reinterpret_cast<const vst2::MidiEvent*>(events->events[i]);
        gMidiOut.push_back({static_cast<unsigned char>(midi->midiData[0]), static_cast<unsigned char>(midi->midiData[1]),
                            static_cast<unsigned char>(midi->midiData[2])});
      }
      return 1;
    }
    case vst2::kHostVersion: return 2400;
    case vst2::kHostGetSampleRate: return 44100;
    case vst2::kHostGetBlockSize: return 512;
    default: return 0;
  }
}

std::string SelectedItem(HWND list) {
  const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return "<none>";
  wchar_t text[256] = {};
  if (SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >= 255) return "<long>";
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return Utf8(text);
}

void Key(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(INPUT));
  Sleep(30);
}

void Press(WORD key, bool shift = false) {
  if (shift) Key(VK_SHIFT, false);
  Key(key, false);
  Key(key, true);
  if (shift) Key(VK_SHIFT, true);
}

// The steps the key thread runs, each one recording what it saw for the checks after it.
struct TSession {
  std::vector<std::pair<std::string, std::function<void()>>> Steps;
};

DWORD WINAPI RunSteps(void* parameter) {
  auto* session = static_cast<TSession*>(parameter);
  for (auto& step : session->Steps) step.second();
  return 0;
}

void RunOnKeyThread(TSession& session) {
  HANDLE thread = CreateThread(nullptr, 0, &RunSteps, &session, 0, nullptr);
  if (thread == nullptr) return;
  MSG message;
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, 20000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  CloseHandle(thread);
}

// Peak of one block rendered now.
float RenderPeak(TPluginInstance& plugin) {
  std::vector<float> left(512), right(512);
  float* outputs[] = {left.data(), right.data()};
  plugin.Effect()->processReplacing(plugin.Effect(), nullptr, outputs, 512);
  float peak = 0.0f;
  for (float x : left) peak = std::max(peak, std::fabs(x));
  return peak;
}

std::string Display(TPluginInstance& plugin, int index) { return CallString(plugin, vst2::kGetParamDisplay, index, 8).Text; }

}  // namespace

void RunEditorKeySessionCases(const TPluginLibrary& library, const std::wstring& workRoot) {
  gMidiOut.clear();
  TPluginInstance plugin(library, &MidiRecordingHost);
  if (!plugin.IsValid()) return;
  const TScenario s = MakeScenario(workRoot, L"editor-keys");
  const std::wstring user = JoinPath(s.Root, L"user");
  CreateFolders(user);
  WriteTempFile(s, user, MarkerFileTime());
  OpenPlugin(plugin, {});
  plugin.Resume(44100.0f, 512);

  WNDCLASSW parentClass{};
  parentClass.lpfnWndProc = DefWindowProcW;
  parentClass.hInstance = GetModuleHandleW(nullptr);
  parentClass.lpszClassName = L"VornKvKeySessionHost";
  RegisterClassW(&parentClass);
  HWND parent = CreateWindowExW(0, parentClass.lpszClassName, L"Key session", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60,
                                60, 400, 300, nullptr, nullptr, parentClass.hInstance, nullptr);
  SetForegroundWindow(parent);
  plugin.Dispatch(vst2::kEditOpen, 0, 0, parent);
  HWND form = GetWindow(parent, GW_CHILD);
  HWND lists[3] = {};
  int found = 0;
  for (HWND child = form == nullptr ? nullptr : GetWindow(form, GW_CHILD); child != nullptr && found < 3;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    if (_wcsicmp(name, L"ListBox") == 0) lists[found++] = child;
  }
  if (found == 3) SetFocus(lists[0]);

  std::string values[3], helpText, helpCaption;
  float heldPeak = 0.0f, releasedPeak = 1.0f, silencedPeak = 1.0f;
  TSession session;
  auto& steps = session.Steps;
  // Osc 1: Attack, Decay and Level, each a few items from the top of its list.
  const int rows[3] = {1, 2, 7};
  steps.push_back({"values", [&] {
                     Press(VK_TAB);  // List2
                     int row = 0;
                     for (int i = 0; i < 3; ++i) {
                       for (; row < rows[i]; ++row) Press(VK_DOWN);
                       Press(VK_TAB);  // List3
                       Press(VK_HOME);
                       for (int d = 0; d < 3 + i; ++d) Press(VK_DOWN);
                       values[i] = SelectedItem(lists[2]);
                       Press(VK_TAB, true);  // back to List2
                     }
                   }});
  steps.push_back({"copy and off", [&] {
                     Press(VK_TAB, true);  // List1, "Osc 1"
                     Press(VK_HOME);
                     Press(VK_DOWN);
                     Press(VK_RETURN);     // the copy source
                     Press(VK_DOWN);
                     Press(VK_DOWN);
                     Press(VK_RETURN);        // onto "Osc 3"
                     Press(VK_RETURN, true);  // "Osc 3" switched off
                     Press(VK_END);           // "Save program"
                     Press(VK_RETURN);
                   }});
  steps.push_back({"help", [&] {
                     Press(VK_F1);
                     HWND box = nullptr;
                     for (int tries = 0; tries < 100 && box == nullptr; ++tries) {
                       Sleep(30);
                       box = FindWindowW(L"#32770", L"Vorn Kv");
                     }
                     if (box == nullptr) return;
                     wchar_t text[1024] = {};
                     GetDlgItemTextW(box, 0xFFFF, text, 1024);
                     helpText = Utf8(text);
                     wchar_t caption[64] = {};
                     GetWindowTextW(box, caption, 64);
                     helpCaption = Utf8(caption);
                     SetForegroundWindow(box);
                     Press(VK_RETURN);
                   }});
  steps.push_back({"F2", [&] {
                     Key(VK_F2, false);
                     Sleep(100);
                     RenderPeak(plugin);
                     heldPeak = RenderPeak(plugin);
                     Key(VK_F2, true);
                     Sleep(100);
                     RenderPeak(plugin);
                     releasedPeak = RenderPeak(plugin);
                     Key(VK_F3, false);
                     Sleep(100);
                     RenderPeak(plugin);
                     Key(VK_ESCAPE, false);
                     Sleep(100);
                     silencedPeak = RenderPeak(plugin);
                     Key(VK_ESCAPE, true);
                     Key(VK_F3, true);
                   }});
  if (found == 3) RunOnKeyThread(session);

  RunCase("editor keys: three values, a copy, an oscillator off and a save, with keys alone", [&] {
    if (!Check(found == 3, "the editor's three lists")) return;
    Check(Display(plugin, 1) == values[0], "Osc 1 Attack " + Display(plugin, 1) + ", chose " + values[0]);
    Check(Display(plugin, 2) == values[1], "Osc 1 Decay " + Display(plugin, 2) + ", chose " + values[1]);
    Check(Display(plugin, 7) == values[2], "Osc 1 Level " + Display(plugin, 7) + ", chose " + values[2]);
    Check(Display(plugin, 201) == values[0], "Osc 3 Attack copied: " + Display(plugin, 201));
    Check(Display(plugin, 200) == "(None)", "Osc 3 switched off shows " + Display(plugin, 200));
    Check(FileExists(JoinPath(JoinPath(user, L"kvPgm"), L"KVPgm000.pgm")), "kvPgm\\KVPgm000.pgm written");
    Check(SelectedItem(lists[0]) == "Osc 1", "List1 back on Osc 1: " + SelectedItem(lists[0]));
  });
  RunCase("editor keys: F1 shows the oscillator commands in a box captioned Vorn Kv", [&] {
    Check(helpCaption == "Vorn Kv", "caption " + helpCaption);
    Check(helpText.rfind("Para desactivar el oscilador seleccionado", 0) == 0, "text " + helpText.substr(0, 60));
    Check(FindWindowW(L"#32770", L"Vorn Kv") == nullptr, "Enter closed it");
  });
  RunCase("editor keys: F2 sounds while held and is reported to the host; Escape silences", [&] {
    Check(heldPeak > 0.001f, "F2 held: peak " + std::to_string(heldPeak));
    Check(releasedPeak == 0.0f || releasedPeak < heldPeak, "F2 released: peak " + std::to_string(releasedPeak));
    Check(silencedPeak == 0.0f, "after Escape: peak " + std::to_string(silencedPeak));
    bool on = false, off = false;
    for (const TMidiOut& e : gMidiOut) {
      on = on || (e.Status == 0x90 && e.Note == 12 && e.Velocity == 100);
      off = off || (e.Status == 0x80 && e.Note == 12);
    }
    Check(on && off, "note-on and note-off of 12 in the host's MIDI output (" + std::to_string(gMidiOut.size()) + " events)");
  });
  plugin.Dispatch(vst2::kEditClose);
  DestroyWindow(parent);
}

}  // namespace wine_test

// A keys-only session in the real editor window, as a blind user works it: three values of
// Osc 1 chosen, Osc 1 copied onto Osc 2 and then switched off, the program saved, the F1 box
// found by its caption and read, F2 and F5 sounding in the render while held (and reported
// to the host's MIDI output), Escape silencing. Real key presses come from a second thread,
// which also plays the audio thread: it renders while a key is held. The cues land in the
// capture folder, one file each, and are told apart by their sound data.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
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
  Sleep(30);  // more than the editor's 20 ms key-down filter
}

void Press(WORD key, bool shift = false) {
  if (shift) Key(VK_SHIFT, false);
  Key(key, false);
  Key(key, true);
  if (shift) Key(VK_SHIFT, true);
}

void PressTimes(WORD key, int times) {
  for (int i = 0; i < times; ++i) Press(key);
}

// A captured cue: a WAVE header, then the start of the cue's sound, enough of it to tell
// the five cues apart.
constexpr std::size_t kCaptureHeader = 44;
constexpr std::size_t kCaptureEnough = 64;

// A key whose release plays a cue: the next cue would cut this one short, so the key waits
// until the capture holds enough of it (a cut cue is still told apart by the start of its
// data). A loaded machine may take a while; without a capture folder, 200 ms.
void PressForCue(const std::wstring& captureFolder, WORD key, bool shift = false) {
  const std::size_t before = captureFolder.empty() ? 0 : ListFiles(captureFolder).size();
  Press(key, shift);
  if (captureFolder.empty()) {
    Sleep(200);
    return;
  }
  for (int tries = 0; tries < 150; ++tries) {
    std::vector<std::wstring> files = ListFiles(captureFolder);
    if (files.size() > before) {
      std::sort(files.begin(), files.end());  // cue.wav, cue.wav.0001, ...: the newest last
      const auto bytes = ReadBytes(JoinPath(captureFolder, files.back()));
      if (bytes.has_value() && bytes->size() >= kCaptureHeader + kCaptureEnough) return;
    }
    Sleep(20);
  }
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

DWORD WINAPI RunSteps(void* parameter) {
  (*static_cast<std::function<void()>*>(parameter))();
  return 0;
}

// Runs the keys on a second thread while this one handles the window's messages.
void RunOnKeyThread(std::function<void()> steps) {
  HANDLE thread = CreateThread(nullptr, 0, &RunSteps, &steps, 0, nullptr);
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

// Peak of the left channel over a few blocks rendered now.
float RenderPeak(TPluginInstance& plugin, int blocks = 4) {
  std::vector<float> left(512), right(512);
  float* outputs[] = {left.data(), right.data()};
  float peak = 0.0f;
  for (int b = 0; b < blocks; ++b) {
    plugin.Effect()->processReplacing(plugin.Effect(), nullptr, outputs, 512);
    for (float x : left) peak = std::max(peak, std::fabs(x));
  }
  return peak;
}

std::string Display(TPluginInstance& plugin, int index) { return CallString(plugin, vst2::kGetParamDisplay, index, 8).Text; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The cues of the library, by name, as their WAVE resources hold them.
struct TCueSound {
  std::string Name;
  std::string Bytes;
};

std::vector<TCueSound> CueSounds(HMODULE library) {
  std::vector<TCueSound> sounds;
  for (const char* name : {"BAD", "GOOD1", "GOOD2", "FINDFILES", "FILLLISTS"}) {
    HRSRC found = FindResourceW(library, Wide(name).c_str(), L"WAVE");
    HGLOBAL loaded = found == nullptr ? nullptr : LoadResource(library, found);
    const void* bytes = loaded == nullptr ? nullptr : LockResource(loaded);
    if (bytes != nullptr) sounds.push_back({name, std::string(static_cast<const char*>(bytes), SizeofResource(library, found))});
  }
  return sounds;
}

// Names the cue a captured file holds: its sound data is the start of that cue's. A cue cut
// short by the next one ends early, and the sound device may have filled its last period
// with silence. For anything else "?", with how far it matched.
std::string CueName(const std::string& captured, const std::vector<TCueSound>& sounds) {
  if (captured.size() < kCaptureHeader + kCaptureEnough)
    return "?[" + std::to_string(captured.size()) + " bytes]";
  const std::string data = captured.substr(kCaptureHeader);
  std::string closest;
  std::size_t longest = 0;
  for (const TCueSound& sound : sounds) {
    if (sound.Bytes.size() >= kCaptureHeader + data.size() &&
        sound.Bytes.compare(kCaptureHeader, data.size(), data) == 0)
      return sound.Name;
    std::size_t same = 0;
    while (same < data.size() && kCaptureHeader + same < sound.Bytes.size() &&
           data[same] == sound.Bytes[kCaptureHeader + same])
      ++same;
    if (same >= longest) {
      longest = same;
      closest = sound.Name;
    }
  }
  const bool silentTail = std::all_of(data.begin() + static_cast<std::ptrdiff_t>(longest), data.end(),
                                      [](char byte) { return byte == 0; });
  if (longest >= kCaptureEnough && silentTail) return closest;
  return "?[" + std::to_string(data.size()) + " bytes of data, the first " + std::to_string(longest) + " as " +
         closest + "]";
}

// The cues captured since `before`, in the order they played.
std::string CapturedCues(const std::wstring& folder, const std::vector<std::wstring>& before,
                         const std::vector<TCueSound>& sounds) {
  std::vector<std::wstring> added;
  for (const std::wstring& name : ListFiles(folder))
    if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
  std::sort(added.begin(), added.end());  // cue.wav, cue.wav.0001, ...: the order of playing
  std::string sequence;
  for (const std::wstring& name : added) {
    const auto bytes = ReadBytes(JoinPath(folder, name));
    if (!sequence.empty()) sequence.push_back(' ');
    sequence.append(CueName(bytes.value_or(std::string()), sounds));
  }
  return sequence;
}

}  // namespace

void RunEditorKeySessionCases(const TPluginLibrary& library, const std::wstring& workRoot,
                              const std::wstring& captureFolder) {
  gMidiOut.clear();
  TPluginInstance plugin(library, &MidiRecordingHost);
  if (!plugin.IsValid()) return;
  const TScenario s = MakeScenario(workRoot, L"editor-keys");
  const std::wstring user = JoinPath(s.Root, L"user");
  CreateFolders(user);
  WriteTempFile(s, user, MarkerFileTime());
  OpenPlugin(plugin, {});  // no programs loaded: Osc 1 is Saw 1, the others are empty
  plugin.Resume(44100.0f, 512);

  HWND parent = MakeHostWindow();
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

  const std::vector<TCueSound> sounds = CueSounds(library.Module());
  const std::vector<std::wstring> capturedBefore = captureFolder.empty() ? std::vector<std::wstring>{}
                                                                         : ListFiles(captureFolder);
  std::string values[3], helpText, helpCaption, afterHelpSection;
  HWND focusAfterHelp = nullptr;
  float f2Held = 0.0f, f2Released = 1.0f, f5Held = 0.0f, silenced = 1.0f;
  const auto session = [&] {
    // Three values of Osc 1, each chosen in List3 and read back from it.
    Press(VK_TAB);  // List2, "Waveform"
    Press(VK_DOWN);  // "Attack"
    Press(VK_TAB);
    Press(VK_HOME);
    PressTimes(VK_DOWN, 3);
    values[0] = SelectedItem(lists[2]);
    Press(VK_TAB, true);
    Press(VK_DOWN);  // "Decay"
    Press(VK_TAB);
    Press(VK_HOME);
    PressTimes(VK_DOWN, 4);
    values[1] = SelectedItem(lists[2]);
    Press(VK_TAB, true);
    PressTimes(VK_DOWN, 5);  // "Level"
    Press(VK_TAB);
    Press(VK_END);
    PressTimes(VK_UP, 2);
    values[2] = SelectedItem(lists[2]);
    Press(VK_TAB, true);

    // In List1: Osc 1 marked (good2), copied onto Osc 2 (good1), back to Osc 1, which is in
    // use (findfiles), Shift+Enter switches it off (good2), and "Save program" saves (good1).
    Press(VK_TAB, true);  // List1, "Osc 1"
    PressForCue(captureFolder, VK_RETURN);
    Press(VK_DOWN);  // "Osc 2", empty: no cue
    PressForCue(captureFolder, VK_RETURN);
    PressForCue(captureFolder, VK_UP);
    PressForCue(captureFolder, VK_RETURN, true);
    Press(VK_END);
    PressForCue(captureFolder, VK_RETURN);

    // F1 on "Osc 1": the oscillator commands in a box; Enter closes it and its release is
    // dropped; the keys go on to the editor.
    Key(VK_F1, false);
    Key(VK_F1, true);
    HWND box = nullptr;
    for (int tries = 0; tries < 100 && box == nullptr; ++tries) {
      Sleep(20);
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
    for (int tries = 0; tries < 50 && IsWindow(box); ++tries) Sleep(20);
    Sleep(50);
    focusAfterHelp = FocusOf(lists[0]);
    afterHelpSection = SelectedItem(lists[0]);

    // F2 (KeyBase 12: note 12) sounds while held and stops at its release; F5 (note 48)
    // sounds until Escape silences it.
    RenderPeak(plugin, 1);
    Key(VK_F2, false);
    Sleep(100);
    f2Held = RenderPeak(plugin);
    Key(VK_F2, true);
    Sleep(100);
    RenderPeak(plugin, 1);  // the stopped voice fades out over 5 ms
    f2Released = RenderPeak(plugin);
    Key(VK_F5, false);
    Sleep(100);
    f5Held = RenderPeak(plugin);
    Key(VK_ESCAPE, false);
    Sleep(100);
    RenderPeak(plugin, 1);
    silenced = RenderPeak(plugin);
    Key(VK_ESCAPE, true);
    Key(VK_F5, true);
    Sleep(100);
    RenderPeak(plugin, 1);  // the last note-offs go out
  };
  const DWORD started = GetTickCount();
  if (found == 3) RunOnKeyThread(session);
  std::printf("(editor key session: %lu ms)\n", static_cast<unsigned long>(GetTickCount() - started));

  RunCase("editor keys: three values, a copy, an oscillator off and a save, with keys alone", [&] {
    if (!Check(found == 3, "the editor's three lists")) return;
    Check(values[0] == "3" && values[1] == "4" && values[2] == "98",
          "chosen " + values[0] + ", " + values[1] + ", " + values[2]);
    Check(Display(plugin, 1) == values[0], "Osc1 Attack displays " + Display(plugin, 1));
    Check(Display(plugin, 2) == values[1], "Osc1 Decay displays " + Display(plugin, 2));
    Check(Display(plugin, 7) == values[2], "Osc1 Level displays " + Display(plugin, 7));
    // The file holds the live oscillators: Osc 1 switched off is left out, and Osc 2 is the
    // copy of Osc 1 with its three new values.
    const auto saved = ReadBytes(JoinPath(JoinPath(user, L"kvPgm"), L"KVPgm000.pgm"));
    if (!Check(saved.has_value(), "kvPgm\\KVPgm000.pgm written")) return;
    const auto lines = Lines(*saved);
    if (!Check(lines.size() == 154, "one oscillator block and the globals: " + std::to_string(lines.size()) + " lines"))
      return;
    Check(lines[0] == "4" && lines[1] == "3" && lines[2] == "4" && lines[7] == "98",
          "the block: type " + lines[0] + ", attack " + lines[1] + ", decay " + lines[2] + ", level " + lines[7]);
  });
  RunCase("editor keys: F1 shows the oscillator commands in a box captioned Vorn Kv; the focus comes back", [&] {
    Check(helpCaption == "Vorn Kv", "caption " + helpCaption);
    Check(helpText.rfind("Para desactivar el oscilador seleccionado", 0) == 0, "text " + helpText.substr(0, 60));
    Check(FindWindowW(L"#32770", L"Vorn Kv") == nullptr, "Enter closed it");
    Check(found == 3 && focusAfterHelp == lists[0], "the focus is back on the section list");
    Check(afterHelpSection == "Osc 1", "List1 on " + afterHelpSection);
  });
  RunCase("editor keys: F2 and F5 sound while held and are reported to the host; Escape silences", [&] {
    Check(f2Held > 0.001f, "F2 held: peak " + std::to_string(f2Held));
    Check(f2Released == 0.0f, "F2 released: peak " + std::to_string(f2Released));
    Check(f5Held > 0.001f, "F5 held: peak " + std::to_string(f5Held));
    Check(silenced == 0.0f, "after Escape: peak " + std::to_string(silenced));
    std::vector<int> on;
    bool off12 = false, off48 = false;
    for (const TMidiOut& e : gMidiOut) {
      if (e.Status == 0x90) on.push_back(e.Note * 1000 + e.Velocity);
      off12 = off12 || (e.Status == 0x80 && e.Note == 12);
      off48 = off48 || (e.Status == 0x80 && e.Note == 48);
    }
    Check(on == std::vector<int>{12100, 48100}, "note-ons 12 and 48 at velocity 100, once each (" +
                                                    std::to_string(on.size()) + ")");
    Check(off12 && off48, "note-offs of 12 and 48");
  });
  RunCase("editor keys: the cues of the session in the order they played", [&] {
    if (captureFolder.empty()) {
      std::printf("(no capture folder: the cues are not checked)\n");
      return;
    }
    std::string cues;
    for (int tries = 0; tries < 20; ++tries) {  // the last one may still be landing
      cues = CapturedCues(captureFolder, capturedBefore, sounds);
      if (cues.find('?') == std::string::npos) break;
      Sleep(50);
    }
    Check(cues == "GOOD2 GOOD1 FINDFILES GOOD2 GOOD1", "captured: " + cues);
  });
  plugin.Dispatch(vst2::kEditClose);
  DestroyWindow(parent);
}

}  // namespace wine_test

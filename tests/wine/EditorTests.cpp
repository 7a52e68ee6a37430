// The editor window hosted as a Windows host hosts it: opened into a parent window, its
// three lists found with the labels a screen reader names them by, driven with real key
// presses (SendInput from a second thread) and with keys the host forwards, read back
// with LB_GETCURSEL/LB_GETTEXT, and checked against the module and the host's automation.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Scenario.h"
#include "WineTest.h"
#include "WineTests.h"

namespace wine_test {
namespace {

// Index and value of one kHostAutomate call, kept in call order so the cases can check the last
// one and count them.
struct TAutomation {
  int Index;
  float Value;
};
std::vector<TAutomation> gAutomated;  // what the plug-in reported through the host callback

// Host callback given to every instance in this file. It records automate calls in gAutomated and
// answers three queries with fixed numbers; any other opcode gets 0.
vst2::IntPtr VST2_CALL RecordingHost(vst2::Effect*, vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr, void*,
                                     float opt) {
  switch (opcode) {
    case vst2::kHostAutomate: gAutomated.push_back({index, opt}); return 0;
    case vst2::kHostVersion: return 2400;
    case vst2::kHostGetSampleRate: return 44100;
    case vst2::kHostGetBlockSize: return 512;
    default: return 0;
  }
}

// Fixed buffer: a longer class name is cut at 63 characters, and a failed call leaves an empty
// string.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Fixed buffer: a longer text is cut at 255 characters, and a failed call leaves an empty string.
std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

// What a screen reader reads of a list: its selected item.
std::string SelectedItem(HWND list) {
  const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return "<none>";
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // LB_GETTEXT writes the item plus a terminator, so the buffer gets one extra character, which
  // the resize drops again. A negative length (LB_ERR) is treated as 0.
  std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return Utf8(text);
}

// The list's name as a screen reader finds it: the STATIC just before it in z-order.
std::string LabelOf(HWND list) {
  // GW_HWNDPREV gives the sibling just above in z-order. Anything but a Static there counts as no
  // label, and the class is compared without regard to case.
  const HWND previous = GetWindow(list, GW_HWNDPREV);
  if (previous == nullptr || _wcsicmp(ClassOf(previous).c_str(), L"Static") != 0) return "<no label>";
  return Utf8(TextOf(previous));
}

void PumpFor(DWORD milliseconds) {
  // The signed difference survives the tick count wrapping. With now at 0xFFFFFFF0 and 100 ms, end
  // is 0x54, and end - now read as an int is 100, counting down to 0.
  const DWORD end = GetTickCount() + milliseconds;
  MSG message;
  while (static_cast<int>(end - GetTickCount()) > 0) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Sleeps until input arrives or 10 ms pass, so the loop neither spins nor overshoots the
    // deadline by much.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

struct TKeyPress {
  WORD Key;
  bool Shift;
};

// Thread body: it reads the caller's vector without changing it. The 25 ms pause gives the window
// thread time to handle each stroke before the next one.
DWORD WINAPI SendKeys(void* parameter) {
  const auto* presses = static_cast<const std::vector<TKeyPress>*>(parameter);
  for (const TKeyPress& press : *presses) {
    SendKeyStroke(press.Key, press.Shift);
    Sleep(25);
  }
  return 0;
}

// Real key presses from a second thread while this one handles the window's messages.
void Type(const std::vector<TKeyPress>& presses) {
  HANDLE thread = CreateThread(nullptr, 0, &SendKeys, const_cast<std::vector<TKeyPress>*>(&presses), 0, nullptr);
  if (thread == nullptr) return;
  MSG message;
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  CloseHandle(thread);
  // The last stroke's messages may still be arriving when the thread ends, so 150 ms more of
  // pumping lets them take effect before the checks.
  PumpFor(150);
}

// Repeat(VK_DOWN, 3) gives three unshifted Down presses.
std::vector<TKeyPress> Repeat(WORD key, int times) { return std::vector<TKeyPress>(times, TKeyPress{key, false}); }

// A host's message loop while real keys arrive: a key message for the editor is forwarded
// through the interface first; a swallowing host keeps the message, a dispatching host
// hands it on as well.
enum class THostKeys { Swallows, DispatchesToo };
// Everything TypeThroughHost needs to play the host: the instance to forward to, the editor window
// whose keys are caught, and whether the message is also dispatched.
struct THostKeyRun {
  TPluginInstance* Plugin;
  HWND Form;
  THostKeys Behaviour;
};

// Only Up, Down and Home get an interface key code; any other key is forwarded with 0.
int InterfaceKeyOf(WPARAM key) {
  switch (key) {
    case VK_UP: return 12;
    case VK_DOWN: return 14;
    case VK_HOME: return 10;
    default: return 0;
  }
}

// Same threading as Type, but every message goes through handle, which plays the host's part
// before the window sees the key.
void TypeThroughHost(const std::vector<TKeyPress>& presses, const THostKeyRun& host) {
  HANDLE thread = CreateThread(nullptr, 0, &SendKeys, const_cast<std::vector<TKeyPress>*>(&presses), 0, nullptr);
  if (thread == nullptr) return;
  const auto handle = [&](MSG& message) {
    const bool key = message.message == WM_KEYDOWN || message.message == WM_KEYUP;
    // Only key messages aimed at the editor window or any of its descendants are forwarded; keys
    // for other windows take the normal path.
    if (key && (message.hwnd == host.Form || IsChild(host.Form, message.hwnd))) {
      const vst2::Int32 opcode = message.message == WM_KEYDOWN ? vst2::kEditKeyDown : vst2::kEditKeyUp;
      // Both key down and key up are forwarded, so one press reaches the plug-in as a pair of
      // calls.
      host.Plugin->Dispatch(opcode, 0, InterfaceKeyOf(message.wParam), nullptr, 0.0f);
      if (host.Behaviour == THostKeys::Swallows) return;  // whatever the plug-in answered
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  };
  MSG message;
  // pump and handle share one MSG, which each PeekMessageW refills.
  const auto pump = [&] {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) handle(message);
  };
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) pump();
  CloseHandle(thread);
  // Unlike PumpFor, the final 150 ms still goes through handle, so late key messages are forwarded
  // like the rest.
  const DWORD end = GetTickCount() + 150;
  while (static_cast<int>(end - GetTickCount()) > 0) {
    pump();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// What a screen reader hears of the editor's own announcements: the name changes of a
// static text and the focus events of the lists, recorded by an out-of-context hook.
std::vector<std::string> gNameChanges;
// Counts list focus events; a case resets it just before the presses whose events it wants.
int gListFocusEvents = 0;

// Out-of-context callbacks are delivered through this thread's message loop, so they arrive while
// Type pumps. Only OBJID_CLIENT events count. The Static's text is read when the callback runs.
void CALLBACK RecordWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD, DWORD) {
  if (window == nullptr || object != OBJID_CLIENT) return;
  if (event == EVENT_OBJECT_NAMECHANGE && _wcsicmp(ClassOf(window).c_str(), L"Static") == 0)
    gNameChanges.push_back(Utf8(TextOf(window)));
  if (event == EVENT_OBJECT_FOCUS && _wcsicmp(ClassOf(window).c_str(), L"ListBox") == 0) ++gListFocusEvents;
}

// The editor's three list boxes in the host's window, in their order.
bool FindLists(HWND parent, HWND& form, HWND (&lists)[3]) {
  // The editor is taken to be the host window's first child. Its first three ListBox children in
  // z-order fill lists, and any more are ignored. With fewer than three it returns false, leaving
  // the remaining entries as they were.
  form = GetWindow(parent, GW_CHILD);
  int found = 0;
  for (HWND child = form != nullptr ? GetWindow(form, GW_CHILD) : nullptr; child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT))
    if (_wcsicmp(ClassOf(child).c_str(), L"ListBox") == 0 && found < 3) lists[found++] = child;
  return found == 3;
}

std::string Display(TPluginInstance& plugin, int index) {
  // Text of the kGetParamDisplay answer for the parameter index, as a host would show it.
  return CallString(plugin, vst2::kGetParamDisplay, index, 8).Text;
}

}  // namespace

void RunEditorCases(const TPluginLibrary& library, const std::wstring& workRoot, const std::wstring& captureFolder) {
  // Cleared before the instance is made, so nothing from an earlier run counts.
  gAutomated.clear();
  TPluginInstance plugin(library, &RecordingHost);
  if (!plugin.IsValid()) {
    RunCase("editor: an instance to test", [] { Check(false, "the entry point returned no effect"); });
    return;
  }
  const TScenario s = MakeScenario(workRoot, L"editor");
  const std::wstring user = JoinPath(s.Root, L"user");
  CreateFolders(user);
  // The remembered-folder file, stamped with the marker time, is written before OpenPlugin so the
  // open finds it.
  WriteTempFile(s, user, MarkerFileTime());
  OpenPlugin(plugin, {});

  RunCase("editor: after open the host reads the sound that plays, not the current slot's values", [&] {
    Check(Display(plugin, 0) == "Saw 1", "Osc1 type displays " + Display(plugin, 0) + ", the start-up sound is Saw 1");
    Check(Display(plugin, 100) == "(None)", "Osc2 type displays " + Display(plugin, 100));
    Check(Display(plugin, 853) == "50", "Level displays " + Display(plugin, 853));
  });

  HWND parent = MakeHostWindow();
  HWND form = nullptr;
  HWND lists[3] = {};

  // This case fills form and lists for every later case. If it returns early, lists[2] stays null
  // and the run stops below.
  RunCase("editor: the effect has an editor of 200 x 98 that opens into the host's window", [&] {
    Check((plugin.Effect()->flags & vst2::kFlagHasEditor) != 0, "the has-editor flag");
    vst2::Rect* rect = nullptr;
    Check(plugin.Dispatch(vst2::kEditGetRect, 0, 0, &rect) == 1 && rect != nullptr, "get rect answers");
    if (rect != nullptr)
      Check(rect->right - rect->left == 200 && rect->bottom - rect->top == 98,
            "200 x 98, got " + std::to_string(rect->right - rect->left) + " x " + std::to_string(rect->bottom - rect->top));
    Check(plugin.Dispatch(vst2::kEditOpen, 0, 0, parent) == 1, "edit open answers 1");
    PumpFor(100);
    form = GetWindow(parent, GW_CHILD);
    if (!Check(form != nullptr, "a child window of the host's window")) return;
    Check(TextOf(form) == L"Vorn Kv", "caption Vorn Kv");
    Check((GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0, "WS_EX_CONTROLPARENT");
    RECT client{};
    GetClientRect(form, &client);
    Check(client.right == 200 && client.bottom == 98, "client area 200 x 98");
    int found = 0;
    for (HWND child = GetWindow(form, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
      if (_wcsicmp(ClassOf(child).c_str(), L"ListBox") == 0 && found < 3) lists[found++] = child;
    if (!Check(found == 3, "three list boxes, found " + std::to_string(found))) return;
    const int tops[3] = {10, 40, 70};
    for (int i = 0; i < 3; ++i) {
      RECT r{};
      GetWindowRect(lists[i], &r);
      // Two points are mapped, turning the screen rectangle into the form's client coordinates.
      // The lists sit at x 10, 180 wide and 18 high, with tops 30 apart.
      MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
      Check(r.left == 10 && r.top == tops[i] && r.right - r.left == 180 && r.bottom - r.top == 18,
            "list " + std::to_string(i + 1) + " at its place");
      // DLGC_WANTALLKEYS asks that dialog-style navigation pass every key, including Tab and
      // Enter, to the list.
      Check((SendMessageW(lists[i], WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS) != 0, "the list wants every key");
    }
  });
  // Every later case indexes all three lists, so without them the editor is closed and the host
  // window destroyed before returning.
  if (lists[2] == nullptr) {
    plugin.Dispatch(vst2::kEditClose);
    DestroyWindow(parent);
    return;
  }

  RunCase("editor: the lists read Sección/Osc 1, Parámetro/Waveform, Valor/Saw 1 with the focus on the first", [&] {
    Check(LabelOf(lists[0]) == "Secci\xC3\xB3n", "List1's label: " + LabelOf(lists[0]));
    Check(LabelOf(lists[1]) == "Par\xC3\xA1metro", "List2's label: " + LabelOf(lists[1]));
    Check(LabelOf(lists[2]) == "Valor", "List3's label: " + LabelOf(lists[2]));
    // The lists' own window texts have to match the Static labels too.
    Check(Utf8(TextOf(lists[0])) == "Secci\xC3\xB3n" && Utf8(TextOf(lists[1])) == "Par\xC3\xA1metro" &&
              Utf8(TextOf(lists[2])) == "Valor",
          "the lists' own window texts are their labels");
    Check(SelectedItem(lists[0]) == "Osc 1", "List1 shows " + SelectedItem(lists[0]));
    Check(SelectedItem(lists[1]) == "Waveform", "List2 shows " + SelectedItem(lists[1]));
    Check(SelectedItem(lists[2]) == "Saw 1", "List3 shows " + SelectedItem(lists[2]));
    Check(GetFocus() == lists[0], "the focus is on List1");
  });

  RunCase("editor: keys alone walk to Osc 1, Attack, 40; the module and the host's automation have it", [&] {
    gAutomated.clear();
    // Down then Up leave List1 on Osc 1, and Tab, Down moves List2 one item. The second Tab puts
    // the focus on List3, Home goes to its first value, and 40 Downs reach 40. Home plus 40 Downs
    // are 41 presses in List3, hence 41 automate calls.
    std::vector<TKeyPress> keys = {{VK_DOWN, false}, {VK_UP, false}, {VK_TAB, false}, {VK_DOWN, false},
                                   {VK_TAB, false},  {VK_HOME, false}};
    const auto forty = Repeat(VK_DOWN, 40);
    keys.insert(keys.end(), forty.begin(), forty.end());
    Type(keys);
    Check(GetFocus() == lists[2], "Tab twice brings the focus to List3");
    Check(SelectedItem(lists[0]) == "Osc 1", "List1 shows " + SelectedItem(lists[0]));
    Check(SelectedItem(lists[1]) == "Attack", "List2 shows " + SelectedItem(lists[1]));
    Check(SelectedItem(lists[2]) == "40", "List3 shows " + SelectedItem(lists[2]));
    Check(Display(plugin, 1) == "40", "Osc1 Attack displays " + Display(plugin, 1));
    const bool reported = !gAutomated.empty() && gAutomated.back().Index == 1;
    Check(reported, "the host's automate callback got parameter 1");
    if (reported) {
      // The last reported value has to equal the instance's parameter 1 clamped to 0..1.
      const float expected = std::min(1.0f, std::max(0.0f, plugin.GetParameter(1)));
      Check(gAutomated.back().Value == expected, "automated value " + std::to_string(gAutomated.back().Value));
    }
    Check(gAutomated.size() == 41, std::to_string(gAutomated.size()) + " automate calls, one per release in List3");
  });

  RunCase("editor: keys a host forwards act once per press, whether the host swallows or dispatches them", [&] {
    // The cases run in order: List3 starts at 40 with the focus on it, as the previous case left
    // it. Three Downs give 43 for the swallowing host and 46 for the dispatching one. The
    // dispatching host also delivers each key to the list, yet it still moves once per press.
    const struct {
      THostKeys Behaviour;
      const char* Name;
      const char* After;
    } hosts[] = {{THostKeys::Swallows, "a host that forwards and swallows", "43"},
                 {THostKeys::DispatchesToo, "a host that forwards and dispatches", "46"}};
    for (const auto& host : hosts) {
      const std::size_t before = gAutomated.size();
      TypeThroughHost(Repeat(VK_DOWN, 3), {&plugin, form, host.Behaviour});
      Check(SelectedItem(lists[2]) == host.After, std::string(host.Name) + ": List3 shows " + SelectedItem(lists[2]));
      Check(Display(plugin, 1) == host.After, std::string(host.Name) + ": Osc1 Attack displays " + Display(plugin, 1));
      Check(gAutomated.size() == before + 3, std::string(host.Name) + ": " +
                                                 std::to_string(gAutomated.size() - before) + " automate calls for 3 presses");
      Check(GetFocus() == lists[2], std::string(host.Name) + ": the focus stays on List3");
    }
    // The host keeps the focus: the forwarded key reaches the last list once.
    const std::size_t before = gAutomated.size();
    // With the focus on the host window no key message reaches the editor. Only the forwarded code
    // InterfaceKeyOf gives VK_UP moves List3, from 46 to 45.
    SetFocus(parent);
    PumpFor(50);
    Check(plugin.Dispatch(vst2::kEditKeyDown, 0, 12, nullptr, 0.0f) == 1, "key down used");
    Check(plugin.Dispatch(vst2::kEditKeyUp, 0, 12, nullptr, 0.0f) == 1, "key up used");
    PumpFor(50);
    Check(SelectedItem(lists[2]) == "45", "List3 moved one item: " + SelectedItem(lists[2]));
    Check(gAutomated.size() == before + 1, "one automate call");
    // The focus goes back to List3 for the cases after this one.
    SetFocus(lists[2]);
    PumpFor(50);
  });

  RunCase("editor: a release in a list with nothing to edit plays \"bad\"", [&] {
    // Without a capture folder the cue cannot be seen, so the case ends without checks.
    if (captureFolder.empty()) {
      std::printf("(no capture folder: the cue is not checked)\n");
      return;
    }
    // Shift+Tab twice to List1, End to "Save program", Tab twice, Down: "bad" once.
    Type({{VK_TAB, true}, {VK_TAB, true}, {VK_END, false}, {VK_TAB, false}, {VK_TAB, false}});
    Check(SelectedItem(lists[2]) == "(Nothing selected)", "List3 shows " + SelectedItem(lists[2]));
    // The new capture may appear later, so the file count is polled up to 40 times at 50 ms, 2 s
    // in all.
    const auto before = ListFiles(captureFolder);
    Type({{VK_DOWN, false}});
    std::size_t after = before.size();
    for (int tries = 0; tries < 40 && after == before.size(); ++tries) {
      Sleep(50);
      after = ListFiles(captureFolder).size();
    }
    Check(after == before.size() + 1, "one cue captured, " + std::to_string(after - before.size()));
  });

  RunCase("editor: the lists' names follow Help lng: English gives Section, Parameter, Value", [&] {
    // To List1, "General", Tab, down to "Help lng", Tab, "English".
    std::vector<TKeyPress> keys = {{VK_TAB, true}, {VK_TAB, true}, {VK_HOME, false}, {VK_TAB, false}};
    // Seven Downs from the section's first parameter reach Help lng. The trailing Tab and Down
    // choose English in List3.
    const auto down = Repeat(VK_DOWN, 7);
    keys.insert(keys.end(), down.begin(), down.end());
    keys.push_back({VK_TAB, false});
    keys.push_back({VK_DOWN, false});
    Type(keys);
    Check(SelectedItem(lists[1]) == "Help lng", "List2 shows " + SelectedItem(lists[1]));
    Check(SelectedItem(lists[2]) == "English", "List3 shows " + SelectedItem(lists[2]));
    // Changing the language renames both the Static labels and the lists' window texts.
    Check(LabelOf(lists[0]) == "Section" && LabelOf(lists[1]) == "Parameter" && LabelOf(lists[2]) == "Value",
          "labels " + LabelOf(lists[0]) + ", " + LabelOf(lists[1]) + ", " + LabelOf(lists[2]));
    Check(TextOf(lists[0]) == L"Section" && TextOf(lists[1]) == L"Parameter" && TextOf(lists[2]) == L"Value",
          "the lists' window texts follow");
    Check(Display(plugin, 849) == "English", "Help lng displays " + Display(plugin, 849));
  });

  RunCase("editor: close destroys the window, and it opens again", [&] {
    Check(plugin.Dispatch(vst2::kEditClose) == 1, "edit close answers 1");
    PumpFor(50);
    // form still holds the first window's handle, which must no longer be a window.
    Check(!IsWindow(form), "the window is gone");
    Check(plugin.Dispatch(vst2::kEditOpen, 0, 0, parent) == 1, "opens a second time");
    HWND again = GetWindow(parent, GW_CHILD);
    Check(again != nullptr && TextOf(again) == L"Vorn Kv", "a new window");
    plugin.Dispatch(vst2::kEditIdle);
    Check(plugin.Dispatch(vst2::kEditClose) == 1, "and closes");
    // A null parent gets 0 and no window.
    Check(plugin.Dispatch(vst2::kEditOpen, 0, 0, nullptr) == 0, "no parent: no window");
    // A host that destroys its own window before closing the editor.
    HWND other = MakeHostWindow();
    Check(plugin.Dispatch(vst2::kEditOpen, 0, 0, other) == 1, "opens into another window");
    DestroyWindow(other);
    PumpFor(50);
    // Destroying the host window takes its child editor window with it. A forwarded key (the code
    // for VK_DOWN) is then not used and answers 0, while close still answers 1.
    Check(plugin.Dispatch(vst2::kEditKeyDown, 0, 14, nullptr, 0.0f) == 0, "no key used by a destroyed window");
    Check(plugin.Dispatch(vst2::kEditClose) == 1, "closes after its parent went");
    Check(IsWindow(parent) != FALSE, "the first host window is untouched");
  });

  RunCase("editor: opened on a host's program, the lists show its sound and the next keys keep it", [&] {
    // A second instance with the same recording host; gAutomated is shared with the first.
    TPluginInstance loaded(library, &RecordingHost);
    if (!Check(loaded.IsValid(), "an instance")) return;
    OpenPlugin(loaded, {false, L"", true});  // "Load programs?" answered Yes: the built-ins load
    // Slot 0 is selected before the editor opens, so the lists start on that program's sound.
    loaded.Dispatch(vst2::kSetProgram, 0, 0);
    const std::string type = Display(loaded, 0);
    Check(type == "White n", "slot 0's oscillator 1 displays " + type);
    // The host window is in front again (the last case destroyed the one that was).
    Check(BringToFront(parent), "the host's window in front");
    if (!Check(loaded.Dispatch(vst2::kEditOpen, 0, 0, parent) == 1, "the editor opens")) return;
    PumpFor(100);
    // form and lists are overwritten with the new editor's windows, replacing the first editor's
    // handles.
    if (!Check(FindLists(parent, form, lists), "three list boxes")) return;
    Check(GetFocus() == lists[0], "the focus on List1");
    // The display answer is "White n" while the list item is "White noise". The program-37 check
    // below therefore tests the display as a prefix of the item.
    Check(SelectedItem(lists[2]) == "White noise", "List3 shows " + SelectedItem(lists[2]));
    Type({{VK_TAB, false}, {VK_TAB, false}, {VK_F2, false}});
    Check(GetFocus() == lists[2], "Tab, Tab: List3");
    // F2 in List3 has to leave oscillator 1's value as it was.
    Check(Display(loaded, 0) == type, "F2's release left oscillator 1 " + Display(loaded, 0));
    Check(SelectedItem(lists[2]) == "White noise", "List3 still shows " + SelectedItem(lists[2]));
    // Shift+Enter in the section list: oscillator 1 off, and the value list says so at once;
    // the result is said in words too, and the list the editor changed is announced.
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, nullptr, &RecordWinEvent,
                                               GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    gNameChanges.clear();
    Type({{VK_TAB, true}, {VK_TAB, true}});
    // Reset after the Shift+Tabs, so only focus events raised during the Shift+Enter presses
    // count.
    gListFocusEvents = 0;
    Type({{VK_RETURN, true}});
    Check(SelectedItem(lists[2]) == "(None)", "after Shift+Enter List3 shows " + SelectedItem(lists[2]));
    Type({{VK_RETURN, true}});
    Check(SelectedItem(lists[2]) == "White noise", "on again: " + SelectedItem(lists[2]));
    if (hook != nullptr) UnhookWinEvent(hook);
    std::string said;
    for (const std::string& text : gNameChanges) said += "[" + text + "]";
    // Exactly two name changes, in order: the first for off and the second for on.
    Check(said == "[Osc 1 apagado][Osc 1 encendido]", "the announcements heard: " + said);
    Check(gListFocusEvents >= 2, "focus events of the lists the editor changed: " + std::to_string(gListFocusEvents));
    // The host selects program 37 while the editor is open: the value list follows.
    loaded.Dispatch(vst2::kSetProgram, 0, 37);
    // 300 ms for the editor to pick up the program change.
    PumpFor(300);
    const std::string shown = SelectedItem(lists[2]);
    const std::string display = Display(loaded, 0);
    // rfind at 0 is a starts-with test, so a shortened display such as "White n" matches "White
    // noise".
    Check(!display.empty() && shown.rfind(display, 0) == 0, "program 37: List3 shows " + shown + ", the host " + display);
    loaded.Dispatch(vst2::kEditClose);
  });
  // The last case closed its editor, so the host window is destroyed last.
  DestroyWindow(parent);
  PumpFor(50);
}

}  // namespace wine_test

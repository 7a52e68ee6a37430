// An editor model on an opened module, with a view double that keeps three lists and
// moves their selection and focus as list boxes and the window's Tab order do.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "OpenedModule.h"
#include "VSTGUI.h"

namespace vornkv {

class TFakeEditorView final : public TEditorView {
 public:
  void SetItems(TListId list, const std::vector<std::string>& items) override {
    Lists[Id(list)] = items;
    Selection[Id(list)] = -1;
  }
  void SetSelected(TListId list, int index) override { Selection[Id(list)] = index; }
  int Selected(TListId list) const override { return Selection[Id(list)]; }
  void SetFocus(TListId list) override { Focus = list; }
  void SetLanguage(int helpLanguage) override { Language = helpLanguage; }
  void Announce(const std::string& text) override { Said.push_back(text); }
  void ListsChangedByEditor() override { ++ListEvents; }
  bool OpenWaveTool(const std::string& userFolder) override {
    if (WaveTool) WaveToolFolders.push_back(userFolder);
    return WaveTool;
  }

  static int Id(TListId list) { return static_cast<int>(list); }
  std::string SelectedText(TListId list) const {
    const int i = Selection[Id(list)];
    return i >= 0 && i < static_cast<int>(Lists[Id(list)].size()) ? Lists[Id(list)][i] : "<none>";
  }

  std::array<std::vector<std::string>, 3> Lists;
  std::array<int, 3> Selection{-1, -1, -1};
  TListId Focus = TListId::List2;
  int Language = -1;
  bool WaveTool = false;  // whether this front end has a wave tool to open
  std::vector<std::string> WaveToolFolders;
  std::vector<std::string> Said;  // the announcements, in order
  int ListEvents = 0;
};

struct TEditorFixture : TOpenedModule {
  static constexpr std::uint32_t kKeyInterval = 30;  // ms between simulated key presses: past the 20 ms filter
  TRecordingHost Host;
  TFakeEditorView View;
  std::unique_ptr<TVSTGUI> Gui;

  TEditorFixture() {
    M().SetHost(&Host);
    Gui = std::make_unique<TVSTGUI>(M(), View);
  }

  // One key press and release in the focused list: key-down (which may swallow the key),
  // the list's own move, then key-up.
  void Press(int key, TShiftState shift = {}) {
    Platform.Tick += kKeyInterval;
    int code = key;
    Gui->FormKeyDown(View.Focus, code, shift);
    if (code == keys::kTab) {
      const int step = shift.Shift ? 2 : 1;
      MoveFocus(static_cast<TListId>((TFakeEditorView::Id(View.Focus) + step) % 3));
    } else if (code != 0) {
      Move(code);
    }
    Gui->FormKeyUp(View.Focus, key, shift);
  }
  // A release whose press went elsewhere (a message box closed by the key's press).
  void Release(int key, TShiftState shift = {}) {
    Platform.Tick += kKeyInterval;
    Gui->FormKeyUp(View.Focus, key, shift);
  }
  void Press(int key, int times) {
    for (int i = 0; i < times; ++i) Press(key);
  }
  // Lands on an item of a list as if arrowed there, and releases the key.
  void Choose(TListId list, int item, TShiftState shift = {}) {
    Platform.Tick += kKeyInterval;
    MoveFocus(list);
    int code = keys::kDown;
    Gui->FormKeyDown(list, code, shift);
    View.Selection[TFakeEditorView::Id(list)] = item;
    Gui->FormKeyUp(list, keys::kDown, shift);
  }
  // Section, parameter and value, each chosen by its position.
  void Choose(int section, int parameter, int value, TShiftState shift = {}) {
    Choose(TListId::List1, section);
    Choose(TListId::List2, parameter);
    Choose(TListId::List3, value, shift);
  }
  void MoveFocus(TListId to) {
    const TListId from = View.Focus;
    View.Focus = to;
    if (from == TListId::List1 && to != TListId::List1) Gui->List1Exit();
  }
  void Move(int key) {
    int& selected = View.Selection[TFakeEditorView::Id(View.Focus)];
    const int count = static_cast<int>(View.Lists[TFakeEditorView::Id(View.Focus)].size());
    if (count == 0) return;
    if (key == keys::kDown) selected = selected < 0 ? 0 : std::min(count - 1, selected + 1);
    if (key == keys::kUp) selected = selected < 0 ? 0 : std::max(0, selected - 1);
    if (key == keys::kHome) selected = 0;
    if (key == keys::kEnd) selected = count - 1;
  }

  std::string Shown(TListId list) const { return View.SelectedText(list); }
  const std::vector<std::string>& List(TListId list) const { return View.Lists[TFakeEditorView::Id(list)]; }
  // The automate calls the host saw, as (index, normalised value).
  std::vector<std::pair<int, float>> Automated() const {
    std::vector<std::pair<int, float>> calls;
    for (const auto& call : Host.Calls)
      if (call.What == "automate") calls.emplace_back(call.Index, call.Value);
    return calls;
  }
};

inline constexpr TShiftState kShift{true, false, false};

}  // namespace vornkv

// The wave tool's driving helpers.
#include "WaveToolDriver.h"

#include <commctrl.h>

#include <cmath>
#include <numbers>

#include "WavImage.h"
#include "WineTest.h"

namespace wine_test {
namespace {

constexpr DWORD kKeyGapMs = 120;  // well past the tool's 50 ms filter between releases
constexpr UINT kKeyTimeoutMs = 10000;

}  // namespace

std::string SineImage(double amplitude) {
  std::string image(44 + 500 * 2, '\0');
  for (int n = 0; n < 500; ++n) {
    const double v = amplitude * std::sin(2.0 * std::numbers::pi * (n + 0.5) / 100.0);
    vornkv::SetWavSampleAt(image, 44 + 2 * static_cast<std::size_t>(n), static_cast<std::int16_t>(std::lround(v)));
  }
  vornkv::WriteWavHeader(image, 44100, 1);
  return image;
}

std::string SavedCycle(int cycle, double amplitude) {
  // The cut points fall where a falling crossing completes a cycle (samples 50, 150, …),
  // so cycle k is the 100 samples from 100 (k - 1) + 50.
  const std::size_t first = 100 * static_cast<std::size_t>(cycle - 1) + 50;
  std::string expected = "RIFF" + std::string(40, '\0');
  expected += SineImage(amplitude).substr(44 + 2 * first, 200);
  vornkv::WriteWavHeader(expected, 44100, 1);
  vornkv::RotateWavToZeroCrossing(expected);
  if (!vornkv::FirstNonZeroSamplePositive(expected)) vornkv::InvertWav(expected);
  vornkv::NormaliseWav(expected, 99);
  return expected;
}

HWND WaitForWindow(const wchar_t* className, const wchar_t* caption) {
  for (int i = 0; i < 500; ++i) {
    HWND window = FindWindowW(className, caption);
    if (window != nullptr && IsWindowVisible(window)) return window;
    Sleep(20);
  }
  return nullptr;
}

bool WaitUntilGone(HWND window, DWORD milliseconds) {
  for (DWORD waited = 0; IsWindow(window) && waited < milliseconds; waited += 20) Sleep(20);
  return !IsWindow(window);
}

TToolControls ControlsOf(HWND tool) {
  TToolControls controls;
  int next = 0;
  for (HWND child = GetWindow(tool, GW_CHILD); child != nullptr && next < 4; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (std::wstring(name) == WC_LISTVIEWW) controls.Lists[next++] = child;
  }
  controls.Found = next == 4;
  return controls;
}

std::wstring ItemText(HWND list, int index) {
  wchar_t text[128] = {};
  ListView_GetItemText(list, index, 0, text, 128);
  return text;
}

void Press(HWND control, UINT key) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(control, WM_KEYDOWN, key, 1, SMTO_NORMAL, kKeyTimeoutMs, &ignored);
  SendMessageTimeoutW(control, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u), SMTO_NORMAL, kKeyTimeoutMs, &ignored);
  Sleep(kKeyGapMs);
}

void TypeKeys(HWND receiver, const std::vector<TKey>& keys) {
  for (const TKey& key : keys) {
    SendKeyStroke(key.Key, key.Shift, key.Alt);
    // Once the receiving thread answers, it is past any work that held it up, so the key
    // is handled well apart from the next one even on a busy machine.
    Sleep(20);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(receiver, WM_NULL, 0, 0, SMTO_NORMAL, kKeyTimeoutMs, &ignored);
    Sleep(kKeyGapMs);
  }
}

void AnswerOpenDialog(const std::wstring& path) {
  const HWND dialog = WaitForWindow(L"#32770", L"Open file");
  if (!Check(dialog != nullptr, "the \"Open file\" dialog came up")) return;
  Sleep(200);
  for (const int id : {1148, 1152}) SetDlgItemTextW(dialog, id, path.c_str());  // cmb13, edt1
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  if (Check(WaitUntilGone(dialog, 2000), "the dialog took the file")) return;
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // never leave the run hanging
}

}  // namespace wine_test

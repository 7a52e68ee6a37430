// The wave tool's window driven by key messages from a second thread: a fixture opened
// through the "Open file" dialog, cycle 3 chosen, T, saved as KVWav000.wav and read back;
// and, where the machine has no recording device, "Unable to record.".
#include <windows.h>

#include <commctrl.h>
#include <mmsystem.h>

#include <cmath>
#include <numbers>
#include <thread>

#include "DialogAnswerer.h"
#include "Platform.h"
#include "ShowWaveTool.h"
#include "WavImage.h"
#include "WineTest.h"
#include "WineTests.h"

namespace wine_test {
namespace {

std::string SineImage() {
  std::string image(44 + 500 * 2, '\0');
  for (int n = 0; n < 500; ++n) {
    const double v = 10000.0 * std::sin(2.0 * std::numbers::pi * (n + 0.5) / 100.0);
    vornkv::SetWavSampleAt(image, 44 + 2 * static_cast<std::size_t>(n), static_cast<std::int16_t>(std::lround(v)));
  }
  vornkv::WriteWavHeader(image, 44100, 1);
  return image;
}

// A visible top-level window (the tool's form exists before its controls, hidden).
HWND WaitForWindow(const wchar_t* className, const wchar_t* caption) {
  for (int i = 0; i < 500; ++i) {
    HWND window = FindWindowW(className, caption);
    if (window != nullptr && IsWindowVisible(window)) return window;
    Sleep(20);
  }
  return nullptr;
}

struct TToolControls {
  HWND Lists[4] = {};
  bool Found = false;
};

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

// A press and a release, then a pause longer than the tool's 50 ms key filter.
void Press(HWND control, UINT key) {
  PostMessageW(control, WM_KEYDOWN, key, 1);
  PostMessageW(control, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  Sleep(120);
}

void AnswerOpenDialog(const std::wstring& path) {
  const HWND dialog = WaitForWindow(L"#32770", L"Open file");
  if (!Check(dialog != nullptr, "the \"Open file\" dialog came up")) return;
  Sleep(200);
  for (const int id : {1148, 1152}) SetDlgItemTextW(dialog, id, path.c_str());  // cmb13, edt1
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  for (int i = 0; i < 100 && IsWindow(dialog); ++i) Sleep(20);
  if (Check(!IsWindow(dialog), "the dialog took the file")) return;
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // never leave the run hanging
}

}  // namespace

void RunWaveToolCases(const std::wstring& workRoot) {
  RunCase("wave tool: open, walk to cycle 3, T, save", [&] {
    const std::wstring user = JoinPath(workRoot, L"wavetool");
    const std::wstring samples = JoinPath(user, L"kvWav");
    CreateFolders(samples);
    const std::wstring fixture = JoinPath(samples, L"in.wav");
    WriteBytes(fixture, SineImage());
    auto platform = vornkv::CreateSystemPlatform();
    std::thread driver([&] {
      const HWND tool = WaitForWindow(L"VornKvWaveTool", L"Wav file");
      if (!Check(tool != nullptr, "the \"Wav file\" window came up")) return;
      const TToolControls controls = ControlsOf(tool);
      if (!Check(controls.Found, "four check lists")) {
        PostMessageW(tool, WM_CLOSE, 0, 0);
        return;
      }
      Check(ListView_GetItemCount(controls.Lists[0]) == 3, "three options");
      std::thread answer([&] { AnswerOpenDialog(fixture); });
      Press(controls.Lists[0], VK_RETURN);
      answer.join();
      for (int i = 0; i < 100 && ListView_GetItemCount(controls.Lists[1]) < 2; ++i) Sleep(20);
      Check(ListView_GetItemCount(controls.Lists[1]) == 5, "five first points");
      Press(controls.Lists[2], VK_HOME);   // last point 1: cycle 1
      Press(controls.Lists[3], VK_RIGHT);  // cycle 2
      Press(controls.Lists[3], VK_RIGHT);  // cycle 3
      Press(controls.Lists[3], 'T');
      Press(controls.Lists[0], VK_DOWN);
      Press(controls.Lists[0], VK_DOWN);
      Press(controls.Lists[0], VK_RETURN);
      Sleep(200);
      PostMessageW(tool, WM_CLOSE, 0, 0);
    });
    vornkv::ShowWaveTool(*platform, nullptr, Utf8(user));
    driver.join();

    std::string expected = "RIFF" + std::string(40, '\0');
    const std::string sine = SineImage();
    expected += sine.substr(44 + 2 * 250, 200);  // cycle 3: samples 250 to 349
    vornkv::WriteWavHeader(expected, 44100, 1);
    vornkv::RotateWavToZeroCrossing(expected);
    if (!vornkv::FirstNonZeroSamplePositive(expected)) vornkv::InvertWav(expected);
    vornkv::NormaliseWav(expected, 99);
    const auto saved = ReadBytes(JoinPath(samples, L"KVWav000.wav"));
    Check(saved.has_value(), "KVWav000.wav saved beside the fixture");
    Check(saved == expected, "it holds cycle 3 rotated and normalised to 99 %");
  });

  RunCase("wave tool: recording without a device", [&] {
    if (waveInGetNumDevs() != 0) return;  // only where the machine has no recording device
    const std::wstring user = JoinPath(workRoot, L"wavetool-rec");
    CreateFolders(JoinPath(user, L"kvWav"));
    auto platform = vornkv::CreateSystemPlatform();
    TDialogAnswerer answerer({});
    std::thread driver([&] {
      const HWND tool = WaitForWindow(L"VornKvWaveTool", L"Wav file");
      if (!Check(tool != nullptr, "the \"Wav file\" window came up")) return;
      const TToolControls controls = ControlsOf(tool);
      if (!Check(controls.Found, "four check lists")) {
        PostMessageW(tool, WM_CLOSE, 0, 0);
        return;
      }
      Press(controls.Lists[0], VK_DOWN);
      Press(controls.Lists[0], VK_RETURN);
      Sleep(500);
      PostMessageW(tool, WM_CLOSE, 0, 0);
    });
    vornkv::ShowWaveTool(*platform, nullptr, Utf8(user));
    driver.join();
    bool found = false;
    for (const TSeenDialog& dialog : answerer.Finish())
      found = found || (dialog.Text == L"Unable to record." && dialog.Caption == L"Wav file");
    Check(found, "\"Unable to record.\" shown with the window's caption");
  });
}

}  // namespace wine_test

// The wave tool's window driven by key messages sent from a second thread: a fixture opened
// through the "Open file" dialog, cycle 3 chosen, T, saved as KVWav000.wav and read back;
// and "Unable to record." in a process of its own started with Wine's audio driver list
// empty, so that it has no capture device whatever the machine has.
#include <windows.h>

#include <commctrl.h>
#include <mmsystem.h>

#include <cstdio>
#include <thread>

#include "DialogAnswerer.h"
#include "Platform.h"
#include "ShowWaveTool.h"
#include "WaveToolDriver.h"
#include "WineTest.h"
#include "WineTests.h"

namespace wine_test {
namespace {

// Wine's audio layer loads the drivers this value lists; an empty list means none, so a
// process started while it is empty has no wave device at all. (Wine takes WINE* variables
// from its own environment, not from the parent's block: an override there would not reach.)
constexpr const wchar_t* kWineDriversKey = L"Software\\Wine\\Drivers";

// Runs this test host again with `arguments` while the driver list is empty. Returns its
// exit code, or -1 when it did not start or end in time.
int RunWithoutAudioDrivers(const std::wstring& arguments) {
  wchar_t self[MAX_PATH * 4] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
  std::wstring command = L"\"" + std::wstring(self) + L"\" " + arguments;
  const TRegistryValue drivers = SaveRegistryValue(kWineDriversKey, L"Audio");
  Check(SetRegistryString(kWineDriversKey, L"Audio", L"", REG_SZ), "the audio driver list emptied");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  DWORD code = static_cast<DWORD>(-1);
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child)) {
    if (WaitForSingleObject(child.hProcess, 30000) == WAIT_OBJECT_0) {
      GetExitCodeProcess(child.hProcess, &code);
    } else {
      TerminateProcess(child.hProcess, 1);
      WaitForSingleObject(child.hProcess, 5000);
    }
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  RestoreRegistryValue(drivers);
  return static_cast<int>(code);
}

// Where that process writes what it would print (a child's standard output does not reach
// the log under Wine).
std::wstring ReportOf(const std::wstring& folder) { return JoinPath(folder, L"report.txt"); }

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
      PostMessageW(tool, WM_CLOSE, 0, 0);
    });
    vornkv::ShowWaveTool(*platform, nullptr, Utf8(user));
    driver.join();

    const auto saved = ReadBytes(JoinPath(samples, L"KVWav000.wav"));
    Check(saved.has_value(), "KVWav000.wav saved beside the fixture");
    Check(saved == SavedCycle(3), "it holds cycle 3 rotated and normalised to 99 %");
  });

  RunCase("wave tool: \"Unable to record.\" with no capture device, in a process without audio drivers", [&] {
    const std::wstring folder = JoinPath(workRoot, L"wavetool-rec");
    CreateFolders(folder);
    const int code = RunWithoutAudioDrivers(std::wstring(kRecordWithoutDeviceFlag) + L" \"" + folder + L"\"");
    std::printf("%s", ReadBytes(ReportOf(folder)).value_or("  (the process wrote no report)\n").c_str());
    Check(code == 0, "the process without audio drivers passed its case, exit code " + std::to_string(code));
  });
}

int RunRecordWithoutDevice(const std::wstring& user) {
  if (_wfreopen(ReportOf(user).c_str(), L"w", stdout) == nullptr) return 2;
  RunCase("  (no audio driver) Enter on \"Record file\" twice: \"Unable to record.\" twice, no file left", [&] {
    Check(waveInGetNumDevs() == 0, "no capture device in this process: " + std::to_string(waveInGetNumDevs()));
    const std::wstring samples = JoinPath(user, L"kvWav");
    CreateFolders(samples);
    auto platform = vornkv::CreateSystemPlatform();
    TDialogAnswerer answerer({});
    std::wstring label;
    std::thread driver([&] {
      const HWND tool = WaitForWindow(L"VornKvWaveTool", L"Wav file");
      if (!Check(tool != nullptr, "the \"Wav file\" window came up")) return;
      const TToolControls controls = ControlsOf(tool);
      if (Check(controls.Found, "four check lists")) {
        Press(controls.Lists[0], VK_DOWN);
        Press(controls.Lists[0], VK_RETURN);  // returns once the message box is answered
        Press(controls.Lists[0], VK_RETURN);
        label = ItemText(controls.Lists[0], 1);
      }
      PostMessageW(tool, WM_CLOSE, 0, 0);
    });
    vornkv::ShowWaveTool(*platform, nullptr, Utf8(user));
    driver.join();
    int shown = 0;
    for (const TSeenDialog& dialog : answerer.Finish())
      shown += dialog.Text == L"Unable to record." && dialog.Caption == L"Wav file" ? 1 : 0;
    Check(shown == 2, "\"Unable to record.\" with the window's caption once per Enter, " + std::to_string(shown));
    Check(label == L"Record file", "item 1 still reads \"Record file\": " + Utf8(label));
    Check(ListFiles(samples).empty(), "no recording file left in the working folder");
  });
  return FailedCases() == 0 ? 0 : 1;
}

}  // namespace wine_test

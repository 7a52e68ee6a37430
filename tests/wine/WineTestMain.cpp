// vornkv-wine-test.exe: loads VornKv.dll like a Windows host and tests it through its
// binary interface, its dialogs, its files in the user's folders and its cue sounds.
// Usage: vornkv-wine-test.exe <VornKv.dll> <committed cue folder> [<cue capture folder>
//        [<folder holding "target" and a link "link" to it>]]
// Ends with "N passed, M failed"; exits non-zero when a case failed.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "WineTest.h"
#include "WineTests.h"

namespace {

std::vector<std::wstring> Arguments() {
  int count = 0;
  wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> arguments(list, list + count);
  LocalFree(list);
  return arguments;
}

std::wstring FullPath(const std::wstring& path) {
  wchar_t full[MAX_PATH * 4] = {};
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
  return length == 0 || length >= MAX_PATH * 4 ? path : std::wstring(full, length);
}

// A fresh folder for this run under the system's temp folder.
std::wstring MakeWorkRoot() {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  const std::wstring root = wine_test::JoinPath(temp, L"vornkv-wine-test-" + std::to_wstring(sizeof(void*) * 8) +
                                                          L"-" + std::to_wstring(GetCurrentProcessId()));
  wine_test::CreateFolders(root);
  return root;
}

void DeleteTree(const std::wstring& folder) {
  std::wstring from = folder;
  from.push_back(L'\0');  // the list is ended by two terminators
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_NO_UI;
  SHFileOperationW(&operation);
}

}  // namespace

int main() {
  using namespace wine_test;
  const auto arguments = Arguments();
  if (arguments.size() == 3 && arguments[1] == kRecordWithoutDeviceFlag) return RunRecordWithoutDevice(arguments[2]);
  if (arguments.size() < 3) {
    std::printf("usage: vornkv-wine-test.exe <VornKv.dll> <cue folder> [<capture folder> [<link fixture>]]\n"
                "0 passed, 1 failed\n");
    return 2;
  }
  const std::wstring dll = FullPath(arguments[1]);
  const std::wstring cueFolder = arguments[2];
  const std::wstring captureFolder = arguments.size() > 3 ? arguments[3] : L"";
  const std::wstring linkFixture = arguments.size() > 4 ? arguments[4] : L"";
  std::printf("vornkv-wine-test (%u-bit) on %s\n", static_cast<unsigned>(sizeof(void*) * 8), Utf8(dll).c_str());

  // The registry values the plug-in reads are pointed at this run's folders and put back after.
  const TRegistryValue savedPersonal = SaveRegistryValue(kShellFoldersKey, L"Personal");
  const TRegistryValue savedTemp = SaveRegistryValue(kEnvironmentKey, L"Temp");
  const std::wstring workRoot = MakeWorkRoot();
  SetEnvironmentVariableW(L"VORNKV_TEST_ROOT", workRoot.c_str());

  RunPlatformCases(workRoot, linkFixture);
  RunWaveToolCases(workRoot);
  {
    TPluginLibrary library(dll);
    if (library.IsLoaded()) {
      RunEntryCases(library);
      RunInterfaceCases(library, workRoot, cueFolder, captureFolder);
      RunEditorCases(library, workRoot, captureFolder);
      RunEditorKeySessionCases(library, workRoot, captureFolder);
      RunWaveToolEditorCases(library, workRoot);
      RunHostStateCases(library, workRoot);
      RunFolderQuestionCases(library, workRoot);
      RunProgramCases(library, workRoot);
      RunCueResourceCases(library, cueFolder);
      RunSampleCases(library, workRoot);
      RunSampleWalkCases(library, workRoot);
      RunModulationCases(library, workRoot);
      RunBuiltInProgramCases(library, workRoot);
    } else {
      RunCase("load the plug-in library", [&] { Check(false, "LoadLibraryW failed: " + std::to_string(GetLastError())); });
    }
  }

  RestoreRegistryValue(savedPersonal);
  RestoreRegistryValue(savedTemp);
  DeleteTree(workRoot);
  std::printf("%d passed, %d failed\n", PassedCases(), FailedCases());
  return FailedCases() == 0 ? 0 : 1;
}

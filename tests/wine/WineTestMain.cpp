// vornkv-wine-test.exe: loads VornKv.dll like a Windows host and tests it through its
// binary interface, its dialogs, its files in the user's folders and its cue sounds.
// Usage: vornkv-wine-test.exe <VornKv.dll> <committed cue folder> [<cue capture folder>
//        [<folder holding "target" and a link "link" to it>]]
// Ends with "N passed, M failed"; exits non-zero when a case failed.
#include <windows.h>

#include <cstdlib>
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

// VORNKV_WINE_CASES, a comma-separated list of groups ("editor,keys"), runs only those
// groups while working on one part; unset, every group runs.
bool Wanted(const char* group) {
  const char* list = std::getenv("VORNKV_WINE_CASES");
  if (list == nullptr || *list == '\0') return true;
  const std::string wanted = std::string(",") + list + ",";
  return wanted.find(std::string(",") + group + ",") != std::string::npos;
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

  if (Wanted("platform")) RunPlatformCases(workRoot, linkFixture);
  if (Wanted("wavetool")) RunWaveToolCases(workRoot);
  {
    TPluginLibrary library(dll);
    if (library.IsLoaded()) {
      if (Wanted("entry")) RunEntryCases(library);
      if (Wanted("interface")) RunInterfaceCases(library, workRoot, cueFolder, captureFolder);
      if (Wanted("editor")) RunEditorCases(library, workRoot, captureFolder);
      if (Wanted("keys")) RunEditorKeySessionCases(library, workRoot, captureFolder);
      if (Wanted("wavetool-editor")) RunWaveToolEditorCases(library, workRoot);
      if (Wanted("hoststate")) RunHostStateCases(library, workRoot);
      if (Wanted("folder")) RunFolderQuestionCases(library, workRoot);
      if (Wanted("programs")) RunProgramCases(library, workRoot);
      if (Wanted("cues")) RunCueResourceCases(library, cueFolder);
      if (Wanted("samples")) RunSampleCases(library, workRoot);
      if (Wanted("samplewalk")) RunSampleWalkCases(library, workRoot);
      if (Wanted("modulation")) RunModulationCases(library, workRoot);
      if (Wanted("builtin")) RunBuiltInProgramCases(library, workRoot);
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

// Scenario set-up and the checks on the remembered-folder file.
#include "Scenario.h"

#include "VornKvModule.h"
#include "WineTest.h"

namespace wine_test {

// Every folder lies under workRoot\name, and the documents folder has a non-ASCII name, so the
// plug-in's paths go beyond ASCII.
TScenario MakeScenario(const std::wstring& workRoot, const std::wstring& name) {
  TScenario s;
  s.Root = JoinPath(workRoot, name);
  s.Documents = JoinPath(s.Root, L"Documents \u03A9");
  s.TempFolder = JoinPath(s.Root, L"Temp");
  s.TempFile = JoinPath(s.TempFolder, L"vorn_kvst.tmp");
  s.DefaultUserFolder = JoinPath(s.Documents, L"vorn_kvst");
  // The default user folder is not created here; a case that needs it makes it.
  CreateFolders(s.Documents);
  CreateFolders(s.TempFolder);
  // A failed registry write is reported, but the scenario is still returned.
  Check(SetRegistryString(kShellFoldersKey, L"Personal", s.Documents, REG_SZ), "Personal shell folder set");
  // The stored value matches TempFolder only when VORNKV_TEST_ROOT names workRoot.
  Check(SetRegistryString(kEnvironmentKey, L"Temp", L"%VORNKV_TEST_ROOT%\\" + name + L"\\Temp", REG_EXPAND_SZ),
        "Temp setting set");
  return s;
}

std::int64_t MarkerFileTime() {
  const auto& marker = vornkv::kFileMarkerTime;
  // The marker's fields are read as local time.
  return LocalToFileTime(marker.Year, marker.Month, marker.Day, marker.Hour, marker.Minute);
}

void WriteTempFile(const TScenario& scenario, const std::wstring& folder, std::int64_t fileTime) {
  // Each wchar_t is cut down to one char and no byte-order mark is written, so TempFileFolder
  // reads these bytes back as Windows-1252.
  std::string line(folder.begin(), folder.end());  // plain ASCII folders only
  Check(WriteBytes(scenario.TempFile, line + "\r\n"), "temp file written");
  // The stamp comes after the write, which would otherwise set the write time.
  Check(StampFile(scenario.TempFile, fileTime), "temp file stamped");
}

std::optional<std::wstring> TempFileFolder(const TScenario& scenario) {
  auto bytes = ReadBytes(scenario.TempFile);
  // A missing file gives nullopt; an empty file gives an empty string.
  if (!bytes) return std::nullopt;
  std::wstring text;
  if (bytes->rfind("\xEF\xBB\xBF", 0) == 0) {
    text = Wide(bytes->substr(3));
  } else if (!bytes->empty()) {
    const int length = static_cast<int>(bytes->size());
    // The first call only measures the converted length; the second fills the string.
    text.resize(static_cast<std::size_t>(MultiByteToWideChar(1252, 0, bytes->data(), length, nullptr, 0)));
    MultiByteToWideChar(1252, 0, bytes->data(), length, text.data(), static_cast<int>(text.size()));
  }
  // With no line break the whole text is kept.
  return text.substr(0, text.find_first_of(L"\r\n"));
}

void CheckTempFile(const TScenario& scenario, const std::wstring& folder) {
  // Times first: reading the contents may move the last-access time.
  const auto times = ReadFileTimes(scenario.TempFile);
  if (!Check(times.has_value(), "temp file exists: " + Utf8(scenario.TempFile))) return;
  const std::int64_t marker = MarkerFileTime();
  Check(times->Creation == marker, "temp file creation time is the marker");
  Check(times->LastAccess == marker, "temp file last-access time is the marker");
  Check(times->LastWrite == marker, "temp file last-write time is the marker");
  const auto remembered = TempFileFolder(scenario);
  // A nullopt from a missing file never equals folder, so the check fails.
  Check(remembered == folder, "temp file holds \"" + Utf8(folder) + "\", holds \"" + Utf8(remembered.value_or(L"")) + "\"");
}

std::vector<TSeenDialog> OpenPlugin(TPluginInstance& plugin, const TDialogScript& script) {
  // The answerer exists before kOpen so it can handle the dialogs the open brings up; Finish then
  // returns what it saw.
  TDialogAnswerer answerer(script);
  plugin.Dispatch(vst2::kOpen);
  return answerer.Finish();
}

}  // namespace wine_test

// A clean start for one open of the plug-in: its own documents and Temp folders, pointed
// to by the current user's registry values that the plug-in reads.
#pragma once

#include <optional>
#include <string>

#include "DialogAnswerer.h"
#include "PluginHost.h"

namespace wine_test {

struct TScenario {
  std::wstring Root;
  std::wstring Documents;          // the "Personal" shell folder
  std::wstring TempFolder;         // what the "Temp" setting expands to
  std::wstring TempFile;           // TempFolder\vorn_kvst.tmp
  std::wstring DefaultUserFolder;  // Documents\vorn_kvst
};

// Makes root\name with its folders and writes the registry values. The Temp value is
// stored as %VORNKV_TEST_ROOT%\name\Temp, so the plug-in's expansion is exercised too.
TScenario MakeScenario(const std::wstring& workRoot, const std::wstring& name);

// The plug-in's marker time as a FILETIME value.
std::int64_t MarkerFileTime();

// The remembered folder as another program would leave it: one line, stamped.
void WriteTempFile(const TScenario& scenario, const std::wstring& folder, std::int64_t fileTime);

// The first line of the temp file, decoded (UTF-8 after a byte-order mark, else Windows-1252).
std::optional<std::wstring> TempFileFolder(const TScenario& scenario);

// Checks that the temp file remembers `folder` and carries the marker in all three times.
void CheckTempFile(const TScenario& scenario, const std::wstring& folder);

// Opens the plug-in while the answerer handles its dialogs; returns what it saw.
std::vector<TSeenDialog> OpenPlugin(TPluginInstance& plugin, const TDialogScript& script);

}  // namespace wine_test

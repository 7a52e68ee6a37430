// The groups of cases the Windows test host runs, in the order main runs them.
#pragma once

#include <string>

#include "PluginHost.h"

namespace wine_test {

// Entry points and the effect record before open.
void RunEntryCases(const TPluginLibrary& library);
// Opens one instance with a remembered folder and runs the binary-interface cases on it;
// `captureFolder` (may be empty) is where the sound device writes the cues it plays.
void RunInterfaceCases(const TPluginLibrary& library, const std::wstring& workRoot, const std::wstring& cueFolder,
                       const std::wstring& captureFolder);
void RunFolderQuestionCases(const TPluginLibrary& library, const std::wstring& workRoot);
// TWin32FileSystem on its own; `linkFixture` (may be empty) holds a folder "target" and a
// link "link" to it, made outside Windows.
void RunPlatformCases(const std::wstring& workRoot, const std::wstring& linkFixture);
// A modulated, filtered program rendered through the binary interface.
void RunModulationCases(const TPluginLibrary& library, const std::wstring& workRoot);
// The WAVE resources compared with the committed cue files.
void RunCueResourceCases(const TPluginLibrary& library, const std::wstring& cueFolder);
// Plays "bad" through the plug-in and compares what the sound device received.
void RunCueCaptureCase(TPluginInstance& plugin, const std::wstring& cueFolder, const std::wstring& captureFolder);

}  // namespace wine_test

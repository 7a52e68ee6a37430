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
// Opens the editor into a window of its own and drives it with keys; cues land in
// `captureFolder` (may be empty).
void RunEditorCases(const TPluginLibrary& library, const std::wstring& workRoot, const std::wstring& captureFolder);
// A keys-only session in the editor: values, copy, off, save, F1, F2 sounding, Escape; the
// cues it plays are read from `captureFolder` (may be empty).
void RunEditorKeySessionCases(const TPluginLibrary& library, const std::wstring& workRoot,
                              const std::wstring& captureFolder);
// Chunks, true ranges and commands as a host meets them, on two instances of their own.
void RunHostStateCases(const TPluginLibrary& library, const std::wstring& workRoot);
void RunFolderQuestionCases(const TPluginLibrary& library, const std::wstring& workRoot);
// "Load programs?", a save into a unicode-named folder, the saved file in a new instance.
void RunProgramCases(const TPluginLibrary& library, const std::wstring& workRoot);
// TWin32FileSystem on its own; `linkFixture` (may be empty) holds a folder "target" and a
// link "link" to it, made outside Windows.
void RunPlatformCases(const std::wstring& workRoot, const std::wstring& linkFixture);
// A modulated, filtered program rendered through the binary interface.
void RunModulationCases(const TPluginLibrary& library, const std::wstring& workRoot);
// The WAVE resources compared with the committed cue files.
void RunCueResourceCases(const TPluginLibrary& library, const std::wstring& cueFolder);
// The wave reader through the compression manager, and an open with a sample folder.
void RunSampleCases(const TPluginLibrary& library, const std::wstring& workRoot);
// Every built-in waveform played by a "Sample" oscillator through the DLL.
void RunSampleWalkCases(const TPluginLibrary& library, const std::wstring& workRoot);
// Twenty built-in programs, found by name, play a chord in the level window and end.
void RunBuiltInProgramCases(const TPluginLibrary& library, const std::wstring& workRoot);
// The wave tool's window on its own, driven by key messages; its recording case runs this
// host again with the flag below, in a process without audio drivers.
void RunWaveToolCases(const std::wstring& workRoot);
inline constexpr const wchar_t* kRecordWithoutDeviceFlag = L"--record-without-device";
// The case that process runs with `userFolder`; its exit code.
int RunRecordWithoutDevice(const std::wstring& userFolder);
// The wave tool reached from the editor with keys only, and its saved sample in the next instance.
void RunWaveToolEditorCases(const TPluginLibrary& library, const std::wstring& workRoot);
// Plays "bad" through the plug-in and compares what the sound device received.
void RunCueCaptureCase(TPluginInstance& plugin, const std::wstring& cueFolder, const std::wstring& captureFolder);

}  // namespace wine_test

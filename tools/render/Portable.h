// The few system services the host needs beyond standard C++, behind one interface:
// UTF-8 command line and file names, terminal detection and the thread's CPU clock.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vornkv::render {

// The command line as UTF-8 (on Windows read through the wide API, whatever the code page).
std::vector<std::string> Utf8Arguments(int argc, char** argv);
// Lets UTF-8 text print correctly on a Windows console; nothing elsewhere.
void PrepareConsole();

// fopen for a UTF-8 path.
std::FILE* OpenFile(const std::string& utf8Path, const char* mode);
std::optional<std::string> ReadWholeFile(const std::string& utf8Path);

bool IsTerminal(std::FILE* stream);

// The clock that times the plug-in's calls, in seconds. On Linux the calling thread's CPU
// time. On Windows a thread's CPU time advances only in scheduler ticks (and under Wine
// each reading is a server call), so the high-resolution wall clock is used: for this one
// busy thread it matches the CPU time unless the system is loaded.
double CallClockSeconds();
// How to name what CallClockSeconds measures, e.g. "CPU time".
const char* CallClockName();

// The process's resident memory now and its peak so far, in bytes (Linux: VmRSS and VmHWM
// of /proc/self/status); nothing where the system does not tell.
struct TResidentMemory {
  double Now = 0.0;
  double Peak = 0.0;
};
std::optional<TResidentMemory> ResidentMemory();

#if defined(_WIN32)
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
// The text of GetLastError().
std::string LastSystemError();
#endif

}  // namespace vornkv::render

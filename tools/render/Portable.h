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

// CPU time used so far by the calling thread, in seconds. On Windows the clock advances in
// scheduler ticks, so short intervals read as 0 or one tick; summed over many calls the
// total is still a fair estimate.
double ThreadCpuSeconds();

#if defined(_WIN32)
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
// The text of GetLastError().
std::string LastSystemError();
#endif

}  // namespace vornkv::render

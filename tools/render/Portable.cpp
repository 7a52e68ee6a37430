// Linux and Windows implementations of the host's system services.
#include "Portable.h"

#if defined(_WIN32)
// clang-format off
#include <windows.h>
#include <io.h>
#include <shellapi.h>
// clang-format on
#else
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#endif

namespace vornkv::render {

// Reads in 64 KiB pieces until fread returns 0. A file that cannot be opened, or a read error,
// gives no value; an empty file gives an empty string.
std::optional<std::string> ReadWholeFile(const std::string& utf8Path) {
  std::FILE* file = OpenFile(utf8Path, "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

#if defined(_WIN32)

std::wstring Utf8ToWide(const std::string& text) {
  if (text.empty()) return {};
  // Two passes: the first call, with no buffer, returns the length needed, and the second call
  // fills a string of exactly that size. Empty text returns early, so both calls always get some
  // input.
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string WideToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                      nullptr);
  return narrow;
}

// GetLastError is read first, so this must be called straight after the failing call. Trailing
// newlines and spaces are trimmed, and "error N" is used when the system gives no text.
std::string LastSystemError() {
  const DWORD code = GetLastError();
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text = length > 0 ? WideToUtf8(std::wstring(message, length)) : std::string();
  if (message != nullptr) LocalFree(message);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text.empty() ? "error " + std::to_string(code) : text;
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  // Builds the arguments from the wide command line so non-ASCII arguments arrive as UTF-8. If
  // that parse fails, the narrow `argv` is used unchanged.
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide == nullptr) {
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
  }
  for (int i = 0; i < count; ++i) arguments.push_back(WideToUtf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

// Sets the console output code page to UTF-8 so that UTF-8 text written to the console shows
// correctly.
void PrepareConsole() { SetConsoleOutputCP(CP_UTF8); }

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) {
  return _wfopen(Utf8ToWide(utf8Path).c_str(), Utf8ToWide(mode).c_str());
}

bool IsTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

// Wall-clock seconds from the performance counter, matching the name CallClockName reports. On
// Linux the clock is thread CPU time instead, so differences between readings mean different
// things on each system.
double CallClockSeconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

const char* CallClockName() { return "Time (wall clock)"; }

std::optional<TResidentMemory> ResidentMemory() { return std::nullopt; }

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

void PrepareConsole() {}

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) { return std::fopen(utf8Path.c_str(), mode); }

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

double CallClockSeconds() {
  timespec now{};
  // Counts only the CPU time used by the calling thread. If the clock cannot be read, the result
  // is 0.
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0.0;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

const char* CallClockName() { return "CPU time"; }

std::optional<TResidentMemory> ResidentMemory() {
  const auto status = ReadWholeFile("/proc/self/status");
  if (!status) return std::nullopt;
  // Lines such as "VmRSS:\t   10240 kB".
  const auto kilobytes = [&status](const char* key) -> double {
    // The key starts with a newline, so it matches only at the start of a line. strtod skips the
    // spaces and tab and stops at " kB", so "VmRSS:\t   10240 kB" gives 10485760 bytes. A missing
    // key gives -1, which makes the whole result empty.
    const std::size_t at = status->find(key);
    if (at == std::string::npos) return -1.0;
    return std::strtod(status->c_str() + at + std::strlen(key), nullptr) * 1024.0;
  };
  TResidentMemory memory{kilobytes("\nVmRSS:"), kilobytes("\nVmHWM:")};
  if (memory.Now < 0.0 || memory.Peak < 0.0) return std::nullopt;
  return memory;
}

#endif

}  // namespace vornkv::render

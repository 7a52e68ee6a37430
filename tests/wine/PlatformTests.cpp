// TWin32FileSystem against the real (Wine) file system: what the plug-in's start-up and
// file helpers rely on, including names outside any code page and links; and the wake
// signal of the plug-in's own threads.
#include <algorithm>
#include <chrono>
#include <string>

#include "SignalRoundTrips.h"
#include "WakeSignal.h"
#include "Win32FileSystem.h"
#include "WineTest.h"
#include "WineTests.h"

// windows.h maps DeleteFile onto DeleteFileW; here it is the file system's method.
#undef DeleteFile

namespace wine_test {
namespace {

// Returns the first entry whose name matches exactly, or null. The pointer points into `entries`
// and is valid only while that vector lives.
const vornkv::TFolderEntry* FindEntry(const std::vector<vornkv::TFolderEntry>& entries, const std::string& name) {
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.Name == name; });
  return found == entries.end() ? nullptr : &*found;
}

}  // namespace

void RunPlatformCases(const std::wstring& workRoot, const std::wstring& linkFixture) {
  vornkv::TWin32FileSystem files;
  // The root folder name holds characters from outside any single code page, so each path below
  // tests the UTF-8 to wide conversion.
  const std::string root = Utf8(JoinPath(workRoot, L"platform \u00E9\u97F3"));

  RunCase("file system: absolute paths are drive-rooted or UNC", [&] {
    // Drive plus separator, with either slash, and UNC names count as absolute. A drive without a
    // separator, a leading backslash alone, a relative path and the empty string do not.
    const struct {
      const char* Path;
      bool Absolute;
    } cases[] = {{"C:\\Users", true}, {"c:/Users", true}, {"\\\\server\\share\\x", true}, {"C:Users", false},
                 {"\\Users", false},  {"Users\\x", false}, {"", false}};
    for (const auto& c : cases) Check(files.IsAbsolute(c.Path) == c.Absolute, std::string("IsAbsolute(\"") + c.Path + "\")");
  });

  RunCase("file system: folders, whole-file writes and reads, deletes and time stamps", [&] {
    // Several levels are made in one call, one of them with a Greek letter in its name.
    const std::string deep = root + "\\one\\two \u03A9\\three";
    Check(files.CreateFolders(deep) && files.FolderExists(deep), "nested folders made");
    Check(files.CreateFolders(deep + "\\"), "an existing folder with a trailing separator");
    const std::string file = root + "\\data \u97F3.bin";
    // The length of 9 keeps the embedded NUL. The data also holds 0xFF and CR LF, which a
    // text-mode write would change.
    const std::string bytes("\0\x01\xFF\r\nmore", 9);
    Check(files.WriteFile(file, bytes) && files.ReadFile(file) == bytes, "bytes round-trip unchanged");
    // A shorter write must leave only the new bytes, with no tail from the longer contents.
    Check(files.WriteFile(file, "ab") && files.ReadFile(file) == std::string("ab"), "a write replaces the whole file");
    // A file cannot be the parent of a folder, so this call must fail.
    Check(!files.CreateFolders(file + "\\below"), "no folder below a file");
    Check(files.FileExists(file) && !files.FolderExists(file), "a file is a file");
    Check(files.FolderExists(root) && !files.FileExists(root), "a folder is a folder");
    Check(!files.ReadFile(root).has_value() && !files.ReadFile(root + "\\missing").has_value(), "no read of folders or missing files");
    Check(!files.CreateEmptyFile(file), "CreateEmptyFile refuses an existing file");
    const std::string fresh = root + "\\fresh.txt";
    Check(files.CreateEmptyFile(fresh) && files.ReadFile(fresh) == std::string(), "CreateEmptyFile makes an empty file");
    // The second delete must fail, because the file is already gone.
    Check(files.DeleteFile(fresh) && !files.FileExists(fresh) && !files.DeleteFile(fresh), "deleted once");

    // The stamp is converted from local time. Without it nothing below can be checked, so the case
    // ends.
    const auto stamp = files.LocalToFileTime({2001, 1, 1, 1, 1});
    if (!Check(stamp.has_value(), "a local time converts")) return;
    // Both a file and a folder are stamped. ReadFileTimes reads all three times separately, so
    // creation and last access must be set as well as last write.
    for (const std::string& path : {file, deep}) {
      Check(files.SetFileTimes(path, *stamp) && files.LastWriteTime(path) == stamp, "stamped: " + path);
      const auto times = ReadFileTimes(Wide(path));
      Check(times && times->Creation == *stamp && times->LastAccess == *stamp, "all three times: " + path);
    }
    Check(!files.SetFileTimes(root + "\\missing", *stamp), "a missing path is not stamped");
    Check(!files.LastWriteTime(root + "\\missing").has_value(), "a missing path has no time");
  });

  RunCase("file system: a folder listing names files, folders and links", [&] {
    files.CreateFolders(root + "\\listing\\sub");
    files.WriteFile(root + "\\listing\\\u00FCber \u97F3.wav", "x");
    const auto entries = files.ListFolder(root + "\\listing");
    // Exactly the folder and the file, so the "." and ".." entries must not be listed.
    Check(entries.size() == 2, "two entries, no . or ..");
    const auto* sub = FindEntry(entries, "sub");
    const auto* wav = FindEntry(entries, "\u00FCber \u97F3.wav");
    Check(sub && sub->IsFolder && !sub->IsLink, "a plain folder");
    Check(wav && !wav->IsFolder && !wav->IsLink, "a file with a name outside the code page");
    Check(files.ListFolder(root + "\\missing").empty(), "a missing folder lists nothing");
    // Without a link fixture the link checks are skipped, and the rest of the case still counts.
    if (linkFixture.empty()) return;
    const auto linked = files.ListFolder(Utf8(linkFixture));
    const auto* link = FindEntry(linked, "link");
    const auto* target = FindEntry(linked, "target");
    Check(link && link->IsFolder && link->IsLink, "a link to a folder is a folder and a link");
    Check(target && target->IsFolder && !target->IsLink, "its target is a plain folder");
  });

  RunCase("file system: environment variables", [&] {
    SetEnvironmentVariableW(L"VORNKV_TEST_VALUE", L"v\u00E4lue \u97F3");
    SetEnvironmentVariableW(L"VORNKV_TEST_EMPTY", L"");
    // A null value removes the variable, so it is unset and not merely empty.
    SetEnvironmentVariableW(L"VORNKV_TEST_UNSET", nullptr);
    // The value is set as UTF-16, so it must come back converted to UTF-8.
    Check(files.GetEnvironment("VORNKV_TEST_VALUE") == std::string("v\u00E4lue \u97F3"), "a set variable, in UTF-8");
    Check(files.GetEnvironment("VORNKV_TEST_EMPTY") == std::string(), "an empty variable");
    Check(!files.GetEnvironment("VORNKV_TEST_UNSET").has_value(), "an unset variable");
  });

  // The runtime's own semaphore stalled here within a hundred rounds; a lost wake-up would
  // leave an instance's save undone and its close waiting for its thread.
  RunCase("wake signal: two threads hand 5000 signals back and forth without a stall", [&] {
    constexpr int kRounds = 5000;
    // Returns how many rounds finished. Any count below 5000 means a signal was lost.
    const int done = vornkv::test::HandSignalsBackAndForth(kRounds);
    Check(done == kRounds, "stalled after " + std::to_string(done) + " rounds");
    vornkv::TWakeSignal unsignalled;
    const auto start = std::chrono::steady_clock::now();
    // With no signal, WaitUntil returns false at its deadline. The elapsed-time check below shows
    // it did not return early.
    Check(!unsignalled.WaitUntil(start + std::chrono::milliseconds(30)), "a timed wait without a signal ends");
    Check(std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(30), "at its time");
  });
}

}  // namespace wine_test

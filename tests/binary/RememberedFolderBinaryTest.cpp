// Where the plug-in remembers the user folder on Linux when TMPDIR is unset: in a folder of
// its own in each user's configuration folder, readable by that user alone, so one user of
// the machine never picks up another's folders. Each user is our host run with that
// user's environment.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryTestSupport.h"
#include "TempFolder.h"

namespace vornkv::binarytest {
namespace {

std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(RememberedFolderBinary, EachUserKeepsItInAConfigurationFolderOfTheirOwn) {
  const TTempFolder machine;
  struct TUser {
    std::string Home;
    std::string ConfigHome;        // XDG_CONFIG_HOME; empty: unset
    std::filesystem::path Folder;  // where the remembered file must be
  };
  const TUser users[] = {
      {machine / "ann", "", std::filesystem::path(machine / "ann") / ".config/vorn_kvst"},
      {machine / "bob", machine / "bob/settings", std::filesystem::path(machine / "bob") / "settings/vorn_kvst"},
  };
  for (const TUser& user : users) {
    SCOPED_TRACE(user.Home);
    std::filesystem::create_directories(std::filesystem::path(user.Home) / "Documents");
    std::vector<std::string> command = {"env", "-u", "TMPDIR", "-u", "XDG_CONFIG_HOME", "HOME=" + user.Home};
    if (!user.ConfigHome.empty()) command.push_back("XDG_CONFIG_HOME=" + user.ConfigHome);
    for (const char* argument : {VORNKV_RENDER_PATH, "info", VORNKV_PLUGIN_PATH}) command.push_back(argument);
    const TCommandResult run = RunCommand(command);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(Contents(user.Folder / "vorn_kvst.tmp"), user.Home + "/Documents/vorn_kvst\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(user.Folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "only its user reads the folder";
  }
}

}  // namespace
}  // namespace vornkv::binarytest

// The ALSA cue player: against a paced stand-in library (hand-over without waiting, cut-off,
// synchronous length, stop), without a library, and through the real libasound with no
// device and with a file sink (CTest sets ALSA_CONFIG_PATH for the AlsaDevice cases).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "AlsaCuePlayer.h"
#include "CueSounds.h"
#include "PosixFileSystem.h"

namespace vornkv {
namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double SecondsSince(TClock::time_point start) { return std::chrono::duration<double>(TClock::now() - start).count(); }

std::string CueBytes(TCue cue) {
  const TCueSound sound = CueSound(static_cast<int>(cue));
  return {reinterpret_cast<const char*>(sound.Bytes), sound.Size};
}

std::vector<short> CueFrames(TCue cue) {
  const std::string bytes = CueBytes(cue);
  std::vector<short> frames((bytes.size() - 44) / 2);
  std::memcpy(frames.data(), bytes.data() + 44, frames.size() * 2);
  return frames;
}

// The paced stand-in for libasound, loaded by the player under test by its path.
class PacedDevice : public testing::Test {
 protected:
  void SetUp() override {
    library_ = ::dlopen(VORNKV_FAKE_ALSA, RTLD_NOW);
    ASSERT_NE(library_, nullptr) << ::dlerror();
    read_ = reinterpret_cast<void (*)(std::string*, std::vector<short>*)>(::dlsym(library_, "fake_alsa_read"));
    reinterpret_cast<void (*)()>(::dlsym(library_, "fake_alsa_reset"))();
  }
  void TearDown() override { ::dlclose(library_); }

  std::string Log() {
    std::string log;
    std::vector<short> frames;
    read_(&log, &frames);
    return log;
  }
  std::vector<short> Frames() {
    std::string log;
    std::vector<short> frames;
    read_(&log, &frames);
    return frames;
  }
  // Waits until the device has been closed `count` times.
  bool WaitForCloses(int count) {
    const auto until = TClock::now() + 3s;
    while (TClock::now() < until) {
      const std::string log = Log();
      int closes = 0;
      for (auto at = log.find("close"); at != std::string::npos; at = log.find("close", at + 1)) ++closes;
      if (closes >= count) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  void* library_ = nullptr;
  void (*read_)(std::string*, std::vector<short>*) = nullptr;
};

TEST_F(PacedDevice, AsynchronousPlayReturnsAtOnceAndTheWholeCueReachesTheDevice) {
  TAlsaCuePlayer player(VORNKV_FAKE_ALSA);
  const auto start = TClock::now();
  player.Play(TCue::Good1, false);
  EXPECT_LT(SecondsSince(start), 0.1);
  ASSERT_TRUE(WaitForCloses(1));
  EXPECT_GT(SecondsSince(start), 0.55);  // played in real time, drained before the close
  EXPECT_EQ(Log(), "open default stream=0\nparams format=2 access=3 channels=1 rate=8000\ndrain after 4802\nclose\n");
  EXPECT_EQ(Frames(), CueFrames(TCue::Good1));
}

TEST_F(PacedDevice, SynchronousPlayHoldsTheCallerForTheLengthOfTheSound) {
  TAlsaCuePlayer player(VORNKV_FAKE_ALSA);
  const auto start = TClock::now();
  player.Play(TCue::Bad, true);
  const double held = SecondsSince(start);
  EXPECT_GT(held, 0.45);  // 3688 samples: 0.461 s
  EXPECT_LT(held, 1.0);
  EXPECT_NE(Log().find("drain after 3688\nclose\n"), std::string::npos);
}

TEST_F(PacedDevice, ANewCueCutsOffThePlayingOne) {
  TAlsaCuePlayer player(VORNKV_FAKE_ALSA);
  player.Play(TCue::Good2, false);
  std::this_thread::sleep_for(200ms);
  const auto start = TClock::now();
  player.Play(TCue::FindFiles, false);
  EXPECT_LT(SecondsSince(start), 0.1);
  ASSERT_TRUE(WaitForCloses(2));
  const std::string log = Log();
  const auto drop = log.find("drop after ");
  ASSERT_NE(drop, std::string::npos) << log;
  const long cutAt = std::stol(log.substr(drop + 11));
  EXPECT_GT(cutAt, 1000);  // 200 ms played plus the 100 ms buffer
  EXPECT_LT(cutAt, 4500);  // of 4802
  EXPECT_NE(log.find("drop after " + std::to_string(cutAt) + "\nclose\nopen default"), std::string::npos) << log;
  EXPECT_NE(log.find("drain after 1781\nclose\n"), std::string::npos) << log;

  const auto frames = Frames();
  const auto good2 = CueFrames(TCue::Good2), tick = CueFrames(TCue::FindFiles);
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(cutAt) + tick.size());
  EXPECT_TRUE(std::equal(good2.begin(), good2.begin() + cutAt, frames.begin()));
  EXPECT_TRUE(std::equal(tick.begin(), tick.end(), frames.begin() + cutAt));
}

TEST_F(PacedDevice, ASynchronousCallerIsReleasedWhenANewerCueCutsItsSoundOff) {
  TAlsaCuePlayer player(VORNKV_FAKE_ALSA);
  std::thread other([&] {
    std::this_thread::sleep_for(150ms);
    player.Play(TCue::FillLists, false);
  });
  const auto start = TClock::now();
  player.Play(TCue::Good1, true);
  const double held = SecondsSince(start);
  other.join();
  EXPECT_GT(held, 0.1);
  EXPECT_LT(held, 0.5);  // good1 alone would hold 0.6 s
}

TEST_F(PacedDevice, StoppingCutsOffTheSoundAndJoinsPromptly) {
  // Both ways the thread stops: the player's destruction, and the last user going.
  for (const bool byLastUser : {false, true}) {
    SCOPED_TRACE(byLastUser ? "last user" : "destruction");
    reinterpret_cast<void (*)()>(::dlsym(library_, "fake_alsa_reset"))();
    auto player = std::make_unique<TAlsaCuePlayer>(VORNKV_FAKE_ALSA);
    player->AddUser();
    player->AddUser();
    player->Play(TCue::Good2, false);
    std::this_thread::sleep_for(100ms);
    player->RemoveUser();  // one user left: keeps playing
    const auto start = TClock::now();
    if (byLastUser)
      player->RemoveUser();
    else
      player.reset();
    EXPECT_LT(SecondsSince(start), 0.15);
    EXPECT_NE(Log().find("drop after"), std::string::npos);
    EXPECT_NE(Log().find("close"), std::string::npos);
    if (player) {
      // A cue after the stop starts the thread again.
      player->Play(TCue::FindFiles, true);
      EXPECT_NE(Log().find("drain after 1781\nclose\n"), std::string::npos);
    }
  }
}

TEST(AlsaCuePlayer, WithoutTheLibraryPlayReturnsAtOnceInBothForms) {
  TAlsaCuePlayer player("libvornkv-no-such-sound-library.so.2");
  const auto start = TClock::now();
  for (int i = 0; i < 3; ++i) {
    player.Play(TCue::Bad, false);
    player.Play(TCue::Good1, true);
  }
  EXPECT_LT(SecondsSince(start), 0.2);
}

// Real libasound; run by CTest with ALSA_CONFIG_PATH naming a configuration whose default
// device cannot be opened.
TEST(AlsaDevice, NoDeviceStaysSilentAndReturnsAtOnce) {
  if (std::getenv("ALSA_CONFIG_PATH") == nullptr) GTEST_SKIP() << "needs ALSA_CONFIG_PATH";
  TAlsaCuePlayer player;
  const auto start = TClock::now();
  player.Play(TCue::Good1, false);
  EXPECT_LT(SecondsSince(start), 0.1);
  player.Play(TCue::Bad, true);
  player.Play(TCue::Good2, true);
  EXPECT_LT(SecondsSince(start), 1.0);
}

// Real libasound with the default device a file sink over the null device: every cue
// opens the device afresh, so each one lands in a file of its own, as a WAV file.
TEST(AlsaDevice, PlayedCuesLandInTheFileSink) {
  const char* sink = std::getenv("VORNKV_CUE_SINK");
  if (sink == nullptr) GTEST_SKIP() << "needs VORNKV_CUE_SINK and ALSA_CONFIG_PATH";
  const std::filesystem::path file(sink);
  std::filesystem::remove_all(file.parent_path());
  std::filesystem::create_directories(file.parent_path());
  {
    TAlsaCuePlayer player;
    player.Play(TCue::Bad, true);
    player.Play(TCue::FillLists, true);
  }
  const auto read = [](const std::filesystem::path& path) {
    return TPosixFileSystem().ReadFile(path.string()).value_or("");
  };
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  const std::string name = file.filename().string();
  ASSERT_EQ(files, (std::vector<std::string>{name, name + ".0001"}));
  EXPECT_EQ(read(file), CueBytes(TCue::Bad));
  EXPECT_EQ(read(file.string() + ".0001"), CueBytes(TCue::FillLists));
}

// The plug-in's pattern through the real libasound: a library plays a cue from an instance,
// closes the instance and is unloaded, over and over, the close coming at every stage of the
// player's work (before the hand-over, in the device's opening, while writing, after the end).
TEST(AlsaDevice, LibraryLoadedAndUnloadedRepeatedlyWhilePlaying) {
  const char* sink = std::getenv("VORNKV_CUE_SINK");
  if (sink == nullptr) GTEST_SKIP() << "needs VORNKV_CUE_SINK and ALSA_CONFIG_PATH";
  const std::filesystem::path file(sink);
  std::filesystem::remove_all(file.parent_path());
  std::filesystem::create_directories(file.parent_path());
  const auto start = TClock::now();
  const int loads = 40;
  for (int load = 0; load < loads; ++load) {
    void* module = ::dlopen(VORNKV_PLAYER_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    const auto playAndClose = reinterpret_cast<void (*)(int, int)>(::dlsym(module, "vornkv_test_play_and_close"));
    ASSERT_NE(playAndClose, nullptr);
    // 0 … 3.9 ms, and every tenth time long enough for the cue to reach the sink whole.
    playAndClose(load % kCueCount, load % 10 == 9 ? 100000 : load * 100);
    ASSERT_EQ(::dlclose(module), 0);
  }
  EXPECT_LT(SecondsSince(start), 10.0);
  int files = 0, whole = 0;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    ++files;
    const std::string bytes = TPosixFileSystem().ReadFile(entry.path().string()).value_or("");
    for (int cue = 0; cue < kCueCount; ++cue) whole += bytes == CueBytes(static_cast<TCue>(cue));
  }
  EXPECT_GE(whole, loads / 10);
  std::printf("%d loads: %d cues reached the sink, %d of them whole\n", loads, files, whole);
}

}  // namespace
}  // namespace vornkv

// The wake signal of the module's own threads: no signal is lost, whether it comes before
// the wait or while the other thread is busy, and a timed wait ends at its time.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SignalRoundTrips.h"
#include "WakeSignal.h"

namespace vornkv::test {
namespace {

using namespace std::chrono_literals;

TEST(WakeSignal, SignalsBeforeTheWaitAreCountedAndATimedWaitEndsAtItsTime) {
  TWakeSignal wake;
  for (int i = 0; i < 3; ++i) wake.Signal();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(wake.WaitUntil(std::chrono::steady_clock::now())) << "signal " << i;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(wake.WaitUntil(start + 30ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
  EXPECT_FALSE(wake.WaitUntil(start - 1s)) << "a time already past only looks";
}

TEST(WakeSignal, ThreadsHandingSignalsBackAndForthNeverStall) {
  constexpr int kRounds = 20000;
  EXPECT_EQ(HandSignalsBackAndForth(kRounds), kRounds);
}

// A signal given from another thread ends a timed wait before its time.
TEST(WakeSignal, ASignalFromAnotherThreadEndsATimedWait) {
  TWakeSignal wake;
  const auto start = std::chrono::steady_clock::now();
  std::thread signaller([&] {
    std::this_thread::sleep_for(20ms);
    wake.Signal();
  });
  EXPECT_TRUE(wake.WaitUntil(start + 10s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  signaller.join();
}

}  // namespace
}  // namespace vornkv::test

// The wake signal of the module's own threads: no signal is lost, whether it comes before
// the wait or while the other thread is busy, and a timed wait ends at its time.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

// Two threads handing a signal back and forth: a lost wake-up would stop both for good,
// so this side waits with a time limit.
TEST(WakeSignal, ThreadsHandingSignalsBackAndForthNeverStall) {
  constexpr int kRounds = 20000;
  TWakeSignal there, back;
  std::thread other([&] {
    for (int i = 0; i < kRounds; ++i) {
      there.Wait();
      back.Signal();
    }
  });
  int done = 0;
  for (; done < kRounds; ++done) {
    there.Signal();
    if (!back.WaitUntil(std::chrono::steady_clock::now() + 5s)) break;
  }
  for (int i = done + 1; i < kRounds; ++i) there.Signal();  // the other thread's last rounds
  other.join();
  EXPECT_EQ(done, kRounds) << "stalled after " << done << " rounds";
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

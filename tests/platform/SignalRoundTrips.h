// Two threads handing a wake signal back and forth, for the native tests and the Windows
// test host alike: a lost wake-up would stop both for good, so this side waits at most five
// seconds a round. Returns the rounds completed.
#pragma once

#include <chrono>
#include <thread>

#include "WakeSignal.h"

namespace vornkv::test {

inline int HandSignalsBackAndForth(int rounds) {
  TWakeSignal there, back;
  std::thread other([&] {
    for (int i = 0; i < rounds; ++i) {
      there.Wait();
      back.Signal();
    }
  });
  int done = 0;
  for (; done < rounds; ++done) {
    there.Signal();
    if (!back.WaitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(5))) break;
  }
  for (int i = done + 1; i < rounds; ++i) there.Signal();  // the other thread's last rounds
  other.join();
  return done;
}

}  // namespace vornkv::test

// TWakeSignal on Linux: the standard semaphore, which waits on a futex here.
#include "WakeSignal.h"

#include <semaphore>

namespace vornkv {

struct TWakeSignal::TSemaphore {
  std::counting_semaphore<> Signals{0};
};

TWakeSignal::TWakeSignal() : semaphore_(std::make_unique<TSemaphore>()) {}
TWakeSignal::~TWakeSignal() = default;

void TWakeSignal::Signal() noexcept { semaphore_->Signals.release(); }

void TWakeSignal::Wait() { semaphore_->Signals.acquire(); }

bool TWakeSignal::WaitUntil(std::chrono::steady_clock::time_point time) {
  return semaphore_->Signals.try_acquire_until(time);
}

}  // namespace vornkv

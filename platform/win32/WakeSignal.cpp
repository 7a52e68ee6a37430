// TWakeSignal on Windows: a kernel semaphore. Releasing it never blocks and allocates nothing.
#include "WakeSignal.h"

#include <windows.h>

#include <climits>
#include <system_error>

namespace vornkv {

struct TWakeSignal::TSemaphore {
  HANDLE Handle = nullptr;
};

TWakeSignal::TWakeSignal() : semaphore_(std::make_unique<TSemaphore>()) {
  semaphore_->Handle = CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr);
  if (semaphore_->Handle == nullptr)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateSemaphore");
}

TWakeSignal::~TWakeSignal() { CloseHandle(semaphore_->Handle); }

void TWakeSignal::Signal() noexcept { ReleaseSemaphore(semaphore_->Handle, 1, nullptr); }

void TWakeSignal::Wait() { WaitForSingleObject(semaphore_->Handle, INFINITE); }

bool TWakeSignal::WaitUntil(std::chrono::steady_clock::time_point time) {
  // The system's timer may end a wait a little early: the time is checked again.
  for (;;) {
    const auto left = time - std::chrono::steady_clock::now();
    const auto milliseconds =
        left <= left.zero() ? 0 : std::chrono::ceil<std::chrono::milliseconds>(left).count();
    const DWORD wait = milliseconds >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(milliseconds);
    if (WaitForSingleObject(semaphore_->Handle, wait) == WAIT_OBJECT_0) return true;
    if (wait == 0) return false;
  }
}

}  // namespace vornkv

// A module-wide value that one thread writes and another reads: a relaxed atomic that reads
// and assigns like the plain value it stands for.
#pragma once

#include <atomic>

namespace vornkv {

template <typename T>
class TRelaxed {
 public:
  constexpr TRelaxed(T value = T{}) noexcept : value_(value) {}
  TRelaxed(const TRelaxed& other) noexcept : value_(other.Load()) {}
  TRelaxed& operator=(const TRelaxed& other) noexcept { Store(other.Load()); return *this; }
  TRelaxed& operator=(T value) noexcept { Store(value); return *this; }
  operator T() const noexcept { return Load(); }
  T Load() const noexcept { return value_.load(std::memory_order_relaxed); }
  void Store(T value) noexcept { value_.store(value, std::memory_order_relaxed); }

 private:
  std::atomic<T> value_;
};

}  // namespace vornkv

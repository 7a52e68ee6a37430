// A record that one writer at a time publishes and any thread copies without waiting: two
// copies and a sequence number (a "latch"). While the writer fills one copy, readers read
// the other, so a reader never waits for a writer, not even one that lost its time slice;
// it only repeats its copy when a publication overtook it. Every word is an atomic, so the
// scheme is free of data races by the language's rules (and ThreadSanitizer's).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vornkv {

template <typename TRecord>
class TLatchedRecord {
  static_assert(std::is_trivially_copyable_v<TRecord>);
  static_assert(sizeof(TRecord) % sizeof(std::uint32_t) == 0);
  static constexpr std::size_t kWords = sizeof(TRecord) / sizeof(std::uint32_t);
  using TWords = std::array<std::uint32_t, kWords>;

 public:
  TLatchedRecord() noexcept : TLatchedRecord(TRecord{}) {}
  explicit TLatchedRecord(const TRecord& initial) noexcept {
    Store(copies_[0], initial);
    Store(copies_[1], initial);
  }

  // Writers only, one at a time (the caller serialises them).
  void Publish(const TRecord& record) noexcept {
    const std::uint32_t sequence = sequence_.load(std::memory_order_relaxed);
    // Odd: readers use copy 1. Release, so that a reader that sees it also sees copy 1 whole.
    sequence_.store(sequence + 1, std::memory_order_release);
    Store(copies_[0], record);  // release stores: a reader that sees one of them sees the odd number

    sequence_.store(sequence + 2, std::memory_order_release);  // even: readers use copy 0
    Store(copies_[1], record);
  }

  // Any thread, the audio thread included: lock-free, never waits for a writer.
  TRecord Read() const noexcept {
    TWords words;
    for (;;) {
      const std::uint32_t before = sequence_.load(std::memory_order_acquire);
      const auto& copy = copies_[before & 1u];
      for (std::size_t i = 0; i < kWords; ++i) words[i] = copy[i].load(std::memory_order_acquire);
      if (sequence_.load(std::memory_order_relaxed) == before) break;
    }
    TRecord record;
    std::memcpy(static_cast<void*>(&record), words.data(), sizeof record);
    return record;
  }

 private:
  static void Store(std::array<std::atomic<std::uint32_t>, kWords>& copy, const TRecord& record) noexcept {
    TWords words;
    std::memcpy(words.data(), &record, sizeof record);
    for (std::size_t i = 0; i < kWords; ++i) copy[i].store(words[i], std::memory_order_release);
  }

  std::atomic<std::uint32_t> sequence_{0};
  std::array<std::array<std::atomic<std::uint32_t>, kWords>, 2> copies_{};
};

}  // namespace vornkv

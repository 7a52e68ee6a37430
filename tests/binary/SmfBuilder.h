// Builds Standard MIDI File bytes for tests: a header and tracks of raw events, each with
// its delta time written as a variable-length quantity.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vornkv::binarytest {

class TSmfTrack {
 public:
  // An event `delta` ticks after the previous one; `bytes` as they stand in the file
  // (a status byte may be left out to use running status).
  TSmfTrack& Event(std::uint32_t delta, std::initializer_list<int> bytes) {
    Variable(delta);
    for (int b : bytes) data_.push_back(static_cast<char>(b));
    return *this;
  }
  TSmfTrack& Tempo(std::uint32_t delta, std::uint32_t microsecondsPerBeat) {
    return Event(delta, {0xFF, 0x51, 0x03, static_cast<int>(microsecondsPerBeat >> 16),
                         static_cast<int>((microsecondsPerBeat >> 8) & 0xFF), static_cast<int>(microsecondsPerBeat & 0xFF)});
  }
  TSmfTrack& End(std::uint32_t delta = 0) { return Event(delta, {0xFF, 0x2F, 0x00}); }

  std::string Chunk() const { return "MTrk" + BigEndian(static_cast<std::uint32_t>(data_.size()), 4) + data_; }

  static std::string BigEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
  }

 private:
  void Variable(std::uint32_t value) {
    std::string groups(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0) groups.insert(groups.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    data_ += groups;
  }
  std::string data_;
};

inline std::string SmfFile(int format, std::uint16_t division, const std::vector<TSmfTrack>& tracks) {
  std::string file = "MThd" + TSmfTrack::BigEndian(6, 4) + TSmfTrack::BigEndian(static_cast<std::uint32_t>(format), 2) +
                     TSmfTrack::BigEndian(static_cast<std::uint32_t>(tracks.size()), 2) +
                     TSmfTrack::BigEndian(division, 2);
  for (const auto& track : tracks) file += track.Chunk();
  return file;
}

}  // namespace vornkv::binarytest

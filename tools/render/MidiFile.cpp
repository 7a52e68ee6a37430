// Standard MIDI File reader. Times: ticks / division = beats for a metrical division
// (tempo meta events apply, 120 BPM until the first), or ticks / (frames per second ×
// ticks per frame) seconds for an SMPTE division (tempo does not apply).
#include "MidiFile.h"

#include <algorithm>
#include <cstdint>

namespace vornkv::render {
namespace {

struct TTickedMidi {
  std::uint64_t Tick;
  TTimedMidi Message;
};

struct TTempoEvent {
  std::uint64_t Tick;
  std::uint32_t MicrosecondsPerBeat;
};

// Bounds-checked big-endian reading of one chunk.
class TReader {
 public:
  TReader(const std::string& bytes, std::size_t begin, std::size_t end) : bytes_(bytes), at_(begin), end_(end) {}
  bool AtEnd() const { return at_ >= end_; }
  bool Byte(std::uint8_t& value) {
    if (at_ >= end_) return false;
    value = static_cast<std::uint8_t>(bytes_[at_++]);
    return true;
  }
  bool Skip(std::uint64_t count) {
    if (count > end_ - at_) return false;
    at_ += static_cast<std::size_t>(count);
    return true;
  }
  // A variable-length quantity: at most four bytes, seven bits each.
  bool Variable(std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t b = 0;
      if (!Byte(b)) return false;
      value = (value << 7) | (b & 0x7Fu);
      if ((b & 0x80u) == 0) return true;
    }
    return false;
  }

 private:
  const std::string& bytes_;
  std::size_t at_;
  std::size_t end_;
};

std::uint32_t BigEndian(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

int DataBytes(std::uint8_t status) {
  const int kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Reads one track's events; returns false with `error` set when the data is damaged.
bool ReadTrack(TReader reader, int trackNumber, std::vector<TTickedMidi>& messages,
               std::vector<TTempoEvent>& tempi, std::uint64_t& endTick, std::string& error) {
  const std::string where = "track " + std::to_string(trackNumber) + ": ";
  std::uint64_t tick = 0;
  std::uint8_t runningStatus = 0;
  while (!reader.AtEnd()) {
    std::uint32_t delta = 0;
    std::uint8_t first = 0;
    if (!reader.Variable(delta) || !reader.Byte(first)) {
      error = where + "an event is cut off or its time is malformed";
      return false;
    }
    tick += delta;
    endTick = std::max(endTick, tick);
    if (first == 0xFF) {  // meta event; cancels running status
      runningStatus = 0;
      std::uint8_t type = 0;
      std::uint32_t length = 0;
      if (!reader.Byte(type) || !reader.Variable(length)) {
        error = where + "a meta event is cut off";
        return false;
      }
      if (type == 0x2F) return true;  // end of track
      if (type == 0x51 && length == 3) {
        std::uint8_t t[3] = {};
        if (!reader.Byte(t[0]) || !reader.Byte(t[1]) || !reader.Byte(t[2])) {
          error = where + "a tempo event is cut off";
          return false;
        }
        const std::uint32_t tempo = (std::uint32_t{t[0]} << 16) | (std::uint32_t{t[1]} << 8) | t[2];
        if (tempo > 0) tempi.push_back({tick, tempo});
        continue;
      }
      if (!reader.Skip(length)) {
        error = where + "a meta event runs past the end of the track";
        return false;
      }
      continue;
    }
    if (first == 0xF0 || first == 0xF7) {  // system exclusive; cancels running status
      runningStatus = 0;
      std::uint32_t length = 0;
      if (!reader.Variable(length) || !reader.Skip(length)) {
        error = where + "a system exclusive event runs past the end of the track";
        return false;
      }
      continue;
    }
    if (first >= 0xF1) {
      error = where + "a system message that does not belong in a file";
      return false;
    }
    std::uint8_t data[2] = {};
    int given = 0;
    if (first >= 0x80) {
      runningStatus = first;
    } else if (runningStatus == 0) {
      error = where + "a data byte without a status (running status not set)";
      return false;
    } else {
      data[given++] = first;
    }
    const int needed = DataBytes(runningStatus);
    for (; given < needed; ++given) {
      if (!reader.Byte(data[given]) || data[given] >= 0x80) {
        error = where + "a channel message is cut off or malformed";
        return false;
      }
    }
    TTickedMidi message{tick, {}};
    message.Message.Bytes = {runningStatus, data[0], data[1]};
    messages.push_back(message);
  }
  return true;  // a track without an end-of-track event ends with its data
}

}  // namespace

bool LooksLikeMidiFile(const std::string& bytes) { return bytes.rfind("MThd", 0) == 0; }

std::optional<TEventList> ReadMidiFile(const std::string& bytes, std::string& error) {
  if (!LooksLikeMidiFile(bytes) || bytes.size() < 14 || BigEndian(bytes, 4, 4) < 6) {
    error = "not a Standard MIDI File (no valid MThd header)";
    return std::nullopt;
  }
  const std::uint32_t headerLength = BigEndian(bytes, 4, 4);
  if (headerLength > bytes.size() - 8) {
    error = "the MIDI file's header is cut off";
    return std::nullopt;
  }
  const std::uint32_t format = BigEndian(bytes, 8, 2);
  const std::uint32_t division = BigEndian(bytes, 12, 2);
  if (format > 1) {
    error = "MIDI file type " + std::to_string(format) + " is not supported (only types 0 and 1)";
    return std::nullopt;
  }
  if (division == 0) {
    error = "the MIDI file's time division is 0";
    return std::nullopt;
  }

  std::vector<TTickedMidi> messages;
  std::vector<TTempoEvent> tempi;
  std::uint64_t endTick = 0;
  int trackNumber = 0;
  // Chunks follow the header; unknown chunks are skipped, a last chunk longer than the file
  // is read as far as the file goes.
  for (std::size_t at = 8 + std::size_t{headerLength}; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t length = BigEndian(bytes, at + 4, 4);
    const std::size_t begin = at + 8;
    const std::size_t end = begin + std::min(length, bytes.size() - begin);
    if (id == "MTrk") {
      ++trackNumber;
      std::vector<TTickedMidi> track;
      if (!ReadTrack(TReader(bytes, begin, end), trackNumber, track, tempi, endTick, error)) return std::nullopt;
      messages.insert(messages.end(), track.begin(), track.end());
    }
    at = end;
  }
  if (trackNumber == 0) {
    error = "the MIDI file holds no track";
    return std::nullopt;
  }

  // Merge by time; tracks were appended in file order, so ties keep track order.
  std::stable_sort(messages.begin(), messages.end(),
                   [](const TTickedMidi& a, const TTickedMidi& b) { return a.Tick < b.Tick; });
  const bool smpte = (division & 0x8000u) != 0;
  TEventList list;
  if (smpte) {
    // High byte: negative frames per second (29 stands for 29.97); low byte: ticks per frame.
    const int frames = 256 - static_cast<int>(division >> 8);
    const double framesPerSecond = frames == 29 ? 30000.0 / 1001.0 : frames;
    const double ticksPerSecond = framesPerSecond * static_cast<double>(std::max(1u, division & 0xFFu));
    for (const auto& m : messages) list.Events.push_back({static_cast<double>(m.Tick) / ticksPerSecond, m.Message.Bytes});
    list.EndSeconds = static_cast<double>(endTick) / ticksPerSecond;
    return list;
  }
  const double ticksPerBeat = division;
  TTempoMap tempo;
  for (const auto& t : tempi) tempo.Change(static_cast<double>(t.Tick) / ticksPerBeat, t.MicrosecondsPerBeat * 1e-6);
  for (const auto& m : messages)
    list.Events.push_back({tempo.Seconds(static_cast<double>(m.Tick) / ticksPerBeat), m.Message.Bytes});
  list.EndSeconds = tempo.Seconds(static_cast<double>(endTick) / ticksPerBeat);
  return list;
}

}  // namespace vornkv::render

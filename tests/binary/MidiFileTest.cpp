// The Standard MIDI File reader of vornkv-render: types 0 and 1, running status, tempo
// changes, SMPTE time, and damaged files refused without harm.
#include <gtest/gtest.h>

#include "MidiFile.h"
#include "SmfBuilder.h"

namespace vornkv::binarytest {
namespace {

using render::TEventList;

// One expected event: its time in seconds and its three bytes. A message with a single data byte,
// such as a program change, is expected with Data2 as 0.
struct TExpected {
  double Seconds;
  int Status, Data1, Data2;
};

// The count is checked with ASSERT so that the loop below never indexes past either list. Times
// must agree within 1e-9 s, and each of the three bytes is checked separately.
void ExpectEvents(const TEventList& list, const std::vector<TExpected>& expected) {
  ASSERT_EQ(list.Events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& event = list.Events[i];
    EXPECT_NEAR(event.Seconds, expected[i].Seconds, 1e-9) << "event " << i;
    EXPECT_EQ(event.Bytes[0], expected[i].Status) << "event " << i;
    EXPECT_EQ(event.Bytes[1], expected[i].Data1) << "event " << i;
    EXPECT_EQ(event.Bytes[2], expected[i].Data2) << "event " << i;
  }
}

TEST(MidiFile, TypeZeroWithRunningStatusAtTheDefaultTempo) {
  // 96 ticks per beat, 120 BPM until told otherwise: 96 ticks = 0.5 s.
  TSmfTrack track;
  // Trace at 96 ticks per beat: note on at tick 0, the running-status note on at tick 96 (0.5 s),
  // the program change at 96 (0.5 s), its running-status repeat at 144 (0.75 s), both note offs at
  // 192 (1.0 s), and the end of track at 288 (1.5 s).
  track.Event(0, {0x91, 60, 100})
      .Event(96, {64, 90})          // running status: another note on
      .Event(0, {0xC1, 5})          // program change: one data byte
      .Event(48, {7})               // running status on a one-byte message
      .Event(48, {0x81, 60, 0})
      .Event(0, {64, 0})            // running status: note off
      .End(96);
  std::string error;
  // Type 0 with one track, at 96 ticks per beat.
  const auto list = render::ReadMidiFile(SmfFile(0, 96, {track}), error);
  ASSERT_TRUE(list) << error;
  ExpectEvents(*list, {{0.0, 0x91, 60, 100},
                       {0.5, 0x91, 64, 90},
                       {0.5, 0xC1, 5, 0},
                       {0.75, 0xC1, 7, 0},
                       {1.0, 0x81, 60, 0},
                       {1.0, 0x81, 64, 0}});
  // EndSeconds comes from the end-of-track tick (288) rather than from the last event (1.0 s).
  EXPECT_NEAR(list->EndSeconds, 1.5, 1e-9);
}

TEST(MidiFile, TypeOneMergesTracksByTimeAndAppliesTempoFromAnyTrack) {
  // 480 ticks per beat. The conductor track sets 60 BPM at 0; the second track changes to
  // 120 BPM at tick 960 (2 s). Ties keep track order.
  TSmfTrack conductor;
  // 1,000,000 µs per beat is 60 BPM, so 480 ticks last 1 s. The control change at tick 960 lands
  // at 2.0 s.
  conductor.Tempo(0, 1000000).Event(960, {0xB0, 7, 100}).End();
  TSmfTrack melody;
  // The tempo event sits at tick 960, which is 2 s. From there a beat lasts 0.5 s, so note 74
  // plays at 2.0 s and the note off at tick 1440 lands at 2.5 s.
  melody.Event(480, {0x90, 72, 80}).Tempo(480, 500000).Event(0, {0x90, 74, 80}).Event(480, {0x80, 72, 0}).End();
  TSmfTrack bass;
  // The bass note off at tick 1920 falls after the change: 960 ticks at 60 BPM (2 s) plus 960
  // ticks at 120 BPM (1 s) gives 3.0 s.
  bass.Event(0, {0x92, 36, 70}).Event(1920, {0x82, 36, 0}).End();
  std::string error;
  const auto list = render::ReadMidiFile(SmfFile(1, 480, {conductor, melody, bass}), error);
  ASSERT_TRUE(list) << error;
  // The conductor's event at 2.0 s comes before the melody's because ties keep track order.
  ExpectEvents(*list, {{0.0, 0x92, 36, 70},
                       {1.0, 0x90, 72, 80},
                       {2.0, 0xB0, 7, 100},
                       {2.0, 0x90, 74, 80},
                       {2.5, 0x80, 72, 0},
                       {3.0, 0x82, 36, 0}});
  EXPECT_NEAR(list->EndSeconds, 3.0, 1e-9);
}

TEST(MidiFile, MetaAndSystemExclusiveEventsAreSkippedAndEndRunningStatus) {
  TSmfTrack track;
  // A text meta event and a system exclusive event yield nothing. At the default tempo with 100
  // ticks per beat, tick 10 is 10 / 100 × 0.5 = 0.05 s.
  track.Event(0, {0xFF, 0x03, 4, 'L', 'e', 'a', 'd'})
      .Event(0, {0xF0, 3, 0x7E, 0x01, 0xF7})
      .Event(10, {0x90, 60, 100})
      .End();
  std::string error;
  const auto list = render::ReadMidiFile(SmfFile(0, 100, {track}), error);
  ASSERT_TRUE(list) << error;
  ExpectEvents(*list, {{0.05, 0x90, 60, 100}});

  TSmfTrack afterMeta;
  // The meta event clears running status, so the bare data bytes 62, 100 that follow it have no
  // status and are refused.
  afterMeta.Event(0, {0x90, 60, 100}).Event(0, {0xFF, 0x01, 1, 'x'}).Event(0, {62, 100}).End();
  EXPECT_FALSE(render::ReadMidiFile(SmfFile(0, 100, {afterMeta}), error));
  EXPECT_NE(error.find("running status"), std::string::npos) << error;
}

TEST(MidiFile, SmpteDivisionCountsTicksInRealTime) {
  // 25 frames per second, 40 ticks per frame: 1000 ticks per second; tempo does not apply.
  TSmfTrack track;
  track.Tempo(0, 250000).Event(250, {0x90, 60, 100}).Event(1000, {0x80, 60, 0}).End();
  std::string error;
  // The high byte 256 − 25 is −25 in two's complement, marking SMPTE time at 25 frames per second.
  // At 40 ticks per frame that makes 1000 ticks per second, so tick 250 is 0.25 s and tick 1250 is
  // 1.25 s, whatever the tempo event says.
  const auto list = render::ReadMidiFile(SmfFile(0, static_cast<std::uint16_t>(((256 - 25) << 8) | 40), {track}), error);
  ASSERT_TRUE(list) << error;
  ExpectEvents(*list, {{0.25, 0x90, 60, 100}, {1.25, 0x80, 60, 0}});
}

TEST(MidiFile, DamagedFilesAreRefusedWithAReason) {
  TSmfTrack good;
  good.Event(0, {0x90, 60, 100}).End();
  // Each case pairs bytes that must be refused with text its error must contain. "MThd\0\0"
  // converts to std::string only up to its first null, leaving a four-byte header.
  const struct {
    std::string Bytes;
    const char* Reason;
  } kCases[] = {
      {"MThd\0\0", "MThd"},
      {SmfFile(2, 96, {good}), "type 2"},
      {SmfFile(0, 0, {good}), "division"},
      {SmfFile(0, 96, {}), "no track"},
      {SmfFile(0, 96, {TSmfTrack().Event(0, {60, 100})}), "running status"},
      {SmfFile(0, 96, {TSmfTrack().Event(0, {0x90, 60})}), "cut off"},
      {SmfFile(0, 96, {TSmfTrack().Event(0, {0x90, 60, 0x90})}), "malformed"},
      {SmfFile(0, 96, {TSmfTrack().Event(0, {0xF2, 1, 2})}), "does not belong"},
      {SmfFile(0, 96, {TSmfTrack().Event(0, {0xFF, 0x01, 50, 'x'})}), "past the end"},
      {SmfFile(0, 96, {TSmfTrack().Event(0, {0xFF, 0x51, 3, 7})}), "tempo event is cut off"},
      {"MThd" + std::string("\0\0\0\6\0\0\0\1\0\x60", 10) + std::string("MTrk\0\0\0\5\x80\x80\x80\x80\x01", 13), "malformed"},
  };
  // Each case must both fail and name its reason. A refusal with the wrong message fails too.
  for (const auto& c : kCases) {
    std::string error;
    EXPECT_FALSE(render::ReadMidiFile(c.Bytes, error)) << c.Reason;
    EXPECT_NE(error.find(c.Reason), std::string::npos) << "expected \"" << c.Reason << "\", got: " << error;
  }
}

TEST(MidiFile, EveryTruncationOfAValidFileIsReadOrRefusedSafely) {
  TSmfTrack conductor;
  conductor.Tempo(0, 400000).Event(0, {0xFF, 0x03, 3, 'a', 'b', 'c'}).End(10);
  TSmfTrack notes;
  // The notes track mixes running status and system exclusive, so cuts land inside each kind of
  // event as well as inside meta events and chunk headers.
  notes.Event(0, {0x90, 60, 100}).Event(200, {62, 100}).Event(0, {0xF0, 2, 1, 0xF7}).Event(5, {0x80, 60, 0}).End();
  const std::string file = SmfFile(1, 96, {conductor, notes});
  // Every prefix is tried, from zero bytes to the whole file. Each must yield either a list or an
  // error message, never neither.
  for (std::size_t length = 0; length <= file.size(); ++length) {
    std::string error;
    const auto list = render::ReadMidiFile(file.substr(0, length), error);
    EXPECT_TRUE(list || !error.empty()) << length;
  }
}

}  // namespace
}  // namespace vornkv::binarytest

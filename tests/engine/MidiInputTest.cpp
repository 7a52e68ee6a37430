// MIDI input: voices for notes, releases, the voice limit and stealing, transposition,
// controllers 7 and 126, program change and monophonic mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "MidiEventQueue.h"
#include "OpenedModule.h"
#include "NoteFrequencies.h"

namespace vornkv::test {
namespace {

TEST(MidiInput, ANoteOnStartsAVoiceOfTheDefaultSawAtItsFrequency) {
  TOpenedModule m;
  m.NoteOn(69, 100);
  ASSERT_EQ(m.Voices(), 1);
  TVornKvVoice& voice = m.Voice(0);
  EXPECT_EQ(voice.NoteNumber, 69);
  EXPECT_EQ(voice.VelocityByte, 100);
  EXPECT_FLOAT_EQ(voice.Velocity, 100 * 0.0078125f);
  EXPECT_NE(dynamic_cast<TSaw1Oscilator*>(&voice.Oscilator(0)), nullptr);
  EXPECT_FLOAT_EQ(voice.Oscilator(0).CurrentFrequency, 440.0f);
  EXPECT_FLOAT_EQ(m.M().LastNoteFrequency, 440.0f);
  EXPECT_EQ(m.M().MaxVoices.Load(), 36);  // one active oscillator
}

TEST(MidiInput, AnyEventRemovesTheOldestVoiceAtTheLimit) {
  TOpenedModule m;
  for (int note = 40; note < 56; ++note) m.NoteOn(note);
  ASSERT_EQ(m.Voices(), 16);
  m.M().MaxVoices = 16;
  m.Midi(0xB0, 1, 0);  // a modulation wheel: nothing but the limit
  ASSERT_EQ(m.Voices(), 15);
  EXPECT_EQ(m.Voice(0).NoteNumber, 41);
  m.NoteOn(60);
  EXPECT_EQ(m.Voices(), 16);
}

TEST(MidiInput, ALowerLimitRemovesOneVoicePerEventOldestFirst) {
  TOpenedModule m;
  for (int note = 30; note < 60; ++note) m.NoteOn(note);
  for (int k = 0; k < 8; ++k) m.M().SetParameter(100 * k, 1.0f);  // every block a sine
  m.NoteOn(90);  // its voice sets the limit 8 for the events after it
  EXPECT_EQ(m.M().MaxVoices.Load(), 8);
  ASSERT_EQ(m.Voices(), 31);
  for (int event = 1; event <= 3; ++event) {
    m.Midi(0xB0, 1, 0);
    EXPECT_EQ(m.Voices(), 31 - event);
    EXPECT_EQ(m.Voice(0).NoteNumber, 30 + event);
  }
}

TEST(MidiInput, TransposedNotesAreClampedAndTheirNoteOffsFindThem) {
  TOpenedModule m;
  m.M().Transpose = 12.0f;
  m.NoteOn(120);
  m.NoteOn(126);
  ASSERT_EQ(m.Voices(), 2);
  EXPECT_EQ(m.Voice(0).NoteNumber, 127);
  EXPECT_EQ(m.Voice(1).NoteNumber, 127);
  EXPECT_FLOAT_EQ(m.Voice(0).Oscilator(0).BaseFrequency, static_cast<float>(NoteFrequency(127)));
  m.NoteOff(126);  // either key releases both voices of the clamped note
  EXPECT_TRUE(m.Voice(0).Released);
  EXPECT_TRUE(m.Voice(1).Released);
  m.M().Transpose = -200.0f;
  m.NoteOn(5);
  EXPECT_EQ(m.Voice(2).NoteNumber, 0);
}

TEST(MidiInput, NoteOnWithVelocityZeroIsANoteOffOnAnyChannel) {
  TOpenedModule m;
  m.NoteOn(60);
  m.Midi(0x93, 60, 0);
  ASSERT_EQ(m.Voices(), 1);
  EXPECT_TRUE(m.Voice(0).Released);
}

TEST(MidiInput, Controller126SilencesEverythingAtOnce) {
  TOpenedModule m;
  m.NoteOn(60);
  m.NoteOn(64);
  m.Render(64);
  m.Midi(0xB0, 126, 0);
  EXPECT_EQ(m.Voices(), 0);
  // The cut voices fade out within 5 ms rather than click.
  const auto after = m.Render(512);
  for (std::size_t i = 221; i < after[0].size(); ++i) EXPECT_EQ(after[0][i], 0.0f) << i;
}

TEST(MidiInput, Controller7SetsTheOutputLevel) {
  TOpenedModule m;
  m.Midi(0xB0, 7, 127);
  EXPECT_FLOAT_EQ(m.M().OutputLevel, 1.0f);
  m.NoteOn(60);
  m.Midi(0xB5, 7, 0);
  EXPECT_FLOAT_EQ(m.M().OutputLevel, 0.0f);
  const auto channels = m.Render(256, 0.0f, 3.0f);
  for (const auto& channel : channels)
    for (float x : channel) EXPECT_EQ(x, 0.0f);
  EXPECT_GT(std::fabs(m.Voice(0).Oscilator(0).Amplitude), 0.0f) << "the voices still run";
}

TEST(MidiInput, ProgramChangeToAMissingProgramChangesNothing) {
  TOpenedModule m;
  const int before = m.M().CurrentProgram();
  m.Midi(0xC0, 120, 0);
  EXPECT_EQ(m.M().CurrentProgram(), before);
}

TEST(MidiInput, MonophonicReleasesEveryVoiceButTheNewest) {
  TOpenedModule m;
  m.M().Monophonic = 1.0f;
  m.NoteOn(60);
  m.Render(2000);
  m.NoteOn(64);
  ASSERT_EQ(m.Voices(), 2);
  EXPECT_TRUE(m.Voice(0).Released);
  EXPECT_FALSE(m.Voice(1).Released);
  m.Render(16);
  EXPECT_GT(m.Voice(0).Oscilator(0).Amplitude, 0.0f) << "the first note sounds its release";
}

TEST(MidiInput, FinishedVoicesStayUntilTheNextEvent) {
  TOpenedModule m;
  m.NoteOn(60);
  m.Render(1000);
  m.NoteOff(60);
  for (int block = 0; block < 20; ++block) m.Render(512);
  ASSERT_EQ(m.Voices(), 1);
  EXPECT_TRUE(m.Voice(0).IsFinished());
  const auto silent = m.Render(512);
  for (float x : silent[0]) EXPECT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(m.M().LastNoteFrequency, 261.6255f);
  m.Midi(0xB0, 1, 0);
  EXPECT_EQ(m.Voices(), 0);
  EXPECT_EQ(m.M().LastNoteFrequency, 0.0f) << "no voice left: no portamento start";
}

TEST(MidiInput, VoicesReturnToThePoolSoNotesNeverRunOut) {
  TOpenedModule m;
  for (int round = 0; round < 10; ++round) {
    for (int note = 0; note < 128; ++note) m.NoteOn(note);
    m.Midi(0xB0, 126, 0);
  }
  m.NoteOn(60);
  EXPECT_EQ(m.Voices(), 1);
}

TEST(VoiceList, KeepsOrderAndReturnsRemovedVoicesToThePool) {
  TVoiceList list;
  auto lock = list.Lock();
  std::vector<TVornKvVoice*> taken;
  while (TVornKvVoice* voice = list.TakeFreeVoice()) taken.push_back(voice);
  ASSERT_EQ(taken.size(), static_cast<std::size_t>(kVoicePoolSize));
  for (TVornKvVoice* voice : taken) EXPECT_GE(list.Add(voice), 0);
  EXPECT_EQ(list.Add(taken[0]), -1) << "a voice is listed once";
  list.Delete(1);
  list.Delete(-1);
  list.Delete(kVoicePoolSize);
  EXPECT_EQ(list.Count(), kVoicePoolSize - 1);
  EXPECT_EQ(list.Get(1), taken[2]);
  EXPECT_EQ(list.Get(list.Count()), nullptr);
  EXPECT_EQ(list.IndexOf(taken[1]), -1);
  EXPECT_EQ(list.TakeFreeVoice(), taken[1]);
  list.Remove(taken[3]);
  EXPECT_EQ(list.IndexOf(taken[4]), 2);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  int free = 0;
  while (list.TakeFreeVoice() != nullptr) ++free;
  EXPECT_EQ(free, kVoicePoolSize - 1) << "one voice is still taken";
}

// A host's other thread queueing events back to back while audio calls take them: each call
// takes only events queued before it began, so it ends however fast they come; every event
// is handled once, in order (one displaced from a full queue goes back to its sender).
TEST(MidiEventQueue, ACallTakesOnlyWhatWasQueuedBeforeItBeganAndLosesNothing) {
  constexpr int kEvents = 300000;
  constexpr int kFrames = 64;
  const auto numbered = [](int n) {
    return TMidiEvent{static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n),
                      (n * 7) % 80 - 8};
  };
  const auto number = [](const TMidiEvent& e) { return (e.Status << 16) | (e.Data1 << 8) | e.Data2; };
  TMidiEventQueue queue;
  std::vector<int> displaced;
  std::atomic<bool> sending{true};
  std::thread sender([&] {
    TMidiEvent out;
    for (int n = 0; n < kEvents; ++n)
      if (queue.Push(numbered(n), out)) displaced.push_back(number(out));
    sending = false;
  });
  std::vector<int> taken;
  taken.reserve(kEvents);
  int calls = 0, callsEndedBeforeTheLastEvent = 0;
  while (sending.load() || !queue.Empty()) {
    const TMidiEventQueue::TCut cut = queue.Cut();
    ++calls;
    for (int frame = 0; frame < kFrames;) {
      TMidiEvent event;
      while (queue.TakeDue(frame, kFrames, cut, event)) {
        ASSERT_LT(static_cast<TMidiEventQueue::TCut>(number(event)), cut) << "queued after the call began";
        taken.push_back(number(event));
      }
      frame = queue.RunEnd(frame, kFrames, cut);
    }
    if (sending.load()) ++callsEndedBeforeTheLastEvent;
  }
  sender.join();
  EXPECT_GT(callsEndedBeforeTheLastEvent, 1) << "calls end while events keep coming";
  std::vector<int> all = taken;
  all.insert(all.end(), displaced.begin(), displaced.end());
  std::sort(all.begin(), all.end());
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kEvents)) << calls << " calls, " << displaced.size() << " displaced";
  for (int n = 0; n < kEvents; ++n) ASSERT_EQ(all[static_cast<std::size_t>(n)], n);
  EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));
}

// A flood queued before a short call: the call takes no more than it was allowed, the rest
// open the following calls at their first frame, in order, none lost.
TEST(MidiEventQueue, AFloodSpreadsOverTheNextCallsInOrder) {
  constexpr int kEvents = 1000;
  constexpr int kFrames = 64;
  constexpr int kMost = 64;
  TMidiEventQueue queue;
  TMidiEvent unused;
  for (int n = 0; n < kEvents; ++n)
    ASSERT_FALSE(queue.Push(TMidiEvent{0x90, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n), 40}, unused));
  std::vector<int> taken;
  int calls = 0;
  while (!queue.Empty() && calls < 100) {
    const TMidiEventQueue::TCut queued = queue.Cut();
    // Every other call is allowed kMost from its start, the others stop taking after kMost.
    TMidiEventQueue::TCut cut = calls % 2 == 0 ? queue.Cut(kMost) : queued;
    const std::size_t before = taken.size();
    for (int frame = 0; frame < kFrames;) {
      TMidiEvent event;
      while (queue.TakeDue(frame, kFrames, cut, event)) {
        // The first call takes its events at their frame; the later ones at once.
        EXPECT_EQ(frame, calls == 0 ? 40 : 0) << "call " << calls;
        taken.push_back((event.Data1 << 8) | event.Data2);
        if (taken.size() - before == static_cast<std::size_t>(kMost)) cut = queue.Cut(0);
      }
      frame = queue.RunEnd(frame, kFrames, cut);
    }
    EXPECT_LE(taken.size() - before, static_cast<std::size_t>(kMost));
    if (cut < queued) queue.MarkLate(queued);
    ++calls;
  }
  EXPECT_EQ(calls, (kEvents + kMost - 1) / kMost);
  ASSERT_EQ(taken.size(), static_cast<std::size_t>(kEvents));
  for (int n = 0; n < kEvents; ++n) EXPECT_EQ(taken[static_cast<std::size_t>(n)], n);
}

}  // namespace
}  // namespace vornkv::test

// Threads: handlers and program changes on one thread (the host's or the editor's) while
// another copies the settings records as voices do at note on, and program slots used from
// several threads. Run under ThreadSanitizer too; a torn record fails natively as well.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "LatchedRecord.h"
#include "OpenedModule.h"
#include "ParameterTable.h"

namespace vornkv {
namespace {

struct TWideRecord {
  std::uint32_t Words[64];
};

// A reader never sees a mixture of two publications, however they interleave.
TEST(LatchedRecord, ReadersSeeOnlyWholePublications) {
  TLatchedRecord<TWideRecord> record;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    TWideRecord r{};
    for (std::uint32_t n = 1; n <= 200000; ++n) {
      for (auto& word : r.Words) word = n;
      record.Publish(r);
    }
    done = true;
  });
  std::uint32_t last = 0;
  long reads = 0;
  while (!done.load()) {
    const TWideRecord r = record.Read();
    for (const auto word : r.Words) ASSERT_EQ(word, r.Words[0]);
    ASSERT_GE(r.Words[0], last);  // and never an older one after a newer one
    last = r.Words[0];
    ++reads;
  }
  writer.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(record.Read().Words[0], 200000u);
}

// Copies all eight records as voices do, and reads parameters, until told to stop.
long CopyRecordsUntil(TVSTSSModule& m, const std::atomic<bool>& done) {
  long copies = 0;
  // At least one round even when this thread starts after the writer has finished.
  do {
    for (int k = 0; k < 8; ++k) {
      const TOscilatorSettings s = m.OscilatorSettings(k);
      if (s.Type > 9) ADD_FAILURE() << "type " << int{s.Type};
      ++copies;
    }
    (void)m.Parameter(201);
    (void)m.ParameterNormalized(0);
  } while (!done.load(std::memory_order_relaxed));
  return copies;
}

// The editor's thread runs every kind of handler, the commands included, while the audio
// thread copies the records.
TEST(ModuleThreads, HandlersAndCommandsRaceWithSettingsCopies) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  std::atomic<bool> done{false};
  long copies = 0;
  std::thread audio([&] {
    m.NoteAudioThread();
    copies = CopyRecordsUntil(m, done);
  });
  for (int round = 0; round < 400; ++round) {
    for (int k = 0; k < 8; ++k) m.SetParameter(100 * k, static_cast<float>(round % 10));
    m.SetParameter(1, -static_cast<float>(round % 100));
    m.SetParameter(108, static_cast<float>(round));
    m.SetParameter(77, 150.0f);
    m.SetParameter(97, -11006.0f);
    m.SetParameter(99, -1.0f);
    m.SetParameter(kOscsOffOnIndex, static_cast<float>(9 + round % 8));
    m.CopySource = static_cast<float>(round % 8);
    m.CopyDestination = static_cast<float>((round + 3) % 8);
    m.SetParameter(kCopyOscIndex, 0.0f);
    (void)m.ParameterDisplay(0, 4.0f);
  }
  done = true;
  audio.join();
  EXPECT_GT(copies, 0);
}

// Host automation and MIDI program changes on the audio thread, while the editor's thread
// sets parameters and renames programs and another copies the records.
TEST(ModuleThreads, ProgramChangesOnTheAudioThreadRaceWithTheEditor) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  const int second = m.AddProgram("Second");
  for (int k = 0; k < 8; ++k) m.StoreProgramValue(second, 100 * k, static_cast<float>(k + 1));
  std::atomic<bool> done{false};
  std::thread audio([&] {
    m.NoteAudioThread();
    for (int round = 0; round < 200; ++round) {
      m.SetParameterNormalized(201, 0.5f);
      m.SetCurrentProgram(round % 2 == 0 ? 0 : second);
      (void)m.ProgramName(m.CurrentProgram());
    }
  });
  long copies = 0;
  std::thread voices([&] { copies = CopyRecordsUntil(m, done); });
  for (int round = 0; round < 400; ++round) {
    m.SetParameter(100 * (round % 8) + 1, static_cast<float>(round % 100));
    m.SetParameter(850, static_cast<float>(round % 25 - 12));
    m.SetProgramName(second, round % 2 ? "Second" : "Renamed while playing");
    (void)m.Program(second);
  }
  audio.join();
  done = true;
  voices.join();
  EXPECT_GT(copies, 0);
  EXPECT_EQ(m.ProgramCount(), 2);
}

// A host restoring chunks (the slot list replaced, the start-up sound brought back) on its
// window thread while MIDI program changes and automation run on the audio thread.
TEST(ModuleThreads, ChunksRestoredWhileTheAudioThreadChangesPrograms) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  const std::string startUp = "VornKv chunk 1\nbank 2 1\nedits 1\nslot A\n1 39\nslot B\n1 10\nend\n";
  const std::string bank = "VornKv chunk 1\nbank 3 2\nslot A\n0 4\nslot B\nslot C\n0 1\n101 50\nend\n";
  std::atomic<bool> done{false};
  std::thread audio([&] {
    m.NoteAudioThread();
    for (int round = 0; round < 300; ++round) {
      m.SetParameterNormalized(101, 0.25f);
      m.SetCurrentProgram(round % 3);
      (void)m.ProgramName(m.CurrentProgram());
      (void)m.ParameterNormalized(1);
    }
  });
  long copies = 0;
  std::thread voices([&] { copies = CopyRecordsUntil(m, done); });
  for (int round = 0; round < 100; ++round) {
    const std::string& chunk = round % 2 == 0 ? startUp : bank;
    EXPECT_TRUE(m.SetChunk(false, chunk.data(), chunk.size()));
    EXPECT_FALSE(m.GetChunk(round % 2 == 0).empty());
  }
  audio.join();
  done = true;
  voices.join();
  EXPECT_GT(copies, 0);
  EXPECT_EQ(m.ProgramCount(), 3);
}

// Slots added while others read them (the program list grows in a new home).
TEST(ModuleThreads, AddingProgramsWhileOthersReadThem) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done.load(std::memory_order_relaxed)) {
      const int count = m.ProgramCount();
      (void)m.ProgramName(count - 1);
      (void)m.ProgramValue(count - 1, 5);
      (void)m.Parameter(5);
    }
  });
  for (int i = 0; i < 500; ++i) m.AddProgram("Program " + std::to_string(i));
  done = true;
  reader.join();
  EXPECT_EQ(m.ProgramCount(), 501);
}

}  // namespace
}  // namespace vornkv

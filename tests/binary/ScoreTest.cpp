// The text score of vornkv-render: note names, timing through tempo changes, chords,
// ordering at equal times, and a line-numbered reason for every line it cannot read.
#include <gtest/gtest.h>

#include "Score.h"

namespace vornkv::binarytest {
namespace {

// Octaves follow C4 = 60, so C-1 is 0 and G9 is 127. Accidentals may cross a letter, as in Cb4 =
// B3 = 59 and E#4 = 65. Bare numbers from 0 to 127 are taken as they stand. G#9 (128) and Cb-1
// (-1) are rejected as out of range.
TEST(Score, NoteNamesAndNumbers) {
  const struct {
    const char* Text;
    int Note;
  } kNotes[] = {{"C4", 60},  {"c4", 60},  {"C#4", 61}, {"Db4", 61}, {"A4", 69}, {"Bb2", 46}, {"bb2", 46},
                {"B3", 59},  {"Cb4", 59}, {"E#4", 65}, {"C-1", 0},  {"G9", 127}, {"0", 0},   {"127", 127}, {"64", 64}};
  for (const auto& n : kNotes) EXPECT_EQ(render::ParseNote(n.Text), n.Note) << n.Text;
  for (const char* bad : {"", "H4", "C", "C#", "G#9", "C10", "Cb-1", "128", "-1", "4C", "C4.5", "C 4", "Cx4"})
    EXPECT_FALSE(render::ParseNote(bad)) << '"' << bad << '"';
}

// At tempo 120 a beat is 0.5 s. G4 starts at beat 1.5 (0.75 s) and ends at beat 2 (1.0 s). "tempo
// 60 2" takes effect at beat 2, so beat 3 is 2.0 s and beat 4 is 3.0 s. The velocity defaults to
// 100 and note offs carry 64. Keywords ignore case, and leading spaces, blank lines and "#"
// comments are skipped.
TEST(Score, TimesFollowTheTempoMapAndChordsExpand) {
  std::string error;
  const auto list = render::ParseScore(
      "# melody and chord\n"
      "TEMPO 120\n"
      "\n"
      "0 C4,E4 1 80      # chord\n"
      "1.5 G4 0.5\n"
      "  tempo 60 2\n"
      "3 A4 1 127\n",
      error);
  ASSERT_TRUE(list) << error;
  const struct {
    double Seconds;
    int Status, Note, Velocity;
  } kExpected[] = {
      {0.0, 0x90, 60, 80},   {0.0, 0x90, 64, 80},  {0.5, 0x80, 60, 64},  {0.5, 0x80, 64, 64},
      {0.75, 0x90, 67, 100}, {1.0, 0x80, 67, 64},  {2.0, 0x90, 69, 127}, {3.0, 0x80, 69, 64},
  };
  ASSERT_EQ(list->Events.size(), std::size(kExpected));
  for (std::size_t i = 0; i < std::size(kExpected); ++i) {
    const auto& e = list->Events[i];
    EXPECT_DOUBLE_EQ(e.Seconds, kExpected[i].Seconds) << i;
    EXPECT_EQ(e.Bytes[0], kExpected[i].Status) << i;
    EXPECT_EQ(e.Bytes[1], kExpected[i].Note) << i;
    EXPECT_EQ(e.Bytes[2], kExpected[i].Velocity) << i;
  }
  // The end time is the last note off (beat 4), not the last note on.
  EXPECT_DOUBLE_EQ(list->EndSeconds, 3.0);
}

// Events are sorted by time whatever the line order. At equal times a note off comes before a note
// on, so the repeated C4 is released before it sounds again.
TEST(Score, ARepeatedNoteIsReleasedBeforeItStartsAgain) {
  // Lines out of order; the note off at beat 1 must come before the new note on at beat 1.
  std::string error;
  const auto list = render::ParseScore("1 C4 1\n0 C4 1\n", error);
  ASSERT_TRUE(list) << error;
  ASSERT_EQ(list->Events.size(), 4u);
  EXPECT_EQ(list->Events[1].Bytes[0], 0x80);
  EXPECT_EQ(list->Events[2].Bytes[0], 0x90);
  EXPECT_DOUBLE_EQ(list->Events[1].Seconds, list->Events[2].Seconds);
}

// A controller without a beat sits at beat 0. At the default tempo of 120, "control 1 127 1" lands
// at 0.5 s. At that time the order is controller, note off, then note on, and controllers use
// status 0xB0. The end time of 1.0 s is D4's note off; controllers do not set it.
TEST(Score, ControllersComeBeforeTheNotesThatStartWithThem) {
  std::string error;
  const auto list = render::ParseScore("0 C4 1\ncontrol 7 40\ncontrol 1 127 1\n1 D4 1\n", error);
  ASSERT_TRUE(list) << error;
  ASSERT_EQ(list->Events.size(), 6u);
  const int kStatus[] = {0xB0, 0x90, 0xB0, 0x80, 0x90, 0x80};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(list->Events[i].Bytes[0], kStatus[i]) << i;
  EXPECT_EQ(list->Events[0].Bytes[1], 7);
  EXPECT_EQ(list->Events[0].Bytes[2], 40);
  EXPECT_DOUBLE_EQ(list->Events[2].Seconds, 0.5);
  EXPECT_DOUBLE_EQ(list->EndSeconds, 1.0);
}

TEST(Score, UnreadableLinesAreReportedWithTheirNumber) {
  const struct {
    const char* Text;
    const char* Error;
  } kCases[] = {
      {"0 C4\n", "line 1: expected"},
      {"0 C4 1 100 extra\n", "line 1: expected"},
      {"# ok\n\n-1 C4 1\n", "line 3: the start"},
      {"x C4 1\n", "line 1: the start"},
      {"0 C4 0\n", "line 1: the length"},
      {"0 C4 -2\n", "line 1: the length"},
      {"0 C4 1 0\n", "line 1: the velocity"},
      {"0 C4 1 128\n", "line 1: the velocity"},
      {"0 C4 1 loud\n", "line 1: the velocity"},
      {"0 C4,,E4 1\n", "line 1: \"\" is not a note"},
      {"0 C4 1\n0 Q4 1\n", "line 2: \"Q4\" is not a note"},
      {"tempo\n", "line 1: expected \"tempo"},
      {"tempo 0\n", "line 1: tempo must"},
      {"tempo fast\n", "line 1: tempo must"},
      {"tempo 100 -4\n", "line 1: the tempo's beat"},
      {"0 C4 1e400\n", "line 1: the length"},
      {"control 7\n", "line 1: expected \"control"},
      {"control 7 128\n", "line 1: a controller's"},
      {"control 128 0\n", "line 1: a controller's"},
      {"control 7 64 -1\n", "line 1: the controller's beat"},
  };
  for (const auto& c : kCases) {
    std::string error;
    EXPECT_FALSE(render::ParseScore(c.Text, error)) << c.Text;
    EXPECT_EQ(error.rfind(c.Error, 0), 0u) << "for " << c.Text << "expected \"" << c.Error << "\", got: " << error;
  }
}

// A score with only comments and blank lines parses successfully, with no events and an end time
// of 0.
TEST(Score, AnEmptyScoreHasNoEvents) {
  std::string error;
  const auto list = render::ParseScore("# nothing to play\n\n", error);
  ASSERT_TRUE(list) << error;
  EXPECT_TRUE(list->Events.empty());
  EXPECT_EQ(list->EndSeconds, 0.0);
}

}  // namespace
}  // namespace vornkv::binarytest

namespace vornkv::binarytest {
namespace {

TEST(Score, ParameterLinesKeepNameValueAndTimeInOrder) {
  std::string error;
  const auto list = render::ParseScore(
      "tempo 60\n"
      "param \"Osc1 Sample file index\" \"Electric gtr 05\" 2\n"
      "PARAM 0 Sample\n"
      "normparam 7 0.25 1\n"
      "0 C4 1\n",
      error);
  ASSERT_TRUE(list) << error;
  ASSERT_EQ(list->Parameters.size(), 3u);
  EXPECT_EQ(list->Parameters[0].Parameter, "0");
  EXPECT_EQ(list->Parameters[0].Value, "Sample");
  EXPECT_EQ(list->Parameters[1].Seconds, 1.0);
  EXPECT_TRUE(list->Parameters[1].Normalised);
  EXPECT_EQ(list->Parameters[2].Parameter, "Osc1 Sample file index");
  EXPECT_EQ(list->Parameters[2].Value, "Electric gtr 05");
  EXPECT_EQ(list->Parameters[2].Seconds, 2.0);
  EXPECT_EQ(list->Parameters[2].Line, 2);
  for (const char* bad : {"param 0\n", "param \"Osc1 type 6\n", "normparam 0 -0.1\n", "param 0 6 -1\n"})
    EXPECT_FALSE(render::ParseScore(bad, error)) << bad;
}

}  // namespace
}  // namespace vornkv::binarytest

// Text score parser: lines to note on and note off messages through a tempo map.
#include "Score.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace vornkv::render {
namespace {

// from_chars is locale-independent and must consume the whole text, and infinities and NaN are
// refused. So "1.5" passes, while "1.5x", "inf" and "" give null.
std::optional<double> ParseNumber(const std::string& text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, value);
  if (failure != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Reads the whole text as a decimal int. A leading minus is accepted; a value beyond int's range
// fails with result_out_of_range and gives null.
std::optional<int> ParseInteger(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, value);
  if (failure != std::errc() || stop != end) return std::nullopt;
  return value;
}

// getline yields no part after a trailing separator, so one empty part is added. For example,
// "C4,E4," gives three parts, and the empty last one then fails as a note.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// The words of a line; a word in double quotes may hold spaces ("Osc1 Sample file index").
std::optional<std::vector<std::string>> Words(const std::string& line) {
  // Only a quote at the start of a word opens a quoted word; a quote inside a word is kept as
  // text. A closing quote ends the word even without a following space, so "a"b gives the words a
  // and b.
  std::vector<std::string> words;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    if (at >= line.size()) return words;
    if (line[at] == '"') {
      const std::size_t close = line.find('"', at + 1);
      // An unclosed quote makes the whole line unreadable.
      if (close == std::string::npos) return std::nullopt;
      words.push_back(line.substr(at + 1, close - at - 1));
      at = close + 1;
    } else {
      const std::size_t start = at;
      while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) ++at;
      words.push_back(line.substr(start, at - start));
    }
  }
}

// One note of a chord, still in beats; it is turned into seconds only after every tempo line has
// been read.
struct TScoreNote {
  double Beat, Length;
  int Note, Velocity;
};

}  // namespace

std::optional<int> ParseNote(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // A leading digit means a MIDI number; anything else is read as a name.
  if (std::isdigit(static_cast<unsigned char>(text[0]))) {
    const auto number = ParseInteger(text);
    if (!number || *number < 0 || *number > 127) return std::nullopt;
    return number;
  }
  // Semitones of C D E F G A B above C.
  static constexpr int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  // The table is indexed by letter from A. "Bb2" is B (11), one lower for the flat (10), plus (2 +
  // 1) × 12, giving 46. "c-1" gives 0 and "C4" gives 60.
  int note = kPitchClass[letter - 'A'];
  std::size_t at = 1;
  // Only a lowercase b is a flat. An uppercase B after the letter is read as part of the octave,
  // so the octave parse fails.
  if (at < text.size() && (text[at] == '#' || text[at] == 'b')) {
    note += text[at] == '#' ? 1 : -1;
    ++at;
  }
  const auto octave = ParseInteger(text.substr(at));
  if (!octave || *octave < -1 || *octave > 9) return std::nullopt;
  note += (*octave + 1) * 12;
  // An accidental can push a note past the range: "Cb-1" gives -1 and "B#9" gives 132, and both
  // are refused.
  if (note < 0 || note > 127) return std::nullopt;
  return note;
}

std::optional<TEventList> ParseScore(const std::string& text, std::string& error) {
  // Starts at the map's default of 0.5 s per beat (120 BPM). Beats are converted only after every
  // line is read, so tempo lines may come anywhere in the score.
  TTempoMap tempo;
  std::vector<TScoreNote> notes;
  struct TControl {
    double Beat;
    int Number, Value;
  };
  std::vector<TControl> controls;
  struct TParameterLine {
    double Beat;
    TTimedParameter Change;
  };
  std::vector<TParameterLine> parameters;
  std::istringstream lines(text);
  std::string line;
  // Lines are counted from 1 for messages. The trailing carriage return of a Windows line ending
  // is whitespace, so Words skips it.
  for (int number = 1; std::getline(lines, line); ++number) {
    const auto fail = [&](const std::string& reason) {
      error = "line " + std::to_string(number) + ": " + reason;
      return std::nullopt;
    };
    line = line.substr(0, line.find('#'));
    const auto words = Words(line);
    if (!words) return fail("a quoted word has no closing quote");
    const std::vector<std::string>& word = *words;
    if (word.empty()) continue;

    // Only the keyword is lowercased, so "TEMPO" or "Control" are accepted.
    std::string keyword = word[0];
    std::transform(keyword.begin(), keyword.end(), keyword.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (keyword == "tempo") {
      if (word.size() < 2 || word.size() > 3) return fail("expected \"tempo BPM [BEAT]\"");
      const auto bpm = ParseNumber(word[1]);
      // Seconds per beat is 60 / BPM: 120 gives 0.5 and 90 about 0.667.
      if (!bpm || *bpm <= 0.0 || *bpm > 10000.0) return fail("tempo must be a number of beats per minute above 0");
      const auto beat = word.size() == 3 ? ParseNumber(word[2]) : std::optional<double>(0.0);
      if (!beat || *beat < 0.0) return fail("the tempo's beat must be a number of 0 or more");
      tempo.Change(*beat, 60.0 / *bpm);
      continue;
    }

    if (keyword == "control") {
      if (word.size() < 3 || word.size() > 4) return fail("expected \"control NUMBER VALUE [BEAT]\"");
      const auto controller = ParseInteger(word[1]);
      const auto value = ParseInteger(word[2]);
      if (!controller || *controller < 0 || *controller > 127 || !value || *value < 0 || *value > 127)
        return fail("a controller's number and value must be whole numbers 0..127");
      const auto beat = word.size() == 4 ? ParseNumber(word[3]) : std::optional<double>(0.0);
      if (!beat || *beat < 0.0) return fail("the controller's beat must be a number of 0 or more");
      // The controller is kept as numbers and becomes a 0xB0 message on channel 1 when the list is
      // built.
      controls.push_back({*beat, *controller, *value});
      continue;
    }

    if (keyword == "param" || keyword == "normparam") {
      const bool normalised = keyword == "normparam";
      if (word.size() < 3 || word.size() > 4) return fail("expected \"" + keyword + " NAME|INDEX VALUE [BEAT]\"");
      // A normalised value is checked here but kept as text, and ApplyParameter converts it at
      // render time. A plain param value is not checked at all; the plug-in decides when
      // rendering.
      if (normalised) {
        const auto value = ParseNumber(word[2]);
        if (!value || *value < 0.0 || *value > 1.0) return fail("a normalised value must be a number from 0 to 1");
      }
      const auto beat = word.size() == 4 ? ParseNumber(word[3]) : std::optional<double>(0.0);
      if (!beat || *beat < 0.0) return fail("the parameter's beat must be a number of 0 or more");
      // Seconds is left at 0 and filled in once the tempo map is complete. The line number is kept
      // for render-time messages.
      parameters.push_back({*beat, {0.0, word[1], word[2], normalised, number}});
      continue;
    }

    // Any other first word is taken as a note line, so an unknown keyword is reported as a
    // malformed note line.
    if (word.size() < 3 || word.size() > 4) return fail("expected \"BEAT NOTES LENGTH [VELOCITY]\" or \"tempo BPM\"");
    const auto beat = ParseNumber(word[0]);
    if (!beat || *beat < 0.0) return fail("the start \"" + word[0] + "\" must be a number of beats, 0 or more");
    const auto length = ParseNumber(word[2]);
    if (!length || *length <= 0.0) return fail("the length \"" + word[2] + "\" must be a number of beats above 0");
    const auto velocity = word.size() == 4 ? ParseInteger(word[3]) : std::optional<int>(100);
    if (!velocity || *velocity < 1 || *velocity > 127) return fail("the velocity must be a whole number 1..127");
    // Each note of a chord becomes its own note with the same start, length and velocity.
    for (const std::string& name : Split(word[1], ',')) {
      const auto note = ParseNote(name);
      if (!note) return fail("\"" + name + "\" is not a note (0..127 or a name such as C4, F#3, Bb2)");
      notes.push_back({*beat, *length, *note, *velocity});
    }
  }

  // At equal times: controllers first, then note offs, then note ons, so that a repeated
  // note sounds again and a controller applies to the notes that start with it.
  enum TRank { kControl, kNoteOff, kNoteOn };
  struct TOrdered {
    TTimedMidi Midi;
    TRank Rank;
  };
  std::vector<TOrdered> ordered;
  TEventList list;
  for (const TControl& c : controls)
    ordered.push_back({{tempo.Seconds(c.Beat),
                        {0xB0, static_cast<std::uint8_t>(c.Number), static_cast<std::uint8_t>(c.Value)}},
                       kControl});
  for (const TScoreNote& n : notes) {
    const auto key = static_cast<std::uint8_t>(n.Note);
    const double off = tempo.Seconds(n.Beat + n.Length);
    ordered.push_back({{tempo.Seconds(n.Beat), {0x90, key, static_cast<std::uint8_t>(n.Velocity)}}, kNoteOn});
    // A note off always carries velocity 64. Example at 120 BPM: C4 at beat 0 for 1 beat, then C4
    // at beat 1. The first note's off and the second note's on both fall at 0.5 s, and the rank
    // puts the off first so the second note is not cut.
    ordered.push_back({{off, {0x80, key, 64}}, kNoteOff});
    // Only note offs move EndSeconds, so controllers and parameter changes do not lengthen the
    // piece.
    list.EndSeconds = std::max(list.EndSeconds, off);
  }
  // The sort is stable, so ties of equal time and rank keep insertion order: controllers in score
  // order, then notes in score order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const TOrdered& a, const TOrdered& b) {
    if (a.Midi.Seconds != b.Midi.Seconds) return a.Midi.Seconds < b.Midi.Seconds;
    return a.Rank < b.Rank;
  });
  for (const auto& o : ordered) list.Events.push_back(o.Midi);
  for (auto& p : parameters) {
    p.Change.Seconds = tempo.Seconds(p.Beat);
    list.Parameters.push_back(p.Change);
  }
  // The sort is stable, so changes at the same time are applied in score order and the later
  // line's value is the one left in place.
  std::stable_sort(list.Parameters.begin(), list.Parameters.end(),
                   [](const TTimedParameter& a, const TTimedParameter& b) { return a.Seconds < b.Seconds; });
  return list;
}

}  // namespace vornkv::render

// Writing and reading the state chunk. The reader walks the text once, line by line, and
// allocates only for slots that are really there (never from a count the text claims).
#include "StateChunk.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vornkv {
namespace {

// Upper-case digits only, matching HexDigit, which refuses "a".."f"; a hand-written "%0a"
// therefore fails to read.
constexpr char kHex[] = "0123456789ABCDEF";

// '%' is escaped so that every '%' in the text starts an escape; control bytes are escaped so a
// name can never hold a line break. Blanks and bytes from 0x80 (UTF-8) pass as they are.
bool NeedsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%'; }

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      out += '%';
      // Example: a line feed (0x0A) becomes "%0A" and '%' (0x25) becomes "%25".
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The name as written, or nothing when an escape is malformed or a byte should have been one.
std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c != '%') {
      // A raw control byte or newline-like byte is refused, since Escaped never leaves one
      // unescaped.
      if (NeedsEscape(c)) return std::nullopt;
      out += text[i];
      continue;
    }
    // Two characters must follow the '%': "ab%4" is refused. An escape of a byte that needs none,
    // like "%41", still reads as 'A'.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

void AppendFloat(std::string& out, float value) {
  char text[32];
  // to_chars without a format gives the shortest text that reads back to the same float, with a
  // point in every locale; 32 characters hold any float.
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

// A whole decimal number of digits only, within 0..limit.
std::optional<int> Count(std::string_view text, int limit) {
  // At most nine digits, so value * 10 stays within int (999999999 < 2^31). Signs and blanks are
  // refused: "+3", " 3" and "-1" give nothing.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > limit) return std::nullopt;
  return value;
}

std::optional<float> FiniteFloat(std::string_view text) {
  if (text.empty() || text.size() > 64) return std::nullopt;
  float value = 0.0f;
  // from_chars takes no leading '+' or blank, and the whole text must be used: "1.5x" is refused,
  // "1e39" fails as out of range, and "inf" or "nan" parse but fail isfinite.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Splits off the text up to the first blank; the rest follows it.
std::string_view Word(std::string_view& rest) {
  // Exactly one blank separates: "5 3" gives "5" and leaves "3", while "5  3" leaves " 3", whose
  // empty first word every Count refuses.
  const auto blank = rest.find(' ');
  const std::string_view word = rest.substr(0, blank);
  rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  return word;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool IsKey(std::string_view key) {
  // Keys are 1..32 letters and digits with no blank, so Word always splits a key off whole.
  if (key.empty() || key.size() > 32) return false;
  for (const char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// The text after an index or key: a number, or "wave NAME" / "-wave NAME".
struct TValueText {
  float Value = 0.0f;
  bool Negative = false;
  std::string WaveForm;
};
std::optional<TValueText> ValueText(std::string_view rest) {
  TValueText value;
  // The name takes the rest of the line, blanks included, since Escaped keeps blanks. An empty
  // name is refused, matching the writers, which write an empty WaveForm as a number.
  if (StartsWith(rest, "wave ") || StartsWith(rest, "-wave ")) {
    value.Negative = rest.front() == '-';
    auto name = Unescaped(rest.substr(value.Negative ? 6 : 5));
    if (!name || name->empty()) return std::nullopt;
    value.WaveForm = std::move(*name);
    return value;
  }
  const auto number = FiniteFloat(rest);
  if (!number) return std::nullopt;
  value.Value = *number;
  return value;
}

void AppendValue(std::string& out, float value) {
  AppendFloat(out, value);
  out += '\n';
}

void AppendWaveForm(std::string& out, bool negative, std::string_view name) {
  out += negative ? " -wave " : " wave ";
  out += Escaped(name);
  out += '\n';
}

void WriteLiveSection(std::string& out, const TLiveSection& section) {
  out += section.Oscilator == TLiveSection::kGlobal ? std::string("global\n")
                                                    : "osc " + std::to_string(section.Oscilator) + '\n';
  for (const TLiveValue& value : section.Values) {
    if (!value.WaveForm.empty()) {
      out += value.Key;
      AppendWaveForm(out, value.Negative, value.WaveForm);
      continue;
    }
    // +0 is left out because the reader starts every key it does not see at +0; -0 is still
    // written, because signbit tells it apart.
    if (value.Value == 0.0f && !std::signbit(value.Value)) continue;
    out += value.Key + ' ';
    AppendValue(out, value.Value);
  }
}

}  // namespace

std::string WriteStateChunk(const TStateChunk& chunk) {
  // A chunk without live sections is written as version 1, so it reads back with an empty Live
  // either way.
  std::string out = chunk.Live.empty() ? kSlotsOnlyChunkHeader : kStateChunkHeader;
  out += '\n';
  if (chunk.Bank) {
    // The reader demands exactly this many slot lines, and Current must be below it.
    out += "bank " + std::to_string(chunk.Slots.size()) + ' ' + std::to_string(chunk.Current) + '\n';
  } else {
    out += "program\n";
  }
  if (chunk.Edits) {
    out += "edits";
    for (const int index : *chunk.Edits) out += ' ' + std::to_string(index);
    out += '\n';
  }
  for (const TChunkSlot& slot : chunk.Slots) {
    out += "slot " + Escaped(slot.Name) + '\n';
    std::size_t named = 0;
    for (std::size_t i = 0; i < slot.Values.size(); ++i) {
      while (named < slot.WaveForms.size() && slot.WaveForms[named].Index < static_cast<int>(i)) ++named;
      if (named < slot.WaveForms.size() && slot.WaveForms[named].Index == static_cast<int>(i)) {
        const TWaveFormByName& wave = slot.WaveForms[named];
        out += std::to_string(i);
        AppendWaveForm(out, wave.Negative, wave.Name);
        continue;
      }
      const float value = slot.Values[i];
      if (value == 0.0f && !std::signbit(value)) continue;  // +0 is what a missing line means
      out += std::to_string(i) + ' ';
      AppendValue(out, value);
    }
  }
  for (const TLiveSection& section : chunk.Live) WriteLiveSection(out, section);
  out += "end\n";
  return out;
}

std::optional<TStateChunk> ReadStateChunk(std::string_view text, int parameterCount,
                                          const TIsWaveFormParameter& isWaveFormParameter) {
  // Needed because the index limit passed to Count, parameterCount - 1, would otherwise be
  // negative.
  if (parameterCount <= 0) return std::nullopt;
  // A host may hand back the text with zero bytes after it; nothing else may follow "end".
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  // After the zeros are stripped, the text must end in a newline; that newline is cut so that
  // "end" becomes the last piece nextLine returns.
  if (text.empty() || text.back() != '\n') return std::nullopt;
  text.remove_suffix(1);

  std::size_t position = 0;
  // Example "a\nend": the first call gives "a" and sets position to 2; the second gives "end" and,
  // finding no newline, sets position to 6, one past the size, which marks the text as used up.
  const auto nextLine = [&]() -> std::optional<std::string_view> {
    if (position > text.size()) return std::nullopt;
    const auto end = text.find('\n', position);
    const std::string_view line = text.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
    position = end == std::string_view::npos ? text.size() + 1 : end + 1;
    return line;
  };

  const auto header = nextLine();
  if (!header || (*header != std::string_view(kStateChunkHeader) && *header != std::string_view(kSlotsOnlyChunkHeader)))
    return std::nullopt;
  const bool hasLiveSections = *header == std::string_view(kStateChunkHeader);
  TStateChunk chunk;
  int declaredSlots = 1;
  {
    const auto line = nextLine();
    if (!line) return std::nullopt;
    std::string_view rest = *line;
    const std::string_view kind = Word(rest);
    // The line must be exactly "program": "program " with a trailing blank leaves rest empty but
    // is longer than the word.
    if (kind == "program" && rest.empty() && line->size() == kind.size()) {
      chunk.Bank = false;
    } else if (kind == "bank") {
      const auto slots = Count(Word(rest), kMaxChunkSlots);
      const auto current = Count(Word(rest), kMaxChunkSlots);
      // At least one slot, and the current slot must be below the count. The count is only
      // compared with later; storage grows one slot line at a time.
      if (!slots || !current || !rest.empty() || *slots < 1 || *current >= *slots) return std::nullopt;
      chunk.Bank = true;
      declaredSlots = *slots;
      chunk.Current = *current;
    } else {
      return std::nullopt;
    }
  }

  int lastIndex = -1;
  // If the line is not "edits", position goes back here so the main loop reads that line again.
  const std::size_t afterKind = position;
  if (const auto line = nextLine(); line && (*line == "edits" || StartsWith(*line, "edits "))) {
    // "edits" alone gives a present but empty list; otherwise the indexes must rise strictly and
    // stay below parameterCount.
    std::string_view rest = line->substr(5);
    chunk.Edits.emplace();
    if (!rest.empty()) rest.remove_prefix(1);  // the blank after "edits"
    while (!rest.empty()) {
      const auto index = Count(Word(rest), parameterCount - 1);
      if (!index || *index <= lastIndex) return std::nullopt;
      lastIndex = *index;
      chunk.Edits->push_back(*index);
    }
    // Reset so the first slot's indexes are checked on their own, not against the edits.
    lastIndex = -1;
  } else {
    position = afterKind;
  }
  bool seenGlobal = false;
  for (;;) {
    const auto line = nextLine();
    if (!line) return std::nullopt;  // ran out before "end"
    if (*line == "end") break;
    // Live sections follow the slots; once one has begun, every line belongs to one.
    const bool oscilatorSection = StartsWith(*line, "osc ");
    // In a version-1 text, "osc K" and "global" are not section headers; they fall through to the
    // value parsing, which refuses them.
    if (hasLiveSections && (oscilatorSection || *line == "global")) {
      // All the declared slots must be complete before the first live section starts.
      if (static_cast<int>(chunk.Slots.size()) != declaredSlots) return std::nullopt;
      TLiveSection section;
      if (oscilatorSection) {
        const auto k = Count(line->substr(4), kMaxLiveOscilator);
        if (!k) return std::nullopt;
        section.Oscilator = *k;
      } else if (seenGlobal) {
        return std::nullopt;
      }
      seenGlobal = seenGlobal || !oscilatorSection;
      for (const TLiveSection& earlier : chunk.Live)
        if (earlier.Oscilator == section.Oscilator) return std::nullopt;
      chunk.Live.push_back(std::move(section));
      continue;
    }
    // Once a section has begun, every other line is KEY VALUE for the newest section, each key at
    // most once.
    if (!chunk.Live.empty()) {
      std::string_view rest = *line;
      const std::string_view key = Word(rest);
      if (!IsKey(key)) return std::nullopt;
      TLiveSection& section = chunk.Live.back();
      for (const TLiveValue& earlier : section.Values)
        if (earlier.Key == key) return std::nullopt;
      auto value = ValueText(rest);
      if (!value) return std::nullopt;
      section.Values.push_back({std::string(key), value->Value, value->Negative, std::move(value->WaveForm)});
      continue;
    }
    if (StartsWith(*line, "slot ")) {
      // A slot line beyond the declared count is refused, so no more than kMaxChunkSlots slots of
      // parameterCount floats are ever allocated.
      if (static_cast<int>(chunk.Slots.size()) >= declaredSlots) return std::nullopt;
      auto name = Unescaped(line->substr(5));
      if (!name) return std::nullopt;
      TChunkSlot slot;
      slot.Name = std::move(*name);
      // Every value starts at +0, which is what a missing index line means.
      slot.Values.assign(static_cast<std::size_t>(parameterCount), 0.0f);
      chunk.Slots.push_back(std::move(slot));
      lastIndex = -1;
      continue;
    }
    if (chunk.Slots.empty()) return std::nullopt;  // a value before any slot
    std::string_view rest = *line;
    const auto index = Count(Word(rest), parameterCount - 1);
    // lastIndex covers both number and waveform lines of the slot, so one index cannot have both.
    if (!index || *index <= lastIndex) return std::nullopt;  // indexes strictly ascending
    lastIndex = *index;
    TChunkSlot& slot = chunk.Slots.back();
    auto value = ValueText(rest);
    if (!value) return std::nullopt;
    if (!value->WaveForm.empty()) {
      // Waveform names are taken only for parameters the callback accepts; with no callback, every
      // waveform line is refused. That parameter's entry in Values stays +0.
      if (!isWaveFormParameter || !isWaveFormParameter(*index)) return std::nullopt;
      slot.WaveForms.push_back({*index, value->Negative, std::move(value->WaveForm)});
      continue;
    }
    slot.Values[static_cast<std::size_t>(*index)] = value->Value;
  }
  // Version 2 needs at least one live section.
  if (hasLiveSections && chunk.Live.empty()) return std::nullopt;
  // A position at or below the size means more lines followed "end".
  if (position <= text.size()) return std::nullopt;  // something after "end"
  // Needed when there are no live sections, since only a live-section header checks that all
  // declared slots were read.
  if (static_cast<int>(chunk.Slots.size()) != declaredSlots) return std::nullopt;
  return chunk;
}

}  // namespace vornkv

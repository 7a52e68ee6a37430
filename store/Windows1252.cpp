// Windows-1252 <-> UTF-8. Bytes below 0x80 and from 0xA0 up are the Unicode code points of
// the same number; 0x80..0x9F need the table below (the code page's well-known mapping).
#include "Windows1252.h"

#include <array>
#include <cstdint>

namespace vornkv {
namespace {

// Indexed by byte minus 0x80, so entry i holds the code point of byte 0x80 + i; EncodeOne relies
// on the same index to turn a code point back into its byte.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes at most three bytes, so it covers code points below 0x10000, which holds every value
// passed here. For example, 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<char> EncodeOne(char32_t c) {
  // Bytes 0x80..0x9F are left to the table search. That is how the five C1 controls stored in the
  // table map back to their own byte.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

}  // namespace

std::string Windows1252ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char b : bytes) {
    const auto byte = static_cast<std::uint8_t>(b);
    // The cast to uint8_t keeps a signed char from going negative. Only 0x80..0x9F go through the
    // table, and every other byte is its own code point.
    AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t{byte});
  }
  return out;
}

std::optional<std::string> Utf8ToWindows1252(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    // Takes the sequence length from the lead byte's high bits. A continuation byte, or 0xF8 and
    // above, gives 0 and rejects the text, as does a sequence cut off by the end.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    // 0x7F >> length keeps the lead's payload bits: 0x1F, 0x0F or 0x07. For "é" (C3 A9), this
    // gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
      // Each following byte must have the form 10xxxxxx.
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    const auto encoded = EncodeOne(c);
    // A single character with no Windows-1252 byte fails the whole text; this includes every
    // four-byte sequence.
    if (!encoded) return std::nullopt;
    out += *encoded;
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace vornkv

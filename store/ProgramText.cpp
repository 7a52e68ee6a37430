// Program text lines and the numbers in them.
#include "ProgramText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Windows1252.h"

namespace vornkv {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Only spaces and tabs count as blanks; any other character stays in the text and the number
// parsers then refuse it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Ties go to the even neighbour, also below zero: 2.5 gives 2 and 3.5 gives 4, while −2.5 has
// floor −3 with fraction 0.5, and since −3 is odd the result is −2.
double RoundHalfEven(double value) {
  const double down = std::floor(value);
  const double fraction = value - down;
  if (fraction > 0.5) return down + 1.0;
  if (fraction < 0.5) return down;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

}  // namespace

std::vector<std::string> SplitProgramLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Example: "a\r\nb\n\nc" gives "a", "b", "", "c". The LF of a CR LF pair is stepped over so the
  // pair ends one line, and a final break leaves start at the end so no empty line follows.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// An empty list gives an empty text.
std::string JoinProgramLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> DecodeProgramFile(const std::string& bytes) {
  // substr clamps to the text's length, so a file shorter than the mark simply fails the
  // comparison.
  if (std::string_view(bytes).substr(0, kUtf8Bom.size()) == kUtf8Bom)
    return SplitProgramLines(std::string_view(bytes).substr(kUtf8Bom.size()));
  return SplitProgramLines(Windows1252ToUtf8(bytes));
}

std::string EncodeProgramFile(const std::vector<std::string>& lines) {
  const std::string text = JoinProgramLines(lines);
  // When the conversion gives nothing, the lines go out as UTF-8 behind the byte-order mark, the
  // form DecodeProgramFile checks for first.
  if (auto encoded = Utf8ToWindows1252(text)) return *encoded;
  return std::string(kUtf8Bom) + text;
}

bool IsProgramLineCount(std::size_t lineCount) {
  // Example: 254 lines give q = 20 and are accepted; 264 give q = 21 and 144 give q = 9, both
  // refused. Below 54 the unsigned subtraction would wrap, hence the early return.
  if (lineCount < static_cast<std::size_t>(kProgramGlobalLines)) return false;
  const std::size_t q = (lineCount - kProgramGlobalLines) / 10;
  return q % 10 == 0 && q >= 10 && q <= 80;
}

void MapProgramLines(const std::vector<std::string>& lines,
                     const std::function<void(int target, const std::string& line)>& store) {
  const int count = static_cast<int>(lines.size());
  const int firstGlobal = count - kProgramGlobalLines;
  int w = 0;
  while (w < count) {
    if (w % kProgramBlockLines == 0 && w + kProgramBlockLines <= firstGlobal) {
      const auto first = ParseDecimal(lines[static_cast<std::size_t>(w)]);
      if (first && *first == 0.0) {  // a switched-off block: its oscillator keeps its values
        w += kProgramBlockLines;
        continue;
      }
    }
    const int target = w < firstGlobal ? w : kProgramGlobalTarget + (w - firstGlobal);
    store(target, lines[static_cast<std::size_t>(w)]);
    ++w;
  }
}

std::optional<std::int32_t> ParseWhole(std::string_view text) {
  text = Trimmed(text);
  // from_chars reads a leading '-' but not '+', so one '+' is dropped here; a second one, as in
  // "++5", is refused.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value beyond 32 bits gives result_out_of_range; trailing text such as "5x" or "5.0" leaves
  // end short of the text.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseDecimal(std::string_view text) {
  text = Trimmed(text);
  std::string plain;  // the number with '.' as separator and no leading '+'
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') plain += '-';
    ++i;
  }
  // The count covers both sides of the separator, so "5", ",5" and "5." pass while "-" or ","
  // alone are refused.
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) plain += text[i];
  if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
    plain += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) plain += text[i];
  }
  if (digits == 0) return std::nullopt;
  // An exponent needs at least one digit: "1e" and "1e+" are refused.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    std::size_t exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits) plain += text[i];
    if (exponentDigits == 0) return std::nullopt;
  }
  // Any leftover character, such as a second separator or a letter, refuses the text, so words
  // like "inf" never reach from_chars.
  if (i != text.size()) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  // A parameter value is a float: a number beyond its range has no meaning here. The largest
  // float written with 15 digits reads as a little more than it; that still counts as it.
  constexpr double kLargest = static_cast<double>(std::numeric_limits<float>::max());
  // Example: the float maximum times (1 + 1e−14) still passes and is clamped to the maximum, while
  // 1e39 is refused; an overflow inside from_chars, as for 1e400, is refused a line earlier.
  if (!std::isfinite(value) || std::fabs(value) > kLargest * (1.0 + 1e-14)) return std::nullopt;
  return std::fabs(value) > kLargest ? std::copysign(kLargest, value) : value;
}

float DecimalOrZero(std::string_view text) { return static_cast<float>(ParseDecimal(text).value_or(0.0)); }

std::string FormatDecimal(double value, char separator) {
  // Negative zero compares equal to 0.0 and also gives "0".
  if (!std::isfinite(value) || value == 0.0) return "0";
  char scientific[40];
  // Example: 50 prints as 5.00000000000000e+01, its digits trim to "5" with exponent 1 and two
  // whole places, giving "50"; 1e−6 trims to "1" with exponent −6, outside −5..14, giving "1E-6".
  std::snprintf(scientific, sizeof scientific, "%.14e", value);  // d.dddddddddddddde±x: 15 digits
  std::string_view text = scientific;
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const auto e = text.find('e');
  std::string digits;
  for (const char c : text.substr(0, e))
    if (IsDigit(c)) digits += c;
  int exponent = 0;
  // from_chars takes '-' but not '+', so a '+' after the 'e' is stepped over; leading zeros as in
  // "06" read as 6.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // Exponent −5 still gets the plain form: 1.234e−5 becomes "0,00001234" with ',' as separator,
  // its four zeros coming from −exponent − 1.
  if (exponent >= -5 && exponent < 15) {
    if (exponent >= 0) {
      const auto whole = static_cast<std::size_t>(exponent) + 1;
      // Fewer digits than whole places are padded with zeros: 1.2e3 gives "1200" with no
      // separator.
      if (digits.size() <= whole) {
        out += digits + std::string(whole - digits.size(), '0');
      } else {
        out += digits.substr(0, whole);
        out += separator;
        out += digits.substr(whole);
      }
    } else {
      out += '0';
      out += separator;
      out += std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) {
    out += separator;
    out += digits.substr(1);
  }
  return out + "E" + std::to_string(exponent);
}

std::string FormatWhole(double value) {
  if (!std::isfinite(value)) return "0";
  char text[48];
  // The value is rounded beforehand, so printf never has a half to round.
  std::snprintf(text, sizeof text, "%.0f", RoundHalfEven(value));
  // An input of −0.0 passes the rounding unchanged and prints as "-0"; it is written as "0".
  return std::string(text) == "-0" ? "0" : text;
}

}  // namespace vornkv

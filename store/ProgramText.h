// The program text: one value per line, k oscillator blocks of 100 lines (k = 1..8) and a
// global block of 54 lines. Line splitting, the accepted line counts, the mapping of lines
// to parameter indexes, and the numbers a line holds (read with either decimal separator).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornkv {

inline constexpr int kProgramBlockLines = 100;
inline constexpr int kProgramGlobalLines = 54;
inline constexpr int kProgramMaxBlocks = 8;
inline constexpr int kProgramGlobalTarget = 800;  // the parameter index of the first global line
// Far beyond the 863 lines of the largest program, each a number or a sample's name.
inline constexpr std::uint64_t kLargestProgramFile = 1 << 20;

// CR LF, a lone CR and a lone LF each end a line; a break at the very end opens no line.
std::vector<std::string> SplitProgramLines(std::string_view text);
// Every line followed by CR LF, the last one included.
std::string JoinProgramLines(const std::vector<std::string>& lines);

// A program file's bytes as lines: Windows-1252, or UTF-8 after a byte-order mark.
std::vector<std::string> DecodeProgramFile(const std::string& bytes);
// Lines as a program file: Windows-1252 where every line fits the code page, otherwise
// UTF-8 with a byte-order mark (a user sample name the code page cannot hold stays intact).
std::string EncodeProgramFile(const std::vector<std::string>& lines);

// A text is accepted when (n − 54) / 10, truncated, is 10, 20, …, 80: 154..163, 254..263, …
bool IsProgramLineCount(std::size_t lineCount);

// Walks an accepted text's lines and calls `store` with each line's target parameter index.
// A block whose first line reads as the number 0 is skipped whole (its oscillator keeps
// the values it had); the last 54 lines target 800, 801, …
void MapProgramLines(const std::vector<std::string>& lines,
                     const std::function<void(int target, const std::string& line)>& store);

// A whole number (optional sign, decimal digits, blanks around), within 32 bits.
std::optional<std::int32_t> ParseWhole(std::string_view text);
// A decimal number with ',' or '.' as separator and an optional exponent; nothing for any
// other text and for a value beyond the range of a float.
std::optional<double> ParseDecimal(std::string_view text);
// The decimal parse, or 0.
float DecimalOrZero(std::string_view text);

// General format with 15 significant digits ("-4,30000019073486", "50", "1E-6"); a whole
// value has no separator. Values that are not numbers are written as 0.
std::string FormatDecimal(double value, char separator);
// The nearest whole number, ties to even ("15").
std::string FormatWhole(double value);

}  // namespace vornkv

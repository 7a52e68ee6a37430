// The program text itself: line splitting, accepted line counts, the mapping of lines to
// parameters, numbers with either separator, the writer's forms, and value resolution.
#include <gtest/gtest.h>

#include <limits>

#include <utility>

#include "InternalWaveForms.h"
#include "FileNames.h"
#include "PosixFileSystem.h"
#include "ProgramFixtures.h"
#include "ProgramValues.h"
#include "ProgramWriter.h"

namespace vornkv {
namespace {

// CR LF is one break, and a lone CR or a lone LF is one break each; a break at the very end adds
// no empty line. In "1\n\r\n\r2", "1" ends at the LF, an empty line ends at the CR LF, another at
// the lone CR, and then comes "2".
TEST(ProgramText, LinesEndAtCrLfLoneCrOrLoneLf) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"1\r\n2\r\n", {"1", "2"}},
      {"1\r2\n3", {"1", "2", "3"}},
      {"1\n\r\n\r2", {"1", "", "", "2"}},
      {"", {}},
      {"\r\n", {""}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(SplitProgramLines(text), lines) << text;
  // Join ends every line with CR LF, the last one included.
  EXPECT_EQ(JoinProgramLines({"1", "2"}), "1\r\n2\r\n");
}

// A program is 54 lines after 1 to 8 blocks of 100 (154, 254 … 854), or 9 lines more (163 … 863);
// 954 would need a ninth block, and 200 fits neither form.
TEST(ProgramText, AcceptedLineCounts) {
  for (std::size_t n : {154u, 163u, 254u, 263u, 854u, 863u}) EXPECT_TRUE(IsProgramLineCount(n)) << n;
  for (std::size_t n : {0u, 53u, 153u, 164u, 200u, 253u, 954u, 864u}) EXPECT_FALSE(IsProgramLineCount(n)) << n;
}

// Collects each (target row, line text) pair in the order MapProgramLines reports them.
std::vector<std::pair<int, std::string>> Mapped(const std::vector<std::string>& lines) {
  std::vector<std::pair<int, std::string>> targets;
  MapProgramLines(lines, [&](int target, const std::string& line) { targets.emplace_back(target, line); });
  return targets;
}

TEST(ProgramText, ASixtyLineTailSetsTheSecondOscillatorsFirstRows) {
  const auto lines = ProgramLines(1, {{0, "1"}, {100, "3"}, {105, "x"}, {106, "7"}, {159, "14"}}, 6);
  const auto targets = Mapped(lines);
  ASSERT_EQ(targets.size(), 160u);
  EXPECT_EQ(targets[100], (std::pair<int, std::string>{100, "3"}));
  EXPECT_EQ(targets[105], (std::pair<int, std::string>{105, "x"}));
  EXPECT_EQ(targets[106], (std::pair<int, std::string>{800, "7"}));
  EXPECT_EQ(targets.back(), (std::pair<int, std::string>{853, "14"}));
}

// The skipped block reports none of its 100 lines, and the third block still maps to its own rows
// from 200; so 354 lines give 254 pairs, and pair 200 is the first one for row 800.
TEST(ProgramText, ABlockStartingWithZeroIsSkippedWhole) {
  // Three blocks; the second starts with "0" (also as "0,0"); a first line that does not
  // parse is not 0.
  for (const std::string zero : {"0", "0,0", " 0 "}) {
    const auto lines = ProgramLines(3, {{0, "1"}, {100, zero}, {101, "55"}, {200, "2"}, {201, "66"}});
    const auto targets = Mapped(lines);
    ASSERT_EQ(targets.size(), 254u) << zero;
    EXPECT_EQ(targets[100], (std::pair<int, std::string>{200, "2"}));
    EXPECT_EQ(targets[200], (std::pair<int, std::string>{800, "0"}));
  }
  // "sine" does not parse, so the second block is kept and all 254 lines give pairs.
  const auto unparsable = Mapped(ProgramLines(2, {{0, "1"}, {100, "sine"}}));
  EXPECT_EQ(unparsable.size(), 254u);
}

// Either separator may appear once, together with a sign, surrounding spaces, digits on only one
// side, or an exponent. Two separators, both kinds of separator, a bare exponent, inf, nan, hex
// and 1e39 (past the float range) are rejected.
TEST(ProgramNumbers, BothSeparatorsReadTheSameValue) {
  const std::pair<std::string, double> cases[] = {
      {"-4,30000019073486", -4.30000019073486}, {"-4.30000019073486", -4.30000019073486},
      {"50", 50.0}, {"+2,5", 2.5}, {" 1.5 ", 1.5}, {",5", 0.5}, {"5.", 5.0}, {"1E-6", 1e-6}, {"1,5E3", 1500.0},
  };
  for (const auto& [text, value] : cases) {
    ASSERT_TRUE(ParseDecimal(text)) << text;
    EXPECT_DOUBLE_EQ(*ParseDecimal(text), value) << text;
  }
  for (const std::string text : {"", "-", ",", "1,2,3", "1.2.3", "1,5.0", "Piano", "1e", "inf", "nan", "1e39", "0x10"})
    EXPECT_FALSE(ParseDecimal(text)) << text;
  // The largest float, written with 15 digits, reads back as itself (found by fuzzing).
  for (const float largest : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}) {
    // The 15-digit text of the largest float rounds up slightly past it, so the reader must still
    // accept that text and cast it back to the same float.
    const auto back = ParseDecimal(FormatDecimal(largest, ','));
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<float>(*back), largest);
  }
  // ParseWhole takes only whole numbers: "1,5" and an 11-digit value beyond 32-bit range fail
  // rather than being truncated.
  EXPECT_EQ(ParseWhole("-12"), -12);
  EXPECT_EQ(ParseWhole("+7"), 7);
  EXPECT_FALSE(ParseWhole("1,5"));
  EXPECT_FALSE(ParseWhole("99999999999"));
}

TEST(ProgramNumbers, WriterFormsFifteenDigitsAndTiesToEven) {
  EXPECT_EQ(FormatDecimal(static_cast<double>(-4.3f), ','), "-4,30000019073486");
  EXPECT_EQ(FormatDecimal(static_cast<double>(-4.3f), '.'), "-4.30000019073486");
  EXPECT_EQ(FormatDecimal(50.0, ','), "50");
  EXPECT_EQ(FormatDecimal(-0.0, ','), "0");
  EXPECT_EQ(FormatDecimal(0.00001, ','), "0,00001");
  EXPECT_EQ(FormatDecimal(0.000001, ','), "1E-6");
  EXPECT_EQ(FormatDecimal(1.5e20, ','), "1,5E20");
  EXPECT_EQ(FormatDecimal(123456789012345.0, ','), "123456789012345");
  // FormatWhole rounds halves to even (2.5 to 2, 3.5 to 4) and drops the sign when the result is
  // zero; 0.15f × 100 is 15.0000006, which rounds to 15.
  EXPECT_EQ(FormatWhole(2.5), "2");
  EXPECT_EQ(FormatWhole(3.5), "4");
  EXPECT_EQ(FormatWhole(-0.4), "0");
  EXPECT_EQ(FormatWhole(static_cast<double>(0.15f) * 100.0), "15");
}

TEST(ProgramWriter, LineFormsOfAnOscillatorBlock) {
  // After the built-in names, index 249 is the user sample and 250 is White noise.
  std::vector<std::string> names = InternalWaveFormNames();
  names.push_back("/samples/Strings/Viola.wav");
  names.push_back("White noise");
  const TWaveFormNaming naming{names, kInternalWaveFormCount};
  TProgramBlock block;
  block.Line[0] = 6;
  block.Line[1] = static_cast<double>(0.155f);  // × 100 = 15.5000001 → 16
  block.Line[8] = static_cast<double>(-4.3f);
  block.Line[32] = 50;   // VCA depth
  block.Line[33] = 249;  // VCA waveform: the user sample
  block.Line[34] = 0;    // VCA speed 0: the LFO is idle
  block.Line[35] = 1;
  block.Line[36] = 172;
  block.Line[37] = 100;
  block.Line[54] = static_cast<double>(0.004f);  // cutoff × 100 = 0.4 → 0: the LPF LFO is idle
  block.Line[59] = 12;
  block.Line[60] = 5;
  block.Line[62] = -4;   // key track: the setting + 4
  block.Line[74] = 7;
  block.Line[75] = 100.4;  // Q speed rounds to 100: active
  block.Line[77] = static_cast<double>(0.3f);
  block.Line[86] = 2.5;
  block.Line[98] = 250;  // "White noise"
  block.Line[99] = 249;
  block.Line[90] = 5;    // not used: always 0
  const auto line = [&](int n) {
    return FormatProgramLine(kOscilatorLineFormats[static_cast<std::size_t>(n)], block, n, naming, ',');
  };
  EXPECT_EQ(line(0), "6");
  EXPECT_EQ(line(1), "16");
  EXPECT_EQ(line(8), "-4,30000019073486");
  // Row 33 is written as 0 while the VCA speed on row 34 is 0; once that speed is 3, the same row
  // names the sample, Viola, without its folder or extension.
  EXPECT_EQ(line(33), "0");
  EXPECT_EQ(line(36), "172");
  EXPECT_EQ(line(59), "0");
  // The key track of -4 plus 4 gives 0.
  EXPECT_EQ(line(62), "0");
  EXPECT_EQ(line(74), "7");
  // Row 77 is 0.3 × 100 = 30, and SmoothCutoffHigh is added to it further down: 30 + 50 = 150.
  EXPECT_EQ(line(77), "30");
  // 2.5 rounds to even, so 2.
  EXPECT_EQ(line(86), "2");
  EXPECT_EQ(line(90), "0");
  // Row 98's 250 is written as the name White noise, and row 99's 249 as the sample file's stem.
  EXPECT_EQ(line(98), "White noise");
  EXPECT_EQ(line(99), "Viola");
  block.SmoothCutoffHigh = 50;
  EXPECT_EQ(line(77), "150");
  block.Line[34] = 3;
  EXPECT_EQ(line(33), "Viola");
  block.Line[99] = 400;  // no waveform behind it: the number stays
  EXPECT_EQ(line(99), "400");

  TProgramGlobals globals;
  globals.LPFResonanceTarget = static_cast<double>(static_cast<float>(50 * 0.00999));
  globals.OutputLevel = static_cast<double>(0.14f);
  globals.Drive = 0.25;
  const auto lines = WriteProgramLines({block}, globals, naming, '.');
  ASSERT_EQ(lines.size(), 154u);
  EXPECT_EQ(lines[101], "0.25");
  EXPECT_EQ(lines[103], "50");
  EXPECT_EQ(lines[153], "14");
}

// The waveform list ends with Pad (249), Viola (250) and White noise (251), and the two folders
// are searched in list order.
struct ResolverFixture : ::testing::Test {
  TTempFolder root;
  TPosixFileSystem files;
  std::vector<std::string> names = InternalWaveFormNames();
  std::vector<std::string> folders{root.MakeFolder("kvWav") + "/", root.MakeFolder("kvWav/Strings") + "/"};
  ResolverFixture() {
    names.push_back(root.Write("kvWav/Pad.wav", "RIFF"));
    names.push_back(root.Write("kvWav/Strings/Viola.wav", "RIFF"));
    names.push_back("White noise");
    root.Write("kvWav/Strings/Pad.wav", "RIFF");  // the first folder's Pad wins
    root.Write("kvWav/Late.wav", "RIFF");         // on disk but not among the waveforms
    root.Write("kvWav/Strings/Late.wav", "RIFF");
  }
};

TEST_F(ResolverFixture, NamesSamplesAndNumbers) {
  // Resolve returns the number when the text is one, or else the index of a waveform whose name
  // matches without regard to case, or else the index of a listed sample file found by name under
  // a folder; anything else, a path included, gives 0.
  const TProgramValueResolver resolver(files, names, folders);
  const std::pair<std::string, float> cases[] = {
      {"12", 12.0f},
      {"White noise", 251.0f},
      {"white NOISE", 251.0f},
      {"Piano", 172.0f},
      {"piano", 172.0f},
      {"Viola", 250.0f},  // found in the second folder of the list
      {"Pad", 249.0f},
      {"Missing", 0.0f},
      {"Late", 0.0f},  // a file the waveforms do not hold is passed over
      {"-32768", -32768.0f},
      {"2,5", 2.5f},
      {"2.5", 2.5f},
      {"../kvWav/Pad", 0.0f},  // never a path
      {"", 0.0f},
  };
  for (const auto& [line, value] : cases) EXPECT_EQ(resolver.Resolve(line), value) << line;
}

// Reserved device names are refused in any case, with an extension or with a trailing space, while
// COM0 and console pass. Separators, a drive prefix, . and .., wildcards, quotes, control
// characters and angle brackets are refused, and non-ASCII UTF-8 passes.
TEST(ProgramFileNames, OnlyPlainNamesOfOneFile) {
  for (const std::string name : {"Bass", "_Sine", "Merge PGMs", "a.b", "Piano 01 (soft)", "console", "COM0", "\xC3\xB1"})
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  for (const std::string name : {"", ".", "..", "..\\x", "../x", "a\\b", "a/b", "C:\\x", "C:x", "CON", "con.txt",
                                 "NUL ", "Com1", "LPT9", "AUX.pgm", "a*b", "a?b", "a|b", "a\"b", "a\tb", "<x>"})
    EXPECT_FALSE(IsPlainFileName(name)) << name;
}

}  // namespace
}  // namespace vornkv

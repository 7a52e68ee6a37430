// The 857 parameter names as the parameter table's definition gives them, written out
// independently of the code's table.
#pragma once

#include <string>

namespace vornkv {

// Row suffixes of an oscillator block, copied from the parameter table's definition.
inline constexpr const char* kExpectedSuffixes[100] = {
    " type",  // 0
    " Attack",  // 1
    " Decay",  // 2
    " Break point",  // 3
    " Sustain attack",  // 4
    " Sustain",  // 5
    " Release",  // 6
    " Level",  // 7
    " Interval",  // 8
    " Detune",  // 9
    " Delay",  // 10
    " Shift Start",  // 11
    " Shift End",  // 12
    " Shift Speed",  // 13
    " AM1",  // 14
    " AM2",  // 15
    " Fixed AM1",  // 16
    " Fixed AM2",  // 17
    " Velocity Sense",  // 18
    " Attack sense",  // 19
    " Decay sense",  // 20
    " Sustain attack sense",  // 21
    " Phase-inverted",  // 22
    " HPF",  // 23
    " HPF Attack",  // 24
    " HPF Decay",  // 25
    " HPF Sustain",  // 26
    " HPF Release",  // 27
    " HPF Atk sense",  // 28
    " HPF Dcy sense",  // 29
    " HPF Sstn sense",  // 30
    " HPF Rls sense",  // 31
    " VCA depth",  // 32
    " VCA waveform",  // 33
    " VCA speed",  // 34
    " Vibrato depth",  // 35
    " Vibrato waveform",  // 36
    " Vibrato speed",  // 37
    " LFO delay",  // 38
    " Portamento",  // 39
    " Noisy",  // 40
    " Shift to",  // 41
    " AM1 to",  // 42
    " LPF attack",  // 43
    " LPF decay",  // 44
    " LPF break point",  // 45
    " LPF sstn atk",  // 46
    " LPF sustain",  // 47
    " LPF release",  // 48
    " LPF velocity sense",  // 49
    " LPF atk sense",  // 50
    " LPF Dcy sense",  // 51
    " LPF sstn atk sense",  // 52
    " LPF rls sense",  // 53
    " Cutoff",  // 54
    " Resonance",  // 55
    " Apply AM1",  // 56
    " Apply AM2",  // 57
    " Drive",  // 58
    " LPF waveform",  // 59
    " LPF speed",  // 60
    " Real sound",  // 61
    " LPF key track",  // 62
    " Pitch AD depth",  // 63
    " Pitch AD waveform",  // 64
    " Pitch AD speed",  // 65
    " Pitch AD sense",  // 66
    " AM1 level",  // 67
    " AM2 level",  // 68
    " LFO attack",  // 69
    " LPF center key",  // 70
    " Velocity bounds",  // 71
    " Loop start",  // 72
    " Lo-fi start",  // 73
    " Q waveform",  // 74
    " Q speed",  // 75
    " Invert Cutoff",  // 76
    " Smooth Cutoff",  // 77
    " AM Track",  // 78
    " AM Pulse mod",  // 79
    " Force cycle",  // 80
    " Force cycle fixed",  // 81
    " Reverse sample",  // 82
    " Sample loop wave",  // 83
    " Attack2",  // 84
    " LPF Attack2",  // 85
    " ADSR kbd track",  // 86
    " Split",  // 87
    " not used",  // 88
    " not used",  // 89
    " not used",  // 90
    " not used",  // 91
    " not used",  // 92
    " not used",  // 93
    " not used",  // 94
    " not used",  // 95
    " not used",  // 96
    " Sines string",  // 97
    " Lo-fi sample index",  // 98
    " Sample file index",  // 99
};
// One name per global row, in row order from 800 to 856, so 57 entries looked up by row minus 800;
// with the 800 oscillator rows this gives the 857 names. Rows 806 to 847 all read "Not used" with
// a capital N, unlike the oscillator blocks' " not used" suffixes, so a comparison holds the
// code's table to that exact spelling and case.
inline constexpr const char* kExpectedGlobalNames[57] = {
    "Monophonic",  // 800
    "Drive",  // 801
    "LPF Cutoff",  // 802
    "LPF Resonance",  // 803
    "LPF Waveform",  // 804
    "LPF Speed",  // 805
    "Not used",  // 806
    "Not used",  // 807
    "Not used",  // 808
    "Not used",  // 809
    "Not used",  // 810
    "Not used",  // 811
    "Not used",  // 812
    "Not used",  // 813
    "Not used",  // 814
    "Not used",  // 815
    "Not used",  // 816
    "Not used",  // 817
    "Not used",  // 818
    "Not used",  // 819
    "Not used",  // 820
    "Not used",  // 821
    "Not used",  // 822
    "Not used",  // 823
    "Not used",  // 824
    "Not used",  // 825
    "Not used",  // 826
    "Not used",  // 827
    "Not used",  // 828
    "Not used",  // 829
    "Not used",  // 830
    "Not used",  // 831
    "Not used",  // 832
    "Not used",  // 833
    "Not used",  // 834
    "Not used",  // 835
    "Not used",  // 836
    "Not used",  // 837
    "Not used",  // 838
    "Not used",  // 839
    "Not used",  // 840
    "Not used",  // 841
    "Not used",  // 842
    "Not used",  // 843
    "Not used",  // 844
    "Not used",  // 845
    "Not used",  // 846
    "Not used",  // 847
    "Merge PGMs",  // 848
    "Help lng",  // 849
    "Transpose",  // 850
    "Global detune",  // 851
    "Level warning",  // 852
    "Output level",  // 853
    "Oscs off / on",  // 854
    "Copy osc",  // 855
    "Save Program",  // 856
};

// "Osc" + oscillator number 1..8 + the row's suffix, or the global row's name.
inline std::string ExpectedName(int index) {
  // Oscillator rows come in blocks of 100: the hundreds give the oscillator, counted from 1, and
  // the remainder picks the suffix. For 254, 254 / 100 is 2, giving "Osc3", and 254 % 100 is 54,
  // giving " Cutoff", so "Osc3 Cutoff". Each suffix carries its own leading space, which is why
  // nothing goes between number and suffix, and all eight blocks share the same suffixes, the "
  // not used" rows 88 to 96 included.
  if (index < 800) return "Osc" + std::to_string(index / 100 + 1) + kExpectedSuffixes[index % 100];
  // Rows 800 and above index the global list from 0: 855 gives entry 55, "Copy osc", and 856, the
  // last row, gives "Save Program". Callers must pass an index in 0..856, as there is no range
  // check here.
  return kExpectedGlobalNames[index - 800];
}

}  // namespace vornkv

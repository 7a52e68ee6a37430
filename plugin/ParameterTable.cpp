// The rows of the parameter table, their registration at open, and the index helpers.
#include "ParameterTable.h"

#include "VornKvModule.h"

namespace vornkv {
namespace {
using S = TOscilatorSettings;
using M = TVSTSSModule;
}  // namespace

// Suffix, field, scope, conversion, side effect, value list, editor item, handler.
const std::array<TOscilatorRow, kOscilatorRowCount> kOscilatorRows = {{
    {" type", nullptr, TScope::Own, TConversion::Plain, TSideEffect::None, {TValueList::Types}, "Waveform", &M::VSTSSModuleOscsTypeChange},  // 0
    {" Attack", &S::Attack, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Attack", &M::VSTSSModuleOscsAttackChange},  // 1
    {" Decay", &S::Decay, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Decay", &M::VSTSSModuleOscsDecayChange},  // 2
    {" Break point", &S::BreakPoint, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Break point", &M::VSTSSModuleOscsBreakPointChange},  // 3
    {" Sustain attack", &S::SustainAttack, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Sustain attack", &M::VSTSSModuleOscsSustainAttackChange},  // 4
    {" Sustain", &S::Sustain, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Sustain", &M::VSTSSModuleOscsSustainChange},  // 5
    {" Release", &S::Release, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Release", &M::VSTSSModuleOscsReleaseChange},  // 6
    {" Level", &S::Level, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Level", &M::VSTSSModuleOscsLevelChange},  // 7
    {" Interval", &S::Interval, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, -50, 50, 0}, "Interval", &M::VSTSSModuleOscsIntervalChange},  // 8
    {" Detune", &S::Detune, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, -50, 50, 0}, "Detune", &M::VSTSSModuleOscsDetuneChange},  // 9
    {" Delay", &S::Delay, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::Delays}, "Delay", &M::VSTSSModuleOscsDelayChange},  // 10
    {" Shift Start", &S::ShiftStart, TScope::Scoped, TConversion::Plain, TSideEffect::ShiftEndFollows, {TValueList::Numbers, 0, 99, 0}, "Shift start", &M::VSTSSModuleOscsShiftStartChange},  // 11
    {" Shift End", &S::ShiftEnd, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 99, 0}, "Shift end", &M::VSTSSModuleOscsShiftEndChange},  // 12
    {" Shift Speed", &S::ShiftSpeed, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 50, 0}, "Shift speed", &M::VSTSSModuleOscsShiftSpeedChange},  // 13
    {" AM1", &S::AM1, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::AMSteps}, "AM1", &M::VSTSSModuleOscsAM1Change},  // 14
    {" AM2", &S::AM2, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::AMSteps}, "AM2", &M::VSTSSModuleOscsAM2Change},  // 15
    {" Fixed AM1", &S::FixedAM1, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Fixed AM1", &M::VSTSSModuleOscsFixedAM1Change},  // 16
    {" Fixed AM2", &S::FixedAM2, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Fixed AM2", &M::VSTSSModuleOscsFixedAM2Change},  // 17
    {" Velocity Sense", &S::VelocitySense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 11, 0}, "Velocity sense", &M::VSTSSModuleOscsVelocitySenseChange},  // 18
    {" Attack sense", &S::AttackSense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 50, 0}, "Attack sense", &M::VSTSSModuleOscsAttackSenseChange},  // 19
    {" Decay sense", &S::DecaySense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 50, 0}, "Decay sense", &M::VSTSSModuleOscsDecaySenseChange},  // 20
    {" Sustain attack sense", &S::SustainAttackSense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 50, 0}, "Sustain atk sense", &M::VSTSSModuleOscsSustainAttackSenseChange},  // 21
    {" Phase-inverted", &S::PhaseInverted, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::PhaseInverted}, "Phase-inverted", &M::VSTSSModuleOscsPhaseInvertedChange},  // 22
    {" HPF", &S::HPF, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "HPF", &M::VSTSSModuleOscsHPFChange},  // 23
    {" HPF Attack", &S::HPFAttack, TScope::Scoped, TConversion::Plain, TSideEffect::HPFSustainFollows, {TValueList::Numbers, 0, 100, 0}, "HPF Attack", &M::VSTSSModuleOscsHPFAttackChange},  // 24
    {" HPF Decay", &S::HPFDecay, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "HPF Decay", &M::VSTSSModuleOscsHPFDecayChange},  // 25
    {" HPF Sustain", &S::HPFSustain, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "HPF Sustain", &M::VSTSSModuleOscsHPFSustainChange},  // 26
    {" HPF Release", &S::HPFRelease, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "HPF Release", &M::VSTSSModuleOscsHPFReleaseChange},  // 27
    {" HPF Atk sense", &S::HPFAttackSense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 50, 0}, "HPF Atk sense", &M::VSTSSModuleOscsHPFAttackSenseChange},  // 28
    {" HPF Dcy sense", &S::HPFDecaySense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 50, 0}, "HPF Dcy sense", &M::VSTSSModuleOscsHPFDecaySenseChange},  // 29
    {" HPF Sstn sense", &S::HPFSustainSense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 50, 0}, "HPF Sstn sense", &M::VSTSSModuleOscsHPFSustainSenseChange},  // 30
    {" HPF Rls sense", &S::HPFReleaseSense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 50, 0}, "HPF Rls sense", &M::VSTSSModuleOscsHPFReleaseSenseChange},  // 31
    {" VCA depth", &S::VCADepth, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "VCA depth", &M::VSTSSModuleOscsVCADepthChange},  // 32
    {" VCA waveform", &S::VCAWaveForm, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::WaveFormNames}, "VCA waveform", &M::VSTSSModuleOscsVCAWaveFormChange},  // 33
    {" VCA speed", &S::VCASpeed, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "VCA speed", &M::VSTSSModuleOscsVCASpeedChange},  // 34
    {" Vibrato depth", &S::VibratoDepth, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Vibrato depth", &M::VSTSSModuleOscsVibratoDepthChange},  // 35
    {" Vibrato waveform", &S::VibratoWaveForm, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::WaveFormNames}, "Vibrato waveform", &M::VSTSSModuleOscsVibratoWaveFormChange},  // 36
    {" Vibrato speed", &S::VibratoSpeed, TScope::Scoped, TConversion::Plain, TSideEffect::ClearsNoisy, {TValueList::Numbers, 0, 100, 0}, "Vibrato speed", &M::VSTSSModuleOscsVibratoSpeedChange},  // 37
    {" LFO delay", &S::LFODelay, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "LFO delay", &M::VSTSSModuleOscsLFODelayChange},  // 38
    {" Portamento", &S::PortamentoTime, TScope::Scoped, TConversion::Plain, TSideEffect::ClearsNoisy, {TValueList::Numbers, 0, 100, 0}, "Portamento", &M::VSTSSModuleOscsPortamentoTimeChange},  // 39
    {" Noisy", &S::Noisy, TScope::Scoped, TConversion::Plain, TSideEffect::ClearsVibratoAndPortamento, {TValueList::Numbers, 0, 18, 0}, "Noisy", &M::VSTSSModuleOscsNoisyChange},  // 40
    {" Shift to", &S::ShiftTo, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::ShiftTargets}, "Shift to", &M::VSTSSModuleOscsShiftToChange},  // 41
    {" AM1 to", &S::AM1To, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::ShiftTargets}, "AM1 to", &M::VSTSSModuleOscsAM1ToChange},  // 42
    {" LPF attack", &S::LPFAttack, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "LPF attack", &M::VSTSSModuleOscsLPFAttackChange},  // 43
    {" LPF decay", &S::LPFDecay, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "LPF decay", &M::VSTSSModuleOscsLPFDecayChange},  // 44
    {" LPF break point", &S::LPFBreakPoint, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "LPF break point", &M::VSTSSModuleOscsLPFBreakPointChange},  // 45
    {" LPF sstn atk", &S::LPFSustainAttack, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "LPF sustain atk", &M::VSTSSModuleOscsLPFSustainAttackChange},  // 46
    {" LPF sustain", &S::LPFSustain, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "LPF sustain", &M::VSTSSModuleOscsLPFSustainChange},  // 47
    {" LPF release", &S::LPFRelease, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "LPF release", &M::VSTSSModuleOscsLPFReleaseChange},  // 48
    {" LPF velocity sense", &S::LPFVelocitySense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 11, 0}, "LPF velocity sense", &M::VSTSSModuleOscsLPFVelocitySenseChange},  // 49
    {" LPF atk sense", &S::LPFAttackSense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 50, 0}, "LPF atk sense", &M::VSTSSModuleOscsLPFAttackSenseChange},  // 50
    {" LPF Dcy sense", &S::LPFDecaySense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 50, 0}, "LPF dcy sense", &M::VSTSSModuleOscsLPFDecaySenseChange},  // 51
    {" LPF sstn atk sense", &S::LPFSustainAttackSense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 50, 0}, "LPF sstn atk sense", &M::VSTSSModuleOscsLPFSustainAttackSenseChange},  // 52
    {" LPF rls sense", &S::LPFReleaseSense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 50, 0}, "LPF rls sense", &M::VSTSSModuleOscsLPFReleaseSenseChange},  // 53
    {" Cutoff", &S::Cutoff, TScope::Scoped, TConversion::Scaled, TSideEffect::StandardLPFEnvelope, {TValueList::Numbers, 0, 100, 0}, "LPF Cutoff", &M::VSTSSModuleOscsCutoffChange},  // 54
    {" Resonance", &S::Resonance, TScope::Scoped, TConversion::Resonance, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "LPF Resonance", &M::VSTSSModuleOscsResonanceChange},  // 55
    {" Apply AM1", &S::ApplyAM1, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::ApplyTargets}, "Apply AM1", &M::VSTSSModuleOscsApplyAM1Change},  // 56
    {" Apply AM2", &S::ApplyAM2, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::ApplyTargets}, "Apply AM2", &M::VSTSSModuleOscsApplyAM2Change},  // 57
    {" Drive", &S::Drive, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Drive", &M::VSTSSModuleOscsDriveChange},  // 58
    {" LPF waveform", &S::LPFWaveForm, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::WaveFormNames}, "LPF waveform", &M::VSTSSModuleOscsLPFWaveFormChange},  // 59
    {" LPF speed", &S::LPFSpeed, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "LPF speed", &M::VSTSSModuleOscsLPFSpeedChange},  // 60
    {" Real sound", &S::RealSound, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::NoYes}, "Real sound", &M::VSTSSModuleOscsRealSoundChange},  // 61
    {" LPF key track", &S::LPFKeyTrack, TScope::Scoped, TConversion::MinusFour, TSideEffect::None, {TValueList::Numbers, -3, 3, 4}, "LPF kbd track", &M::VSTSSModuleOscsLPFKeyTrackChange},  // 62
    {" Pitch AD depth", &S::PitchADDepth, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Pitch AD depth", &M::VSTSSModuleOscsPitchADDepthChange},  // 63
    {" Pitch AD waveform", &S::PitchADWaveForm, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::WaveFormNames}, "Pitch AD waveform", &M::VSTSSModuleOscsPitchADWaveFormChange},  // 64
    {" Pitch AD speed", &S::PitchADSpeed, TScope::Scoped, TConversion::Plain, TSideEffect::ClearsNoisy, {TValueList::Numbers, 0, 100, 0}, "Pitch AD speed", &M::VSTSSModuleOscsPitchADSpeedChange},  // 65
    {" Pitch AD sense", &S::PitchADSense, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 11, 0}, "Pitch AD sense", &M::VSTSSModuleOscsPitchADSenseChange},  // 66
    {" AM1 level", &S::AM1Level, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "AM1 level", &M::VSTSSModuleOscsAM1LevelChange},  // 67
    {" AM2 level", &S::AM2Level, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "AM2 level", &M::VSTSSModuleOscsAM2LevelChange},  // 68
    {" LFO attack", &S::LFOAttack, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "LFO attack", &M::VSTSSModuleOscsLFOAttackChange},  // 69
    {" LPF center key", &S::LPFCenterKey, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::CenterKeys}, "LPF center key", &M::VSTSSModuleOscsLPFCenterKeyChange},  // 70
    {" Velocity bounds", &S::VelocityBounds, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::VelocityBounds}, "Velocity bounds", &M::VSTSSModuleOscsVelocityBoundsChange},  // 71
    {" Loop start", &S::SampleLoopStart, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::LoopPoints}, "Loop start", &M::VSTSSModuleOscsSampleLoopStartChange},  // 72
    {" Lo-fi start", &S::LoFiStart, TScope::Direct, TConversion::Rounded, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Lo-fi start", &M::VSTSSModuleOscsLoFiStartChange},  // 73
    {" Q waveform", &S::QWaveForm, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::WaveFormNames}, "Q waveform", &M::VSTSSModuleOscsQWaveFormChange},  // 74
    {" Q speed", &S::QSpeed, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Q speed", &M::VSTSSModuleOscsQSpeedChange},  // 75
    {" Invert Cutoff", &S::InvertCutoff, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::NoYes}, "Invert Cutoff", &M::VSTSSModuleOscsInvertCutoffChange},  // 76
    {" Smooth Cutoff", &S::SmoothCutoff, TScope::Own, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 200, 0}, "Smooth Cutoff", &M::VSTSSModuleOscsSmoothCutoffChange},  // 77
    {" AM Track", &S::AMTrackOff, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::NoYes}, "AM track off", &M::VSTSSModuleOscsAMTrackOffChange},  // 78
    {" AM Pulse mod", &S::AMModType, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "AM mod type", &M::VSTSSModuleOscsAMModTypeChange},  // 79
    {" Force cycle", &S::ForceCycle, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Force cycle", &M::VSTSSModuleOscsForceCycleChange},  // 80
    {" Force cycle fixed", &S::ForceCycleFixed, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::BuiltInWaves}, "Force cycle fixed", &M::VSTSSModuleOscsForceCycleFixedChange},  // 81
    {" Reverse sample", &S::ReverseSample, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::ReverseModes}, "Reverse sample", &M::VSTSSModuleOscsReverseSampleChange},  // 82
    {" Sample loop wave", &S::SampleLoopWave, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::BuiltInWaves}, "Sample loop wave", &M::VSTSSModuleOscsSampleLoopWaveChange},  // 83
    {" Attack2", &S::Attack2, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "Attack2", &M::VSTSSModuleOscsAttack2Change},  // 84
    {" LPF Attack2", &S::LPFAttack2, TScope::Scoped, TConversion::Scaled, TSideEffect::None, {TValueList::Numbers, 0, 100, 0}, "LPF Attack2", &M::VSTSSModuleOscsLPFAttack2Change},  // 85
    {" ADSR kbd track", &S::ADSRKeyTrack, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::Numbers, 0, 4, 0}, "ADSR kbd track", &M::VSTSSModuleOscsADSRKeyTrackChange},  // 86
    {" Split", &S::Split, TScope::Direct, TConversion::Plain, TSideEffect::None, {TValueList::Splits}, "Split", &M::VSTSSModuleOscsSplitChange},  // 87
    {" not used", nullptr, TScope::None, TConversion::Plain, TSideEffect::None, {TValueList::None}, nullptr, &M::VSTSSModuleOscsNotUsed1Change},  // 88
    {" not used", nullptr, TScope::None, TConversion::Plain, TSideEffect::None, {TValueList::None}, nullptr, &M::VSTSSModuleOscsNotUsed1Change},  // 89
    {" not used", nullptr, TScope::None, TConversion::Plain, TSideEffect::None, {TValueList::None}, nullptr, &M::VSTSSModuleOscsNotUsed1Change},  // 90
    {" not used", nullptr, TScope::None, TConversion::Plain, TSideEffect::None, {TValueList::None}, nullptr, &M::VSTSSModuleOscsNotUsed1Change},  // 91
    {" not used", nullptr, TScope::None, TConversion::Plain, TSideEffect::None, {TValueList::None}, nullptr, &M::VSTSSModuleOscsNotUsed1Change},  // 92
    {" not used", nullptr, TScope::None, TConversion::Plain, TSideEffect::None, {TValueList::None}, nullptr, &M::VSTSSModuleOscsNotUsed1Change},  // 93
    {" not used", nullptr, TScope::None, TConversion::Plain, TSideEffect::None, {TValueList::None}, nullptr, &M::VSTSSModuleOscsNotUsed1Change},  // 94
    {" not used", nullptr, TScope::None, TConversion::Plain, TSideEffect::None, {TValueList::None}, nullptr, &M::VSTSSModuleOscsNotUsed1Change},  // 95
    {" not used", nullptr, TScope::None, TConversion::Plain, TSideEffect::None, {TValueList::None}, nullptr, &M::VSTSSModuleOscsNotUsed1Change},  // 96
    {" Sines string", &S::SinesString, TScope::Own, TConversion::Plain, TSideEffect::None, {TValueList::None}, nullptr, &M::VSTSSModuleOscsSinesStringChange},  // 97
    {" Lo-fi sample index", &S::LoFiSampleIndex, TScope::Scoped, TConversion::Plain, TSideEffect::None, {TValueList::SampleNames}, nullptr, &M::VSTSSModuleOscsLoFiSampleIndexChange},  // 98
    {" Sample file index", &S::SampleFileIndex, TScope::Own, TConversion::Plain, TSideEffect::None, {TValueList::SampleNames}, nullptr, &M::VSTSSModuleOscsSampleFileIndexChange},  // 99
}};

// Name, value list, editor item, handler.
const std::array<TGlobalRow, kGlobalRowCount> kGlobalRows = {{
    {"Monophonic", {TValueList::NoYes}, "Monophonic", &M::VSTSSModuleMonophonicParameterChange},  // 800
    {"Drive", {TValueList::Numbers, 0, 100, 0}, "Drive", &M::VSTSSModuleDriveParameterChange},  // 801
    {"LPF Cutoff", {TValueList::Numbers, 0, 100, 0}, "LPF Cutoff", &M::VSTSSModuleLPFCutoffParameterChange},  // 802
    {"LPF Resonance", {TValueList::Numbers, 0, 100, 0}, "LPF Resonance", &M::VSTSSModuleLPFResonanceParameterChange},  // 803
    {"LPF Waveform", {TValueList::SampleNames}, "LPF Waveform", &M::VSTSSModuleLPFWaveFormParameterChange},  // 804
    {"LPF Speed", {TValueList::Numbers, 0, 100, 0}, "LPF Speed", &M::VSTSSModuleLPFSpeedParameterChange},  // 805
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 806
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 807
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 808
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 809
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 810
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 811
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 812
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 813
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 814
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 815
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 816
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 817
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 818
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 819
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 820
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 821
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 822
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 823
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 824
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 825
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 826
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 827
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 828
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 829
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 830
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 831
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 832
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 833
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 834
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 835
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 836
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 837
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 838
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 839
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 840
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 841
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 842
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 843
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 844
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 845
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 846
    {"Not used", {TValueList::None}, nullptr, &M::VSTSSModuleNotUsed1ParameterChange},  // 847
    {"Merge PGMs", {TValueList::None}, "Merge PGMs", &M::VSTSSModuleMergePGMsParameterChange},  // 848
    {"Help lng", {TValueList::HelpLanguages}, "Help lng", &M::VSTSSModuleHelpLngParameterChange},  // 849
    {"Transpose", {TValueList::Numbers, -12, 12, 0}, "Transpose", &M::VSTSSModuleTransposeParameterChange},  // 850
    {"Global detune", {TValueList::Numbers, -50, 50, 0}, "Detune", &M::VSTSSModuleGlobalDetuneParameterChange},  // 851
    {"Level warning", {TValueList::NoYes}, "Level warning", &M::VSTSSModuleLevelWarningParameterChange},  // 852
    {"Output level", {TValueList::Numbers, 0, 100, 0}, "Output level", &M::VSTSSModuleLevelParameterChange},  // 853
    {"Oscs off / on", {TValueList::None}, nullptr, &M::VSTSSModuleOscilatorsOffOn},  // 854
    {"Copy osc", {TValueList::None}, nullptr, &M::VSTSSModuleCopyOscilator},  // 855
    {"Save Program", {TValueList::None}, nullptr, &M::VSTSSModuleSaveProgram},  // 856
}};

// Maps a flat parameter index to the zero-based oscillator that owns it, or -1 when the index lies
// outside the oscillator block. Every index from 0 up to kGlobalParameterBase - 1 counts as an
// oscillator index, and each oscillator takes a run of kOscilatorRowCount consecutive indices in
// the order of kOscilatorRows. The three lookup functions below and RegisterParameters all branch
// on this result, so changing the layout here changes names, value lists, scopes and handler
// wiring together.
int VSTSSModuleOscilatorNumber(int index) {
  // Negative indices and every index at or above kGlobalParameterBase give -1, which covers the
  // global rows and anything past them; callers then test the global range themselves. Without the
  // lower check, a small negative index such as -5 would divide to 0 under C++ truncation toward
  // zero, and the callers would then select row -5 of kOscilatorRows.
  if (index < 0 || index >= kGlobalParameterBase) return -1;
  // Integer division picks the block. For example, with kOscilatorRowCount at the 100 rows listed
  // above, index 237 gives 2, which is the third oscillator, and callers recover row 37 from the
  // remainder.
  return index / kOscilatorRowCount;
}

// Builds the name for an index. Oscillator rows get "Osc", then the one-based oscillator number,
// then the row suffix; global rows use their Name unchanged; any other index yields an empty
// string. RegisterParameters passes this text to AddParameter, so it becomes the label attached to
// each registered parameter.
std::string ParameterDisplayName(int index) {
  // The oscillator number decides which table is consulted; -1 passes the lookup on to the global
  // range test below.
  const int k = VSTSSModuleOscilatorNumber(index);
  // index - kOscilatorRowCount * k is the row within the block and always lies in
  // 0..kOscilatorRowCount-1 here. Each Suffix begins with a space, so with 100 rows index 0 reads
  // "Osc1 type" and index 237 reads "Osc3 Vibrato speed". The unused rows share one suffix, so
  // several indices within one oscillator get the same name, "Osc1 not used".
  if (k >= 0) return "Osc" + std::to_string(k + 1) + kOscilatorRows[index - kOscilatorRowCount * k].Suffix;
  // An index is global only inside the half-open range [kGlobalParameterBase, kGlobalParameterBase
  // + kGlobalRowCount). Subtracting the base gives the row, so kGlobalParameterBase + 3 names "LPF
  // Resonance". Global names carry no oscillator prefix, and the unused rows all repeat "Not
  // used".
  if (index >= kGlobalParameterBase && index < kGlobalParameterBase + kGlobalRowCount)
    return kGlobalRows[index - kGlobalParameterBase].Name;
  // Negative indices and indices past the last global row fall through to a default-constructed
  // string, so no read goes outside either table.
  return {};
}

// Returns the spec of values a parameter may take, selecting the row the same way
// ParameterDisplayName does. The spec is stored once per row, so every oscillator returns an
// identical spec for the same row.
TValueListSpec ParameterValueList(int index) {
  // As in the other lookups, -1 here means the index is either global or out of range.
  const int k = VSTSSModuleOscilatorNumber(index);
  // With 100 rows, index 262 lands on row 62 (LPF key track) and returns {Numbers, -3, 3, 4}. The
  // spec is returned by value, so the caller gets its own copy.
  if (k >= 0) return kOscilatorRows[index - kOscilatorRowCount * k].List;
  // Global rows use the same half-open range test. kGlobalParameterBase + 4 returns the
  // SampleNames list of "LPF Waveform", the unused global rows return the None list, and the
  // action rows at the end of kGlobalRows also return None.
  if (index >= kGlobalParameterBase && index < kGlobalParameterBase + kGlobalRowCount)
    return kGlobalRows[index - kGlobalParameterBase].List;
  // Out-of-range indices get an empty-braced spec instead of one taken from either table.
  return {};
}

// Reports a parameter's TScope. Oscillator rows carry their own scope: Own, Scoped or Direct, and
// None for the unused rows. Every global row counts as Direct, and indices outside both ranges
// give None, so a None result can mean either an unused oscillator row or an invalid index.
TScope ParameterScope(int index) {
  // Same split as the other lookups; the global branch needs no table read at all.
  const int k = VSTSSModuleOscilatorNumber(index);
  // The scope depends on the row alone. Row 8 (Interval) is Direct for every oscillator, and row 0
  // (type) is Own for every oscillator.
  if (k >= 0) return kOscilatorRows[index - kOscilatorRowCount * k].Scope;
  // TGlobalRow has no scope column, so the answer is fixed here. It covers the unused global rows
  // and action rows such as "Save Program" as well.
  if (index >= kGlobalParameterBase && index < kGlobalParameterBase + kGlobalRowCount) return TScope::Direct;
  // Reached for negative indices and for those at or beyond kGlobalParameterBase +
  // kGlobalRowCount.
  return TScope::None;
}

// Fills the module's parameter list from the two tables, adding one parameter per index from 0
// through kGlobalParameterBase + kGlobalRowCount - 1 in ascending order. Each parameter gets its
// display name and a callback that forwards to the member handler stored in its row.
void TVSTSSModule::RegisterParameters() {
  // Without this check, a repeat call would append a second full set, doubling the count and
  // giving every name twice. The test only asks whether any parameter already exists.
  if (ParameterCount() > 0) return;  // a second open keeps the one table
  // The loop covers the oscillator block and the global block with no gap, so the unused
  // oscillator rows and the "Not used" global rows are registered too. The number added is exactly
  // kGlobalParameterBase + kGlobalRowCount; for example, a base of 800 with the 57 global rows
  // listed gives 857 parameters.
  for (int index = 0; index < kGlobalParameterBase + kGlobalRowCount; ++index) {
    // The index split matches the lookup functions. Because the loop starts at 0, k is -1 only for
    // the global indices.
    const int k = VSTSSModuleOscilatorNumber(index);
    // The oscillator branch is taken for every index below kGlobalParameterBase, so all
    // oscillators reuse the same handler for a given row; for example, every copy of row 5 calls
    // VSTSSModuleOscsSustainChange. The global branch indexes kGlobalRows with index -
    // kGlobalParameterBase, which stays in range because the loop stops at the end of the global
    // block.
    const TModuleHandler handler = k >= 0 ? kOscilatorRows[index - kOscilatorRowCount * k].Handler
                                          : kGlobalRows[index - kGlobalParameterBase].Handler;
    // The lambda captures the module pointer and the member-function pointer by value, so each
    // callback calls back into this module and must not outlive it. It forwards i and the float
    // reference unchanged, and the non-const reference lets a handler write a value back to its
    // caller. Oscillators share handlers, so i is the only call argument that can tell which
    // oscillator a call is for. ParameterDisplayName repeats the index split here to produce the
    // label.
    AddParameter(ParameterDisplayName(index), [this, handler](int i, float& value) { (this->*handler)(i, value); });
  }
}

}  // namespace vornkv

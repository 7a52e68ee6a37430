// The host's view of the instrument's state: each parameter's true range and steps, and
// the chunk a host saves in its project and hands back when the project opens.
#include <algorithm>
#include <cmath>

#include "LiveSound.h"
#include "ParameterTable.h"
#include "StateChunk.h"
#include "VornKvModule.h"
#include "WaveFormReference.h"

namespace vornkv {
namespace {

// The "Sines string" code: up to seven harmonic digits and the count digit; the first
// harmonic is never inverted, so no code exceeds this (and every code is exact in a float).
constexpr float kLargestSinesString = 12222229.0f;
constexpr int kSinesStringRow = 97;

struct TRange {
  float Min = 0.0f;
  float Max = 1.0f;
  bool WholeSteps = false;
};

// The values a parameter's list sends, first to last. Every list but the AM steps (tenths)
// and "no list" moves in whole steps.
TRange ListRange(const TValueListSpec& list, std::size_t waveForms, std::size_t longestWaveForm) {
  const auto upTo = [](std::size_t count) { return static_cast<float>(std::max<std::size_t>(count, 2) - 1); };
  switch (list.Kind) {
    case TValueList::None: return {0.0f, 1.0f, false};
    case TValueList::Numbers:
      return {static_cast<float>(list.First + list.Offset), static_cast<float>(list.Last + list.Offset), true};
    case TValueList::Delays: return {0.0f, 199.0f, true};
    case TValueList::AMSteps: return {-16.0f, 16.0f, false};
    case TValueList::Splits: return {-88.0f, 88.0f, true};
    case TValueList::CenterKeys: return {12.0f, 113.0f, true};
    case TValueList::BuiltInWaves: return {0.0f, static_cast<float>(kBuiltInWaveChoices), true};
    // Waveform references reach every entry of WaveFormNames, user samples and "White noise".
    case TValueList::WaveFormNames:
    case TValueList::SampleNames: return {0.0f, upTo(waveForms), true};
    case TValueList::LoopPoints: return {0.0f, upTo(longestWaveForm), true};
    default: return {0.0f, upTo(FixedListWords(list.Kind).size()), true};
  }
}

bool IsWaveFormReference(int index) {
  const TValueList kind = ParameterValueList(index).Kind;
  return kind == TValueList::WaveFormNames || kind == TValueList::SampleNames;
}

}  // namespace

void TVSTSSModule::SetParameterRanges() {
  std::size_t longest = 0;
  for (const auto& waveForm : WaveForms) longest = std::max(longest, waveForm.size());
  for (int index = 0; index < ParameterCount(); ++index) {
    TRange range = ListRange(ParameterValueList(index), WaveFormNames.size(), longest);
    if (index < kGlobalParameterBase && index % kOscilatorRowCount == kSinesStringRow)
      range = {0.0f, kLargestSinesString, true};
    SetParameterRange(index, range.Min, range.Max, range.WholeSteps);
  }
  for (const int command : {kMergePGMsIndex, kOscsOffOnIndex, kCopyOscIndex, kSaveProgramIndex})
    SetParameterCommand(command);
  // The help language is the user's, not the sound's: a program applied keeps it.
  SetParameterKeptByPrograms(kHelpLngIndex);
}

float TVSTSSModule::HeldToRange(int index, float value) const {
  if (!IsParameter(index) || IsCommandParameter(index)) return value;  // commands are kept, never acted on
  if (!std::isfinite(value)) return 0.0f;
  // 0 is every parameter's value in a fresh slot and an unset line, even where the list
  // starts higher (key tracks): it stays.
  if (value == 0.0f) return value;
  const TParameterProperties& p = ParameterProperties(index);
  // A waveform reaches the waveform list as it stands.
  const float max =
      IsWaveFormReference(index) ? ListRange(ParameterValueList(index), WaveFormNames.size(), 0).Max : p.Max;
  // A negative value on a row that reaches every oscillator keeps its sign: only its amount
  // is held to the range.
  const TScope scope = ParameterScope(index);
  if (value < 0.0f && p.Min >= 0.0f && (scope == TScope::Scoped || scope == TScope::Own)) return -std::min(-value, max);
  return std::clamp(value, p.Min, max);
}

void TVSTSSModule::HoldToRanges(std::vector<float>& values) const {
  for (std::size_t index = 0; index < values.size(); ++index)
    values[index] = HeldToRange(static_cast<int>(index), values[index]);
}

std::string TVSTSSModule::GetChunk(bool currentProgramOnly) {
  if (ParameterCount() == 0) return {};
  TStateChunk chunk;
  chunk.Bank = !currentProgramOnly;
  const int current = CurrentProgram();
  chunk.Current = currentProgramOnly ? 0 : current;
  if (!ProgramAppliedSinceOpen()) chunk.Edits = ParametersSetSinceOpen();
  const int first = currentProgramOnly ? current : 0;
  const int last = currentProgramOnly ? current : ProgramCount() - 1;
  for (int p = first; p <= last; ++p) {
    TProgram program = Program(p);
    if (program.Values.empty()) return {};  // the slots changed meanwhile
    TChunkSlot slot;
    slot.Name = std::move(program.Name);
    for (int index = 0; index < static_cast<int>(program.Values.size()); ++index) {
      if (!IsWaveFormReference(index)) continue;
      const float value = program.Values[index];
      if (auto name = WaveFormReferenceName(std::fabs(static_cast<double>(value)), WaveFormNames))
        slot.WaveForms.push_back({index, value < 0.0f, std::move(*name)});
    }
    slot.Values = std::move(program.Values);
    chunk.Slots.push_back(std::move(slot));
  }
  chunk.Live = LiveSoundSections(*this);
  return WriteStateChunk(chunk);
}

bool TVSTSSModule::SetChunk(bool currentProgramOnly, const char* data, std::size_t size) {
  if (ParameterCount() == 0 || data == nullptr) return false;
  auto chunk = ReadStateChunk(std::string_view(data, size), ParameterCount(), IsWaveFormReference);
  if (!chunk || chunk->Bank == currentProgramOnly) return false;
  // Read whole before anything changes; a chunk of version 1 has none: its slot is the sound.
  std::optional<TLiveSound> live;
  if (!chunk->Live.empty()) {
    live = ReadLiveSound(*this, chunk->Live);
    if (!live) return false;
  }
  std::vector<TProgram> programs;
  programs.reserve(chunk->Slots.size());
  for (TChunkSlot& slot : chunk->Slots) {
    // A sample missing on this machine loads as 0, as in a program text.
    for (const TWaveFormByName& wave : slot.WaveForms) {
      const float position = static_cast<float>(ResolveWaveFormReference(wave.Name, WaveFormNames).value_or(0));
      slot.Values[static_cast<std::size_t>(wave.Index)] = wave.Negative ? -position : position;
    }
    HoldToRanges(slot.Values);
    programs.push_back({std::move(slot.Name), std::move(slot.Values)});
  }
  if (currentProgramOnly) {
    const int current = CurrentProgram();
    for (int index = 0; index < ParameterCount(); ++index)
      StoreProgramValue(current, index, programs[0].Values[static_cast<std::size_t>(index)]);
    SetProgramName(current, programs[0].Name);
  } else {
    ReplacePrograms(std::move(programs), chunk->Current);
  }
  if (chunk->Edits) {
    RestoreStartUpSound(*chunk->Edits);
  } else {
    SetCurrentProgram(CurrentProgram());
  }
  // The slot's values are in place; the sound itself is what was playing.
  if (live) RestoreLiveSound(*this, *live);
  NoteOutsideChange();
  return true;
}

// The sound of a chunk saved before any program was applied: the start-up sound, then the
// parameters set since then, each with the current slot's value, in index order.
void TVSTSSModule::RestoreStartUpSound(const std::vector<int>& edits) {
  const float language = HelpLanguage;  // the user's, not the project's
  SetOpenDefaults();
  HelpLanguage = language;
  GlobalLPFCutoff = 0.0f;
  GlobalLPFWaveForm = 0.0f;
  GlobalLPFSpeed = 0.0f;
  GlobalLPFCutoffTarget = 0.0f;
  GlobalLPFResonanceTarget = 0.0f;
  LFOIncrement = 0.0f;
  if (WaveForms.size() > kLFOTableWaveForm) LFOTable.store(&WaveForms[kLFOTableWaveForm], std::memory_order_release);
  ReturnToStartUp();
  TakeStartUpValues();
  const int current = CurrentProgram();
  for (const int index : edits)
    if (!IsCommandParameter(index)) SetParameter(index, ProgramValue(current, index));
}

}  // namespace vornkv

// The live sections of the project chunk: each oscillator's record under the keys of the
// rows that set its fields (row numbers, "type", "high" for the smooth cutoff above 100,
// "off" and "saved" for "Oscs off / on"), and the module-wide values under their names.
// Values are the fields as stored, not the parameters' units, so a restore is exact.
#include "LiveSound.h"

#include <cmath>
#include <string>

#include "ParameterTable.h"
#include "Rounding.h"
#include "WaveFormReference.h"

namespace vornkv {
namespace {

using M = TVSTSSModule;

struct TRecordKey {
  std::string Key;
  float TOscilatorSettings::*Field;
  bool WaveForm;  // the field holds a waveform position, written by name where it has one
};

bool IsWaveFormList(TValueList kind) { return kind == TValueList::WaveFormNames || kind == TValueList::SampleNames; }

const std::vector<TRecordKey>& RecordKeys() {
  static const std::vector<TRecordKey> keys = [] {
    std::vector<TRecordKey> list;
    for (int row = 0; row < kOscilatorRowCount; ++row) {
      const TOscilatorRow& r = kOscilatorRows[static_cast<std::size_t>(row)];
      if (r.Field == nullptr) continue;
      bool seen = false;
      for (const TRecordKey& key : list) seen = seen || key.Field == r.Field;
      if (!seen) list.push_back({std::to_string(row), r.Field, IsWaveFormList(r.List.Kind)});
    }
    list.push_back({"high", &TOscilatorSettings::SmoothCutoffHigh, false});  // no row of its own
    return list;
  }();
  return keys;
}

struct TGlobalKey {
  const char* Key;
  TRelaxed<float> M::*Value;
  bool WaveForm;
  // The parameter whose value this is, times Scale (the output level is its parameter's
  // hundredth); -1 for values its handler derives.
  int Parameter = -1;
  float Scale = 1.0f;
};
// GlobalLPFCutoffTarget is left out: the output stage moves it as it plays, and the
// restored slot has already set it where a new cutoff starts.
constexpr TGlobalKey kGlobalKeys[kLiveGlobalCount] = {
    {"Monophonic", &M::Monophonic, false, 800},
    {"Drive", &M::ModuleDrive, false, 801},
    {"Level", &M::OutputLevel, false, kOutputLevelIndex, 0.01f},
    {"LPFCutoff", &M::GlobalLPFCutoff, false, 802},
    {"LPFWaveForm", &M::GlobalLPFWaveForm, true, 804},
    {"LPFSpeed", &M::GlobalLPFSpeed, false, 805},
    {"LPFResonance", &M::GlobalLPFResonanceTarget, false, 803, 0.00999f},
    {"LPFStep", &M::LFOIncrement, false},
    {"HelpLanguage", &M::HelpLanguage, false, kHelpLngIndex},
    {"Transpose", &M::Transpose, false, 850},
    {"Detune", &M::GlobalDetune, false, 851},
    {"LevelWarning", &M::LevelWarning, false, kLevelWarningIndex},
};
constexpr const char* kLFOTableKey = "LFOTable";

// A value as the reader will take it back: a named waveform where it has a name, and +0
// (no line) for a value that is not finite, which no reader accepts.
TLiveValue Written(const std::string& key, float value, bool waveForm, const std::vector<std::string>& names) {
  TLiveValue written{key, std::isfinite(value) ? value : 0.0f, false, {}};
  if (waveForm)
    if (auto name = WaveFormReferenceName(std::fabs(static_cast<double>(value)), names)) {
      written.Negative = value < 0.0f;
      written.WaveForm = std::move(*name);
    }
  return written;
}

float ValueOf(const TLiveValue& value, const std::vector<std::string>& names) {
  if (value.WaveForm.empty()) return value.Value;
  const float position = static_cast<float>(ResolveWaveFormReference(value.WaveForm, names).value_or(0));
  return value.Negative ? -position : position;
}

bool IsWhole(float value, float first, float last) {
  return value >= first && value <= last && std::floor(value) == value;
}

// One oscillator's section into its record; false for an unknown key or a value the
// field cannot hold.
bool ReadRecord(const TLiveSection& section, const std::vector<std::string>& names, TLiveSound& sound) {
  const auto k = static_cast<std::size_t>(section.Oscilator);
  TOscilatorSettings& record = sound.Records[k];
  record.Type = kTypeNone;
  for (const TRecordKey& key : RecordKeys()) record.*key.Field = 0.0f;  // a missing line is +0
  sound.Off[k] = 0;
  sound.OffSavedType[k] = 0;
  for (const TLiveValue& value : section.Values) {
    const bool named = !value.WaveForm.empty();
    if (value.Key == "type" || value.Key == "off" || value.Key == "saved") {
      if (named) return false;
      if (value.Key == "type") {
        if (!IsWhole(value.Value, 0.0f, 255.0f)) return false;
        record.Type = static_cast<std::uint8_t>(value.Value);
      } else if (value.Key == "off") {
        if (!IsWhole(value.Value, 0.0f, 1.0f)) return false;
        sound.Off[k] = static_cast<std::uint8_t>(value.Value);
      } else {
        if (!IsWhole(value.Value, -1.0f, 255.0f)) return false;
        sound.OffSavedType[k] = static_cast<std::int32_t>(value.Value);
      }
      continue;
    }
    const TRecordKey* known = nullptr;
    for (const TRecordKey& key : RecordKeys())
      if (key.Key == value.Key) known = &key;
    if (known == nullptr || (named && !known->WaveForm)) return false;
    record.*known->Field = ValueOf(value, names);
  }
  return true;
}

bool ReadGlobals(const TLiveSection& section, const TVSTSSModule& module, TLiveSound& sound) {
  sound.Globals.fill(0.0f);
  sound.LFOTable = 0.0f;
  for (const TLiveValue& value : section.Values) {
    const bool named = !value.WaveForm.empty();
    if (value.Key == kLFOTableKey) {
      sound.LFOTable = ValueOf(value, module.WaveFormNames);
      if (!named && !IsWhole(sound.LFOTable, -1.0f, 1.0e9f)) return false;
      continue;
    }
    int found = -1;
    for (int g = 0; g < kLiveGlobalCount; ++g)
      if (value.Key == kGlobalKeys[g].Key) found = g;
    if (found < 0 || (named && !kGlobalKeys[found].WaveForm)) return false;
    const TGlobalKey& key = kGlobalKeys[found];
    float read = ValueOf(value, module.WaveFormNames);
    // Held to what its parameter can set, as the slots' values are: a damaged project must
    // not play at a level no control reaches. A value in range is kept bit for bit.
    if (key.Parameter >= 0) {
      const float own = read / key.Scale;
      const float held = module.HeldToRange(key.Parameter, own);
      if (held != own) read = held * key.Scale;
    }
    sound.Globals[static_cast<std::size_t>(found)] = read;
  }
  return true;
}

}  // namespace

std::vector<float TOscilatorSettings::*> LiveRecordFields() {
  std::vector<float TOscilatorSettings::*> fields;
  for (const TRecordKey& key : RecordKeys()) fields.push_back(key.Field);
  return fields;
}

std::vector<TLiveSection> LiveSoundSections(const TVSTSSModule& module) {
  const std::vector<std::string>& names = module.WaveFormNames;
  std::vector<TLiveSection> sections;
  for (int k = 0; k < kOscilatorCount; ++k) {
    const TOscilatorSettings record = module.OscilatorSettings(k);
    TLiveSection section;
    section.Oscilator = k;
    section.Values.push_back({"type", static_cast<float>(record.Type), false, {}});
    section.Values.push_back({"off", static_cast<float>(module.OscOff[k].Load()), false, {}});
    section.Values.push_back({"saved", static_cast<float>(module.OscOffSavedType[k].Load()), false, {}});
    for (const TRecordKey& key : RecordKeys()) section.Values.push_back(Written(key.Key, record.*key.Field, key.WaveForm, names));
    sections.push_back(std::move(section));
  }
  TLiveSection global;
  for (const TGlobalKey& key : kGlobalKeys) global.Values.push_back(Written(key.Key, module.*key.Value, key.WaveForm, names));
  // The modulator's table is not always the one its waveform value names (the start-up
  // sound plays another), so it goes by its own position.
  float table = -1.0f;
  const TWaveForm* current = module.LFOTable.load(std::memory_order_acquire);
  for (std::size_t w = 0; w < module.WaveForms.size(); ++w)
    if (&module.WaveForms[w] == current) table = static_cast<float>(w);
  global.Values.push_back(Written(kLFOTableKey, table, true, names));
  sections.push_back(std::move(global));
  return sections;
}

std::optional<TLiveSound> ReadLiveSound(const TVSTSSModule& module, const std::vector<TLiveSection>& sections) {
  TLiveSound sound;
  unsigned seen = 0;  // bit k: oscillator k; bit 8: global
  for (const TLiveSection& section : sections) {
    if (section.Oscilator >= kOscilatorCount) return std::nullopt;
    const bool global = section.Oscilator == TLiveSection::kGlobal;
    const bool read = global ? ReadGlobals(section, module, sound) : ReadRecord(section, module.WaveFormNames, sound);
    if (!read) return std::nullopt;
    seen |= 1u << (global ? kOscilatorCount : section.Oscilator);
  }
  if (seen != (1u << (kOscilatorCount + 1)) - 1) return std::nullopt;
  return sound;
}

void RestoreLiveSound(TVSTSSModule& module, const TLiveSound& sound) {
  {
    TVSTSSModule::TSettingsEdit settings(module);
    for (int k = 0; k < kOscilatorCount; ++k) {
      const auto at = static_cast<std::size_t>(k);
      settings[k] = sound.Records[at];
      module.OscOff[k] = sound.Off[at];
      module.OscOffSavedType[k] = sound.OffSavedType[at];
    }
  }
  // The help language is the user's preference, not the project's: it stays as it is.
  for (int g = 0; g < kLiveGlobalCount; ++g)
    if (kGlobalKeys[g].Value != &M::HelpLanguage) module.*kGlobalKeys[g].Value = sound.Globals[static_cast<std::size_t>(g)];
  // Like the waveform handler: a position with no table behind it holds the cutoff.
  const auto table = RoundedIndex(sound.LFOTable, module.WaveForms.size());
  module.LFOTable.store(table ? &module.WaveForms[*table] : nullptr, std::memory_order_release);
}

}  // namespace vornkv

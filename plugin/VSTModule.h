// The plug-in framework's module: the effect's properties, the parameter properties and
// the program slots, and the events that a concrete module (TVSTSSModule) handles.
// It knows nothing of any binary interface; plugin/vst2 adapts it to VST 2.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HostCallbacks.h"
#include "ShortLock.h"

namespace vornkv {

// A parameter's change handler: (index, value in the parameter's own units, by reference).
// What the handler leaves in the value is what the current program keeps.
using TParameterChangeHandler = std::function<void(int index, float& value)>;

struct TParameterProperties {
  std::string DisplayName;
  float Min = 0.0f;  // the host's 0..1 covers Min..Max of the parameter's own units
  float Max = 1.0f;
  bool WholeSteps = false;  // a host's value is rounded to the nearest whole value
  // A command acts only when the editor sends it: the host can neither set nor automate it,
  // and applying a program (host, MIDI, chunk) never runs its handler.
  bool IsCommand = false;
  // A preference of the user's (the help language): applying a program keeps its value.
  bool KeptByPrograms = false;
  TParameterChangeHandler OnParameterChange;
};

struct TProgram {
  std::string Name;
  std::vector<float> Values;  // one per parameter, in the parameter's own units
};

struct TEffectProperties {
  std::string EffectName;
  std::string ProductName;
  std::string VendorName;
  int Version = 0;          // 1000 for "1.0"
  int UniqueId = 0;         // four characters as a big-endian constant
  int NumInputs = 0;
  int NumOutputs = 0;
  int DeclaredParameters = 0;  // what the host is told before open registers them
  bool IsSynth = false;
  bool CanMono = false;
  bool CanReplace = false;
  bool HasEditor = false;
  bool ProgramChunks = false;  // the host saves and restores the state as our own chunk
  std::vector<std::string> CanDo;  // the can-do strings answered yes
};

inline constexpr std::size_t kProgramNameLength = 50;  // characters, not bytes

// The sample rates real hosts run at; others are refused and the previous rate stays.
inline constexpr float kLowestSampleRate = 8000.0f;
inline constexpr float kHighestSampleRate = 384000.0f;

// The text cut to at most `characters` UTF-8 characters, never inside one.
std::string CutToCharacters(const std::string& text, std::size_t characters);

class TVSTModule {
 public:
  TVSTModule();
  virtual ~TVSTModule() = default;
  TVSTModule(const TVSTModule&) = delete;
  TVSTModule& operator=(const TVSTModule&) = delete;

  // ---- events, raised by the adapter ----
  virtual void VSTModuleOpen() {}
  virtual void VSTModuleClose() {}
  // Audio thread. One buffer of `frames` floats per channel.
  virtual void VSTModuleProcess(const float* const* inputs, float* const* outputs, int frames);
  // Usually the audio thread, just before a block. One event at a time, in list order.
  virtual void VSTModuleProcessMidi(const TMidiEvent& event);
  // An event from the host for the coming block, to take effect at its delta frame. A module
  // that renders its block in one piece applies it at once.
  virtual void VSTModuleQueueMidi(const TMidiEvent& event) { VSTModuleProcessMidi(event); }
  virtual void VSTModuleSampleRateChange(float) {}
  virtual void VSTModuleBlockSizeChange(int) {}

  const TEffectProperties& Properties() const { return properties_; }
  float SampleRate() const { return sampleRate_.load(std::memory_order_relaxed); }
  // False, with the rate unchanged, outside kLowestSampleRate..kHighestSampleRate.
  bool SetSampleRate(float rate);
  int BlockSize() const { return blockSize_; }
  void SetBlockSize(int frames);
  void SetHost(THostCallbacks* host) { host_ = host; }

  // The adapter calls this at the start of every audio call, so that code which may run on
  // any thread can tell whether it is on the audio thread (where it must never wait).
  void NoteAudioThread() { audioThread_.store(std::this_thread::get_id(), std::memory_order_relaxed); }
  bool OnAudioThread() const { return audioThread_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

  // ---- parameters ----
  // Threads: parameters are registered at open, before any other call; afterwards their
  // properties never change, and values may be set and read from any thread. A value's
  // handler runs on the thread that set it, outside every lock of the framework.
  int AddParameter(const std::string& displayName, TParameterChangeHandler handler);
  int ParameterCount() const { return static_cast<int>(parameters_.size()); }
  bool IsParameter(int index) const { return index >= 0 && index < ParameterCount(); }
  const TParameterProperties& ParameterProperties(int index) const { return parameters_[index]; }
  void SetParameterMax(int index, float max);
  // The parameter's range in its own units (min < max) and whether it moves in whole steps.
  void SetParameterRange(int index, float min, float max, bool wholeSteps);
  void SetParameterCommand(int index);
  bool IsCommandParameter(int index) const { return IsParameter(index) && parameters_[index].IsCommand; }
  void SetParameterKeptByPrograms(int index);
  // Value in the parameter's own units: as the current program holds it once a program has
  // been applied; before that, the start-up sound's value (or the one set since), so that
  // what a host shows is what sounds.
  float Parameter(int index) const;
  // Stores the value in the current program, runs the handler with it by reference and
  // writes what the handler left back into that program.
  void SetParameter(int index, float value);
  // SetParameter, then reports the normalised value, clamped to 0..1, to the host inside
  // begin/end edit. Commands are not reported: the host could only replay them.
  void SetParameterAutomated(int index, float value);
  // The host's view: 0..1 mapped onto min..max, clamped to 0..1. A command reads 0.
  float ParameterNormalized(int index) const;
  // The host's value: clamped to 0..1, mapped onto min..max, rounded for whole steps, then
  // set as SetParameter does. Ignored for commands and values that are not numbers.
  void SetParameterNormalized(int index, float normalized);
  float Normalize(int index, float value) const;
  // The value a host's normalised value stands for: clamped, mapped, rounded for whole steps.
  float HostValue(int index, float normalized) const;
  float Denormalize(int index, float normalized) const;
  // Host-facing text of a value in the parameter's own units, and its unit label.
  virtual std::string ParameterDisplay(int index, float value) const;
  virtual std::string ParameterLabel(int) const { return {}; }
  // A value typed as text (the host's string-to-parameter call), in the parameter's own
  // units; nothing when the text stands for no value. Here: a decimal number.
  virtual std::optional<float> ParameterValueOfText(int index, const std::string& text) const;
  // The whole-number range of a parameter that moves in whole steps: the host is told how
  // many steps its 0..1 holds.
  bool ParameterIntegerRange(int index, int& min, int& max) const;

  // ---- chunks: the whole state as the host saves it in a project ----
  // Any thread but the audio thread. The bank (every slot) or the current program only.
  virtual std::string GetChunk(bool currentProgramOnly) { (void)currentProgramOnly; return {}; }
  // True when the chunk was taken; a refused chunk changes nothing.
  virtual bool SetChunk(bool currentProgramOnly, const char* data, std::size_t size) {
    (void)currentProgramOnly, (void)data, (void)size;
    return false;
  }

  // ---- programs ----
  // Threads: any thread may read and change the slots (host, editor, MIDI program change
  // on the audio thread). One short lock guards them; it is never held while allocating,
  // while a handler runs or while calling out, so the audio thread never waits long on it.
  int AddProgram(const std::string& name);  // one slot of zeros; the name kept to 50 characters
  int ProgramCount() const { return programCount_.load(std::memory_order_acquire); }
  bool IsProgram(int index) const { return index >= 0 && index < ProgramCount(); }
  TProgram Program(int index) const;  // a copy; empty outside 0..count-1
  std::string ProgramName(int index) const;
  void SetProgramName(int index, const std::string& name);
  float ProgramValue(int program, int index) const;
  // Stores a raw value without calling any handler.
  void StoreProgramValue(int program, int index, float value);
  int CurrentProgram() const { return currentProgram_.load(std::memory_order_relaxed); }
  // Ignored outside 0..count-1; applies every stored value through its handler in
  // ascending parameter index (commands excepted: their values are kept, never acted on).
  void SetCurrentProgram(int index);
  // Until a program is applied, the sound is the start-up sound with the parameters set
  // since then, not the current slot: these say which (commands left out), in index order.
  bool ProgramAppliedSinceOpen() const { return programApplied_.load(std::memory_order_relaxed); }
  std::vector<int> ParametersSetSinceOpen() const;
  // The module went back to its start-up sound: no program applied, nothing set since.
  void ReturnToStartUp();
  // The sound's value of a parameter before any program is applied (open, a restored
  // start-up sound); Parameter() reports it until a program is applied.
  void SetStartUpValue(int index, float value);

  // ---- changes that do not come from the editor's own keys ----
  // Counted so an open editor can show the sound again: a program applied (host, MIDI,
  // chunk), a host's parameter value. Any thread.
  void NoteOutsideChange() { outsideChanges_.fetch_add(1, std::memory_order_relaxed); }
  std::uint32_t OutsideChanges() const { return outsideChanges_.load(std::memory_order_relaxed); }
  // Replaces every slot (names and values, each of ParameterCount() values) in one step
  // and makes `current` the current program without applying it. Not on the audio thread.
  void ReplacePrograms(std::vector<TProgram> programs, int current);

 protected:
  TEffectProperties properties_;
  THostCallbacks* Host() const { return host_; }

 private:
  std::vector<TParameterProperties> parameters_;
  mutable TShortLock programsLock_;  // guards programs_ and every slot in it
  std::vector<TProgram> programs_;
  std::atomic<int> programCount_{0};
  std::atomic<int> currentProgram_{0};
  std::atomic<bool> programApplied_{false};
  std::vector<std::uint8_t> setSinceOpen_;  // per parameter, 1 once set; reached by atomic_ref
  std::vector<float> startUpValues_;         // per parameter; reached by atomic_ref
  std::atomic<std::uint32_t> outsideChanges_{0};
  std::atomic<std::thread::id> audioThread_{};
  std::atomic<float> sampleRate_{44100.0f};  // set by the host's thread, read by note set-up
  int blockSize_ = 1024;
  THostCallbacks* host_ = nullptr;
};

}  // namespace vornkv

// The framework's parameter and program rules.
#include "VSTModule.h"
#include "Rounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace vornkv {

// The "Init" slot is added before any parameter exists, so it starts with no values; each later
// AddParameter widens it with a zero.
TVSTModule::TVSTModule() { AddProgram("Init"); }

void TVSTModule::VSTModuleProcess(const float* const*, float* const*, int) {}

void TVSTModule::VSTModuleProcessMidi(const TMidiEvent&) {}

bool TVSTModule::SetSampleRate(float rate) {
  // Rates no host means (NaN, 0, negative, a few hertz, megahertz) would make the engine's
  // per-sample steps absurd: the previous rate stays.
  if (!(rate >= kLowestSampleRate && rate <= kHighestSampleRate)) return false;
  // The rate is stored before the change event runs, so a handler that reads SampleRate() already
  // sees the new rate.
  sampleRate_.store(rate, std::memory_order_relaxed);
  VSTModuleSampleRateChange(rate);
  return true;
}

void TVSTModule::SetBlockSize(int frames) {
  // Zero or negative frame counts are ignored and the previous block size stays; there is no upper
  // bound.
  if (frames <= 0) return;
  blockSize_ = frames;
  VSTModuleBlockSizeChange(frames);
}

// Counts lead bytes and skips their 10xxxxxx continuation bytes. For "héllo" and 2 characters: 'h'
// takes byte 0, 'é' takes bytes 1 and 2, and the third count returns the first 3 bytes, "hé". Text
// with no more characters than asked comes back whole.
std::string CutToCharacters(const std::string& text, std::size_t characters) {
  std::size_t bytes = 0;
  for (std::size_t count = 0; bytes < text.size(); ++count) {
    if (count == characters) return text.substr(0, bytes);
    ++bytes;  // past the lead byte, then past its continuation bytes
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
  }
  return text;
}

int TVSTModule::AddParameter(const std::string& displayName, TParameterChangeHandler handler) {
  TParameterProperties properties;
  properties.DisplayName = displayName;
  properties.OnParameterChange = std::move(handler);
  // The per-parameter vectors grow together, so the returned index addresses the same entry in
  // each.
  parameters_.push_back(std::move(properties));
  setSinceOpen_.push_back(0);
  startUpValues_.push_back(0.0f);
  std::lock_guard lock(programsLock_);  // at open only: no audio yet, so growing here is fine
  for (auto& program : programs_) program.Values.resize(parameters_.size(), 0.0f);
  return ParameterCount() - 1;
}

void TVSTModule::SetParameterMax(int index, float max) {
  if (IsParameter(index)) parameters_[index].Max = max;
}

void TVSTModule::SetParameterRange(int index, float min, float max, bool wholeSteps) {
  // The !(min < max) test also refuses NaN bounds; a refused call leaves Min, Max and WholeSteps
  // as they were.
  if (!IsParameter(index) || !(min < max)) return;
  parameters_[index].Min = min;
  parameters_[index].Max = max;
  parameters_[index].WholeSteps = wholeSteps;
}

void TVSTModule::SetParameterCommand(int index) {
  if (IsParameter(index)) parameters_[index].IsCommand = true;
}

void TVSTModule::SetParameterKeptByPrograms(int index) {
  if (IsParameter(index)) parameters_[index].KeptByPrograms = true;
}

void TVSTModule::SetStartUpValue(int index, float value) {
  if (IsParameter(index)) std::atomic_ref<float>(startUpValues_[index]).store(value, std::memory_order_relaxed);
}

bool TVSTModule::ParameterIntegerRange(int index, int& min, int& max) const {
  if (!IsParameter(index) || !parameters_[index].WholeSteps) return false;
  // Bounds are rounded ties to even before truncation. For Min 0 and Max 2.5, the host is told
  // 0..2.
  min = static_cast<int>(RoundHalfEven(parameters_[index].Min));
  max = static_cast<int>(RoundHalfEven(parameters_[index].Max));
  return true;
}

float TVSTModule::Parameter(int index) const {
  if (!IsParameter(index)) return 0.0f;
  // Before any program is applied, the start-up value is answered. Afterwards, it is the current
  // slot's stored value.
  if (!programApplied_.load(std::memory_order_relaxed))
    return std::atomic_ref<float>(const_cast<float&>(startUpValues_[index])).load(std::memory_order_relaxed);
  std::lock_guard lock(programsLock_);
  const int program = CurrentProgram();
  return program >= 0 && program < static_cast<int>(programs_.size()) ? programs_[program].Values[index] : 0.0f;
}

void TVSTModule::SetParameter(int index, float value) {
  if (!IsParameter(index)) return;
  // The slot is captured before the handler runs. If the handler selects another program, the
  // handler's value is still written back into this slot.
  int program = -1;
  {
    std::lock_guard lock(programsLock_);
    program = CurrentProgram();
    if (program >= 0 && program < static_cast<int>(programs_.size())) programs_[program].Values[index] = value;
  }
  if (!programApplied_.load(std::memory_order_relaxed))
    std::atomic_ref<std::uint8_t>(setSinceOpen_[index]).store(1, std::memory_order_relaxed);
  // Outside the lock: a handler may set parameters or select a program itself.
  if (parameters_[index].OnParameterChange) parameters_[index].OnParameterChange(index, value);
  // The handler may have changed `value` by reference, so the slot gets what the handler left.
  StoreProgramValue(program, index, value);
  // This keeps Parameter() reporting the handler's result while still running on the start-up
  // sound.
  if (!programApplied_.load(std::memory_order_relaxed)) SetStartUpValue(index, value);
}

void TVSTModule::SetParameterAutomated(int index, float value) {
  if (!IsParameter(index)) return;
  SetParameter(index, value);
  if (host_ == nullptr || parameters_[index].IsCommand) return;
  host_->BeginEdit(index);
  // `value` is this function's own copy, so the host is sent the caller's value, not a handler's
  // change. Clamping covers values given outside Min..Max.
  host_->Automate(index, std::clamp(Normalize(index, value), 0.0f, 1.0f));
  host_->EndEdit(index);
}

float TVSTModule::Normalize(int index, float value) const {
  const auto& p = parameters_[index];
  const float range = p.Max - p.Min;
  // A zero range answers 0 instead of dividing by zero. With Min 0 and Max 10, a value of 5 gives
  // 0.5 and 15 gives 1.5; the callers clamp.
  return range == 0.0f ? 0.0f : (value - p.Min) / range;
}

float TVSTModule::Denormalize(int index, float normalized) const {
  const auto& p = parameters_[index];
  // There is no clamping here. With Min -1 and Max 1, a normalised 0.25 gives -0.5.
  return p.Min + (p.Max - p.Min) * normalized;
}

std::optional<float> TVSTModule::ParameterValueOfText(int, const std::string& text) const {
  // Independent of the host's locale: a point is the decimal separator.
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  // Only one leading '+' is skipped, since from_chars accepts a minus sign but no plus. " +2.5 "
  // reads as 2.5, and "2.5 dB" reads as nothing.
  if (first < last && *first == '+') ++first;
  double value = 0.0;
  const auto [end, error] = std::from_chars(first, last, value);
  // The 3.0e38 limit stays below the largest float, so the cast cannot become infinite.
  if (error != std::errc() || end != last || first == last || !std::isfinite(value) || std::fabs(value) > 3.0e38)
    return std::nullopt;
  return static_cast<float>(value);
}

std::string TVSTModule::ParameterDisplay(int, float value) const {
  char text[32];
  // %g keeps six significant digits: 0.1234567 shows as "0.123457" and 1e7 as "1e+07".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

float TVSTModule::ParameterNormalized(int index) const {
  if (!IsParameter(index) || parameters_[index].IsCommand) return 0.0f;
  const float normalized = Normalize(index, Parameter(index));
  // A NaN stored value reads as 0 rather than reaching the host.
  return std::isfinite(normalized) ? std::clamp(normalized, 0.0f, 1.0f) : 0.0f;
}

void TVSTModule::SetParameterNormalized(int index, float normalized) {
  if (!IsParameter(index) || parameters_[index].IsCommand || !std::isfinite(normalized)) return;
  SetParameter(index, HostValue(index, normalized));
  NoteOutsideChange();
}

float TVSTModule::HostValue(int index, float normalized) const {
  if (!IsParameter(index) || !std::isfinite(normalized)) return 0.0f;
  // With Min 0 and Max 4 in whole steps, 0.625 maps to 2.5 and rounds to 2, while 0.875 maps to
  // 3.5 and rounds to 4. With Min 0.4, a normalised 0 rounds to 0 and is clamped back to 0.4.
  const float value = Denormalize(index, std::clamp(normalized, 0.0f, 1.0f));
  const TParameterProperties& p = parameters_[index];
  // Whole steps: the nearest whole value, ties to even, kept inside the range.
  return p.WholeSteps ? std::clamp(static_cast<float>(RoundHalfEven(value)), p.Min, p.Max) : value;
}

int TVSTModule::AddProgram(const std::string& name) {
  TProgram program;  // built outside the lock
  program.Name = CutToCharacters(name, kProgramNameLength);
  program.Values.assign(parameters_.size(), 0.0f);
  // When the slots need a bigger home, it is allocated outside the lock and the slots are
  // moved into it under the lock (moves allocate nothing); the old home is freed outside.
  std::vector<TProgram> bigger;
  // The loop retries because another thread may add slots while the lock is released for
  // reserving. The first call reserves 16, then moves the empty old slots and the new one into
  // `bigger` and swaps. The returned number is the new slot's index.
  for (;;) {
    std::unique_lock lock(programsLock_);
    const std::size_t count = programs_.size();
    if (count < programs_.capacity()) {
      programs_.push_back(std::move(program));
    } else if (count < bigger.capacity()) {
      for (auto& slot : programs_) bigger.push_back(std::move(slot));
      bigger.push_back(std::move(program));
      programs_.swap(bigger);
    } else {
      lock.unlock();
      bigger.reserve(std::max<std::size_t>(16, count * 2));
      continue;
    }
    // The release store publishes the count only after the slot is in place, so IsProgram never
    // admits a slot that is not yet there.
    programCount_.store(static_cast<int>(count + 1), std::memory_order_release);
    return static_cast<int>(count);
  }
}

TProgram TVSTModule::Program(int index) const {
  TProgram copy;
  // A kept name holds at most 50 characters of at most 4 UTF-8 bytes each, so the assign under the
  // lock needs no allocation.
  copy.Name.reserve(4 * kProgramNameLength);  // room for any kept name: nothing allocates below
  copy.Values.resize(parameters_.size());
  std::lock_guard lock(programsLock_);
  if (index < 0 || index >= static_cast<int>(programs_.size())) {
    copy.Values.clear();
    return copy;
  }
  const TProgram& slot = programs_[index];
  copy.Name.assign(slot.Name);
  std::copy_n(slot.Values.begin(), std::min(slot.Values.size(), copy.Values.size()), copy.Values.begin());
  return copy;
}

std::string TVSTModule::ProgramName(int index) const {
  std::string name;
  name.reserve(4 * kProgramNameLength);
  std::lock_guard lock(programsLock_);
  if (index >= 0 && index < static_cast<int>(programs_.size())) name.assign(programs_[index].Name);
  return name;
}

void TVSTModule::SetProgramName(int index, const std::string& name) {
  std::string kept = CutToCharacters(name, kProgramNameLength);
  {
    std::lock_guard lock(programsLock_);
    if (index < 0 || index >= static_cast<int>(programs_.size())) return;
    // Swapping hands the old name's buffer to `kept`.
    programs_[index].Name.swap(kept);
  }
  // the former name is freed here, outside the lock
}

float TVSTModule::ProgramValue(int program, int index) const {
  if (!IsParameter(index)) return 0.0f;
  std::lock_guard lock(programsLock_);
  return program >= 0 && program < static_cast<int>(programs_.size()) ? programs_[program].Values[index] : 0.0f;
}

void TVSTModule::StoreProgramValue(int program, int index, float value) {
  if (!IsParameter(index)) return;
  std::lock_guard lock(programsLock_);
  if (program >= 0 && program < static_cast<int>(programs_.size())) programs_[program].Values[index] = value;
}

void TVSTModule::SetCurrentProgram(int index) {
  if (!IsProgram(index)) return;
  // A preference keeps the value the sound has now; the program's own value is replaced.
  constexpr int kMostKept = 4;
  std::array<float, kMostKept> kept{};
  // Preferences are read before the switch, while Parameter() still answers for the old sound.
  // Only the first four are kept; later ones take the program's value.
  for (int i = 0, n = 0; i < ParameterCount() && n < kMostKept; ++i)
    if (parameters_[i].KeptByPrograms) kept[n++] = Parameter(i);
  {
    std::lock_guard lock(programsLock_);
    // This is checked again under the lock because the slots may have been replaced since
    // IsProgram.
    if (index < 0 || index >= static_cast<int>(programs_.size())) return;
    currentProgram_.store(index, std::memory_order_relaxed);
  }
  // This is set before applying the values, so SetParameter neither marks parameters as set since
  // open nor changes start-up values.
  programApplied_.store(true, std::memory_order_relaxed);
  for (int i = 0, n = 0; i < ParameterCount(); ++i) {
    if (parameters_[i].IsCommand) continue;
    const bool keep = parameters_[i].KeptByPrograms && n < kMostKept;
    // Setting a kept value stores it in the new current slot, replacing that program's own value.
    SetParameter(i, keep ? kept[n++] : ProgramValue(index, i));
  }
  NoteOutsideChange();
}

std::vector<int> TVSTModule::ParametersSetSinceOpen() const {
  std::vector<int> set;
  for (int i = 0; i < ParameterCount(); ++i)
    if (!parameters_[i].IsCommand &&
        std::atomic_ref<std::uint8_t>(const_cast<std::uint8_t&>(setSinceOpen_[i])).load(std::memory_order_relaxed) != 0)
      set.push_back(i);
  return set;
}

void TVSTModule::ReturnToStartUp() {
  programApplied_.store(false, std::memory_order_relaxed);
  // The start-up values are kept, so Parameter() reports them again.
  for (auto& flag : setSinceOpen_) std::atomic_ref<std::uint8_t>(flag).store(0, std::memory_order_relaxed);
}

void TVSTModule::ReplacePrograms(std::vector<TProgram> programs, int current) {
  // Names are cut and value lists padded or trimmed to the parameter count before the lock is
  // taken.
  for (auto& program : programs) {
    program.Name = CutToCharacters(program.Name, kProgramNameLength);
    program.Values.resize(parameters_.size(), 0.0f);
  }
  // An empty list or an out-of-range current index refuses the whole replacement and leaves every
  // slot as it was. programApplied_ is not touched.
  if (programs.empty() || current < 0 || current >= static_cast<int>(programs.size())) return;
  {
    std::lock_guard lock(programsLock_);
    programs_.swap(programs);
    programCount_.store(static_cast<int>(programs_.size()), std::memory_order_release);
    currentProgram_.store(current, std::memory_order_relaxed);
  }
  // the former slots are freed here, outside the lock
}

}  // namespace vornkv

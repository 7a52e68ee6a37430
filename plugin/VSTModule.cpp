// The framework's parameter and program rules.
#include "VSTModule.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vornkv {

TVSTModule::TVSTModule() { AddProgram("Init"); }

void TVSTModule::VSTModuleProcess(const float* const*, float* const*, int) {}

void TVSTModule::VSTModuleProcessMidi(const TMidiEvent&) {}

void TVSTModule::SetSampleRate(float rate) {
  if (!(rate > 0.0f)) return;
  sampleRate_ = rate;
  VSTModuleSampleRateChange(rate);
}

void TVSTModule::SetBlockSize(int frames) {
  if (frames <= 0) return;
  blockSize_ = frames;
  VSTModuleBlockSizeChange(frames);
}

int TVSTModule::AddParameter(const std::string& displayName, TParameterChangeHandler handler) {
  TParameterProperties properties;
  properties.DisplayName = displayName;
  properties.OnParameterChange = std::move(handler);
  parameters_.push_back(std::move(properties));
  for (auto& program : programs_) program.Values.resize(parameters_.size(), 0.0f);
  return ParameterCount() - 1;
}

void TVSTModule::SetParameterMax(int index, float max) {
  if (IsParameter(index)) parameters_[index].Max = max;
}

float TVSTModule::Parameter(int index) const {
  if (!IsParameter(index) || !IsProgram(currentProgram_)) return 0.0f;
  return programs_[currentProgram_].Values[index];
}

void TVSTModule::RunHandler(int index, float value) {
  if (parameters_[index].OnParameterChange) parameters_[index].OnParameterChange(index, value);
  if (IsProgram(currentProgram_)) programs_[currentProgram_].Values[index] = value;
}

void TVSTModule::SetParameter(int index, float value) {
  if (!IsParameter(index)) return;
  if (IsProgram(currentProgram_)) programs_[currentProgram_].Values[index] = value;
  RunHandler(index, value);
}

void TVSTModule::SetParameterAutomated(int index, float value) {
  if (!IsParameter(index)) return;
  SetParameter(index, value);
  if (host_ == nullptr) return;
  host_->BeginEdit(index);
  host_->Automate(index, std::clamp(Normalize(index, value), 0.0f, 1.0f));
  host_->EndEdit(index);
}

float TVSTModule::Normalize(int index, float value) const {
  const auto& p = parameters_[index];
  const float range = p.Max - p.Min;
  return range == 0.0f ? 0.0f : (value - p.Min) / range;
}

float TVSTModule::Denormalize(int index, float normalized) const {
  const auto& p = parameters_[index];
  return p.Min + (p.Max - p.Min) * normalized;
}

std::string TVSTModule::ParameterDisplay(int, float value) const {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

float TVSTModule::ParameterNormalized(int index) const {
  if (!IsParameter(index)) return 0.0f;
  return Normalize(index, Parameter(index));
}

void TVSTModule::SetParameterNormalized(int index, float normalized) {
  if (!IsParameter(index)) return;
  SetParameter(index, Denormalize(index, normalized));
}

int TVSTModule::AddProgram(const std::string& name) {
  TProgram program;
  program.Name = name.substr(0, kProgramNameLength);
  program.Values.assign(parameters_.size(), 0.0f);
  programs_.push_back(std::move(program));
  return ProgramCount() - 1;
}

void TVSTModule::SetProgramName(int index, const std::string& name) {
  if (IsProgram(index)) programs_[index].Name = name.substr(0, kProgramNameLength);
}

void TVSTModule::StoreProgramValue(int program, int index, float value) {
  if (IsProgram(program) && IsParameter(index)) programs_[program].Values[index] = value;
}

void TVSTModule::SetCurrentProgram(int index) {
  if (!IsProgram(index)) return;
  currentProgram_ = index;
  for (int i = 0; i < ParameterCount(); ++i) SetParameter(i, programs_[index].Values[i]);
}

}  // namespace vornkv

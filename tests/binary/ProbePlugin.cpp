// A tiny VST 2 plug-in that makes timing visible, for testing vornkv-render: each note on
// is written as one sample (velocity / 127) on the left channel at the first frame of the
// next audio call; the right channel carries parameter 0's value on every frame.
// It exports only `main`, so loading it also proves the host's fallback entry point.
#include <algorithm>
#include <new>

#include "Vst2Abi.h"

namespace {

struct TProbe {
  vst2::Effect Effect{};
  float Parameters[2] = {0.0f, 0.0f};
  float PendingImpulse = 0.0f;
  vst2::IntPtr Program = 0;
};

TProbe* ProbeOf(vst2::Effect* effect) { return static_cast<TProbe*>(effect->object); }

vst2::IntPtr VST2_CALL Dispatch(vst2::Effect* effect, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr value, void* ptr,
                                float) {
  TProbe* probe = ProbeOf(effect);
  switch (opcode) {
    case vst2::kClose:
      delete probe;
      return 1;
    case vst2::kSetProgram:
      probe->Program = value;
      return 0;
    case vst2::kGetProgram:
      return probe->Program;
    case vst2::kProcessEvents: {
      const auto* events = static_cast<const vst2::Events*>(ptr);
      for (vst2::Int32 i = 0; events != nullptr && i < events->numEvents; ++i) {
        const auto* midi = reinterpret_cast<const vst2::MidiEvent*>(events->events[i]);
        const auto status = static_cast<unsigned char>(midi->midiData[0]);
        const auto velocity = static_cast<unsigned char>(midi->midiData[2]);
        if (midi->type == vst2::kEventMidi && (status & 0xF0) == 0x90 && velocity > 0)
          probe->PendingImpulse = std::max(probe->PendingImpulse, velocity / 127.0f);
      }
      return 1;
    }
    default:
      return 0;
  }
}

void VST2_CALL ProcessReplacing(vst2::Effect* effect, float**, float** outputs, vst2::Int32 frames) {
  TProbe* probe = ProbeOf(effect);
  std::fill(outputs[0], outputs[0] + frames, 0.0f);
  std::fill(outputs[1], outputs[1] + frames, probe->Parameters[0]);
  outputs[0][0] = probe->PendingImpulse;
  probe->PendingImpulse = 0.0f;
}

void VST2_CALL SetParameter(vst2::Effect* effect, vst2::Int32 index, float value) {
  if (index >= 0 && index < 2) ProbeOf(effect)->Parameters[index] = value;
}

float VST2_CALL GetParameter(vst2::Effect* effect, vst2::Int32 index) {
  return index >= 0 && index < 2 ? ProbeOf(effect)->Parameters[index] : 0.0f;
}

vst2::Effect* CreateProbe(vst2::HostCallback) {
  auto* probe = new (std::nothrow) TProbe;
  if (probe == nullptr) return nullptr;
  vst2::Effect& e = probe->Effect;
  e.magic = vst2::kEffectMagic;
  e.dispatcher = &Dispatch;
  e.processReplacing = &ProcessReplacing;
  e.setParameter = &SetParameter;
  e.getParameter = &GetParameter;
  e.numPrograms = 3;
  e.numParams = 2;
  e.numInputs = 0;
  e.numOutputs = 2;
  e.flags = vst2::kFlagCanReplacing | vst2::kFlagIsSynth;
  e.ioRatio = 1.0f;
  e.object = probe;
  e.uniqueID = vst2::FourChars('P', 'r', 'b', '1');
  e.version = 1;
  return &e;
}

}  // namespace

// Old hosts look for "main"; C++ reserves that name, so the symbol is given by its label.
extern "C" __attribute__((visibility("default"))) vst2::Effect* ProbeMain(vst2::HostCallback host) __asm__("main");
extern "C" vst2::Effect* ProbeMain(vst2::HostCallback host) { return CreateProbe(host); }

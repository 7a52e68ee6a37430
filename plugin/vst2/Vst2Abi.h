// The VST 2.4 binary interface as this plug-in speaks it: records, opcodes and constants,
// written for this project from the published facts of the interface. Every number here
// is part of the contract that hosts already speak; never change one.
#pragma once

#include <cstdint>

namespace vst2 {

using Int32 = std::int32_t;
using Int16 = std::int16_t;
using IntPtr = std::intptr_t;  // pointer-sized: 4 bytes on 32-bit, 8 on 64-bit

#if defined(_WIN32) && !defined(_WIN64)
// Only 32-bit Windows names a calling convention for the entry points and callbacks; 64-bit
// Windows and the other platforms have a single convention, so the macro expands to nothing there.
#define VST2_CALL __cdecl
#else
#define VST2_CALL
#endif

// Declared ahead so that the callback types below can take an Effect pointer before the record
// itself is defined.
struct Effect;

using HostCallback = IntPtr(VST2_CALL*)(Effect* effect, Int32 opcode, Int32 index, IntPtr value,
                                        void* ptr, float opt);
using DispatcherProc = IntPtr(VST2_CALL*)(Effect* effect, Int32 opcode, Int32 index, IntPtr value,
                                          void* ptr, float opt);
using ProcessProc = void(VST2_CALL*)(Effect* effect, float** inputs, float** outputs, Int32 frames);
using ProcessDoubleProc = void(VST2_CALL*)(Effect* effect, double** inputs, double** outputs,
                                           Int32 frames);
using SetParameterProc = void(VST2_CALL*)(Effect* effect, Int32 index, float value);
using GetParameterProc = float(VST2_CALL*)(Effect* effect, Int32 index);

// Packs four characters big-endian into one integer, with the first character in the top byte.
// Each character goes through unsigned char so that a byte above 0x7F is not sign-extended over
// the higher bits.
constexpr Int32 FourChars(char a, char b, char c, char d) {
  return static_cast<Int32>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                            (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                            (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                            static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

// TVst2Adapter::From refuses any record whose magic differs from this one. Close and retirement
// set the magic to 0, so calls on a closed instance get no answer.
constexpr Int32 kEffectMagic = FourChars('V', 's', 't', 'P');

// The effect record, in field order, natural alignment.
struct Effect {
  Int32 magic;
  DispatcherProc dispatcher;
  // Process is called with replacing false on this path, so the output is not cleared first and
  // the voices add to what the host left.
  ProcessProc process;  // accumulating (deprecated, still called by old hosts)
  SetParameterProc setParameter;
  GetParameterProc getParameter;
  Int32 numPrograms;
  Int32 numParams;
  Int32 numInputs;
  Int32 numOutputs;
  Int32 flags;
  IntPtr resvd1;
  IntPtr resvd2;
  Int32 initialDelay;
  Int32 realQualities;
  Int32 offQualities;
  float ioRatio;
  // Holds the adapter, which From casts back; user holds the module. Both are set to null when the
  // record is retired.
  void* object;
  void* user;
  Int32 uniqueID;
  Int32 version;
  ProcessProc processReplacing;
  ProcessDoubleProc processDoubleReplacing;
  // Padding that brings the record to the 192 bytes the assertion below demands on 64-bit builds.
  char future[56];
};
static_assert(sizeof(void*) != 8 || sizeof(Effect) == 192, "effect record must be 192 bytes");

// InitEffect builds the flags from the module's properties, and SetEditorFactory later sets or
// clears kFlagHasEditor.
enum EffectFlags : Int32 {
  kFlagHasEditor = 1 << 0,
  kFlagCanMono = 1 << 3,
  kFlagCanReplacing = 1 << 4,
  kFlagProgramChunks = 1 << 5,
  kFlagIsSynth = 1 << 8,
  kFlagNoSoundInStop = 1 << 9,
  kFlagCanDoubleReplacing = 1 << 12,
};

// Dispatcher opcodes, plug-in side.
enum PluginOpcode : Int32 {
  // The numbering has gaps; Dispatch's default case answers 0 to any opcode not handled.
  kOpen = 0,
  kClose = 1,
  kSetProgram = 2,
  kGetProgram = 3,
  kSetProgramName = 4,
  kGetProgramName = 5,
  kGetParamLabel = 6,
  kGetParamDisplay = 7,
  kGetParamName = 8,
  kSetSampleRate = 10,
  kSetBlockSize = 11,
  kMainsChanged = 12,
  kEditGetRect = 13,
  kEditOpen = 14,
  kEditClose = 15,
  kEditIdle = 19,
  kIdentify = 22,
  kGetChunk = 23,
  kSetChunk = 24,
  kProcessEvents = 25,
  kCanBeAutomated = 26,
  kString2Parameter = 27,
  kGetProgramNameIndexed = 29,
  kGetInputProperties = 33,
  kGetOutputProperties = 34,
  kGetPlugCategory = 35,
  kSetBypass = 44,
  kGetEffectName = 45,
  kGetVendorString = 47,
  kGetProductString = 48,
  kGetVendorVersion = 49,
  kVendorSpecific = 50,
  kCanDo = 51,
  kGetTailSize = 52,
  kGetParameterProperties = 56,
  kGetVstVersion = 58,
  kEditKeyDown = 59,
  kEditKeyUp = 60,
  kBeginSetProgram = 67,
  kEndSetProgram = 68,
  kStartProcess = 71,
  kStopProcess = 72,
  kSetProcessPrecision = 77,
  kGetNumMidiInputChannels = 78,
  kGetNumMidiOutputChannels = 79,
};

// Host callback opcodes.
enum HostOpcode : Int32 {
  // Sent through CallHost. kHostIOChanged goes out only when a loaded chunk changes the program
  // count.
  kHostAutomate = 0,
  kHostVersion = 1,
  kHostCurrentId = 2,
  kHostIdle = 3,
  kHostWantMidi = 6,
  kHostGetTime = 7,
  kHostProcessEvents = 8,
  kHostIOChanged = 13,
  kHostSizeWindow = 15,
  kHostGetSampleRate = 16,
  kHostGetBlockSize = 17,
  kHostGetCurrentProcessLevel = 23,
  kHostGetVendorString = 32,
  kHostGetProductString = 33,
  kHostGetVendorVersion = 34,
  kHostCanDo = 37,
  kHostGetLanguage = 38,
  kHostUpdateDisplay = 42,
  kHostBeginEdit = 43,
  kHostEndEdit = 44,
};

constexpr Int32 kPlugCategorySynth = 2;
constexpr Int32 kVstVersion = 2400;

// Nominal buffer sizes of the string calls, terminator included.
constexpr int kProgramNameSize = 24;
constexpr int kParamLabelSize = 8;
// Seven bytes of text at most; REAPER's vendor query instead gives a 64-byte buffer for the same
// text.
constexpr int kParamDisplaySize = 8;
constexpr int kParamNameSize = 32;  // hosts in practice give 32 bytes or more
constexpr int kEffectNameSize = 32;
constexpr int kVendorStringSize = 64;
constexpr int kProductStringSize = 64;

// ProcessEvents passes on only kEventMidi; SysEx and any other type are skipped.
enum EventType : Int32 { kEventMidi = 1, kEventSysEx = 6 };

// The common header; ProcessEvents reads an entry as a MidiEvent only after checking its type, and
// both layouts are 32 bytes.
struct Event {
  Int32 type;
  Int32 byteSize;
  Int32 deltaFrames;
  Int32 flags;
  char data[16];
};
static_assert(sizeof(Event) == 32);

struct MidiEvent {
  Int32 type;
  Int32 byteSize;
  Int32 deltaFrames;
  Int32 flags;  // 1: real time
  Int32 noteLength;
  Int32 noteOffset;
  char midiData[4];  // status, data 1, data 2, 0
  char detune;
  char noteOffVelocity;
  char reserved1;
  char reserved2;
};
static_assert(sizeof(MidiEvent) == 32);

// Declared with two entries; really holds numEvents pointers.
struct Events {
  Int32 numEvents;
  IntPtr reserved;
  Event* events[2];
};

struct Rect {
  // EditorCall fills this as top 0, left 0, bottom the window's height, right its width.
  Int16 top, left, bottom, right;
};

// FillPinProperties marks an even pin that has a following pin as stereo: with two outputs, pin 0
// is active and stereo, pin 1 active only.
enum PinFlags : Int32 { kPinIsActive = 1, kPinIsStereo = 2, kPinUseSpeaker = 4 };

struct PinProperties {
  char label[64];
  Int32 flags;
  Int32 arrangementType;
  char shortLabel[8];
  char future[48];
};

enum ParameterFlags : Int32 {
  kParamIsSwitch = 1 << 0,
  kParamUsesIntegerMinMax = 1 << 1,
  kParamUsesFloatStep = 1 << 2,
  kParamUsesIntStep = 1 << 3,
  kParamSupportsDisplayIndex = 1 << 4,
  kParamSupportsDisplayCategory = 1 << 5,
  kParamCanRamp = 1 << 6,
};

// Zeroed before filling. For an integer range of 0..39, the 39 steps give stepFloat 1/39 and
// largeStepFloat 3/39.
struct ParameterProperties {
  float stepFloat;
  float smallStepFloat;
  float largeStepFloat;
  char label[64];
  Int32 flags;
  Int32 minInteger;
  Int32 maxInteger;
  Int32 stepInteger;
  Int32 largeStepInteger;
  char shortLabel[8];
  Int16 displayIndex;
  Int16 category;
  Int16 numParametersInCategory;
  Int16 reserved;
  char categoryLabel[24];
  char future[16];
};

}  // namespace vst2

// The plug-in through its binary interface only: entry points, the effect record, the
// dispatcher's answers, string calls against guard patterns, bad calls and silence.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "Scenario.h"
#include "WineTest.h"
#include "WineTests.h"

namespace wine_test {
namespace {

// Fill byte for guarded buffers. Any byte that no longer equals it has been written by the
// plug-in.
constexpr unsigned char kGuard = 0x5A;

// A record of type T inside a larger guarded buffer: nothing may be written past it.
template <typename T>
struct TGuardedRecord {
  // The record sits at the front of its buffer and 256 guard bytes follow it. A write past
  // sizeof(T) lands in those guard bytes.
  std::vector<unsigned char> Bytes = std::vector<unsigned char>(sizeof(T) + 256, kGuard);
  T* Record() { return reinterpret_cast<T*>(Bytes.data()); }
  // Checks only the bytes after the record, for calls that may fill the record itself.
  bool TailUntouched() const {
    return std::all_of(Bytes.begin() + sizeof(T), Bytes.end(), [](unsigned char b) { return b == kGuard; });
  }
  // Checks the whole buffer, record included, for calls that must write nothing at all.
  bool Untouched() const {
    return std::all_of(Bytes.begin(), Bytes.end(), [](unsigned char b) { return b == kGuard; });
  }
};

// True only when a NUL lies within the first `size` bytes, so reading the text as a C string stays
// inside the field.
bool Terminated(const char* text, std::size_t size) { return std::memchr(text, '\0', size) != nullptr; }

// Flags are tested as masks, so other flags may be set too. The counts, IDs and version must match
// exactly.
void CheckEffectRecord(const vst2::Effect& e) {
  Check(e.magic == vst2::FourChars('V', 's', 't', 'P'), "magic");
  const vst2::Int32 wanted = vst2::kFlagIsSynth | vst2::kFlagCanReplacing | vst2::kFlagCanMono;
  Check((e.flags & wanted) == wanted, "flags: synth, can replace, can mono; flags " + std::to_string(e.flags));
  Check((e.flags & vst2::kFlagProgramChunks) != 0, "program chunks");
  Check(e.uniqueID == vst2::FourChars('V', 'R', 'N', 'K'), "unique ID VRNK");
  Check(e.numInputs == 2 && e.numOutputs == 2, "2 in, 2 out");
  Check(e.numPrograms == 1, "one program, " + std::to_string(e.numPrograms));
  Check(e.numParams == 857, "857 parameters declared, " + std::to_string(e.numParams));
  Check(e.version == 1000, "version 1000");
  Check(e.ioRatio == 1.0f, "ioRatio 1");
  Check(e.dispatcher && e.process && e.processReplacing && e.setParameter && e.getParameter, "entry points set");
  Check(e.object != nullptr && e.user != nullptr, "object and user set");
}

// Runs both before open and after it. Each name must fit its buffer (32 bytes for the effect name,
// 64 for the vendor and product strings), end in a NUL, and match the expected text exactly.
void CheckNames(TPluginInstance& plugin) {
  Check(plugin.Dispatch(vst2::kGetPlugCategory) == 2, "category synth (2)");
  Check(plugin.Dispatch(vst2::kGetVendorVersion) == 1000, "vendor version 1000");
  Check(plugin.Dispatch(vst2::kGetVstVersion) == 2400, "VST version 2400");
  struct TNameCall {
    vst2::Int32 Opcode;
    std::size_t Size;
    const char* Expected;
  };
  for (const TNameCall& call : {TNameCall{vst2::kGetEffectName, 32, "Vorn Kv"}, TNameCall{vst2::kGetVendorString, 64, "Vornsoft"},
                                TNameCall{vst2::kGetProductString, 64, "Vorn Kv"}}) {
    const TStringCall got = CallString(plugin, call.Opcode, 0, call.Size);
    Check(got.Terminated && got.WithinLimit && got.Text == call.Expected,
          "opcode " + std::to_string(call.Opcode) + " gives \"" + got.Text + "\"");
  }
}

}  // namespace

void RunEntryCases(const TPluginLibrary& library) {
  RunCase("entry: VSTPluginMain and main are exported and are one function", [&] {
    const FARPROC entry = library.Export("VSTPluginMain");
    const FARPROC legacy = library.Export("main");
    Check(entry != nullptr, "VSTPluginMain exported");
    Check(legacy != nullptr, "main exported");
    // Equal addresses mean a host that loads either name reaches the same code.
    Check(entry == legacy, "both names lead to the same function");
  });

  RunCase("entry: the effect record and names before open", [&] {
    TPluginInstance plugin(library);
    // Check returns its condition, so a missing effect ends the case before a null record is read.
    if (!Check(plugin.IsValid(), "the entry point returns an effect")) return;
    CheckEffectRecord(*plugin.Effect());
    CheckNames(plugin);
  });
}

// One instance serves every case in order. The open case sets `parameters`, a later case restores
// the program name that an earlier check changed, and the cue-capture case runs last on the same
// instance.
void RunInterfaceCases(const TPluginLibrary& library, const std::wstring& workRoot, const std::wstring& cueFolder,
                       const std::wstring& captureFolder) {
  TPluginInstance plugin(library);
  if (!plugin.IsValid()) {
    RunCase("interface: an instance to test", [] { Check(false, "the entry point returned no effect"); });
    return;
  }
  // Stays 0 if the open case fails. The loops bounded by it then do nothing, and index checks that
  // use it test 0.
  int parameters = 0;

  // The scenario's user folder already holds the marker temp file, so open must use that folder
  // without an input dialog. It must also create kvPgm inside it.
  RunCase("open: a remembered folder is used without asking", [&] {
    const TScenario s = MakeScenario(workRoot, L"interface");
    const std::wstring user = JoinPath(s.Root, L"user");
    CreateFolders(user);
    WriteTempFile(s, user, MarkerFileTime());
    const auto seen = OpenPlugin(plugin, {});
    Check(std::none_of(seen.begin(), seen.end(), [](const TSeenDialog& d) { return d.IsInputDialog; }), "no question");
    Check(FolderExists(JoinPath(user, L"kvPgm")), "program folder made in the remembered folder");
    parameters = plugin.Effect()->numParams;
    Check(parameters == 857, "857 parameters after open, " + std::to_string(parameters));
  });

  RunCase("programs: one program named Init", [&] {
    Check(plugin.Effect()->numPrograms == 1, "one program");
    Check(plugin.Dispatch(vst2::kGetProgram) == 0, "program 0 is current");
    const TStringCall name = CallString(plugin, vst2::kGetProgramName, 0, 24);
    Check(name.Text == "Init" && name.WithinLimit, "current program name \"" + name.Text + "\"");
    const TStringCall indexed = CallString(plugin, vst2::kGetProgramNameIndexed, 0, 24);
    Check(indexed.Result == 1 && indexed.Text == "Init" && indexed.WithinLimit, "program 0 by index");
  });

  RunCase("can-do: every listed capability answered 1, others not", [&] {
    for (const char* yes : {"receiveVstEvents", "receiveVstMidiEvent", "sendVstEvents", "sendVstMidiEvent", "2in2out",
                            "plugAsChannelInsert", "plugAsSend"}) {
      // Copied into a writable array because the dispatcher's pointer parameter is not const.
      char text[64];
      std::strcpy(text, yes);
      Check(plugin.Dispatch(vst2::kCanDo, 0, 0, text) == 1, std::string("can do ") + yes);
    }
    char unknown[] = "receiveVstTimeInfo";
    // Any answer other than 1 passes, so both 0 and -1 count as not claimed.
    Check(plugin.Dispatch(vst2::kCanDo, 0, 0, unknown) != 1, "an unlisted capability is not claimed");
  });

  RunCase("strings: every string call stays within its nominal size", [&] {
    CheckNames(plugin);
    // Names longer than the sizes must be cut, never overrun.
    std::string longName(100, 'x');
    // Builds 100 characters cycling a to z. A 24-byte buffer must return exactly the first 23 of
    // them plus a NUL, whichever opcode reads the name.
    for (std::size_t i = 0; i < longName.size(); ++i) longName[i] = static_cast<char>('a' + i % 26);
    plugin.Dispatch(vst2::kSetProgramName, 0, 0, longName.data());
    for (vst2::Int32 opcode : {vst2::kGetProgramName, vst2::kGetProgramNameIndexed}) {
      const TStringCall got = CallString(plugin, opcode, 0, 24);
      Check(got.Terminated && got.WithinLimit && got.Text == longName.substr(0, 23),
            "a long program name cut to 23 characters by opcode " + std::to_string(opcode) + ": \"" + got.Text + "\"");
    }
    // Puts the name back so later reads see "Init" again.
    char init[] = "Init";
    plugin.Dispatch(vst2::kSetProgramName, 0, 0, init);

    struct TParameterCall {
      vst2::Int32 Opcode;
      std::size_t Size;
    };
    for (const TParameterCall call : {TParameterCall{vst2::kGetParamName, 32}, TParameterCall{vst2::kGetParamLabel, 8},
                                      TParameterCall{vst2::kGetParamDisplay, 8}}) {
      for (int p = 0; p < parameters; ++p) {
        const TStringCall got = CallString(plugin, call.Opcode, p, call.Size);
        // A parameter may answer nothing (result 0), but any text it gives must end inside the
        // buffer. The loop stops at the first fault, so one fault yields one failure and not 857.
        if (!Check(got.WithinLimit && (got.Result == 0 || got.Terminated),
                   "opcode " + std::to_string(call.Opcode) + " of parameter " + std::to_string(p) + " overruns " +
                       std::to_string(call.Size) + " bytes"))
          break;
      }
    }
    for (int p = 0; p < parameters; ++p) {
      // A fresh guarded record for each parameter, so a write by one call cannot hide or blame
      // another.
      TGuardedRecord<vst2::ParameterProperties> properties;
      const auto result = plugin.Dispatch(vst2::kGetParameterProperties, p, 0, properties.Record());
      if (!Check(properties.TailUntouched() &&
                     (result == 0 || Terminated(properties.Record()->label, sizeof properties.Record()->label)),
                 "parameter properties of " + std::to_string(p) + " stay in the record"))
        break;
    }
    for (vst2::Int32 opcode : {vst2::kGetInputProperties, vst2::kGetOutputProperties}) {
      for (int pin = 0; pin < 2; ++pin) {
        TGuardedRecord<vst2::PinProperties> properties;
        // Pins 0 and 1 on each side must answer 1, stay inside the record and end their label with
        // a NUL.
        Check(plugin.Dispatch(opcode, pin, 0, properties.Record()) == 1 && properties.TailUntouched() &&
                  Terminated(properties.Record()->label, sizeof properties.Record()->label),
              "pin properties " + std::to_string(opcode) + "/" + std::to_string(pin));
      }
    }
  });

  RunCase("bad calls: unknown opcodes, out-of-range indexes and null pointers give 0", [&] {
    for (vst2::Int32 opcode : {9, 16, 17, 18, 20, 21, 80, 100, 1000, -1, -100000, INT_MAX}) {
      // A size of 0 with the guarded buffer means `Untouched` fails on any write at all.
      const TStringCall got = CallString(plugin, opcode, 0, 0);
      Check(got.Result == 0 && got.Untouched, "unknown opcode " + std::to_string(opcode));
    }
    struct TIndexCall {
      vst2::Int32 Opcode;
      std::vector<vst2::Int32> Indexes;
    };
    // Each index lies just past the last valid one, below zero, or at an integer extreme. Each
    // must give 0 and write nothing.
    const TIndexCall outOfRange[] = {
        {vst2::kGetProgramNameIndexed, {1, -1, INT_MAX, INT_MIN}},
        {vst2::kGetParamName, {parameters, -1, INT_MIN}},
        {vst2::kGetParamLabel, {parameters, -1, INT_MIN}},
        {vst2::kGetParamDisplay, {parameters, -1, INT_MIN}},
        {vst2::kGetParameterProperties, {parameters, -1}},
        {vst2::kGetInputProperties, {2, -1}},
        {vst2::kGetOutputProperties, {2, -1}},
        {vst2::kCanBeAutomated, {parameters, -1}},
    };
    for (const TIndexCall& call : outOfRange)
      for (vst2::Int32 index : call.Indexes) {
        const TStringCall got = CallString(plugin, call.Opcode, index, 0);
        Check(got.Result == 0 && got.Untouched,
              "opcode " + std::to_string(call.Opcode) + " with index " + std::to_string(index));
      }
    // Each opcode that takes a pointer must answer 0 to null and not dereference it.
    for (vst2::Int32 opcode : {vst2::kSetProgramName, vst2::kGetProgramName, vst2::kGetParamLabel, vst2::kGetParamDisplay,
                               vst2::kGetParamName, vst2::kEditGetRect, vst2::kProcessEvents, vst2::kGetProgramNameIndexed,
                               vst2::kGetInputProperties, vst2::kGetOutputProperties, vst2::kGetEffectName,
                               vst2::kGetVendorString, vst2::kGetProductString, vst2::kCanDo,
                               vst2::kGetParameterProperties})
      Check(plugin.Dispatch(opcode, 0, 0, nullptr) == 0, "opcode " + std::to_string(opcode) + " with a null pointer");

    // Programs 1, -1 and 1000 do not exist, so program 0 must stay current.
    for (vst2::IntPtr program : {vst2::IntPtr{1}, vst2::IntPtr{-1}, vst2::IntPtr{1000}})
      plugin.Dispatch(vst2::kSetProgram, 0, program);
    Check(plugin.Dispatch(vst2::kGetProgram) == 0, "program numbers out of range are ignored");
    // -1, the count and INT_MAX are all outside 0 to count-1. Setting them must be ignored and
    // reading them must give 0.
    for (int index : {-1, parameters, INT_MAX}) {
      plugin.SetParameter(index, 0.5f);
      Check(plugin.GetParameter(index) == 0.0f, "parameter " + std::to_string(index) + " reads 0");
    }

    // Event lists with holes, foreign kinds and nonsense counts are passed over.
    vst2::Event sysEx{};
    // A SysEx event with only its type and size set, placed between two null slots.
    sysEx.type = vst2::kEventSysEx;
    sysEx.byteSize = sizeof sysEx;
    // A local list with the event list's layout and room for three events. The plug-in must skip
    // the null entries and the foreign kind, and then accept a count of -5.
    struct {
      vst2::Int32 numEvents;
      vst2::IntPtr reserved;
      vst2::Event* events[3];
    } list{3, 0, {nullptr, &sysEx, nullptr}};
    plugin.Dispatch(vst2::kProcessEvents, 0, 0, &list);
    list.numEvents = -5;
    plugin.Dispatch(vst2::kProcessEvents, 0, 0, &list);

    std::vector<float> left(64, 0.0f), right(64, 0.0f);
    float* outputs[2] = {left.data(), right.data()};
    vst2::Effect* e = plugin.Effect();
    // Null buffers, a count of 0 and a negative count, through both audio entry points. The case
    // passes by returning.
    e->processReplacing(e, nullptr, nullptr, 64);
    e->processReplacing(e, outputs, outputs, 0);
    e->processReplacing(e, outputs, outputs, -64);
    e->process(e, nullptr, nullptr, 64);
    Check(true, "still alive");
  });

  RunCase("audio: both audio calls give silence without notes", [&] {
    // The plug-in is resumed at 44100 Hz with 512-frame blocks before any block is processed.
    plugin.Resume(44100.0f, 512);
    vst2::Effect* e = plugin.Effect();
    std::vector<float> inLeft(512, 0.25f), inRight(512, -0.25f), left(512), right(512);
    float* inputs[2] = {inLeft.data(), inRight.data()};
    float* outputs[2] = {left.data(), right.data()};
    const auto silent = [&] {
      return std::all_of(left.begin(), left.end(), [](float v) { return v == 0.0f; }) &&
             std::all_of(right.begin(), right.end(), [](float v) { return v == 0.0f; });
    };
    for (int block = 0; block < 8; ++block) {
      // The replacing call must overwrite every sample, so leftovers of 0.7 and -0.7 must come
      // back as zeros.
      std::fill(left.begin(), left.end(), 0.7f);  // what a host may leave in its buffers
      std::fill(right.begin(), right.end(), -0.7f);
      e->processReplacing(e, inputs, outputs, 512);
      if (!Check(silent(), "replacing block " + std::to_string(block) + " is silent")) break;
    }
    for (int block = 0; block < 8; ++block) {
      // The accumulating call adds to what is there, so buffers zeroed first must stay zero if
      // nothing sounds.
      std::fill(left.begin(), left.end(), 0.0f);
      std::fill(right.begin(), right.end(), 0.0f);
      e->process(e, inputs, outputs, 512);
      if (!Check(silent(), "accumulating block " + std::to_string(block) + " adds nothing")) break;
    }
  });

  // Runs on the same instance, after everything above.
  RunCueCaptureCase(plugin, cueFolder, captureFolder);
}

}  // namespace wine_test

// Properties, can-do answers, parameters and programs of a plug-in, spelled out.
#include "InfoReport.h"

#include <string>

namespace vornkv::render {
namespace {

// Reads the four bytes from the most significant down. 0x41424344 gives "ABCD", but any byte
// outside 0x20..0x7E makes the result empty, which PrintInfo prints as "not printable".
std::string FourCharacters(vst2::Int32 id) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto c = static_cast<unsigned char>((static_cast<std::uint32_t>(id) >> shift) & 0xFFu);
    if (c < 0x20 || c > 0x7E) return {};
    text += static_cast<char>(c);
  }
  return text;
}

// Always eight upper-case digits after "0x", for example 255 gives "0x000000FF".
std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// Builds the mask of named bits while listing the ones that are set, then reports any leftover
// bits as a single hex value. For example, 0x11 gives "has-editor, can-replacing" and 0x41 gives
// "has-editor, other bits 0x00000040".
std::string FlagNames(vst2::Int32 flags) {
  static constexpr struct {
    vst2::Int32 Bit;
    const char* Name;
  } kNames[] = {{1 << 0, "has-editor"},     {1 << 1, "has-clip"},       {1 << 2, "has-vu"},
                {1 << 3, "can-mono"},       {1 << 4, "can-replacing"},  {1 << 5, "program-chunks"},
                {1 << 8, "is-synth"},       {1 << 9, "no-sound-in-stop"}, {1 << 12, "can-double-replacing"}};
  std::string text;
  vst2::Int32 known = 0;
  for (const auto& flag : kNames) {
    known |= flag.Bit;
    if ((flags & flag.Bit) != 0) text += (text.empty() ? "" : ", ") + std::string(flag.Name);
  }
  if ((flags & ~known) != 0) text += (text.empty() ? "" : ", ") + std::string("other bits ") + Hex(static_cast<std::uint32_t>(flags & ~known));
  return text.empty() ? "none" : text;
}

const char* CategoryName(vst2::IntPtr category) {
  static constexpr const char* kNames[] = {"unknown",    "effect",      "synth",       "analysis",
                                           "mastering",  "spatializer", "room effect", "surround effect",
                                           "restoration", "offline process", "shell", "generator"};
  // Negative or too-large answers print as "unknown". The raw number is still printed beside the
  // name, so 1 appears as "effect (1)".
  if (category < 0 || category >= static_cast<vst2::IntPtr>(std::size(kNames))) return "unknown";
  return kNames[category];
}

// Only the sign counts: positive is yes, negative is no, and 0 is don't know.
const char* CanDoAnswer(vst2::IntPtr answer) {
  if (answer > 0) return "yes";
  if (answer < 0) return "no";
  return "don't know";
}

}  // namespace

void PrintInfo(TPluginInstance& plugin, std::FILE* out) {
  vst2::Effect& effect = plugin.Effect();
  const std::string id = FourCharacters(effect.uniqueID);
  const vst2::IntPtr category = plugin.Dispatch(vst2::kGetPlugCategory);

  std::fprintf(out, "Effect name: %s\n", plugin.String(vst2::kGetEffectName).c_str());
  std::fprintf(out, "Vendor: %s\n", plugin.String(vst2::kGetVendorString).c_str());
  std::fprintf(out, "Product: %s\n", plugin.String(vst2::kGetProductString).c_str());
  std::fprintf(out, "Vendor version: %lld\n", static_cast<long long>(plugin.Dispatch(vst2::kGetVendorVersion)));
  std::fprintf(out, "Unique ID: %s (%s)\n", id.empty() ? "not printable" : id.c_str(),
               Hex(static_cast<std::uint32_t>(effect.uniqueID)).c_str());
  std::fprintf(out, "Plug-in version: %d\n", static_cast<int>(effect.version));
  std::fprintf(out, "VST version: %lld\n", static_cast<long long>(plugin.Dispatch(vst2::kGetVstVersion)));
  std::fprintf(out, "Flags: %s\n", FlagNames(effect.flags).c_str());
  std::fprintf(out, "Audio: %d in, %d out\n", static_cast<int>(effect.numInputs), static_cast<int>(effect.numOutputs));
  std::fprintf(out, "Category: %s (%lld)\n", CategoryName(category), static_cast<long long>(category));
  std::fprintf(out, "Latency: %d samples\n", static_cast<int>(effect.initialDelay));

  std::fprintf(out, "\nCan do:\n");
  for (const char* query : kCommonCanDos) {
    // The dispatcher takes a non-const pointer, so the constant query string is cast for the call.
    const vst2::IntPtr answer = plugin.Dispatch(vst2::kCanDo, 0, 0, const_cast<char*>(query));
    std::fprintf(out, "  %s: %s\n", query, CanDoAnswer(answer));
  }

  std::fprintf(out, "\nParameters: %d\n", static_cast<int>(effect.numParams));
  for (vst2::Int32 i = 0; i < effect.numParams; ++i) {
    const std::string name = plugin.String(vst2::kGetParamName, i);
    const std::string display = plugin.String(vst2::kGetParamDisplay, i);
    const std::string label = plugin.String(vst2::kGetParamLabel, i);
    std::string value = display;
    // The label follows the display text after a space only when both are present. A display of
    // "0.5" with the label "dB" prints "0.5 dB", and a label alone prints without a leading space.
    if (!label.empty()) value += (value.empty() ? "" : " ") + label;
    std::fprintf(out, "  %d: %s%s%s\n", static_cast<int>(i), name.empty() ? "(no name given)" : name.c_str(),
                 value.empty() ? "" : " = ", value.c_str());
  }

  std::fprintf(out, "\nPrograms: %d, current %lld\n", static_cast<int>(effect.numPrograms),
               static_cast<long long>(plugin.Dispatch(vst2::kGetProgram)));
  for (vst2::Int32 i = 0; i < effect.numPrograms; ++i) {
    char name[256] = {};
    // Uses its own 256-byte buffer instead of String because this call also passes an index and a
    // value. As in String, the name counts as missing only when the call returns 0 and writes
    // nothing.
    if (plugin.Dispatch(vst2::kGetProgramNameIndexed, i, -1, name) == 0 && name[0] == '\0') {
      std::fprintf(out, "  %d: (no name given)\n", static_cast<int>(i));
      continue;
    }
    // The last byte is forced to zero so the printed name is terminated whatever the plug-in
    // wrote.
    name[sizeof name - 1] = '\0';
    std::fprintf(out, "  %d: %s\n", static_cast<int>(i), name);
  }
}

}  // namespace vornkv::render

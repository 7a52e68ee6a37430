// The `info` command: everything a host can learn about a plug-in, as plain text lines
// that a screen reader reads well (one fact per line, labels first).
#pragma once

#include <cstdio>

#include "HostedPlugin.h"

namespace vornkv::render {

// Can-do strings asked of every plug-in.
inline constexpr const char* kCommonCanDos[] = {"receiveVstEvents", "receiveVstMidiEvent", "sendVstEvents",
                                                "sendVstMidiEvent", "2in2out",             "plugAsChannelInsert",
                                                "plugAsSend"};

// The plug-in must be created and opened.
void PrintInfo(TPluginInstance& plugin, std::FILE* out);

}  // namespace vornkv::render

// The short texts the editor says after a command, besides its cue, so that a result can
// be read again or on a braille display. In the help language: 0 Spanish, 1 English.
#pragma once

#include <string>

namespace vornkv {

enum class TSaid {
  CopyMarked,     // a: the oscillator marked
  Copied,         // a onto b
  CopyCancelled,
  OscOff,         // a
  OscOn,          // a
  OscAlone,       // a sounds, the others are off
  AllOscsOn,
  Saved,          // name
  NotAvailable,
  MergeMarked,
  Merged,
  Language,       // the language's own name
};

std::string AnnouncementText(TSaid what, int language, int a = 0, int b = 0, const std::string& name = {});

}  // namespace vornkv

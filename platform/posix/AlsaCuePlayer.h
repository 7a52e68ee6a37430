// Plays the embedded cue sounds through ALSA, loaded at run time so that the plug-in needs
// no ALSA at link time and stays silent where there is no library or no device.
// One player per process: a new cue cuts off the one playing, as on Windows.
#pragma once

#include "Platform.h"

namespace vornkv {

class TAlsaCuePlayer {
 public:
  static TAlsaCuePlayer& Instance();
  // Asynchronous: returns at once. Synchronous: returns when the sound has ended.
  void Play(TCue cue, bool synchronous);
};

}  // namespace vornkv

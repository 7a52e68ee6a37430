// Names of the audio cues: the name each is played by and its resource name.
#include "Platform.h"

namespace vornkv {

const char* CueName(TCue cue) {
  switch (cue) {
    case TCue::Bad: return "bad";
    case TCue::Good1: return "good1";
    case TCue::Good2: return "good2";
    case TCue::FindFiles: return "findfiles";
    case TCue::FillLists: return "filllists";
  }
  return "";
}

const char* CueResourceName(TCue cue) {
  switch (cue) {
    case TCue::Bad: return "BAD";
    case TCue::Good1: return "GOOD1";
    case TCue::Good2: return "GOOD2";
    case TCue::FindFiles: return "FINDFILES";
    case TCue::FillLists: return "FILLLISTS";
  }
  return "";
}

}  // namespace vornkv

// Placeholder player: silent until the ALSA player lands.
#include "AlsaCuePlayer.h"

namespace vornkv {

TAlsaCuePlayer& TAlsaCuePlayer::Instance() {
  static TAlsaCuePlayer player;
  return player;
}

void TAlsaCuePlayer::Play(TCue, bool) {}

}  // namespace vornkv

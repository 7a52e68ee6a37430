// The two doors to the oscillator settings: writers edit the master records one at a time
// and publish them; readers on any thread copy the published records without waiting.
#include "VornKvModule.h"

namespace vornkv {

static_assert(sizeof(TOscilatorSettings) == 4 + 91 * 4, "a type byte (padded) and 91 floats");

TOscilatorSettings TVSTSSModule::OscilatorSettings(int k) const {
  if (k < 0 || k >= kOscilatorCount) return TOscilatorSettings{};
  return publishedSettings_[k].Read();
}

TVSTSSModule::TSettingsEdit::~TSettingsEdit() {
  for (int k = 0; k < kOscilatorCount; ++k)
    if (touched_ & (1u << k)) module_.publishedSettings_[k].Publish(module_.OscSettings[k]);
  module_.settingsLock_.unlock();
}

}  // namespace vornkv

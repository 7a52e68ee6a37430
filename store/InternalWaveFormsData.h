// The raw bytes of the built-in waveform files, as the assembler embeds them
// (InternalWaveFormsData.cpp). Only InternalWaveForms.cpp reads them.
#pragma once

#include "EmbeddedData.h"

namespace vornkv::embedded {

extern "C" {
VORNKV_EMBEDDED_VISIBILITY extern const char kWaveFormNames[] __asm__("vornkv_waveform_names");
VORNKV_EMBEDDED_VISIBILITY extern const char kWaveFormNamesEnd[] __asm__("vornkv_waveform_names_end");
VORNKV_EMBEDDED_VISIBILITY extern const unsigned char kWaveFormData[] __asm__("vornkv_waveform_data");
VORNKV_EMBEDDED_VISIBILITY extern const unsigned char kWaveFormDataEnd[] __asm__("vornkv_waveform_data_end");
}

}  // namespace vornkv::embedded

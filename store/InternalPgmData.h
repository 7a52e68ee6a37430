// The raw bytes of the built-in program files, as the assembler embeds them
// (InternalPgmData.cpp). Only InternalPgm.cpp reads them.
#pragma once

#include "EmbeddedData.h"

namespace vornkv::embedded {

extern "C" {
VORNKV_EMBEDDED_VISIBILITY extern const char kProgramNames[] __asm__("vornkv_program_names");
VORNKV_EMBEDDED_VISIBILITY extern const char kProgramNamesEnd[] __asm__("vornkv_program_names_end");
VORNKV_EMBEDDED_VISIBILITY extern const char kProgramTexts[] __asm__("vornkv_program_texts");
VORNKV_EMBEDDED_VISIBILITY extern const char kProgramTextsEnd[] __asm__("vornkv_program_texts_end");
}

}  // namespace vornkv::embedded

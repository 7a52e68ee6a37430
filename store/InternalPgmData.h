// The raw bytes of the built-in program files, as the assembler embeds them
// (InternalPgmData.cpp). Only InternalPgm.cpp reads them.
#pragma once

namespace vornkv::embedded {

#if defined(__ELF__)
#define VORNKV_EMBEDDED_VISIBILITY __attribute__((visibility("hidden")))
#else
#define VORNKV_EMBEDDED_VISIBILITY
#endif

extern "C" {
VORNKV_EMBEDDED_VISIBILITY extern const char kProgramNames[] __asm__("vornkv_program_names");
VORNKV_EMBEDDED_VISIBILITY extern const char kProgramNamesEnd[] __asm__("vornkv_program_names_end");
VORNKV_EMBEDDED_VISIBILITY extern const char kProgramTexts[] __asm__("vornkv_program_texts");
VORNKV_EMBEDDED_VISIBILITY extern const char kProgramTextsEnd[] __asm__("vornkv_program_texts_end");
}

#undef VORNKV_EMBEDDED_VISIBILITY

}  // namespace vornkv::embedded

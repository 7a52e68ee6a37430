// The built-in program files (data/programs/names.txt and programs.txt) assembled into
// read-only data by the assembler's .incbin, like the built-in waveforms.
#include "InternalPgmData.h"
#include "EmbeddedData.h"

#if !defined(VORNKV_PROGRAM_NAMES_FILE) || !defined(VORNKV_PROGRAM_TEXTS_FILE)
#error "the build names the program files"
#endif

__asm__(VORNKV_DATA_SECTION
        ".balign 16\n"
        VORNKV_SYMBOL("vornkv_program_names")
        ".incbin \"" VORNKV_PROGRAM_NAMES_FILE "\"\n"
        VORNKV_SYMBOL("vornkv_program_names_end")
        ".balign 16\n"
        VORNKV_SYMBOL("vornkv_program_texts")
        ".incbin \"" VORNKV_PROGRAM_TEXTS_FILE "\"\n"
        VORNKV_SYMBOL("vornkv_program_texts_end")
        VORNKV_END_SECTION);

// The built-in waveform files (data/waveforms/names.txt and waveforms.bin) assembled into
// read-only data by the assembler's .incbin. The symbol names are fixed with asm labels,
// so 32-bit Windows' leading underscore on C names does not apply.
#include "InternalWaveFormsData.h"
#include "EmbeddedData.h"

#if !defined(VORNKV_WAVEFORM_NAMES_FILE) || !defined(VORNKV_WAVEFORM_DATA_FILE)
#error "the build names the waveform files"
#endif

__asm__(VORNKV_DATA_SECTION
        ".balign 16\n"
        VORNKV_SYMBOL("vornkv_waveform_names")
        ".incbin \"" VORNKV_WAVEFORM_NAMES_FILE "\"\n"
        VORNKV_SYMBOL("vornkv_waveform_names_end")
        ".balign 16\n"
        VORNKV_SYMBOL("vornkv_waveform_data")
        ".incbin \"" VORNKV_WAVEFORM_DATA_FILE "\"\n"
        VORNKV_SYMBOL("vornkv_waveform_data_end")
        VORNKV_END_SECTION);

// How committed data files become read-only data of the binary: the assembler's .incbin
// between two symbols, fixed by asm labels so 32-bit Windows' leading underscore on C names
// does not apply. Used by the built-in waveform and program stores.
#pragma once

#if defined(__ELF__)
#define VORNKV_DATA_SECTION ".pushsection .rodata\n"
#define VORNKV_END_SECTION ".popsection\n"
#define VORNKV_SYMBOL(name) ".globl " name "\n.hidden " name "\n" name ":\n"
#define VORNKV_EMBEDDED_VISIBILITY __attribute__((visibility("hidden")))
#else  // PE/COFF (MinGW): no section stack
#define VORNKV_DATA_SECTION ".section .rdata,\"dr\"\n"
#define VORNKV_END_SECTION ".text\n"
#define VORNKV_SYMBOL(name) ".globl " name "\n" name ":\n"
#define VORNKV_EMBEDDED_VISIBILITY
#endif

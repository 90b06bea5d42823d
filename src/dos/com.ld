/* A flat .COM: code and data from 100h, then the zero-filled data (not in the file), then the
   stack, all in one 64 KB segment. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_SIZE = 0x1800;

SECTIONS
{
    __psp = 0;
    . = 0x100;
    .text : { *(.start) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .init_array : {
        __init_array_start = .;
        KEEP(*(SORT(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    .data : { *(.data .data.* .data.rel.ro .data.rel.ro.*) }
    __image_end = .;
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*) *(COMMON)
        __bss_end = .;
    }
    . = ALIGN(16);
    __stack_bottom = .;
    . += STACK_SIZE;
    __stack_top = .;
    __paragraphs = (__stack_top + 15) / 16;
    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.gnu*) *(.fini_array*) *(.ctors) *(.dtors) }
}

ASSERT(__stack_top <= 0xFFF0, "code, data, buffers and stack do not fit one 64 KB segment")

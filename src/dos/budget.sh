#!/bin/sh
# Prints how a .COM uses its 64 KB segment; the linker script has already refused a program
# that does not fit.
set -eu
elf=$1 com=$2
symbol() { nm "$elf" | awk -v s="$1" '$3 == s { print $1 }'; }
image=$(symbol __image_end) bss=$(symbol __bss_end) bottom=$(symbol __stack_bottom) top=$(symbol __stack_top)
printf '%s: %d bytes; of its segment: program %d bytes, buffers %d, stack %d, left %d\n' \
  "$(basename "$com")" "$(wc -c <"$com")" $((0x$image - 0x100)) $((0x$bss - 0x$image)) $((0x$top - 0x$bottom)) \
  $((0xFFF0 - 0x$top))

#!/usr/bin/env bash
# Holds the entry of each DOS program, from its first byte up to the symbol start386, to code that
# an 8086 runs as written: there the program tells a CPU older than a 386 that it needs one, and a
# single 386 instruction before it would hang an 8086 or trap on a 286 first. No emulator here
# runs 8086 or 286 code, so the .COM's bytes are read back as 8086 code: every instruction one the
# 8086 has (no operand or address size prefix, no 186, 286 or 386 opcode, no coprocessor), the
# bytes read as whole instructions to the very symbol, and every jump landing inside them or on it;
# and the status it stops with.
# Usage: start8086_test.sh NM OBJDUMP [ELF COM]... Exits 77 (skipped) without a .COM.
set -euo pipefail
nm=$1
objdump=$2
shift 2
if [ $# -lt 2 ] || [ ! -s "$2" ]; then
  echo "the DOS programs were not built: skipped"
  exit 77
fi

source "$(dirname "$0")/shelltest.sh"

# Checks the disassembly of SIZE bytes, on standard input; prints what is wrong, one line each.
check8086() {
  awk -F '\t' -v size="$1" '
    function hex(text,   i, n) {
      n = 0
      text = tolower(text)
      for (i = 1; i <= length(text); ++i)
        n = n * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
      return n
    }
    BEGIN {
      # What the 8086 does not have, or runs as something else: 0F (POP CS on an 8086, the
      # escape to the 286 and 386 opcodes later), 60 to 6F (PUSHA, BOUND, PUSH imm, IMUL imm,
      # INS, OUTS, the FS and GS prefixes, the operand and address size prefixes: on an 8086
      # they are conditional jumps), C0 and C1 (shifts by an immediate), C8 and C9 (ENTER,
      # LEAVE), and the coprocessor (WAIT, D8 to DF), which a machine may not have.
      split("0f 60 61 62 63 64 65 66 67 68 69 6a 6b 6c 6d 6e 6f c0 c1 c8 c9 9b d8 d9 da db dc dd de df", list, " ")
      for (i in list)
        denied[list[i]] = 1
      split("26 2e 36 3e f0 f2 f3", list, " ")
      for (i in list)
        prefix[list[i]] = 1
      at = 0
      flags = ""
    }
    $1 ~ /^ *[0-9a-f]+:$/ {
      address = $1
      gsub(/[ :]/, "", address)
      if (hex(address) != at)
        print "an instruction at " address " where the one before ends at " at
      count = split($2, bytes, " ")
      at = hex(address) + count
      line = address ": " $3
      if ($3 ~ /\(bad\)/ || $3 ~ /^data(16|32)|^addr(16|32)/)
        print "not an instruction: " line
      for (i = 1; i <= count && (bytes[i] in prefix); ++i)
        ;
      if (i > count)
        print "a prefix without an instruction: " line
      else if (bytes[i] in denied)
        print "opcode " bytes[i] " is not the 8086s: " line
      if ($3 ~ /^(j|call|loop|lcall|ljmp)/) {
        if ($3 ~ /\*/ || $3 ~ /^l(call|jmp)/ || $3 !~ /0x[0-9a-f]+/)
          print "a jump whose target is not in the entry: " line
        else {
          target = $3
          sub(/.*0x/, "", target)
          if (hex(target) > size)
            print "a jump past start386: " line
        }
      }
      if (bytes[i] == "9c" || bytes[i] == "9d")
        flags = flags bytes[i]
    }
    END {
      if (at != size)
        print "the instructions end at " at ", not at start386 (" size ")"
      if (flags !~ /9c.*9d.*9c/)
        print "no test of the FLAGS bits (PUSHF, POPF, PUSHF)"
    }'
}

symbol() { "$nm" "$1" | awk -v s="$2" '$3 == s { print $1 }'; }

while [ $# -ge 2 ]; do
  elf=$1 com=$2
  shift 2
  name=$(basename "$com")
  start=$(symbol "$elf" _start)
  end=$(symbol "$elf" start386)
  if [ "$start" != 00000100 ]; then
    fail "$name: _start is at ${start:-nowhere}, not at 100h where DOS starts a .COM"
    continue
  fi
  if [ -z "$end" ]; then
    fail "$name: no symbol start386 ends the 8086 code"
    continue
  fi
  size=$((0x$end - 0x100))
  head -c "$size" "$com" >"$work/entry.bin"
  "$objdump" -D -b binary -m i8086 --insn-width=16 "$work/entry.bin" >"$work/entry.txt"
  check8086 "$size" <"$work/entry.txt" >"$work/faults.txt"
  # The status an older CPU stops with, which the entry sets for the exit: VELGARIN's refusal, 1,
  # below the 2 of a complete batch file; VELGLIST's failure, 2.
  case $name in
    velgarin.com) status=1 ;;
    *) status=2 ;;
  esac
  grep -q "mov    \$0x4c0$status,%ax" "$work/entry.txt" ||
    echo "the entry does not stop with status $status: $(grep -m 1 0x4c "$work/entry.txt")" >>"$work/faults.txt"
  if [ -s "$work/faults.txt" ]; then
    while read -r fault; do fail "$name: $fault"; done <"$work/faults.txt"
  else
    echo "$name: $size bytes of 8086 code up to start386"
  fi
done

finish "both entries hold only 8086 code up to the CPU check"

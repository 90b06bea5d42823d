#!/usr/bin/env bash
# A command cut before it arrives, in FreeDOS (its kernel and FreeCOM, booted in qemu with the
# shared dosrun.sh): a child shell started as COMMAND /C VELGARIN.COM ... hands VELGARIN.COM the
# rest of its own tail, whole or cut. Where the tail, with the program's path and a space, reaches
# 127 characters, the command is refused and the old \VELGARIN.BAT stays; one character less
# writes the batch file. FreeCOM itself refuses batch lines of 125 characters or more.
# Usage: freedos_cut_test.sh SOURCE VELGARIN.COM. Exits 77 (skipped) without qemu, mtools,
# sfdisk, mkfs.fat, the shared FreeDOS floppy or the DOS program.
set -euo pipefail
source=$1
velgarincom=${2:-}
shared=${VELGARIN_SHARED:-$source/../shared}
export PATH="$PATH:/usr/sbin:/sbin" MTOOLS_SKIP_CHECK=1
source "$source/tests/shelltest.sh"
[ -s "$velgarincom" ] || skip "the DOS program was not built"
[ -s "$shared/freedos/dosrun.sh" ] && [ -s "$shared/freedos/boot.img" ] ||
  skip "FreeDOS is not in $shared/freedos"
needtools qemu-system-i386 mcopy mmd mtype sfdisk mkfs.fat

image=$work/c.img part=@@32256
truncate -s $((512 * 63 * 16 * 32)) "$image"
echo 'start=63, type=6' | sfdisk -q "$image"
mkfs.fat -F 16 --offset 63 -h 63 -g 16/63 "$image" $(((32 * 16 * 63 - 63) / 2)) >/dev/null
mmd -i "$image$part" ::/VELGARIN ::/VELGARIN/BIN ::/GAMES
mcopy -i "$image$part" "$velgarincom" ::/VELGARIN/BIN/VELGARIN.COM
printf 'Directory C:\\GAMES\r\n' >"$work/VELGARIN.TXT"
printf 'OLD\r\n' >"$work/OLD.BAT"
mcopy -i "$image$part" "$work/VELGARIN.TXT" "$work/OLD.BAT" ::/

# FreeCOM hands the program its tail from its own prefix, where the child shell's tail was: the
# program's own tail decides. With C:\VELGARIN\BIN\VELGARIN.COM, 28 characters, and a space, a
# tail of 97 characters leaves 126, one of 98 reaches 127: the child shell's tail, " /C
# VELGARIN.COM" and the command, of 113 characters writes the batch file, of 114 and 117 it is
# refused. Each line is run from a batch file with CALL; a short one and a quoted one are written
# as typed.
command() { # the words ECHO W001 ... and X's that make the child shell's tail $1 characters
  local tail=" /C VELGARIN.COM ECHO" i=1
  while [ $((${#tail} + 5)) -lt "$1" ]; do
    tail+=$(printf ' W%03d' $i)
    i=$((i + 1))
  done
  tail+=" $(printf '%*s' $(($1 - ${#tail} - 1)) '' | tr ' ' X)"
  echo "COMMAND${tail}"
}
lines=("$(command 113)" "$(command 114)" "$(command 117)" 'COMMAND /C VELGARIN.COM DEL ALLPATHS\*.BAK'
  'COMMAND /C VELGARIN.COM  ECHO  "ONE  TWO"  ALLPATHS')
commands=('PATH C:\VELGARIN\BIN;A:\')
for i in "${!lines[@]}"; do
  printf '%s\r\n' "${lines[i]}" >"$work/ROW$i.BAT"
  mcopy -i "$image$part" "$work/ROW$i.BAT" ::/
  commands+=('COPY OLD.BAT VELGARIN.BAT > NUL' "CALL ROW$i.BAT > NUL" "COPY VELGARIN.BAT AFTER$i.BAT > NUL")
done
status=0
bash "$shared/freedos/dosrun.sh" "$image" "$(printf '%s\n' "${commands[@]}")" 60 >"$work/serial" ||
  status=$?
[ "$status" -eq 0 ] || fail "FreeDOS did not finish the commands (status $status)"
after() { mtype -i "$image$part" "::/AFTER$1.BAT" 2>/dev/null | tr -d '\r'; }
words=$(command 113)
words=${words#COMMAND /C VELGARIN.COM }
[ "$(after 0)" = "$words " ] || fail "${lines[0]} (${#lines[0]} characters) wrote: $(after 0)"
for i in 1 2; do
  [ "$(after $i)" = OLD ] || fail "${lines[i]} (${#lines[i]} characters) wrote: $(after $i)"
done
[ "$(after 3)" = 'DEL C:\GAMES\*.BAK ' ] || fail "${lines[3]} wrote: $(after 3)"
[ "$(after 4)" = 'ECHO ONE  TWO C:\GAMES ' ] || fail "${lines[4]} wrote: $(after 4)"

finish "all FreeDOS checks of a cut command passed"

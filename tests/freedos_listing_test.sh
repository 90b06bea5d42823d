#!/usr/bin/env bash
# The listings FreeDOS's own programs write, taken the whole way in FreeDOS under qemu: DIR /S of
# FreeCOM 0.82 (boot.img, dosrun.sh) and of FreeCOM 0.84 (FreeDOS 1.2's boot12.img, dosrun12.sh)
# made into \VELGARIN.TXT, VELGARIN.COM run on it from C:\VELGARIN and the batch file from C:\,
# its effect read back with mtools; then FreeDOS 1.2's CHKDSK /V, which lists paths without
# Directory lines: no record, an emptied batch file, and the hint to make the listing with VELGLIST.
# One boot per shell, both at once, each on its own drive.
# Usage: freedos_listing_test.sh SOURCEDIR VELGARIN.COM. Exits 77 (skipped) without qemu, mtools,
# sfdisk, mkfs.fat, the DOS program or the FreeDOS floppies and runners (in
# $VELGARIN_SHARED/freedos, by default SOURCEDIR/../shared/freedos).
set -euo pipefail
source=$1
velgarincom=${2:-}
freedos=${VELGARIN_SHARED:-$source/../shared}/freedos
export LC_ALL=C PATH="$PATH:/usr/sbin:/sbin" MTOOLS_SKIP_CHECK=1
source "$source/tests/shelltest.sh"
[ -s "$velgarincom" ] || skip "the DOS program was not built"
for file in boot.img dosrun.sh boot12.img dosrun12.sh; do
  [ -s "$freedos/$file" ] || skip "the FreeDOS floppies and their runners are not in $freedos"
done
needtools qemu-system-i386 mcopy mmd mtype mdir sfdisk mkfs.fat

# The drives: 65 cylinders of 16 heads and 63 sectors, one FAT16 partition from sector 63 whose
# end is written as 64/15/63 (sfdisk does not), so that the kernel takes it without a warning. The
# program is in C:\VELGARIN\BIN; the folders are made in this order, WORK before GAMES, which is
# the order DIR /S lists them in, not that of their names.
part=@@32256
tree=(ROOT.BAK ROOT.TXT WORK/ WORK/D.BAK WORK/NOTES.TXT GAMES/ GAMES/A.BAK GAMES/KEEP.TXT
  GAMES/B.BAK GAMES/OLD/ GAMES/OLD/C.BAK GAMES/OLD/OLD.TXT)
makedrive() {
  local image=$work/$1.img entry
  truncate -s $((65 * 16 * 63 * 512)) "$image"
  echo 'start=63, type=6' | sfdisk -q "$image"
  printf '\017\077\100' | dd of="$image" bs=1 seek=451 conv=notrunc status=none
  mkfs.fat -F 16 --offset 63 -h 63 -g 16/63 "$image" $(((65 * 16 * 63 - 63) / 2)) >/dev/null
  mmd -i "$image$part" ::/VELGARIN ::/VELGARIN/BIN
  mcopy -i "$image$part" "$velgarincom" ::/VELGARIN/BIN/VELGARIN.COM
  for entry in "${tree[@]}"; do
    case $entry in
      */) mmd -i "$image$part" "::/${entry%/}" ;;
      *)
        printf '%s\r\n' "$entry" >"$work/file"
        mcopy -i "$image$part" "$work/file" "::/$entry"
        ;;
    esac
  done
}

# The lines that send "TAG N" to COM1, N the ERRORLEVEL of the command before.
statusto() {
  local n
  for n in 0 1 2 254; do
    echo "IF ERRORLEVEL $n IF NOT ERRORLEVEL $((n + 1)) ECHO $1 $n>COM1"
  done
}

# A run of VELGARIN.COM on \VELGARIN.TXT from C:\VELGARIN, as the user types it; with CTTY COM1
# its error stream reaches the serial port after the line @TAG, its standard output goes to
# \TAG.OUT and its ERRORLEVEL follows as TAG N.
velgarinrun() {
  echo 'CD \VELGARIN'
  echo "ECHO @$1>COM1"
  echo 'CTTY COM1'
  echo "VELGARIN.COM DEL ALLPATHS\\*.BAK > \\$1.OUT"
  echo 'CTTY CON'
  statusto "$1"
  echo 'CD \'
}

# The whole way with DIR /S; the listing and the batch file are kept as DIRS.TXT and DIRS.BAT.
dirsway() {
  echo "DIR C:\\ /S > C:\\VELGARIN.TXT"
  velgarinrun DIRS
  echo 'COPY VELGARIN.TXT DIRS.TXT > NUL'
  echo 'COPY VELGARIN.BAT DIRS.BAT > NUL'
  echo 'CALL VELGARIN.BAT > NUL'
}

makedrive fc082
makedrive fc084
mapfile -t fc082 < <(
  echo 'PATH C:\VELGARIN\BIN'
  dirsway
)
# Then CHKDSK /V (from A:\FDOS\BIN, where DOSDIR is) on the same drive: the batch file DIR /S
# gave is the old one.
mapfile -t fc084 < <(
  echo 'PATH C:\VELGARIN\BIN;A:\FDOS\BIN'
  dirsway
  echo 'CHKDSK C: /V > C:\VELGARIN.TXT'
  velgarinrun CHKDSK
)
bash "$freedos/dosrun.sh" "$work/fc082.img" "$(printf '%s\n' "${fc082[@]}")" 60 \
  >"$work/fc082.serial" &
run082=$!
bash "$freedos/dosrun12.sh" "$work/fc084.img" "$(printf '%s\n' "${fc084[@]}")" 60 \
  >"$work/fc084.serial" &
run084=$!
wait $run082 || fail "FreeCOM 0.82 did not finish the commands (status $?)"
wait $run084 || fail "FreeCOM 0.84 did not finish the commands (status $?)"

dosfile() { mtype -i "$work/$1.img$part" "::/$2" 2>/dev/null | tr -d '\r'; }
exists() { mdir -i "$work/$1.img$part" -b "::/$2" >/dev/null 2>&1; }
# ERRORLEVEL of run $2 on drive $1, and what its error stream said, less the empty line both
# shells send first when CTTY hands them COM1.
status() { sed -n "s/^$2 \([0-9]*\) *\$/\1/p" "$work/$1.serial"; }
said() {
  awk -v tag="@$2" -v end="^$2 [0-9]" '
    $0 == tag { on = 1; first = 1; next }
    $0 ~ end { on = 0 }
    on && !(first && $0 == "") { print }
    { first = 0 }' "$work/$1.serial"
}

# DIR /S lists every folder, C:\VELGARIN and its BIN too, in directory order, depth first; the
# batch file has the line of each, in that order, and deleted every backup file and nothing else.
folders=('C:\' 'C:\VELGARIN' 'C:\VELGARIN\BIN' 'C:\WORK' 'C:\GAMES' 'C:\GAMES\OLD')
expected=$(for folder in "${folders[@]}"; do echo "DEL ${folder%\\}\\*.BAK "; done)
for drive in fc082 fc084; do
  listed=$(dosfile $drive DIRS.TXT | sed -n 's/^ *Directory of //p' | sed 's/ *$//')
  [ "$listed" = "$(printf '%s\n' "${folders[@]}")" ] ||
    fail "$drive: DIR /S listed the folders: $listed"
  [ "$(status $drive DIRS)" = 2 ] ||
    fail "$drive: the DIR /S listing gave ERRORLEVEL '$(status $drive DIRS)', not 2"
  [ -z "$(said $drive DIRS)" ] || fail "$drive: the DIR /S run said: $(said $drive DIRS)"
  [ "$(dosfile $drive DIRS.BAT)" = "$expected" ] ||
    fail "$drive: the batch file of the DIR /S listing holds: $(dosfile $drive DIRS.BAT)"
  [ "$(dosfile $drive DIRS.OUT)" = "$expected" ] ||
    fail "$drive: the DIR /S run echoed: $(dosfile $drive DIRS.OUT)"
  for entry in "${tree[@]}"; do
    case $entry in
      *.BAK) ! exists $drive "$entry" || fail "$drive: $entry is still there" ;;
      *.TXT) exists $drive "$entry" || fail "$drive: $entry is gone" ;;
    esac
  done
done

# CHKDSK /V lists paths from \ and no Directory line: no record, status 2 with an empty batch file
# in the old one's place and nothing echoed, and the warning with the hint to make the listing
# with VELGLIST.
listing=$(dosfile fc084 VELGARIN.TXT)
[ "$(head -n 1 <<<"$listing")" = 'ChkDsk beta 0.9.2' ] &&
  grep -qx '\\GAMES\\OLD\\OLD.TXT' <<<"$listing" ||
  fail "CHKDSK /V wrote: $listing"
[ "$(status fc084 CHKDSK)" = 2 ] ||
  fail "the CHKDSK /V listing gave ERRORLEVEL '$(status fc084 CHKDSK)', not 2"
hint='Warning: No directory records in \velgarin.txt!
It lists paths from \ without Directory lines, as FreeDOS'"'"'s CHKDSK /V does:
make the listing with: VELGLIST > \VELGARIN.TXT'
[ "$(said fc084 CHKDSK)" = "$hint" ] || fail "the CHKDSK /V run said: $(said fc084 CHKDSK)"
exists fc084 VELGARIN.BAT && [ -z "$(dosfile fc084 VELGARIN.BAT)" ] ||
  fail "after the CHKDSK /V listing \\VELGARIN.BAT is not empty: $(dosfile fc084 VELGARIN.BAT)"
exists fc084 CHKDSK.OUT && [ -z "$(dosfile fc084 CHKDSK.OUT)" ] ||
  fail "the CHKDSK /V run echoed: $(dosfile fc084 CHKDSK.OUT)"

finish "DIR /S of both FreeCOMs went the whole way, and CHKDSK /V gave the hint"

#!/usr/bin/env bash
# Runs VELGARIN.COM in FreeDOS (its kernel and FreeCOM, booted in qemu from the FreeDOS floppy
# boot.img by dosrun.sh, both in $VELGARIN_SHARED/freedos, by default ../shared/freedos beside the
# source tree) on a partitioned FAT16 drive C: made here, the package's way: the programs in
# C:\VELGARIN\BIN on the PATH, called as VELGARIN.COM, the batch file run from the root. One boot
# per group of checks; what the commands send to COM1 comes back, the drive is read with mtools.
# Usage: freedos_test.sh VELGARIN.COM VELGLIST.COM. Exits 77 (skipped) without qemu, mtools,
# sfdisk, mkfs.fat, the floppy and its runner or the DOS programs.
set -euo pipefail
velgarincom=${1:-}
velglistcom=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
export PATH="$PATH:/usr/sbin:/sbin" MTOOLS_SKIP_CHECK=1
source "$here/shelltest.sh"
[ -s "$velgarincom" ] && [ -s "$velglistcom" ] || skip "the DOS programs were not built"
freedos=${VELGARIN_SHARED:-$(dirname "$here")/../shared}/freedos
[ -s "$freedos/boot.img" ] && [ -s "$freedos/dosrun.sh" ] ||
  skip "the FreeDOS floppy boot.img and dosrun.sh are not in $freedos"
needtools qemu-system-i386 mcopy mmd mtype mdir sfdisk mkfs.fat

# The partition of the drive images: it starts at sector 63.
part=@@32256

# Makes the drive $work/$1.img (16 MB: 32 cylinders of 16 heads and 63 sectors) holding the tree
# given as DOS paths, one per line on standard input (a trailing \ makes a folder, a file holds
# its own path), and the package's programs in \VELGARIN\BIN.
makedrive() {
  local image=$work/$1.img entry
  truncate -s $((512 * 63 * 16 * 32)) "$image"
  echo 'start=63, type=6' | sfdisk -q "$image"
  mkfs.fat -F 16 --offset 63 -h 63 -g 16/63 "$image" $(((32 * 16 * 63 - 63) / 2)) >/dev/null
  mmd -i "$image$part" ::/VELGARIN ::/VELGARIN/BIN
  mcopy -i "$image$part" "$velgarincom" ::/VELGARIN/BIN/VELGARIN.COM
  mcopy -i "$image$part" "$velglistcom" ::/VELGARIN/BIN/VELGLIST.COM
  while IFS= read -r entry; do
    case $entry in
      *\\) entry=${entry%\\} && mmd -i "$image$part" "::/${entry//\\//}" ;;
      *) printf '%s\r\n' "$entry" >"$work/file" && mcopy -i "$image$part" "$work/file" "::/${entry//\\//}" ;;
    esac
  done
}

# Copies the DOS text given as lines on standard input onto drive $1 as $2.
puttext() {
  sed 's/$/\r/' >"$work/text"
  mcopy -o -i "$work/$1.img$part" "$work/text" "::/$2"
}

# Boots FreeDOS on drive $1 and runs the commands given as further arguments, one a line; what
# reached COM1 is in $work/$1.serial.
boot() {
  local drive=$1 status=0
  shift
  bash "$freedos/dosrun.sh" "$work/$drive.img" "$(printf '%s\n' "$@")" 60 \
    >"$work/$drive.serial" || status=$?
  [ "$status" -eq 0 ] || fail "FreeDOS did not finish the commands on $drive (status $status)"
}

# The lines that send "TAG N" to COM1, N the ERRORLEVEL of the command before.
statusto() {
  local n
  for n in 0 1 2 254; do
    echo "IF ERRORLEVEL $n IF NOT ERRORLEVEL $((n + 1)) ECHO $1 $n > COM1"
  done
}

status() { grep -m 1 "^$2 " "$work/$1.serial" | tr -d ' \r' | sed "s/^$2//"; }
present() { mdir -i "$work/$1.img$part" -b "::/$2" >/dev/null 2>&1 || fail "C:\\$2 should be there"; }
absent() { ! mdir -i "$work/$1.img$part" -b "::/$2" >/dev/null 2>&1 || fail "C:\\$2 should be gone"; }
dosfile() { mtype -i "$work/$1.img$part" "::/$2" 2>/dev/null | tr -d '\r'; }

# (i) and (ii): a listing's paths that are not 8.3 names, and a % beside a template's %. DEL
# C:\X;Y\*.EXE would delete the file C:\X (FreeCOM splits the word at the ;), C:\Y=Z likewise,
# DEL C:\VERYLONGNAME\*.EXE the files of C:\VERYLONG (DOS cuts the name), and
# DEL C:\DOS\*.EXE,\*.EXE those of C:\DOS and the root; the records are left out (status 1) and
# only C:\SOUND is cleaned. In a FOR template C:\100% is left out, and C:\100 keeps its files.
makedrive paths <<'EOF'
ROOT.EXE
ROOT.TMP
DOS\
DOS\A.EXE
VERYLONG\
VERYLONG\B.EXE
SOUND\
SOUND\C.EXE
X
Y
100\
100\A.TMP
100%\
100%\B.TMP
TMPS\
TMPS\C.TMP
EOF
printf 'Directory %s\r\n' 'C:\DOS\*.EXE,' 'C:\X;Y' 'C:\Y=Z' 'C:\VERYLONGNAME' 'C:\SOUND' \
  >"$work/names.txt"
printf 'Directory %s\r\n' 'C:\100%' 'C:\TMPS' >"$work/percent.txt"
tr -d '\r' <"$work/names.txt" | puttext paths NAMES.TXT
tr -d '\r' <"$work/percent.txt" | puttext paths PERCENT.TXT
mapfile -t commands < <(
  echo 'PATH C:\VELGARIN\BIN'
  echo 'CD \VELGARIN'
  echo 'COPY \NAMES.TXT \VELGARIN.TXT > NUL'
  echo 'VELGARIN.COM DEL ALLPATHS\*.EXE > \NAMES.OUT'
  statusto NAMES
  echo 'CD \'
  echo 'CALL VELGARIN.BAT > NUL'
  echo 'COPY VELGARIN.BAT NAMES.BAT > NUL'
  echo 'CD \VELGARIN'
  echo 'COPY \PERCENT.TXT \VELGARIN.TXT > NUL'
  echo 'VELGARIN.COM FOR %%%%F IN (ALLPATHS\*.TMP) DO DEL %%%%F > \PERCENT.OUT'
  statusto PERCENT
  echo 'CD \'
  echo 'CALL VELGARIN.BAT > NUL'
)
boot paths "${commands[@]}"
# VELGARIN.BAT, run from the root, cleaned the folders listed with 8.3 names.
absent paths SOUND/C.EXE
absent paths TMPS/C.TMP
[ "$(status paths NAMES)" = 1 ] || fail "the 8.3 listing gave ERRORLEVEL '$(status paths NAMES)', not 1"
[ "$(dosfile paths NAMES.BAT)" = 'DEL C:\SOUND\*.EXE ' ] ||
  fail "the batch file of the 8.3 listing holds: $(dosfile paths NAMES.BAT)"
present paths DOS/A.EXE
present paths VERYLONG/B.EXE
present paths X
present paths Y
present paths ROOT.EXE
[ "$(status paths PERCENT)" = 1 ] ||
  fail "the FOR template gave ERRORLEVEL '$(status paths PERCENT)', not 1"
[ "$(dosfile paths VELGARIN.BAT)" = 'FOR %%F IN (C:\TMPS\*.TMP) DO DEL %%F ' ] ||
  fail "the FOR batch file holds: $(dosfile paths VELGARIN.BAT)"
present paths 100/A.TMP
present paths 100%/B.TMP
present paths ROOT.TMP

# (iii) The program's name. At C:\ both shells find VELGARIN.BAT in the current folder before
# VELGARIN.COM on the PATH: called as VELGARIN.COM the program runs each time, and writes the
# second batch file; each run in the root says on the error stream (CTTY COM1 sends it to the
# serial port) that VELGARIN now runs the batch file, which the bare name then does. A run from
# another folder says nothing.
makedrive name <<'EOF'
GAMES\
EOF
printf '%s\n' 'Directory C:\' 'Directory C:\GAMES' | puttext name VELGARIN.TXT
mapfile -t commands < <(
  echo 'PATH C:\VELGARIN\BIN'
  echo 'CTTY COM1'
  echo 'VELGARIN.COM ECHO ONE ALLPATHS > \ONE.OUT'
  echo 'VELGARIN.COM ECHO TWO ALLPATHS > \TWO.OUT'
  echo 'CTTY CON'
  statusto TWO
  echo 'COPY VELGARIN.BAT TWO.BAT > NUL'
  echo 'CALL VELGARIN ECHO THREE ALLPATHS > \THREE.OUT'
  echo 'COPY VELGARIN.BAT THREE.BAT > NUL'
  echo 'CD \VELGARIN'
  echo 'CTTY COM1'
  echo 'VELGARIN.COM ECHO FOUR ALLPATHS > \FOUR.OUT'
  echo 'CTTY CON'
)
boot name "${commands[@]}"
two=$'ECHO TWO C:\\ \nECHO TWO C:\\GAMES '
[ "$(status name TWO)" = 2 ] || fail "the second run gave ERRORLEVEL '$(status name TWO)', not 2"
[ "$(dosfile name ONE.OUT)" = "${two//TWO/ONE}" ] || fail "the first run echoed: $(dosfile name ONE.OUT)"
[ "$(dosfile name TWO.BAT)" = "$two" ] || fail "the second run's batch file holds: $(dosfile name TWO.BAT)"
[ "$(dosfile name THREE.BAT)" = "$two" ] ||
  fail "at C:\\ the bare name VELGARIN did not run the batch file: $(dosfile name THREE.BAT)"
[ "$(dosfile name VELGARIN.BAT)" = "${two//TWO/FOUR}" ] ||
  fail "the run from C:\\VELGARIN wrote: $(dosfile name VELGARIN.BAT)"
note='Note: Here VELGARIN now runs \VELGARIN.BAT; C:\VELGARIN\BIN\VELGARIN.COM runs the program.'
notes=$(grep -cxF "$note" <(tr -d '\r' <"$work/name.serial") || true)
[ "$notes" = 2 ] || fail "the note came $notes times, not after each of the two runs in the root:" \
  "$(cat "$work/name.serial")"

# (iv) velglist's folder and pattern. DEL deletes in FreeDOS exactly the files VELGLIST.COM listed
# for each pattern, in folders of names that tell DOS's rules apart; VELGLIST.COM *.BAK, then
# VELGARIN.COM DEL ALLPATHS\*.BAK and the batch file clean only the folders holding a .BAK; a
# missing folder and a missing drive (which FreeDOS reports as a path not found) end with
# ERRORLEVEL 2 and list nothing.
patterns=('*.' '???' '?.*' 'A?C' 'SAVE?.*' 'A*B.TXT' '*.B*' '*.BAK' 'README')
names=(README README.TXT A.BAK OLD.BA SAVE.GAM SAVE1.GAM SAVE12.GAM AXYZ.TXT B.TXT ABC AC X.B)
{
  for i in "${!patterns[@]}"; do
    echo "P$i\\"
    printf "P$i\\\\%s\n" "${names[@]}"
  done
} | makedrive narrow
mapfile -t commands < <(
  echo 'PATH C:\VELGARIN\BIN'
  for i in "${!patterns[@]}"; do
    echo "VELGLIST.COM \\P$i ${patterns[i]} > \\L$i.TXT"
    echo "DEL \\P$i\\${patterns[i]}"
  done
  echo 'VELGLIST.COM \NOPE *.BAK > \NOPE.TXT'
  statusto NOPE
  echo 'CTTY COM1'
  echo 'VELGLIST.COM Q:\GAMES > \NODRIVE.TXT'
  echo 'CTTY CON'
  statusto NODRIVE
)
boot narrow "${commands[@]}"
for i in "${!patterns[@]}"; do
  listed=$(dosfile narrow "L$i.TXT" | sed -n 's/^      C:\\P[0-9]*\\//p' | sort | tr '\n' ' ')
  deleted=$(for name in "${names[@]}"; do
    mdir -i "$work/narrow.img$part" -b "::/P$i/$name" >/dev/null 2>&1 || echo "$name"
  done | sort | tr '\n' ' ')
  [ "$listed" = "$deleted" ] || fail "for ${patterns[i]} VELGLIST.COM listed [$listed], DEL deleted [$deleted]"
done
for tag in NOPE NODRIVE; do
  [ "$(status narrow $tag)" = 2 ] || fail "VELGLIST.COM for $tag gave ERRORLEVEL '$(status narrow $tag)', not 2"
  [ -z "$(dosfile narrow $tag.TXT)" ] || fail "VELGLIST.COM for $tag listed: $(dosfile narrow $tag.TXT)"
done
grep -qxF 'Error: Cannot read the drive root Q:\: no such drive!' <(tr -d '\r' <"$work/narrow.serial") ||
  fail "VELGLIST.COM Q:\GAMES said: $(cat "$work/narrow.serial")"
makedrive bak <<'EOF'
ROOT.TXT
GAMES\
GAMES\A.BAK
GAMES\KEEP.TXT
GAMES\KEEN\
GAMES\KEEN\K.TXT
WORK\
WORK\OLD\
WORK\OLD\C.BAK
EOF
mapfile -t commands < <(
  echo 'PATH C:\VELGARIN\BIN'
  echo 'CD \VELGARIN'
  echo 'VELGLIST.COM *.BAK > \VELGARIN.TXT'
  echo 'VELGARIN.COM DEL ALLPATHS\*.BAK > NUL'
  echo 'CD \'
  echo 'COPY VELGARIN.BAT WRITTEN.BAT > NUL'
  echo 'CALL VELGARIN.BAT > NUL'
)
boot bak "${commands[@]}"
[ "$(dosfile bak WRITTEN.BAT)" = $'DEL C:\\GAMES\\*.BAK \nDEL C:\\WORK\\OLD\\*.BAK ' ] ||
  fail "the batch file of the narrowed listing holds: $(dosfile bak WRITTEN.BAT)"
absent bak GAMES/A.BAK
absent bak WORK/OLD/C.BAK
present bak ROOT.TXT
present bak GAMES/KEEP.TXT
present bak GAMES/KEEN/K.TXT

finish "all FreeDOS checks passed"

#!/usr/bin/env bash
# Installs the DOS package with FreeDOS 1.2's own installer, FDINST, in qemu, on a drive C: that
# holds a FreeDOS folder, by the commands of the manual's install section, then runs the manual's
# recipe with the installed programs from C:\ twice, removes the package with FDINST and checks
# that nothing of it is left and nothing else was touched. The commands are read from the manual,
# so that what it says is what runs.
# Usage: fdinst_test.sh SOURCEDIR [ZIP] (the package where it was made). Exits 77 (skipped) without
# the package, qemu, mtools, sfdisk, mkfs.fat, unzip or FreeDOS 1.2's floppy and runner (in
# $VELGARIN_SHARED/freedos, by default SOURCEDIR/../shared/freedos).
set -euo pipefail
export LC_ALL=C MTOOLS_SKIP_CHECK=1 PATH="$PATH:/usr/sbin:/sbin"
source=$1
zip=${2:-}
freedos=${VELGARIN_SHARED:-$source/../shared}/freedos
source "$(dirname "$0")/shelltest.sh"
[ -s "$zip" ] || skip "the DOS package was not made"
[ -s "$freedos/boot12.img" ] && [ -s "$freedos/dosrun12.sh" ] ||
  skip "FreeDOS 1.2's floppy boot12.img and dosrun12.sh are not in $freedos"
needtools qemu-system-i386 mcopy mmd mtype mdir sfdisk mkfs.fat unzip

# The display blocks of the DOS manual's install section as DOS reads them, a blank line after each.
blocks=$(awk '
  /^\.SH / { section = $2 }
  section != "INSTALLATION" { next }
  /^\.nf/ { shown = 1; next }
  /^\.fi/ { shown = 0; print ""; next }
  shown { gsub(/\\\(rs/, "\\"); gsub(/\\&/, ""); print }' "$source/doc/velgarin.1.in")
block() { awk -v RS= -v word="$1" 'index($0, word) { print; exit }' <<<"$blocks"; }
install=$(block 'FDINST INSTALL')
recipe=$(block ALLPATHS)
remove='FDINST REMOVE VELGARIN'
# FDINST refuses to run without DOSDIR and TEMP; the checks below look in C:\FDOS.
[ "$(tail -n 1 <<<"$install")" = 'FDINST INSTALL VELGARIN.ZIP' ] &&
  grep -qx 'SET DOSDIR=C:\\FDOS' <<<"$install" && grep -q '^SET TEMP=.' <<<"$install" ||
  fail "the manual's FreeDOS install is not SET DOSDIR=C:\\FDOS, SET TEMP and" \
    "FDINST INSTALL VELGARIN.ZIP: [$install]"
[ -n "$recipe" ] || fail "the manual's install section has no recipe"
# Both manuals in the package give those commands.
for manual in VELGARIN VELGLIST; do
  text=$(unzip -p "$zip" "DOC/VELGARIN/$manual.DOC" | tr -d '\r' | sed 's/^ *//')
  while IFS= read -r line; do
    grep -qxF "$line" <<<"$text" || fail "$manual.DOC does not give: $line"
  done <<<"$install"$'\n'"$recipe"
  tr -s '\n ' '  ' <<<"$text" | grep -qF "$remove" || fail "$manual.DOC does not give: $remove"
done

# Drive C: 65 cylinders of 16 heads and 63 sectors, one FAT16 partition from sector 63 whose end is
# written as 64/15/63 (as sfdisk does not), so that the kernel takes it without a warning. It holds
# the package as VELGARIN.ZIP, the recipe as RECIPE.BAT, backup files and a FreeDOS folder with
# another package's files.
image=$work/c.img
drive=$image@@32256
truncate -s $((65 * 16 * 63 * 512)) "$image"
echo 'start=63, type=6' | sfdisk -q "$image"
printf '\017\077\100' | dd of="$image" bs=1 seek=451 conv=notrunc status=none
mkfs.fat -F 16 --offset 63 -h 63 -g 16/63 "$image" $(((65 * 16 * 63 - 63) / 2)) >/dev/null
mcopy -i "$drive" "$zip" ::/VELGARIN.ZIP
sed 's/$/\r/' <<<"$recipe" >"$work/RECIPE.BAT"
mcopy -i "$drive" "$work/RECIPE.BAT" ::/RECIPE.BAT
mmd -i "$drive" ::/GAMES ::/GAMES/OLD ::/FDOS ::/FDOS/BIN ::/FDOS/APPINFO ::/FDOS/DOC \
  ::/FDOS/DOC/OTHER ::/FDOS/PACKAGES ::/FDOS/TEMP
for file in ROOT.BAK GAMES/A.BAK GAMES/KEEP.TXT GAMES/OLD/B.BAK FDOS/BIN/OTHER.COM \
  FDOS/BIN/OLD.BAK FDOS/APPINFO/OTHER.LSM FDOS/DOC/OTHER/OTHER.TXT FDOS/PACKAGES/OTHER.LST; do
  printf '%s\r\n' "$file" >"$work/file"
  mcopy -i "$drive" "$work/file" "::/$file"
done
drivetree() { mdir -/ -b -a -i "$drive" ::/ | sort; }
before=$(drivetree)

# FreeDOS as the floppy boots it keeps FDINST's settings on the floppy and its programs in A:\FDOS;
# DOSDIR and TEMP are cleared, so that only the manual's commands set them. The lines tagged @
# mark what follows them on COM1; @OK TAG says the command before ended with ERRORLEVEL 0.
ok() { echo "IF NOT ERRORLEVEL 1 ECHO @OK $1>COM1"; }
mapfile -t commands < <(
  echo 'SET FDNPKG.CFG=A:\FDOS\BIN\FDNPKG.CFG'
  echo 'SET PATH=C:\FDOS\BIN;A:\FDOS\BIN'
  echo 'SET DOSDIR='
  echo 'SET TEMP='
  echo 'ECHO @INSTALL>COM1'
  sed '$ s/$/ > COM1/' <<<"$install"
  ok INSTALL
  echo 'ECHO @INSTALLED>COM1'
  echo 'DIR /S /B /A C:\FDOS > COM1'
  echo 'CALL RECIPE.BAT'
  echo 'COPY VELGARIN.BAT FIRST.BAT > NUL'
  echo 'MD NEW'
  echo 'ECHO new > NEW\D.BAK'
  echo 'CALL RECIPE.BAT'
  echo 'ECHO @REMOVE>COM1'
  echo "$remove > COM1"
  ok REMOVE
)
serial=$work/serial
bash "$freedos/dosrun12.sh" "$image" "$(printf '%s\n' "${commands[@]}")" 90 >"$serial" ||
  fail "FreeDOS did not finish the commands (status $?): $(cat "$serial")"
section() { awk -v tag="@$1" '$0 == tag { shown = 1; next } /^@/ { shown = 0 } shown' "$serial"; }

# FDINST installed the package's files under C:\FDOS as the package lays them out, and said so.
entries=$(unzip -Z1 "$zip")
for tag in INSTALL REMOVE; do
  grep -qx "@OK $tag" "$serial" ||
    fail "FDINST $tag did not end with ERRORLEVEL 0: $(section "$tag")"
done
said="Package velgarin installed: $(wc -l <<<"$entries") files extracted, 0 errors."
section INSTALL | grep -qxF "$said" ||
  fail "FDINST INSTALL said: $(section INSTALL)"
# What C:\FDOS held, FDINST's record of the package's files, and each of them with the folders on
# its path.
expected=$( (
  grep '^::/FDOS/.' <<<"$before" | sed 's|/$||; s|^::/FDOS||'
  echo /PACKAGES/VELGARIN.LST
  while IFS= read -r entry; do
    path=
    IFS=/ read -ra parts <<<"$entry"
    for part in "${parts[@]}"; do
      path+=/$part
      echo "$path"
    done
  done <<<"$entries"
) | sed 's|^|C:/FDOS|; s|/|\\|g' | sort -u)
installed=$(section INSTALLED | sed 's/ *$//' | sort)
[ "$installed" = "$expected" ] ||
  fail "FDINST INSTALL put into C:\\FDOS: $installed"$'\n'"not: $expected"

# Both runs of the recipe from C:\ wrote their batch file (the second, with \VELGARIN.BAT in the
# root, ran the program, not the first's batch file) and ran it: every backup file is gone.
batch() { printf 'DEL C:\\%s*.BAK \n' '' FDOS\\ FDOS\\APPINFO\\ FDOS\\BIN\\ FDOS\\DOC\\ \
  FDOS\\DOC\\OTHER\\ FDOS\\DOC\\VELGARIN\\ FDOS\\PACKAGES\\ FDOS\\SOURCE\\ \
  FDOS\\SOURCE\\VELGARIN\\ FDOS\\TEMP\\ GAMES\\ GAMES\\OLD\\ "$@"; }
dosfile() { mtype -i "$drive" "::/$1" 2>/dev/null | tr -d '\r'; }
[ "$(dosfile FIRST.BAT)" = "$(batch)" ] ||
  fail "the first run's batch file holds: $(dosfile FIRST.BAT)"
[ "$(dosfile VELGARIN.BAT)" = "$(batch NEW\\)" ] ||
  fail "the second run's batch file holds: $(dosfile VELGARIN.BAT)"

# FDINST REMOVE left nothing of the package, not even its folders, and the drive holds what it
# held less the backup files, and what the recipe and this test wrote.
after=$(drivetree)
expected=$( (
  grep -v '\.BAK$' <<<"$before"
  printf '::/%s\n' FIRST.BAT VELGARIN.BAT VELGARIN.TXT NEW/
) | sort)
[ "$after" = "$expected" ] || fail "after FDINST REMOVE the drive differs from what it held:" \
  "$(diff <(echo "$expected") <(echo "$after"))"

finish "FDINST installed and removed the package, and the recipe ran from C:\\ twice"

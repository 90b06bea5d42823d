#!/usr/bin/env bash
# Runs batch files that velgarin wrote in a real DOS shell (DOSBox, headless) and checks on the host
# that the shell did what the user asked, in exactly the listed directories.
# Usage: dosbox_test.sh VELGARIN VELGLIST [VELGARIN.COM VELGLIST.COM]: with the DOS programs, DOS
# also writes the listing and the batch file itself. Exits 77 (skipped) when DOSBox is not
# installed.
set -euo pipefail
velgarin=$1
velglist=$2
velgarincom=${3:-}
velglistcom=${4:-}
if ! command -v dosbox >/dev/null 2>&1; then
  echo "dosbox is not installed: skipped"
  exit 77
fi

source "$(dirname "$0")/shelltest.sh"

# Makes a drive root in $work/$1 holding the tree given as host paths, one per line on standard
# input (a trailing / makes a folder).
maketree() {
  local root=$work/$1 entry
  mkdir -p "$root"
  while read -r entry; do
    case $entry in
      */) mkdir -p "$root/$entry" ;;
      *) mkdir -p "$root/$(dirname "$entry")" && echo "$entry" >"$root/$entry" ;;
    esac
  done
}

# Lets DOSBox run \VELGARIN.BAT with the drive root $1 mounted as C:, after the DOS commands
# given as further arguments.
rundos() {
  local name=$1
  shift
  dosbox386 "$work/home-$name" "$work/$name" "$@" 'COMMAND /C \VELGARIN.BAT'
}

# Runs velgarin in drive root $1 with the template that follows; it must exit with 2.
generate() {
  local name=$1 status=0
  shift
  VELGARIN_ROOT=$work/$name "$velgarin" "$@" >"$work/$name.out" || status=$?
  [ "$status" -eq 2 ] || fail "velgarin exited with $status for $name"
}

present() { [ -e "$work/$1" ] || fail "$1 should be there"; }
absent() { [ ! -e "$work/$1" ] || fail "$1 should be gone"; }

# Cleaning backup files: only the listed directories lose them, and a directory whose name holds
# % is cleaned while the one named the same without it is left alone.
maketree clean <<'EOF'
ROOT.BAK
GAMES/A.BAK
GAMES/KEEP.TXT
GAMES/DOOM/B.BAK
WORK/C.BAK
100%/D.BAK
100/E.BAK
EOF
printf '%s\r\n' 'Volume DOSDISK     created 03-14-1994 9:12a' 'Directory C:\' '      C:\ROOT.BAK' \
  'Directory C:\GAMES' '      C:\GAMES\A.BAK' '      C:\GAMES\KEEP.TXT' 'Directory C:\GAMES\DOOM' \
  '      C:\GAMES\DOOM\B.BAK' 'Directory C:\100%' '      C:\100%\D.BAK' >"$work/clean/velgarin.txt"
generate clean del 'ALLPATHS\*.BAK'
rundos clean
absent clean/ROOT.BAK
absent clean/GAMES/A.BAK
absent clean/GAMES/DOOM/B.BAK
absent clean/100%/D.BAK
present clean/GAMES/KEEP.TXT
present clean/WORK/C.BAK
present clean/100/E.BAK

# Runs a recipe of the docs as written, given on standard input, in a shell whose home is $work/$1
# and holds the built programs in ~/velgarin/build and the drive's folder ~/dos. DOSBox runs
# headless there, its output in ~/dosbox.log; one that would wait for ever fails after two minutes.
recipe() {
  local home=$work/$1
  mkdir -p "$home/velgarin/build" "$home/dos"
  cp "$velgarin" "$velglist" ${velgarincom:+"$velgarincom"} ${velglistcom:+"$velglistcom"} \
    "$home/velgarin/build/"
  # shellcheck disable=SC2016 # the function is the recipe shell's; timeout runs the real dosbox
  HOME=$home bash -u -c 'dosbox() {
      SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 dosbox "$@" \
        </dev/null >>"$HOME/dosbox.log" 2>&1 || echo "dosbox ended with $?" >>"$HOME/failed"
    }
    '"$(cat)" >"$home/recipe.log" 2>&1
  [ ! -e "$home/failed" ] || fail "DOSBox did not finish the recipe in $1: $(cat "$home/failed")"
}

# A drive that holds entries DOS shows by other names or the listing cannot name, in ~/dos of the
# home $1: DOSBox makes up X~1.BAK for X.BAKK and HIDDEN~1.BAK for .hidden.bak, and its wildcards
# match those, a host file named as a device, a link and a pipe (DEL *.* deletes nul, L.BAK and
# P.BAK). The names of tests/shortenednames.h are there too, each as it is and with .bak.
awkwarddrive() {
  local drive=$1/dos shortened entry
  maketree "$drive" <<'EOF2'
ROOT.BAK
My Docs/E.BAK
GAMES/A.BAK
GAMES/KEEP.TXT
GAMES/long name.txt
WORK/KEEP.BAK
WORK/X.BAKK
WORK/.hidden.bak
WORK/long name.bak
WORK/OLD/C.BAK
NAMES/N.BAK
LINKS/KEEP.BAK
EOF2
  ln -s KEEP.BAK "$work/$drive/LINKS/L.BAK"
  mkfifo "$work/$drive/LINKS/P.BAK"
  sed -n 's/^ *{"\(.*\)", \(true\|false\)},$/\1/p' "$(dirname "$0")/shortenednames.h" >"$work/$1.names"
  [ -s "$work/$1.names" ] || fail "no names read from shortenednames.h"
  while read -r shortened; do
    for entry in "$(printf '%b' "$shortened")" "$(printf '%b' "$shortened").bak"; do
      echo x >"$work/$drive/NAMES/$entry"
    done
  done <"$work/$1.names"
  (cd "$work/$drive" && find . ! -type d | sort) >"$work/$1.before"
}

# After a recipe on awkwarddrive $1: the batch file's messages are in the log, and every file the
# batch file deleted is named in the listing.
onlylisteddeleted() {
  local drive=$work/$1/dos path dos
  grep -qF 'DEL C:\WORK\OLD\*.BAK' "$drive/VELGARIN.LOG" ||
    fail "the log of $1 holds: $(cat "$drive/VELGARIN.LOG")"
  while read -r path; do
    dos=${path#./}
    dos="      C:\\${dos//\//\\}"
    grep -qxF "${dos^^}"$'\r' "$drive/velgarin.txt" ||
      fail "the batch file of $1 deleted ${path#./}, which its listing does not name"
  done < <(cd "$drive" && find . ! -type d | sort | comm -23 "$work/$1.before" -)
  absent "$1/dos/WORK/OLD/C.BAK"
  present "$1/dos/WORK/KEEP.BAK"
  present "$1/dos/NAMES/N.BAK"
  present "$1/dos/My Docs/E.BAK"
  present "$1/dos/LINKS/KEEP.BAK"
}

# The README's whole way as written, with its pattern: the host's listing and batch file, then
# DOSBox with the -c commands it gives.
awkwarddrive home-whole
recipe home-whole <<'RECIPE'
cd ~/dos
~/velgarin/build/velglist '*.BAK' > velgarin.txt
~/velgarin/build/velgarin del 'ALLPATHS\*.BAK'
dosbox -c 'MOUNT C .' -c C: \
  -c 'COMMAND /C VELGARIN.BAT > VELGARIN.LOG' -c EXIT
RECIPE
onlylisteddeleted home-whole
absent home-whole/dos/ROOT.BAK
absent home-whole/dos/GAMES/A.BAK
present home-whole/dos/GAMES/KEEP.TXT

# The manual pages' example as written, without a pattern, with the programs on the PATH as
# installed: the whole drive's listing, the batch file, DOSBox.
awkwarddrive home-manual
recipe home-manual <<'RECIPE'
cd ~/dos
PATH=~/velgarin/build:$PATH
velglist > velgarin.txt
velgarin del 'ALLPATHS\*.BAK'
dosbox -c 'MOUNT C .' -c C: \
  -c 'COMMAND /C VELGARIN.BAT > VELGARIN.LOG' -c EXIT
RECIPE
onlylisteddeleted home-manual
# Without a pattern any wildcard may reach MYDOCS~1 in the root and LONGNA~1.TXT in GAMES: both
# are left out.
present home-manual/dos/ROOT.BAK
present home-manual/dos/GAMES/A.BAK

# Making a folder in every listed directory, the root included (C:\ and \OLD give C:\OLD).
maketree make <<'EOF'
GAMES/
WORK/
TOOLS/
EOF
printf 'Directory C:\\\r\nDirectory C:\\GAMES\r\nDirectory C:\\WORK\r\n' >"$work/make/velgarin.txt"
generate make md 'ALLPATHS\OLD'
rundos make
present make/OLD
present make/GAMES/OLD
present make/WORK/OLD
absent make/TOOLS/OLD

# A host folder really named PROGRA~1 beside Program Files: DOSBox makes up PROGRA~1 for the long
# name too, numbering in the order it reads the host's folder, so the real one is shown as PROGRA~2
# or shares its name. The host's velglist leaves it out, and the batch file touches neither. In DOS
# the names are DOS's own: velglist.com lists LONGNA~1 beside a name DOS would not allow.
maketree alias <<'EOF'
PROGRA~1/B.BAK
Program Files/A.BAK
MYDOCS~1/D.BAK
my docs/C.BAK
DOS/E.BAK
OWN/Long Name/F.TXT
OWN/A+B/
EOF
status=0
VELGARIN_ROOT=$work/alias "$velglist" >"$work/alias.txt" 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "velglist exited with $status for the tree with made-up names"
! grep -q '~' "$work/alias.txt" || fail "the host listing names a made-up name: $(grep '~' "$work/alias.txt")"
mv "$work/alias.txt" "$work/alias/velgarin.txt"
generate alias del 'ALLPATHS\*.BAK'
if [ -n "$velglistcom" ]; then
  cp "$velglistcom" "$work/alias/VELGLIST.COM"
  mkdir "$work/alias/OUT"
  rundos alias 'VELGLIST > \OUT\LIST.TXT'
  # DOS itself does not know the real PROGRA~1 by that name.
  ! grep -q 'PROGRA~1\\B\.BAK' "$work/alias/OUT/LIST.TXT" ||
    fail "DOSBox shows PROGRA~1 as it is beside Program Files: $(cat "$work/alias/OUT/LIST.TXT")"
  grep -q 'C:\\OWN\\LONGNA~1\\F\.TXT' "$work/alias/OUT/LIST.TXT" ||
    fail "velglist.com left out a name DOS made: $(cat "$work/alias/OUT/LIST.TXT")"
else
  rundos alias
fi
present alias/PROGRA~1/B.BAK
present "alias/Program Files/A.BAK"
present alias/MYDOCS~1/D.BAK
present "alias/my docs/C.BAK"
absent alias/DOS/E.BAK

# DOS writes the batch file too: velgarin.com, run inside DOSBox, cleans the listed directories,
# and only those.
if [ -n "$velgarincom" ]; then
  maketree com <<'EOF'
ROOT.BAK
GAMES/A.BAK
GAMES/DOOM/B.BAK
WORK/C.BAK
EOF
  cp "$velgarincom" "$work/com/VELGARIN.COM"
  printf 'Directory C:\\\r\nDirectory C:\\GAMES\\DOOM\r\n' >"$work/com/VELGARIN.TXT"
  rundos com 'VELGARIN DEL ALLPATHS\*.BAK > ECHO.TXT' 'IF ERRORLEVEL 2 ECHO S > STATUS.TXT'
  [ -s "$work/com/STATUS.TXT" ] || fail "velgarin.com did not end with ERRORLEVEL 2"
  absent com/ROOT.BAK
  absent com/GAMES/DOOM/B.BAK
  present com/GAMES/A.BAK
  present com/WORK/C.BAK
fi

# Folders named as DOS devices: COPY into C:\T\EMMXXXX0 would copy into DOSBox's EMS device ("1
# File(s) copied") and MOVE would lose the file. velgarin and velgarin.com leave such records out
# (status 1) and write the others: the host by the names DOSBox and the common drivers load, DOS
# also by those on its device chain. DEV.COM stays resident with a character device QQDEV$$1
# linked in after NUL (int 21h function 52h, the NUL header at 22h; a header with the next
# pointer, the attribute 8000h and the name), which only the chain tells velgarin.com of:
#   mov ah, 52h; int 21h; mov ax, es:[bx+22h]; mov [124h], ax; mov ax, es:[bx+24h]; mov [126h], ax
#   mov word es:[bx+22h], 124h; mov es:[bx+24h], cs; mov dx, 20h; mov ax, 3100h; int 21h
#   dw 0, 0, 8000h, 0, 0; db 'QQDEV$$1'
mkdir -p "$work/devices/T/GOOD"
echo F >"$work/devices/F.TXT"
printf 'Directory C:\\T\\GOOD\r\nDirectory C:\\T\\EMMXXXX0\r\nDirectory C:\\T\\MSCD001\r\nDirectory C:\\T\\QQDEV$$1\r\n' \
  >"$work/devices/velgarin.txt"
status=0
VELGARIN_ROOT=$work/devices "$velgarin" copy 'C:\F.TXT' ALLPATHS >/dev/null 2>"$work/devices.err" ||
  status=$?
[ "$status" -eq 1 ] || fail "velgarin exited with $status for folders named as devices"
grep -q 'EMMXXXX0: the name of a DOS device' "$work/devices.err" ||
  fail "velgarin did not name the device: $(cat "$work/devices.err")"
[ "$(tr -d '\r' <"$work/devices/velgarin.bat")" = "$(printf 'COPY C:\\F.TXT C:\\T\\GOOD \nCOPY C:\\F.TXT C:\\T\\QQDEV$$1 ')" ] ||
  fail "velgarin wrote for folders named as devices: $(cat "$work/devices/velgarin.bat")"
if [ -n "$velgarincom" ]; then
  rm "$work/devices/velgarin.bat"
  mv "$work/devices/velgarin.txt" "$work/devices/VELGARIN.TXT"
  cp "$velgarincom" "$work/devices/VELGARIN.COM"
  printf '\xb4\x52\xcd\x21\x26\x8b\x47\x22\xa3\x24\x01\x26\x8b\x47\x24\xa3\x26\x01\x26\xc7\x47\x22\x24\x01\x26\x8c\x4f\x24\xba\x20\x00\xb8\x00\x31\xcd\x21\x00\x00\x00\x00\x00\x80\x00\x00\x00\x00QQDEV$$1' \
    >"$work/devices/DEV.COM"
  dosbox386 "$work/home-devices" "$work/devices" 'VELGARIN.COM COPY C:\F.TXT ALLPATHS > ONE.OUT' \
    'IF ERRORLEVEL 1 ECHO S > ONE1.ST' 'IF ERRORLEVEL 2 ECHO S > ONE2.ST' 'COPY VELGARIN.BAT ONE.BAT' \
    DEV 'VELGARIN.COM COPY C:\F.TXT ALLPATHS > TWO.OUT' 'IF ERRORLEVEL 1 ECHO S > TWO1.ST' \
    'IF ERRORLEVEL 2 ECHO S > TWO2.ST'
  for run in ONE TWO; do
    if [ ! -s "$work/devices/${run}1.ST" ] || [ -s "$work/devices/${run}2.ST" ]; then
      fail "velgarin.com did not end with ERRORLEVEL 1 for folders named as devices ($run)"
    fi
  done
  [ "$(tr -d '\r' <"$work/devices/ONE.BAT")" = "$(printf 'COPY C:\\F.TXT C:\\T\\GOOD \nCOPY C:\\F.TXT C:\\T\\QQDEV$$1 ')" ] ||
    fail "velgarin.com wrote for folders named as devices: $(cat "$work/devices/ONE.BAT")"
  [ "$(tr -d '\r' <"$work/devices/VELGARIN.BAT")" = "$(printf 'COPY C:\\F.TXT C:\\T\\GOOD ')" ] ||
    fail "velgarin.com wrote with QQDEV\$\$1 loaded: $(cat "$work/devices/VELGARIN.BAT")"
fi

# A listing as a disk check that writes each message with its terminating zero byte leaves it:
# zero bytes frame every line, the volume label is listed as a file, the folders come in disk
# order with each folder's files after its subfolders. Every listed folder is cleaned, by the
# host's batch file and by the one velgarin.com writes in DOS, and the folder a path cut by a zero
# byte would name (GAMES\SA for GAMES\SA, a zero byte, VES) is left alone.
zerotree() {
  rm -rf "$work/zero"
  maketree zero <<'EOF'
ROOT.BAK
GAMES/A.BAK
GAMES/SA/KEEP.BAK
GAMES/SAVES/KEEP.BAK
GAMES/DOOM/B.BAK
UTIL/C.BAK
EOF
  local line
  for line in 'Volume DOSDISK created 12-25-1987 10:00a' 'Directory C:\' 'Directory C:\GAMES' \
    'Directory C:\GAMES\DOOM' '      C:\GAMES\DOOM\B.BAK' '      C:\GAMES\A.BAK' \
    'Directory C:\UTIL' '      C:\UTIL\C.BAK' '      C:\DOSDISK' '      C:\ROOT.BAK'; do
    printf '\0%s\0\r\n' "$line"
  done >"$work/zero/$1"
  printf '\0Directory C:\\GAMES\\SA\0VES\0\r\n' >>"$work/zero/$1"
}
zerocleaned() {
  absent zero/ROOT.BAK
  absent zero/GAMES/A.BAK
  absent zero/GAMES/DOOM/B.BAK
  absent zero/UTIL/C.BAK
  present zero/GAMES/SA/KEEP.BAK
  present zero/GAMES/SAVES/KEEP.BAK
}
zerotree velgarin.txt
status=0
VELGARIN_ROOT=$work/zero "$velgarin" del 'ALLPATHS\*.BAK' >"$work/zero.out" 2>"$work/zero.err" ||
  status=$?
[ "$status" -eq 1 ] || fail "velgarin exited with $status for the zero-framed listing"
grep -q 'Record 5 left out: a zero byte cuts the path' "$work/zero.err" ||
  fail "the cut path was not named: $(cat "$work/zero.err")"
rundos zero
zerocleaned
if [ -n "$velgarincom" ]; then
  zerotree VELGARIN.TXT
  cp "$velgarincom" "$work/zero/VELGARIN.COM"
  rundos zero 'VELGARIN DEL ALLPATHS\*.BAK > ECHO.TXT'
  zerocleaned
fi

# The documented call in DOSBox's shell: the package's BIN on the PATH, VELGARIN.COM run twice from
# C:\ writes the second batch file (freedos_test.sh tries the same in FreeCOM, where the bare name
# would run the first one). The batch file, run from the root as VELGARIN.BAT, does its work.
if [ -n "$velgarincom" ]; then
  maketree name <<'EOF'
GAMES/A.BAK
EOF
  mkdir -p "$work/name/VELGARIN/BIN"
  cp "$velgarincom" "$work/name/VELGARIN/BIN/VELGARIN.COM"
  printf 'Directory C:\\\r\nDirectory C:\\GAMES\r\n' >"$work/name/VELGARIN.TXT"
  dosbox386 "$work/home-name" "$work/name" 'PATH Z:\;C:\VELGARIN\BIN' \
    'VELGARIN.COM ECHO ONE ALLPATHS > ONE.OUT' 'VELGARIN.COM DIR ALLPATHS > TWO.OUT' \
    'IF ERRORLEVEL 2 ECHO S > STATUS.TXT' 'COPY VELGARIN.BAT TWO.BAT' \
    'VELGARIN.COM DEL ALLPATHS\*.BAK > FOUR.OUT' 'CALL VELGARIN.BAT'
  [ -s "$work/name/STATUS.TXT" ] || fail "the second VELGARIN.COM did not end with ERRORLEVEL 2"
  two=$(printf 'DIR C:\\ \r\nDIR C:\\GAMES \r\n')
  [ "$(cat "$work/name/TWO.BAT")" = "$two" ] ||
    fail "the second VELGARIN.COM wrote: $(cat "$work/name/TWO.BAT")"
  absent name/GAMES/A.BAK
fi

# A command cut before it arrives: a child shell (COMMAND /C) or LOADFIX given a line longer than
# DOSBox's 126 characters hands velgarin.com the rest of its own cut tail, and velgarin.com wrote
# DEL C:\GAMES\* from a cut DEL ALLPATHS\*.BAK, or cut lines from respaced or quoted words. DOSBox's
# LOADFIX also doubles the last word of any command it starts. Each line, in a batch file run with
# CALL over an old \VELGARIN.BAT, leaves that one as it was; a child shell with a short command and
# a batch line write the batch file.
if [ -n "$velgarincom" ]; then
  mkdir -p "$work/cut/GAMES"
  cp "$velgarincom" "$work/cut/VELGARIN.COM"
  printf 'Directory C:\\GAMES\r\n' >"$work/cut/VELGARIN.TXT"
  printf 'OLD\r\n' >"$work/cut/OLD.BAT"
  words=$(printf 'W%03d ' $(seq 1 29))
  words=${words% }
  spaces=$(printf '%96s' '')
  cutlines=("COMMAND /C VELGARIN.COM ECHO $words ALLPATHS"
    "COMMAND /C VELGARIN.COM  ECHO  ${words// /  }  ALLPATHS"
    "COMMAND /C VELGARIN.COM ECHO \"$words\" ALLPATHS"
    "COMMAND /C VELGARIN.COM DEL${spaces}ALLPATHS\\*.BAK"
    "COMMAND /C C:\\VELGARIN.COM DEL${spaces:3}ALLPATHS\\*.BAK"
    "LOADFIX C:\\VELGARIN.COM ECHO ${words:0:74} XXXXXXXXXXXXXX DEL ALLPATHS\\*.BAK"
    'LOADFIX C:\VELGARIN.COM ECHO ONE ALLPATHS')
  # STARTER.COM runs C:\VELGARIN.COM with the tail in its own prefix, as FreeCOM hands on the tail
  # it builds there: the program finds its own tail in its starter's, and the starter's line held
  # its name (C:\STARTER.COM, 14 characters), a switch, the program's name (15) and that tail,
  # so 92 characters are taken and 93 refused:
  #   mov bx, 100h; mov ah, 4Ah; int 21h; mov sp, 0FFEh; mov [13Dh], cs; mov [141h], cs
  #   mov [145h], cs; mov dx, 129h; mov bx, 139h; mov ax, 4B00h; int 21h; mov ah, 4Dh; int 21h
  #   mov ah, 4Ch; int 21h; db 'C:\VELGARIN.COM', 0; dw 0, 80h, 0, 5Ch, 0, 6Ch, 0
  printf '\xbb\x00\x01\xb4\x4a\xcd\x21\xbc\xfe\x0f\x8c\x0e\x3d\x01\x8c\x0e\x41\x01\x8c\x0e\x45\x01\xba\x29\x01\xbb\x39\x01\xb8\x00\x4b\xcd\x21\xb4\x4d\xcd\x21\xb4\x4c\xcd\x21C:\\VELGARIN.COM\x00\x00\x00\x80\x00\x00\x00\x5c\x00\x00\x00\x6c\x00\x00\x00' \
    >"$work/cut/STARTER.COM"
  filled() { # ECHO W001 ... and X's, a tail of $1 characters
    local tail=" ECHO" i=1
    while [ $((${#tail} + 5)) -lt "$1" ]; do
      tail+=$(printf ' W%03d' $i)
      i=$((i + 1))
    done
    echo "$tail $(printf '%*s' $(($1 - ${#tail} - 1)) '' | tr ' ' X)"
  }
  cutlines+=("STARTER$(filled 93)" "STARTER$(filled 110)")
  wholelines=('COMMAND /C VELGARIN.COM DEL ALLPATHS\*.BAK' 'VELGARIN.COM ECHO "TWO  THREE" ALLPATHS'
    "STARTER$(filled 92)")
  written=('DEL C:\GAMES\*.BAK ' 'ECHO TWO  THREE C:\GAMES ' "$(filled 92 | cut -c2-) ")
  commands=()
  lines=("${cutlines[@]}" "${wholelines[@]}")
  for i in "${!lines[@]}"; do
    printf '%s\r\n' "${lines[i]}" >"$work/cut/ROW$i.BAT"
    commands+=('COPY OLD.BAT VELGARIN.BAT > NUL' "CALL ROW$i.BAT > ROW$i.OUT" "COPY VELGARIN.BAT AFTER$i.BAT > NUL")
  done
  dosbox386 "$work/home-cut" "$work/cut" "${commands[@]}"
  for i in "${!cutlines[@]}"; do
    [ "$(cat "$work/cut/AFTER$i.BAT")" = "$(printf 'OLD\r')" ] ||
      fail "${cutlines[i]} (${#cutlines[i]} characters) wrote: $(cat "$work/cut/AFTER$i.BAT")"
  done
  for i in "${!wholelines[@]}"; do
    after=$work/cut/AFTER$((i + ${#cutlines[@]})).BAT
    [ "$(tr -d '\r' <"$after")" = "${written[i]}" ] || fail "${wholelines[i]} wrote: $(cat "$after")"
  done
fi

# DOS lists the drive too: velglist.com writes the same bytes as the host's velglist on a drive
# of names DOS shows as they are.
if [ -n "$velglistcom" ]; then
  maketree same <<'EOF'
autoexec.bat
Games/Doom/DOOM.EXE
Games/Doom/doom1.wad
Games/keen/
Games/readme.txt
A-B_C.$X/deep/er/than/that/FILE
EMPTY/
OUT/
EOF
  cp "$velglistcom" "$work/same/VELGLIST.COM"
  : >"$work/same/OUT/LIST.TXT"
  status=0
  VELGARIN_ROOT=$work/same "$velglist" >"$work/same-host.txt" || status=$?
  [ "$status" -eq 0 ] || fail "velglist exited with $status for the 8.3 tree"
  rundos same 'VELGLIST > \OUT\LIST.TXT' 'VELGLIST /? > \HELP.TXT'
  cmp "$work/same/OUT/LIST.TXT" "$work/same-host.txt" ||
    fail "velglist.com and velglist differ: $(diff "$work/same/OUT/LIST.TXT" "$work/same-host.txt")"
  head -n 1 "$work/same/HELP.TXT" | grep -q '^Usage: VELGLIST.COM \[FOLDER\] \[PATTERN\] > \\VELGARIN.TXT' ||
    fail "VELGLIST /? printed: $(cat "$work/same/HELP.TXT")"
fi

# A folder to start from and a pattern, in DOS as on the host: velglist.com, run from drive D:
# on the tree of drive C:, writes the host's velglist's bytes and exits with its status for each
# case of the table, and lists from a folder of the drive its folder word names.
if [ -n "$velglistcom" ]; then
  maketree narrow <<'EOF'
ROOT.BAK
README.TXT
games/A.BAK
games/KEEP.TXT
games/Doom/b.bak
games/KEEN/OLD/C.BAK
WORK/SAVE.GAM
WORK/SAVE1.GAM
WORK/SAVE12.GAM
EOF
  maketree other <<'EOF'
GAMES/X.BAK
GAMES/Y.TXT
EOF
  mkdir -p "$work/prog"
  cp "$velglistcom" "$work/prog/VELGLIST.COM"
  cases=('' '\GAMES' 'C:\games\' '\GAMES\KEEN\OLD' '*.BAK' '\GAMES *.bak' '*.BAK \GAMES'
    'c:\ SAVE?.*' '\GAMES *.ZIP' '\A \B' '*.A *.B' '\NOPE' '\GAMES\KEEP.TXT' 'GAMES\' '\\GAMES'
    '*.BAKX' 'NUL.*' 'Q:\GAMES' '/GAMES' 'C:/GAMES')
  commands=()
  for i in "${!cases[@]}"; do
    # DOSBox's shell makes the file of a redirection even where IF does not run the command.
    commands+=("D:\\VELGLIST.COM ${cases[i]} > D:\\L$i.TXT" "IF ERRORLEVEL 1 ECHO S > D:\\A$i.TXT"
      "IF ERRORLEVEL 2 ECHO S > D:\\B$i.TXT")
  done
  dosbox386 "$work/home-narrow" "$work/narrow" "MOUNT D \"$work/prog\"" "MOUNT E \"$work/other\"" \
    "${commands[@]}" 'D:\VELGLIST.COM E:\GAMES *.BAK > D:\OTHER.TXT'
  for i in "${!cases[@]}"; do
    status=0
    # shellcheck disable=SC2086 # the words of a case are split as DOS splits them
    VELGARIN_ROOT=$work/narrow "$velglist" ${cases[i]} >"$work/narrow-host.txt" 2>/dev/null ||
      status=$?
    cmp -s "$work/prog/L$i.TXT" "$work/narrow-host.txt" ||
      fail "VELGLIST ${cases[i]} wrote: $(cat "$work/prog/L$i.TXT"), the host's: $(cat "$work/narrow-host.txt")"
    dosstatus=0
    [ ! -s "$work/prog/A$i.TXT" ] || dosstatus=1
    [ ! -s "$work/prog/B$i.TXT" ] || dosstatus=2
    [ "$dosstatus" = "$status" ] || fail "VELGLIST ${cases[i]} exited with $dosstatus, the host's with $status"
  done
  [ "$(cat "$work/prog/L9.TXT" "$work/prog/L15.TXT")" = "" ] || fail "a refused word wrote a listing"
  cmp -s "$work/prog/OTHER.TXT" <(printf 'Directory E:\\GAMES\r\n      E:\\GAMES\\X.BAK\r\n') ||
    fail "VELGLIST E:\\GAMES *.BAK wrote: $(cat "$work/prog/OTHER.TXT")"
fi

# velglist.com's patterns match as DOS's own directory search does: for each pattern, DEL deletes
# in DOS exactly the files velglist.com listed for it, in a folder of names that tell the rules
# apart.
if [ -n "$velglistcom" ]; then
  patterns=('*' '*.' '???' '?.*' 'A?C' 'SAVE?.*' 'A*B.TXT' '*.B*' '*.BAK' 'README')
  commands=()
  for i in "${!patterns[@]}"; do
    mkdir -p "$work/search/P$i"
    for name in README README.TXT A.BAK OLD.BA SAVE.GAM SAVE1.GAM SAVE12.GAM AXYZ.TXT B.TXT ABC AC \
      X.B; do
      echo x >"$work/search/P$i/$name"
    done
    commands+=("VELGLIST.COM \\P$i ${patterns[i]} > \\L$i.TXT" "DEL \\P$i\\${patterns[i]}")
  done
  cp "$velglistcom" "$work/search/VELGLIST.COM"
  rundos search "${commands[@]}"
  for i in "${!patterns[@]}"; do
    listed=$(tr -d '\r' <"$work/search/L$i.TXT" | sed -n 's/^      C:\\P[0-9]*\\//p' | sort | tr '\n' ' ')
    deleted=$(for name in README README.TXT A.BAK OLD.BA SAVE.GAM SAVE1.GAM SAVE12.GAM AXYZ.TXT \
      B.TXT ABC AC X.B; do [ -e "$work/search/P$i/$name" ] || echo "$name"; done | sort | tr '\n' ' ')
    [ "$listed" = "$deleted" ] ||
      fail "for ${patterns[i]} VELGLIST.COM listed [$listed], DEL deleted [$deleted]"
  done
fi

# The narrowed listing the whole way in DOS: VELGLIST *.BAK lists only the folders holding a .BAK,
# and the batch file VELGARIN.COM writes from it has no line for any other folder.
if [ -n "$velgarincom" ] && [ -n "$velglistcom" ]; then
  maketree bak <<'EOF'
ROOT.TXT
GAMES/A.BAK
GAMES/KEEP.TXT
GAMES/DOOM/B.BAK
GAMES/KEEN/K.TXT
WORK/W.TXT
WORK/OLD/C.BAK
EOF
  cp "$velgarincom" "$work/bak/VELGARIN.COM"
  cp "$velglistcom" "$work/bak/VELGLIST.COM"
  rundos bak 'VELGLIST.COM *.BAK > \VELGARIN.TXT' 'VELGARIN.COM DEL ALLPATHS\*.BAK > ECHO.TXT' \
    'COPY VELGARIN.BAT WRITTEN.BAT'
  cmp -s "$work/bak/WRITTEN.BAT" \
    <(printf 'DEL C:\\GAMES\\*.BAK \r\nDEL C:\\GAMES\\DOOM\\*.BAK \r\nDEL C:\\WORK\\OLD\\*.BAK \r\n') ||
    fail "VELGARIN.COM wrote from the narrowed listing: $(cat "$work/bak/WRITTEN.BAT")"
  absent bak/GAMES/A.BAK
  absent bak/GAMES/DOOM/B.BAK
  absent bak/WORK/OLD/C.BAK
  present bak/ROOT.TXT
  present bak/GAMES/KEEP.TXT
  present bak/GAMES/KEEN/K.TXT
  present bak/WORK/W.TXT
fi

# Where no disk check is, the whole way in DOS: velglist.com lists a drive whose host names DOS
# knows only by short names, velgarin.com writes the batch file, and the batch file cleans every
# folder, those with long host names included, and nothing else.
if [ -n "$velgarincom" ] && [ -n "$velglistcom" ]; then
  maketree long <<'EOF'
ROOT.BAK
ROOT.TXT
My/A.BAK
My Docs/B.BAK
My Docs/KEEP.TXT
games/C.BAK
games/Deeper Still/D.BAK
LongDirectoryName/E.BAK
LongDirectoryName/F.BAK.TXT
EOF
  cp "$velgarincom" "$work/long/VELGARIN.COM"
  cp "$velglistcom" "$work/long/VELGLIST.COM"
  rundos long 'VELGLIST > \VELGARIN.TXT' 'IF ERRORLEVEL 1 ECHO S > LSTATUS.TXT' \
    'VELGARIN DEL ALLPATHS\*.BAK > ECHO.TXT'
  [ ! -s "$work/long/LSTATUS.TXT" ] || fail "velglist.com did not end with ERRORLEVEL 0"
  absent long/ROOT.BAK
  absent long/My/A.BAK
  absent "long/My Docs/B.BAK"
  absent long/games/C.BAK
  absent "long/games/Deeper Still/D.BAK"
  absent long/LongDirectoryName/E.BAK
  present long/ROOT.TXT
  present "long/My Docs/KEEP.TXT"
  present long/LongDirectoryName/F.BAK.TXT
fi

# doc/dosbox.md's listing made in DOSBox as written: the programs in a folder of their own, the
# commands in a batch file run with CALL (run without it, DOSBox would wait for ever), on a drive
# of long host names. Every folder holding a backup is cleaned, by the short names DOSBox gives,
# and nothing else.
if [ -n "$velgarincom" ] && [ -n "$velglistcom" ]; then
  maketree home-indos/dos <<'EOF'
ROOT.BAK
My Docs/B.BAK
My Docs/KEEP.TXT
games/C.BAK
games/Deeper Still/D.TXT
EOF
  recipe home-indos <<'RECIPE'
cd ~/dos
mkdir -p VELGARIN/BIN
cp ~/velgarin/build/velgarin.com ~/velgarin/build/velglist.com VELGARIN/BIN
cat > RUN.BAT <<'EOF'
PATH Z:\;C:\VELGARIN\BIN
CD \VELGARIN
VELGLIST.COM *.BAK > \VELGARIN.TXT
VELGARIN.COM DEL ALLPATHS\*.BAK
CD \
COMMAND /C VELGARIN.BAT > VELGARIN.LOG
EOF
dosbox -c 'MOUNT C .' -c C: -c 'CALL RUN.BAT' -c EXIT
RECIPE
  grep -qF 'DEL C:\MYDOCS~1\*.BAK' "$work/home-indos/dos/VELGARIN.LOG" ||
    fail "doc/dosbox.md's log holds: $(cat "$work/home-indos/dos/VELGARIN.LOG")"
  absent home-indos/dos/ROOT.BAK
  absent "home-indos/dos/My Docs/B.BAK"
  absent home-indos/dos/games/C.BAK
  present "home-indos/dos/My Docs/KEEP.TXT"
  present "home-indos/dos/games/Deeper Still/D.TXT"
fi

# A redirection in the template goes into every batch line, from the host's velgarin and from DOS's.
mkdir -p "$work/redirect/GAMES"
printf 'Directory C:\\\r\nDirectory C:\\GAMES\r\n' >"$work/redirect/velgarin.txt"
generate redirect echo ALLPATHS '>>' '\HOST.LOG'
if [ -n "$velgarincom" ]; then
  cp "$velgarincom" "$work/redirect/VELGARIN.COM"
  rundos redirect 'CALL \VELGARIN.BAT' 'VELGARIN ECHO ALLPATHS ">>" \DOS.LOG > ECHO.TXT'
else
  rundos redirect
fi
for log in HOST.LOG ${velgarincom:+DOS.LOG}; do
  [ "$(tr -d '\r ' <"$work/redirect/$log")" = "$(printf 'C:\\\nC:\\GAMES')" ] ||
    fail "the batch lines did not append to $log: $(cat -A "$work/redirect/$log" 2>&1)"
done

# A sole /?, --help or --version is answered in DOS by both programs and writes no batch file.
if [ -n "$velgarincom" ] && [ -n "$velglistcom" ]; then
  mkdir -p "$work/help"
  cp "$velgarincom" "$work/help/VELGARIN.COM"
  cp "$velglistcom" "$work/help/VELGLIST.COM"
  printf 'Directory C:\\\r\n' >"$work/help/VELGARIN.TXT"
  rundos help 'VELGARIN --help > GH.TXT' 'VELGARIN --version > GV.TXT' 'VELGLIST --help > LH.TXT' \
    'VELGLIST /? > LQ.TXT' 'VELGLIST --version > LV.TXT'
  absent help/VELGARIN.BAT
  for f in GH LH LQ; do
    grep -q '^Usage: VEL' "$work/help/$f.TXT" || fail "$f.TXT holds no usage: $(cat "$work/help/$f.TXT")"
    # An 80-column screen shows every line whole.
    if tr -d '\r' <"$work/help/$f.TXT" | grep -n '.\{80\}'; then
      fail "$f.TXT has lines of 80 characters or more"
    fi
  done
  grep -q '^velgarin [0-9]' "$work/help/GV.TXT" || fail "VELGARIN --version: $(cat "$work/help/GV.TXT")"
  grep -q '^velglist [0-9]' "$work/help/LV.TXT" || fail "VELGLIST --version: $(cat "$work/help/LV.TXT")"
fi

# doc/dosbox.md's disk image as written: a partitioned FAT16 image that DOSBox mounts, listed and
# cleaned inside, read back with mtools.
if [ -n "$velgarincom" ] && [ -n "$velglistcom" ] && command -v sfdisk >/dev/null 2>&1 &&
  command -v mkfs.fat >/dev/null 2>&1 && command -v mcopy >/dev/null 2>&1; then
  maketree home-image/dos/DRIVE <<'EOF'
ROOT.BAK
GAMES/A.BAK
GAMES/KEEP.TXT
GAMES/DOOM/B.BAK
EOF
  recipe home-image <<'RECIPE'
cd ~/dos
cp ~/velgarin/build/velgarin.com ~/velgarin/build/velglist.com .
truncate -s $((512*63*16*32)) drive.img
echo 'start=63, type=6' | sfdisk drive.img
mkfs.fat -F 16 --offset 63 -h 63 drive.img $(((32*16*63-63)/2))
mcopy -i drive.img@@32256 -s DRIVE/* ::/
dosbox -c 'MOUNT C .' \
  -c 'IMGMOUNT D C:\DRIVE.IMG -t hdd -fs fat -size 512,63,16,32' -c D: \
  -c 'C:\VELGLIST.COM *.BAK > \VELGARIN.TXT' \
  -c 'C:\VELGARIN.COM DEL ALLPATHS\*.BAK' \
  -c 'COMMAND /C \VELGARIN.BAT > C:\VELGARIN.LOG' -c EXIT
mdir -i drive.img@@32256 -/ ::/
RECIPE
  grep -qF 'DEL D:\GAMES\DOOM\*.BAK' "$work/home-image/dos/VELGARIN.LOG" ||
    fail "the image's log holds: $(cat "$work/home-image/dos/VELGARIN.LOG")"
  grep -q 'KEEP *TXT' "$work/home-image/recipe.log" ||
    fail "mdir showed: $(cat "$work/home-image/recipe.log")"
  left=$(mdir -i "$work/home-image/dos/drive.img@@32256" -/ -b ::/ | tr -d '\r' | sort | tr '\n' ' ')
  [ "$left" = "::/GAMES/ ::/GAMES/DOOM/ ::/GAMES/KEEP.TXT ::/VELGARIN.BAT ::/VELGARIN.TXT " ] ||
    fail "the image holds: $left"
fi

# Too little memory: both programs stop before they begin, with the message on the error stream
# (not in the listing a redirection makes) and no file touched, velglist with its failure status,
# velgarin with 1, below the 2 of a complete batch file.
# HOLD.COM stays resident with 600 of the 631 KB that DOSBox leaves free (mov dx, 9600h;
# mov ax, 3100h; int 21h): DOSBox's LOADFIX would not hand on the ERRORLEVEL.
if [ -n "$velgarincom" ] && [ -n "$velglistcom" ]; then
  maketree small <<'EOF'
GAMES/A.BAK
EOF
  cp "$velgarincom" "$work/small/VELGARIN.COM"
  cp "$velglistcom" "$work/small/VELGLIST.COM"
  printf '\272\000\226\270\000\061\315\041' >"$work/small/HOLD.COM"
  printf 'Directory C:\\GAMES\r\n' >"$work/small/VELGARIN.TXT"
  rundos small HOLD 'VELGLIST > LIST.TXT' 'IF ERRORLEVEL 2 ECHO S > LSTATUS.TXT' \
    'VELGARIN.COM DEL ALLPATHS\*.BAK > ECHO.TXT' 'IF ERRORLEVEL 1 ECHO S > GSTATUS1.TXT' \
    'IF ERRORLEVEL 2 ECHO S > GSTATUS2.TXT'
  [ -s "$work/small/LSTATUS.TXT" ] || fail "velglist.com did not stop with ERRORLEVEL 2 for too little memory"
  if [ ! -s "$work/small/GSTATUS1.TXT" ] || [ -s "$work/small/GSTATUS2.TXT" ]; then
    fail "velgarin.com did not stop with ERRORLEVEL 1 for too little memory"
  fi
  if grep -q Error "$work/small/LIST.TXT" "$work/small/ECHO.TXT"; then
    fail "the memory check's message went to standard output: $(cat "$work/small/LIST.TXT")"
  fi
  absent small/VELGARIN.BAT
  absent small/VELGARIN.TMP
  present small/GAMES/A.BAK
fi

finish "all DOS shell checks passed"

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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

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
  local root=$work/$1 home=$work/home-$1 first= command
  shift
  for command in "$@"; do first+="$command"$'\n'; done
  mkdir -p "$home"
  cat >"$home/dosbox.conf" <<EOF
[sdl]
output=surface
[cpu]
core=normal
cputype=386_slow
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
mididevice=none
[dos]
keyboardlayout=none
[autoexec]
MOUNT C "$root"
C:
$first
COMMAND /C \\VELGARIN.BAT
EXIT
EOF
  HOME=$home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 120 dosbox -conf "$home/dosbox.conf" -exit </dev/null >"$home/dosbox.log" 2>&1 ||
    fail "dosbox did not finish for $1: $(tail -n 3 "$home/dosbox.log")"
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
  head -n 1 "$work/same/HELP.TXT" | grep -q '^Usage: VELGLIST > \\VELGARIN.TXT' ||
    fail "VELGLIST /? printed: $(cat "$work/same/HELP.TXT")"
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

# Too little memory: both programs stop before they begin, with the message on the error stream
# (not in the listing a redirection makes) and no file touched, velglist with its failure status.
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
    'VELGARIN DEL ALLPATHS\*.BAK > ECHO.TXT' 'IF ERRORLEVEL 1 ECHO S > GSTATUS.TXT'
  [ -s "$work/small/LSTATUS.TXT" ] || fail "velglist.com did not stop with ERRORLEVEL 2 for too little memory"
  [ ! -s "$work/small/GSTATUS.TXT" ] || fail "velgarin.com did not stop with ERRORLEVEL 0 for too little memory"
  if grep -q Error "$work/small/LIST.TXT" "$work/small/ECHO.TXT"; then
    fail "the memory check's message went to standard output: $(cat "$work/small/LIST.TXT")"
  fi
  absent small/VELGARIN.BAT
  absent small/VELGARIN.TMP
  present small/GAMES/A.BAK
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all DOS shell checks passed"

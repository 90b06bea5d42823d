# What the shell tests share, sourced by each: skipping where a tool is missing, a scratch folder
# removed at the end, failures counted and summed up, and DOSBox run headless.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Ends a test that cannot run here as skipped, saying why.
skip() {
  echo "$1: skipped"
  exit 77
}

# Skips the test unless every tool named is on the PATH.
needtools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
  done
}

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Ends the test: 1 after any failure, otherwise the message $1 and 0.
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "$1"
}

# Runs DOSBox with its home in the folder $1, the folder $2 mounted as C: and made current, then
# the DOS commands given as further arguments, one a line, then EXIT. A 386 that refuses later
# instructions, and no sound, no devices and no keyboard layout that a headless run would wait on.
dosbox386() {
  local home=$1 drive=$2 commands= command
  shift 2
  for command in "$@"; do commands+="$command"$'\n'; done
  mkdir -p "$home"
  cat >"$home/dosbox.conf" <<CONF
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
MOUNT C "$drive"
C:
${commands}EXIT
CONF
  HOME=$home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 120 dosbox -conf "$home/dosbox.conf" -exit </dev/null >"$home/dosbox.log" 2>&1 ||
    fail "dosbox did not finish for $drive: $(tail -n 3 "$home/dosbox.log")"
}

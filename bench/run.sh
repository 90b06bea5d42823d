#!/usr/bin/env bash
# Benchmark: builds release binaries and prints
#  - what the figures rest on: the processor, its cores, the scratch folder's file system;
#  - for listings of SIZE megabytes (default 200) of two shapes, the usual one and a dense one of
#    many small directories, the median wall time of RUNS runs (default 7) of velgarin beside its
#    floor (bench/floor.cc: velgarin's reads, writes, flush and replacement of the batch file,
#    and no scanning), grep -c, cat, awk and the plain fscanf/fprintf version, and the ratios; for
#    the dense one, where the time goes (bench/stages.cc) and the system calls of velgarin and
#    the floor side by side (strace);
#  - peak resident memory of velgarin and the floor;
#  - the whole process on the sample listing and on a 1.5 MB listing, with no batch file before
#    the run, velgarin beside the floor, grep -c and a static program that does nothing (medians
#    of STARTRUNS runs, default 400, taken in interleaved rounds), and the system calls on the
#    sample where velgarin and the floor differ;
#  - how the time grows with the listing;
#  - velgarin.com in DOSBox (core=normal, cputype=386_slow, cycles=fixed 3000 and 20000) on a
#    listing of DOSMB megabytes (default 1.5) beside its floor (bench/dosfloor.cc), the echo to NUL
#    and to the console, net of an empty session, medians of DOSRUNS sessions (default 3;
#    DOSRUNS=0 leaves the part out); at 3000 cycles with the echo to NUL on listings of the dense
#    shape and a wide one (many files a folder, short paths) too; how its time grows, and both
#    programs' memory;
#  - velglist on a tree of 100,000 directories (TREEDIRS of them, in hundreds) beside find, and its
#    peak resident memory there and on a tree of one directory;
#  - velgarin against its floors beside the goals set for it.
# Every command writes its output to a fresh file in a scratch folder.
set -euo pipefail
size=${1:-200}
runs=${RUNS:-7}
startruns=${STARTRUNS:-400}
treehundreds=${TREEDIRS:-1000}
dosruns=${DOSRUNS:-3}
dosmb=${DOSMB:-1.5}
# A quarter of the size is measured too, so the size is a whole number of at least 4.
if ! [[ $size =~ ^[0-9]+$ ]] || ((size < 4)); then
  echo "usage: bench/run.sh [MEGABYTES], a whole number of at least 4 (default 200)" >&2
  exit 2
fi
for count in "$runs" "$startruns" "$treehundreds"; do
  if ! [[ $count =~ ^[0-9]+$ ]] || ((count < 1)); then
    echo "bench/run.sh: RUNS, STARTRUNS and TREEDIRS must be whole numbers of at least 1" >&2
    exit 2
  fi
done
if ! [[ $dosruns =~ ^[0-9]+$ ]] || ! [[ $dosmb =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
  echo "bench/run.sh: DOSRUNS must be a whole number (0 leaves DOS out), DOSMB a number" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-bench
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELGARIN_TESTS=OFF -DVELGARIN_BENCH=ON >/dev/null
cmake --build "$build" -j"$(($(nproc) < 8 ? $(nproc) : 8))" >/dev/null
velgarin=$build/velgarin
floor=$build/bench/floor
spawntime=$build/bench/spawntime
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
export VELGARIN_ROOT=.
awkjob='$1 == "Directory" { line = "DEL " $2 "\\*.BAK "; print line "\r" > "velgarin.bat"; print line }'
tools=(velgarin floor grep cat awk plain)
# The byte counts of velgarin's two outputs on the listing at hand, which the floor writes.
batchbytes=0 consolebytes=0
# Ratios against the floors, for the summary at the end.
declare -A against=()

echo "machine: $(grep -m 1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(nproc) cores;" \
  "file system of the runs: $(df -T . | awk 'NR == 2 { print $2 }'); Linux $(uname -r)"
echo

middle() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Runs velgarin once on ./velgarin.txt, which must succeed, and takes its outputs' sizes for the
# floor; then checks that the floor writes as many bytes.
reference() {
  local status=0
  "$velgarin" del 'ALLPATHS\*.BAK' >out.txt || status=$?
  if ((status != 2)); then
    echo "bench/run.sh: velgarin exited with $status on the benchmark's listing" >&2
    exit 1
  fi
  batchbytes=$(stat -c %s velgarin.bat) consolebytes=$(stat -c %s out.txt)
  "$floor" "$batchbytes" "$consolebytes" >out.txt
  if [ "$(stat -c %s velgarin.bat) $(stat -c %s out.txt)" != "$batchbytes $consolebytes" ]; then
    echo "bench/run.sh: the floor did not write velgarin's byte counts" >&2
    exit 1
  fi
}

# The median microseconds of `count` runs of a tool on ./velgarin.txt, standard output to out.txt;
# further arguments go to spawntime first (-r velgarin.bat: no batch file before each run).
measure() {
  local tool=$1 count=$2
  shift 2
  case $tool in
    velgarin) "$spawntime" "$@" "$count" out.txt "$velgarin" del 'ALLPATHS\*.BAK' ;;
    floor) "$spawntime" "$@" "$count" out.txt "$floor" "$batchbytes" "$consolebytes" ;;
    grep) "$spawntime" "$@" "$count" out.txt grep -c Directory velgarin.txt ;;
    cat) "$spawntime" "$@" "$count" out.txt cat velgarin.txt ;;
    awk) "$spawntime" "$@" "$count" out.txt awk "$awkjob" velgarin.txt ;;
    plain) "$spawntime" "$@" "$count" out.txt "$build/bench/plainvelgarin" del 'ALLPATHS\*.BAK' ;;
    nothing) "$spawntime" "$@" "$count" out.txt "$build/bench/donothing" ;;
  esac
}

# Prints the table for one listing: each tool's median, interleaved round by round. Each run starts
# with what the runs before it wrote on the disk and their output gone, untimed: otherwise a tool
# would pay for the write-back of the one before it and for truncating its output.
table() {
  local -A times=()
  local tool r
  for ((r = 0; r < runs; r++)); do
    for tool in "${tools[@]}"; do
      rm -f out.txt
      sync
      times[$tool]+="$(measure "$tool" 1) "
    done
  done
  printf '%-10s %10s %18s\n' tool ms "velgarin / tool"
  declare -A medians
  for tool in "${tools[@]}"; do
    # shellcheck disable=SC2086
    medians[$tool]=$(middle ${times[$tool]})
  done
  for tool in "${tools[@]}"; do
    awk -v t="$tool" -v us="${medians[$tool]}" -v v="${medians[velgarin]}" \
      'BEGIN { printf "%-10s %10.1f %18.2f\n", t, us / 1000, v / us }'
  done
  echo "${medians[velgarin]}" >velgarin.us
  echo "${medians[floor]}" >floor.us
}

# Traces one run of velgarin and one of the floor on ./velgarin.txt (with `fresh`, each with no
# batch file before it) and prints their reads, writes, starts of a write-back and flushes side by
# side, by file: calls and bytes; then every other call whose number differs between the two.
syscalls() {
  [ "${1:-}" = fresh ] && rm -f velgarin.bat
  strace -y -s 0 -o velgarin.trace "$velgarin" del 'ALLPATHS\*.BAK' >out.txt || true
  [ "${1:-}" = fresh ] && rm -f velgarin.bat
  strace -y -s 0 -o floor.trace "$floor" "$batchbytes" "$consolebytes" >out.txt
  awk '
    FNR == 1 { side++ }
    match($0, /^[a-z_0-9]+\(/) {
      call = substr($0, 1, RLENGTH - 1)
      if (call != "read" && call != "write" && call != "sync_file_range" && call != "fsync") {
        if (!(call in names)) {
          names[call] = ++callcount
          othername[callcount] = call
        }
        other[call, side]++
        next
      }
      file = "?"
      if (match($0, /^[a-z_0-9]+\([0-9]+<[^>]*>/)) {
        file = substr($0, 1, RLENGTH - 1)
        sub(/.*\//, "", file)
      }
      if (file == "out.txt")
        file = "standard output"
      key = call " " file
      if (!(key in keys)) {
        keys[key] = ++keycount
        sorted[keycount] = key
      }
      calls[key, side]++
      if ($NF ~ /^[0-9]+$/)
        bytes[key, side] += $NF
    }
    END {
      printf "  %-15s %-16s %14s %12s %14s %12s\n", "call", "file", "velgarin calls", "bytes", "floor calls", "bytes"
      for (i = 1; i <= keycount; i++) {
        k = sorted[i]
        split(k, part, " ")
        file = substr(k, length(part[1]) + 2)
        counted = part[1] == "read" || part[1] == "write"
        b1 = counted ? bytes[k, 1] + 0 : "-"
        b2 = counted ? bytes[k, 2] + 0 : "-"
        printf "  %-15s %-16s %14d %12s %14d %12s\n", part[1], file, calls[k, 1], b1, calls[k, 2], b2
      }
      line = ""
      for (i = 1; i <= callcount; i++) {
        c = othername[i]
        if (other[c, 1] != other[c, 2])
          line = line sprintf("%s %d/%d, ", c, other[c, 1], other[c, 2])
      }
      sub(/, $/, "", line)
      print "  every other call whose number differs, velgarin/floor: " (line == "" ? "none" : line)
    }' velgarin.trace floor.trace
}

for shape in usual dense; do
  "$build/bench/mklisting" "$size" $([ "$shape" = dense ] && echo dense) >velgarin.txt
  records=$(grep -c Directory velgarin.txt)
  reference
  echo "$shape listing: $(($(stat -c %s velgarin.txt) / 1048576)) MiB, $records directories;" \
    "the batch file $batchbytes bytes, the echo $consolebytes; $runs runs each, medians"
  table
  cp velgarin.us "$shape.us"
  cp floor.us "$shape.floor.us"
  against[$shape]=$(awk -v v="$(cat velgarin.us)" -v f="$(cat floor.us)" 'BEGIN { printf "%.2f", v / f }')
  if [ "$shape" = dense ]; then
    echo "where the time goes on it, each stage with those before it, in one process:"
    "$build/bench/stages" "$runs"
    if command -v strace >/dev/null 2>&1; then
      echo "the reads, writes, write-back starts and flushes of one run of each on it, by file (strace):"
      syscalls
    fi
  fi
  echo
done

if [ -x /usr/bin/time ]; then
  peak() { { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -n 1; }
  large=$(peak "$velgarin" del 'ALLPATHS\*.BAK') largefloor=$(peak "$floor" "$batchbytes" "$consolebytes")
  cp "$here/samples/velgarin.txt" velgarin.txt
  reference
  echo "peak resident memory: velgarin ${large} KiB on the dense listing," \
    "$(peak "$velgarin" del 'ALLPATHS\*.BAK') KiB on the sample listing;" \
    "the floor ${largefloor} KiB and $(peak "$floor" "$batchbytes" "$consolebytes") KiB"
fi

# The whole process, with no batch file before the run: rounds of a few dozen runs of each tool
# in turn, so that a slower minute of the machine falls on all of them, and the median of the
# rounds' medians.
rounds=$(((startruns + 49) / 50))
echo "the whole process with no batch file before the run, medians of $startruns runs in $rounds rounds (microseconds):"
printf '%-22s %10s %10s %10s %10s %16s\n' listing velgarin floor grep nothing "velgarin / floor"
startup() {
  local tool r each=$(((startruns + rounds - 1) / rounds))
  local -A times=()
  for ((r = 0; r < rounds; r++)); do
    for tool in velgarin floor grep nothing; do times[$tool]+="$(measure "$tool" "$each" -r velgarin.bat) "; done
  done
  local v f g n
  # shellcheck disable=SC2086
  v=$(middle ${times[velgarin]}) f=$(middle ${times[floor]}) g=$(middle ${times[grep]}) n=$(middle ${times[nothing]})
  awk -v l="$1" -v v="$v" -v f="$f" -v g="$g" -v n="$n" 'BEGIN { printf "%-22s %10d %10d %10d %10d %16.2f\n", l, v, f, g, n, v / f }'
  against[$2]=$(awk -v v="$v" -v f="$f" 'BEGIN { printf "%.2f", v / f }')
}
cp "$here/samples/velgarin.txt" velgarin.txt
reference
startup "sample ($(stat -c %s velgarin.txt) bytes)" sample
if command -v strace >/dev/null 2>&1; then
  samplecalls=$(syscalls fresh | tail -n 1)
fi
"$build/bench/mklisting" 1.5 >velgarin.txt
reference
startup "1.5 MB ($(grep -c Directory velgarin.txt) dirs)" onehalf
if [ -n "${samplecalls:-}" ]; then
  echo "on the sample, with no batch file before the run:"
  echo "$samplecalls"
fi
echo

quarter=$((size / 4))
"$build/bench/mklisting" "$quarter" >velgarin.txt
reference
small=$(measure velgarin "$runs") smallfloor=$(measure floor "$runs")
awk -v s="$small" -v b="$(cat usual.us)" -v q="$quarter" -v f="$size" -v fs="$smallfloor" -v fb="$(cat usual.floor.us)" \
  'BEGIN { printf "growth: %d MB in %.1f ms, %d MB in %.1f ms: %.2f times the time for %.2f times the size (the floor: %.1f ms, %.1f ms, %.2f times)\n", q, s / 1000, f, b / 1000, b / s, f / q, fs / 1000, fb / 1000, fb / fs }'
echo

# velgarin.com and its floor: the time of a DOSBox session that runs one of them, less that of one
# that runs nothing, at fixed cycles on a 386; one session in the fastest setting first gives
# velgarin.com's output sizes, which the floor writes, and its batch file, which must be the host
# build's.
dosfloor=$build/bench/dosfloor.com
if ((dosruns > 0)) && [ -f "$build/velgarin.com" ] && [ -f "$dosfloor" ] && command -v dosbox >/dev/null 2>&1; then
  mkdir -p drive && cp "$build/velgarin.com" drive/VELGARIN.COM && cp "$dosfloor" drive/DOSFLOOR.COM
  # The wall microseconds of a session at `cycles` running the DOS command line given.
  session() {
    printf '[sdl]\noutput=surface\n[cpu]\ncore=normal\ncputype=386_slow\ncycles=%s\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\nmididevice=none\n[dos]\nkeyboardlayout=none\n[autoexec]\nMOUNT C "%s"\nC:\n%s\nEXIT\n' \
      "$1" "$scratch/drive" "$2" >dosbox.conf
    local start end
    start=$(date +%s%N)
    HOME=$scratch SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy dosbox -conf dosbox.conf -exit </dev/null >dosbox.log 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
  }
  # Sets the floor's command line for the listing in the drive, from a run of velgarin.com.
  dosreference() {
    rm -f drive/VELGARIN.BAT drive/OUT.TXT
    session max 'VELGARIN DEL ALLPATHS\*.BAK > \OUT.TXT' >/dev/null
    cp drive/VELGARIN.TXT velgarin.txt
    "$velgarin" del 'ALLPATHS\*.BAK' >/dev/null || true
    if ! cmp -s velgarin.bat drive/VELGARIN.BAT; then
      echo "bench/run.sh: velgarin.com's batch file is not the host build's" >&2
      exit 1
    fi
    dosfloorline="DOSFLOOR $(stat -c %s drive/VELGARIN.TXT) $(stat -c %s drive/VELGARIN.BAT) $(stat -c %s drive/OUT.TXT) $(grep -c Directory velgarin.txt)"
  }
  # Prints the net medians in seconds of velgarin.com and the floor, and their ratio, at `cycles`
  # with the echo to `echo` (NUL or the console), and leaves the net microseconds in `dosnet` and
  # `floornet` and the ratio in `dosratio`.
  dosrow() {
    local cycles=$1 echo=$2 redirect='' r
    [ "$echo" = NUL ] && redirect=' > NUL'
    local empty=() full=() bare=()
    for ((r = 0; r < dosruns; r++)); do
      empty+=("$(session "fixed $cycles" REM)")
      full+=("$(session "fixed $cycles" "VELGARIN DEL ALLPATHS\\*.BAK$redirect")")
      bare+=("$(session "fixed $cycles" "$dosfloorline$redirect")")
    done
    local e v f
    e=$(middle "${empty[@]}") v=$(middle "${full[@]}") f=$(middle "${bare[@]}")
    dosnet=$((v - e)) floornet=$((f - e))
    dosratio=$(awk -v e="$e" -v v="$v" -v f="$f" 'BEGIN { printf "%.1f", (v - e) / (f - e) }')
    awk -v c="$cycles" -v o="$echo" -v e="$e" -v v="$v" -v f="$f" \
      'BEGIN { printf "%-8s %-10s %12.2f %10.2f %18.1f %10.2f\n", c, o, (v - e) / 1e6, (f - e) / 1e6, (v - e) / (f - e), e / 1e6 }'
  }
  echo "velgarin.com in DOSBox (core=normal, cputype=386_slow) on listings of $dosmb MB:" \
    "seconds net of an empty session, medians of $dosruns sessions each"
  printf '%-8s %6s %-8s %-10s %12s %10s %18s %10s\n' shape dirs cycles "echo to" velgarin.com floor \
    "velgarin / floor" "empty"
  # Every setting on the usual shape; at 3000 cycles with the echo to NUL, the goal's setting, the
  # others too: the dense one's many records, the wide one's many files a folder.
  for shape in usual dense wide; do
    "$build/bench/mklisting" "$dosmb" "$shape" >drive/VELGARIN.TXT
    dosreference
    settings='3000/NUL'
    [ "$shape" = usual ] && settings='3000/NUL 3000/console 20000/NUL 20000/console'
    for setting in $settings; do
      printf '%-8s %6s ' "$shape" "$(grep -c Directory velgarin.txt)"
      dosrow "${setting%/*}" "${setting#*/}"
      case $shape/$setting in
        */3000/NUL) against[dos$shape]=$dosratio ;;&
        usual/20000/NUL) fullnet=$dosnet fullfloornet=$floornet ;;
      esac
    done
  done
  half=$(awk -v m="$dosmb" 'BEGIN { print m / 2 }')
  "$build/bench/mklisting" "$half" >drive/VELGARIN.TXT
  dosreference
  dosrow 20000 NUL >/dev/null
  awk -v h="$half" -v m="$dosmb" -v s="$dosnet" -v b="$fullnet" -v fs="$floornet" -v fb="$fullfloornet" \
    'BEGIN { printf "growth at 20000 cycles, echo to NUL: %s MB in %.2f s, %s MB in %.2f s: %.2f times the time for %.2f times the size (the floor: %.2f s, %.2f s, %.2f times)\n", h, s / 1e6, m, b / 1e6, b / s, m / h, fs / 1e6, fb / 1e6, fb / fs }'
  echo "memory: velgarin.com and its floor each hold one 64 KB segment, of which they use:"
  elf() { find "$build" -name "$1.elf" | head -n 1; }
  sh "$here/src/dos/budget.sh" "$(elf velgarin)" "$build/velgarin.com" | sed 's/^/  /'
  sh "$here/src/dos/budget.sh" "$(elf dosfloor)" "$dosfloor" | sed 's/^/  /'
  echo
fi

# velglist: a tree of 8.3 names, a hundred directories to each of the folders of the middle level,
# and a file in each directory, walked beside find (both with the tree in the page cache).
mkdir -p tree
for ((d = 0; d < treehundreds; d++)); do
  folder=tree/D$((d / 100))/E$((d % 100))
  mkdir -p "$folder"/F{00..99}
  touch "$folder"/F{00..99}/README.TXT
done
VELGARIN_ROOT=tree "$build/velglist" >listing.txt
dirs=$(grep -c '^Directory' listing.txt)
find tree >/dev/null
lists=() finds=()
for ((r = 0; r < runs; r++)); do
  lists+=("$(VELGARIN_ROOT=tree "$spawntime" 1 listing.txt "$build/velglist")")
  finds+=("$("$spawntime" 1 found.txt find tree)")
done
awk -v l="$(middle "${lists[@]}")" -v f="$(middle "${finds[@]}")" -v d="$dirs" -v r="$runs" \
  'BEGIN { printf "velglist on a tree of %d directories: %.1f ms, find %.1f ms (velglist / find %.2f), medians of %d runs\n", d, l / 1000, f / 1000, l / f, r }'
if [ -x /usr/bin/time ]; then
  mkdir -p one
  treepeak=$({ VELGARIN_ROOT=tree /usr/bin/time -f %M "$build/velglist" 2>&1 >/dev/null || true; } | tail -n 1)
  onepeak=$({ VELGARIN_ROOT=one /usr/bin/time -f %M "$build/velglist" 2>&1 >/dev/null || true; } | tail -n 1)
  echo "velglist peak resident memory: $treepeak KiB on that tree, $onepeak KiB on a tree of one directory"
fi

echo
echo "velgarin against its floors, and the goals set for it:"
printf '  %-58s %8s %8s\n' work ratio goal
for shape in usual dense; do
  printf '  %-58s %8s %8s\n' "$size MB $shape listing, host" "${against[$shape]}" "<= 2.0"
done
printf '  %-58s %8s %8s\n' "sample listing, host, no batch file before the run" "${against[sample]}" "<= 1.15"
printf '  %-58s %8s %8s\n' "1.5 MB listing, host, no batch file before the run" "${against[onehalf]}" "-"
for shape in usual dense wide; do
  if [ -n "${against[dos$shape]:-}" ]; then
    printf '  %-58s %8s %8s\n' "$dosmb MB $shape listing, velgarin.com, 3000 cycles, to NUL" \
      "${against[dos$shape]}" "<= 5"
  fi
done

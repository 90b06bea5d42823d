#!/usr/bin/env bash
# Benchmark: builds a release binary and prints
#  - for listings of SIZE megabytes (default 200) of two shapes, the usual one and a dense one of
#    many small directories, the median wall time of RUNS runs (default 7) of velgarin beside
#    grep -c, cat, awk and the plain fscanf/fprintf version, and the ratios; for the dense one,
#    where the time goes (bench/stages.cc);
#  - start-up: the whole process on the sample listing and on a 1.5 MB listing, beside a static
#    program that does nothing and grep -c (medians of STARTRUNS runs, default 400);
#  - peak resident memory, and how the time grows with the listing;
#  - velgarin.com in DOSBox on a 4 MB listing beside the host build, where both are at hand;
#  - velglist on a tree of 100,000 directories (TREEDIRS of them, in hundreds) beside find, and its
#    peak resident memory there and on a tree of one directory.
# Every command writes its output to a fresh file in a scratch folder.
set -euo pipefail
size=${1:-200}
runs=${RUNS:-7}
startruns=${STARTRUNS:-400}
treehundreds=${TREEDIRS:-1000}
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
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-bench
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELGARIN_TESTS=OFF -DVELGARIN_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
velgarin=$build/velgarin
spawntime=$build/bench/spawntime
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
export VELGARIN_ROOT=.
awkjob='$1 == "Directory" { line = "DEL " $2 "\\*.BAK "; print line "\r" > "velgarin.bat"; print line }'
tools=(velgarin grep cat awk plain)

# The median microseconds of `count` runs of a tool on ./velgarin.txt, standard output to out.txt.
measure() {
  local tool=$1 count=$2
  case $tool in
    velgarin) "$spawntime" "$count" out.txt "$velgarin" del 'ALLPATHS\*.BAK' ;;
    grep) "$spawntime" "$count" out.txt grep -c Directory velgarin.txt ;;
    cat) "$spawntime" "$count" out.txt cat velgarin.txt ;;
    awk) "$spawntime" "$count" out.txt awk "$awkjob" velgarin.txt ;;
    plain) "$spawntime" "$count" out.txt "$build/bench/plainvelgarin" del 'ALLPATHS\*.BAK' ;;
    nothing) "$spawntime" "$count" out.txt "$build/bench/donothing" ;;
  esac
}

# Prints the table for one listing: each tool's median, interleaved round by round.
table() {
  local -A times=()
  local tool r
  for ((r = 0; r < runs; r++)); do
    for tool in "${tools[@]}"; do times[$tool]+="$(measure "$tool" 1) "; done
  done
  printf '%-10s %10s %18s\n' tool ms "velgarin / tool"
  local median
  declare -A medians
  for tool in "${tools[@]}"; do
    medians[$tool]=$(echo "${times[$tool]}" | tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  done
  for tool in "${tools[@]}"; do
    awk -v t="$tool" -v us="${medians[$tool]}" -v v="${medians[velgarin]}" \
      'BEGIN { printf "%-10s %10.1f %18.2f\n", t, us / 1000, v / us }'
  done
  median=${medians[velgarin]}
  echo "$median" >velgarin.us
}

for shape in usual dense; do
  "$build/bench/mklisting" "$size" $([ "$shape" = dense ] && echo dense) >velgarin.txt
  records=$(grep -c Directory velgarin.txt)
  echo "$shape listing: $(($(stat -c %s velgarin.txt) / 1048576)) MiB, $records directories; $runs runs each, medians"
  table
  cp velgarin.us "$shape.us"
  if [ "$shape" = dense ]; then
    echo "where the time goes on it, each stage with those before it, in one process:"
    "$build/bench/stages" "$runs"
  fi
  echo
done

if [ -x /usr/bin/time ]; then
  peak() { { /usr/bin/time -f %M "$velgarin" del 'ALLPATHS\*.BAK' 2>&1 >/dev/null || true; } | tail -n 1; }
  large=$(peak)
  cp "$here/samples/velgarin.txt" velgarin.txt
  echo "peak resident memory: ${large} KiB on the dense listing, $(peak) KiB on the sample listing"
fi

echo "start-up, whole process, medians of $startruns runs (microseconds):"
printf '%-22s %10s %10s %10s %18s\n' listing velgarin grep nothing "velgarin / nothing"
startup() {
  local v g n
  v=$(measure velgarin "$startruns") g=$(measure grep "$startruns") n=$(measure nothing "$startruns")
  awk -v l="$1" -v v="$v" -v g="$g" -v n="$n" 'BEGIN { printf "%-22s %10d %10d %10d %18.2f\n", l, v, g, n, v / n }'
}
cp "$here/samples/velgarin.txt" velgarin.txt
startup "sample ($(stat -c %s velgarin.txt) bytes)"
"$build/bench/mklisting" 1.5 >velgarin.txt
startup "1.5 MB ($(grep -c Directory velgarin.txt) dirs)"
echo

quarter=$((size / 4))
"$build/bench/mklisting" "$quarter" >velgarin.txt
small=$(measure velgarin "$runs")
awk -v s="$small" -v b="$(cat usual.us)" -v q="$quarter" -v f="$size" \
  'BEGIN { printf "growth: %d MB in %.1f ms, %d MB in %.1f ms: %.2f times the time for %.2f times the size\n", q, s / 1000, f, b / 1000, b / s, f / q }'

# velgarin.com: the time of a DOSBox session that runs it, less that of one that runs nothing.
if [ -f "$build/velgarin.com" ] && command -v dosbox >/dev/null 2>&1; then
  mkdir -p drive && cp "$build/velgarin.com" drive/VELGARIN.COM
  "$build/bench/mklisting" 4 >drive/VELGARIN.TXT
  session() {
    printf '[sdl]\noutput=surface\n[cpu]\ncore=dynamic\ncycles=max\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[dos]\nkeyboardlayout=none\n[autoexec]\nMOUNT C "%s"\nC:\n%s\nEXIT\n' \
      "$scratch/drive" "$1" >dosbox.conf
    local start end
    start=$(date +%s%N)
    HOME=$scratch SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy dosbox -conf dosbox.conf -exit </dev/null >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
  }
  empty=() full=()
  for ((r = 0; r < 3; r++)); do
    empty+=("$(session 'REM')") full+=("$(session 'VELGARIN DEL ALLPATHS\*.BAK > NUL')")
  done
  med() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
  cp drive/VELGARIN.TXT velgarin.txt
  host=$(measure velgarin "$runs")
  awk -v e="$(med "${empty[@]}")" -v f="$(med "${full[@]}")" -v h="$host" \
    'BEGIN { printf "velgarin.com in DOSBox (dynamic core, cycles=max) on a 4 MB listing: %.0f ms; the host build: %.1f ms\n", (f - e) / 1000, h / 1000 }'
fi

# velglist: a tree of 8.3 names, a hundred directories to each of the folders of the middle level,
# and a file in each directory, walked beside find (both with the tree in the page cache).
mkdir -p tree
for ((d = 0; d < treehundreds; d++)); do
  middle=tree/D$((d / 100))/E$((d % 100))
  mkdir -p "$middle"/F{00..99}
  touch "$middle"/F{00..99}/README.TXT
done
VELGARIN_ROOT=tree "$build/velglist" >listing.txt
dirs=$(grep -c '^Directory' listing.txt)
find tree >/dev/null
lists=() finds=()
for ((r = 0; r < runs; r++)); do
  lists+=("$(VELGARIN_ROOT=tree "$spawntime" 1 listing.txt "$build/velglist")")
  finds+=("$("$spawntime" 1 found.txt find tree)")
done
middle() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
awk -v l="$(middle "${lists[@]}")" -v f="$(middle "${finds[@]}")" -v d="$dirs" -v r="$runs" \
  'BEGIN { printf "velglist on a tree of %d directories: %.1f ms, find %.1f ms (velglist / find %.2f), medians of %d runs\n", d, l / 1000, f / 1000, l / f, r }'
if [ -x /usr/bin/time ]; then
  mkdir -p one
  treepeak=$({ VELGARIN_ROOT=tree /usr/bin/time -f %M "$build/velglist" 2>&1 >/dev/null || true; } | tail -n 1)
  onepeak=$({ VELGARIN_ROOT=one /usr/bin/time -f %M "$build/velglist" 2>&1 >/dev/null || true; } | tail -n 1)
  echo "velglist peak resident memory: $treepeak KiB on that tree, $onepeak KiB on a tree of one directory"
fi

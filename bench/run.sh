#!/usr/bin/env bash
# Benchmark: builds a release binary, makes a listing of SIZE megabytes (default 200) and prints the
# median wall time of RUNS interleaved runs (default 7) of velgarin beside grep, cat, awk and the
# plain fscanf/fprintf version, the ratios, peak resident memory, and how the time grows with the
# size of the listing. Every command writes its output to a fresh file in a scratch folder.
set -euo pipefail
size=${1:-200}
runs=${RUNS:-7}
# A quarter of the size is measured too, so the size is a whole number of at least 4.
if ! [[ $size =~ ^[0-9]+$ ]] || ((size < 4)); then
  echo "usage: bench/run.sh [MEGABYTES], a whole number of at least 4 (default 200)" >&2
  exit 2
fi
if ! [[ $runs =~ ^[0-9]+$ ]] || ((runs < 1)); then
  echo "bench/run.sh: RUNS must be a whole number of at least 1" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-bench
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELGARIN_TESTS=OFF -DVELGARIN_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
velgarin=$build/velgarin
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

now() { date +%s%N; }
median() { tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Prints the median milliseconds of each tool over $runs interleaved runs on ./velgarin.txt.
measure() {
  local -A times=()
  local tool start
  for ((r = 0; r < runs; r++)); do
    for tool in velgarin grep cat awk plain; do
      rm -f velgarin.bat out.txt
      start=$(now)
      case $tool in
        velgarin) VELGARIN_ROOT=. "$velgarin" del 'ALLPATHS\*.BAK' >out.txt || [ $? -eq 2 ] ;;
        grep) grep -c Directory velgarin.txt >out.txt ;;
        cat) cat velgarin.txt >out.txt ;;
        awk) awk '$1 == "Directory" { line = "DEL " $2 "\\*.BAK "; print line "\r" > "velgarin.bat"; print line }' velgarin.txt >out.txt ;;
        plain) "$build/bench/plainvelgarin" del 'ALLPATHS\*.BAK' >out.txt || [ $? -eq 2 ] ;;
      esac
      times[$tool]+="$((($(now) - start) / 1000)) "
    done
  done
  for tool in velgarin grep cat awk plain; do
    echo "$tool $(echo "${times[$tool]}" | median)"
  done
}

peakkb() { { /usr/bin/time -f %M env VELGARIN_ROOT=. "$velgarin" del 'ALLPATHS\*.BAK' 2>&1 >/dev/null || true; } | tail -n 1; }

"$build/bench/mklisting" "$size" >velgarin.txt
records=$(grep -c Directory velgarin.txt)
echo "listing: $(($(stat -c %s velgarin.txt) / 1048576)) MiB, $records directories; $runs runs each, medians"
declare -A big
while read -r tool us; do big[$tool]=$us; done < <(measure)
printf '%-10s %10s %18s\n' tool ms "velgarin / tool"
for tool in velgarin grep cat awk plain; do
  awk -v t="$tool" -v us="${big[$tool]}" -v v="${big[velgarin]}" \
    'BEGIN { printf "%-10s %10.1f %18.2f\n", t, us / 1000, v / us }'
done

if [ -x /usr/bin/time ]; then
  large=$(peakkb)
  cp "$here/samples/velgarin.txt" velgarin.txt
  tiny=$(peakkb)
  echo "peak resident memory: ${large} KiB on this listing, ${tiny} KiB on the sample listing"
fi

quarter=$((size / 4))
"$build/bench/mklisting" "$quarter" >velgarin.txt
declare -A small
while read -r tool us; do small[$tool]=$us; done < <(runs=$runs measure)
awk -v s="${small[velgarin]}" -v b="${big[velgarin]}" -v q="$quarter" -v f="$size" \
  'BEGIN { printf "growth: %d MB in %.1f ms, %d MB in %.1f ms: %.2f times the time for %.2f times the size\n", q, s / 1000, f, b / 1000, b / s, f / q }'

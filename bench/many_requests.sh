#!/usr/bin/env bash
# Many requests in one pass of the engine, side by side with their yardsticks,
# from a warm page cache:
#   reach   100 series at sections of one reach and 5 profiles of it, against
#           one series over the whole run (target: at most 2 x);
#   spread  100 sections spread over the network x 2 variables, against
#           cat FILE > /dev/null (target: at most 0.5 x).
# Each pair runs in turn (A B A B ...), RUNS times after one warm-up; prints
# the wall-clock and processor medians and the median of the ratios A/B taken
# pair by pair, which holds when the machine's speed drifts.
# Usage: bench/many_requests.sh DIR [RUNS]
#   DIR holds a run made by gen_results (bench.info names the results file).
# Needs build/bench/many_requests and build/bench/measure
# (cmake --build build --target many_requests measure).
# Environment: MANY_REQUESTS, MEASURE choose the binaries.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] && [ -d "$1" ] || { echo "Usage: $0 DIR [RUNS]" >&2; exit 2; }
dir=$(cd "$1" && pwd)
runs=${2:-11}
tool=${MANY_REQUESTS:-$root/build/bench/many_requests}
measure=${MEASURE:-$root/build/bench/measure}
[ -x "$tool" ] && [ -x "$measure" ] || cmake --build "$root/build" --target many_requests measure >/dev/null
file="$dir/$(sed -n 's/^results=//p' "$dir/bench.info")"
last_hours=$(sed -n 's/^last_hours=//p' "$dir/bench.info")
export LAST_SECONDS=$((last_hours * 3600))
cat "$file" > /dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/many_requests.XXXXXX")
trap 'rm -rf "$work"' EXIT
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# One timed run: "wall_ms cpu_ms" on standard output.
timed() {
  "$measure" -o "$work/cost" "$@" > /dev/null
  sed -n 's/^wall_ms=\([^ ]*\) user_ms=\([^ ]*\) sys_ms=\([^ ]*\) .*/\1 \2 \3/p' "$work/cost" | awk '{ print $1, $2 + $3 }'
}
# pair NAME -- A... -- B...: A and B in turn, then the medians.
pair() {
  local name=$1 a=() b=() i
  shift 2
  while [ "$1" != "--" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  timed "${a[@]}" > /dev/null
  timed "${b[@]}" > /dev/null
  : > "$work/a"
  : > "$work/b"
  : > "$work/ratio"
  for ((i = 0; i < runs; i++)); do
    read -r wa ca < <(timed "${a[@]}")
    read -r wb cb < <(timed "${b[@]}")
    echo "$wa $ca" >> "$work/a"
    echo "$wb $cb" >> "$work/b"
    awk -v x="$wa" -v y="$wb" 'BEGIN { printf "%.4f\n", x / y }' >> "$work/ratio"
  done
  printf '  %-7s A wall %8.1f ms  cpu %8.1f ms | B wall %8.1f ms  cpu %8.1f ms | A/B wall %.3f (%s runs)\n' "$name" \
    "$(cut -d' ' -f1 "$work/a" | median)" "$(cut -d' ' -f2 "$work/a" | median)" \
    "$(cut -d' ' -f1 "$work/b" | median)" "$(cut -d' ' -f2 "$work/b" | median)" "$(median < "$work/ratio")" "$runs"
}

echo "== reach: 100 series + 5 profiles (A) against one series (B)"
"$tool" "$file" reach
pair reach -- "$tool" "$file" reach -- "$tool" "$file" one-series
echo "== spread: 100 sections x 2 variables (A) against cat (B)"
"$tool" "$file" spread
pair spread -- "$tool" "$file" spread -- sh -c "cat '$file' > /dev/null"

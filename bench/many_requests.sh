#!/usr/bin/env bash
# Many requests in one pass of the engine, side by side with their yardsticks,
# from a warm page cache:
#   reach   100 series at sections of one reach and 5 profiles of it, against
#           one series over the whole run (target: at most 2 x);
#   spread  100 sections spread over the network x 2 variables, against
#           cat FILE > /dev/null (target: at most 0.5 x).
# Usage: bench/many_requests.sh DIR [RUNS]
#   DIR holds a run made by gen_results (bench.info names the results file).
# Needs build/bench/many_requests (cmake --build build --target many_requests)
# and farm-bench, which runs the pairs in turn and prints the ratio's median.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] && [ -d "$1" ] || { echo "Usage: $0 DIR [RUNS]" >&2; exit 2; }
dir=$(cd "$1" && pwd)
runs=${2:-11}
tool=${MANY_REQUESTS:-$root/build/bench/many_requests}
[ -x "$tool" ] || cmake --build "$root/build" --target many_requests >/dev/null
file="$dir/$(sed -n 's/^results=//p' "$dir/bench.info")"
last_hours=$(sed -n 's/^last_hours=//p' "$dir/bench.info")
export LAST_SECONDS=$((last_hours * 3600))
cat "$file" > /dev/null

echo "== reach: 100 series + 5 profiles (A) against one series (B)"
"$tool" "$file" reach
farm-bench -n "$runs" --vs "$tool $file one-series" -- "$tool" "$file" reach | grep -E 'wall|peak'
echo "== spread: 100 sections x 2 variables (A) against cat (B)"
"$tool" "$file" spread
farm-bench -n "$runs" --vs "sh -c 'cat $file > /dev/null'" -- "$tool" "$file" spread | grep -E 'wall|peak'

#!/usr/bin/env bash
# Builds rododori and the benchmark programs, generates a run of about SIZE
# bytes (15001 sections, letters ZQV by default) in a temporary directory,
# runs bench/run_bench.sh on it and deletes it.
#
# Usage: bench/make_and_run.sh SIZE [gen_results options...]
#   SIZE as gen_results --size takes it: 250M, 1G, ...
#   Example: bench/make_and_run.sh 1G --date-width 8 --pieces 4
# Environment: BENCH_TMP (parent of the temporary directory, default $TMPDIR
#   or /tmp), CACHE=1 (also run bench/run_cache.sh: cold, and warm in three
#   cache layouts), and those of run_bench.sh and run_cache.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "Usage: $0 SIZE [gen_results options...]" >&2; exit 2; }
size=$1
shift

configure() {  # source dir, build dir
  local gen=()
  [ -f "$2/CMakeCache.txt" ] || gen=(-G Ninja)
  cmake -S "$1" -B "$2" "${gen[@]}" >/dev/null
}
configure "$root" "$root/build"
cmake --build "$root/build" --target rododori many_requests >/dev/null
configure "$root/bench" "$root/build-bench"
cmake --build "$root/build-bench" >/dev/null

tmp=$(mktemp -d "${BENCH_TMP:-${TMPDIR:-/tmp}}/rododori-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
"$root/build-bench/gen_results" --size "$size" "$@" "$tmp"
"$root/bench/run_bench.sh" "$tmp"
if [ "${CACHE:-0}" = 1 ]; then
  echo
  "$root/bench/run_cache.sh" "$tmp"
fi

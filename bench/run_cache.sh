#!/usr/bin/env bash
# Times rododori on one results file from several states of the page cache,
# against the system's own readers of the same file, the commands in rotation:
#   cold   the file dropped from the cache before every run of every command;
#          yardstick (y) dd if=FILE of=/dev/null bs=1M
#   cat    dropped, then read back once by cat (the cache holds it in large
#          blocks); yardstick (y) cat FILE > /dev/null
#   dd4k   dropped, then read back once by dd bs=4k; yardstick cat
#   pages  dropped, then read back page by page (cache_file pages: no
#          read-ahead, so no large blocks); yardstick cat
# The commands: (c) a time series over the whole file, (d) a profile at the
# last date (both through the dialogue), (f) 100 series at sections of reach 1
# and 5 profiles of reach 1 in one pass (many_requests reach).
# Prints, per state, the wall-clock medians, the median of the ratios of the
# rounds against the yardstick with the targets (wall clock), the same for
# processor time (a steadier figure on a busy machine, no target), the peak
# resident memory of (c) and (d), and checks that (c), (d) and (f) gave the
# same bytes in every state.
#
# Usage: bench/run_cache.sh DIR
#   DIR as for run_bench.sh (a run written by gen_results).
# Environment: RUNS (rounds per state, default 7), STATES (default
#   "cold cat dd4k pages"), RODODORI, MANY (paths of the programs).
# Exit status: 0 when every command ran and the outputs agree (whether or not
# the targets are met), 1 otherwise.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] && [ -d "$1" ] || { echo "Usage: $0 DIR" >&2; exit 2; }
dir=$(cd "$1" && pwd)
RUNS=${RUNS:-7}
STATES=${STATES:-cold cat dd4k pages}
RODODORI=${RODODORI:-$root/build/rododori}
MANY=${MANY:-$root/build/bench/many_requests}
MEASURE=$root/build-bench/measure
CACHE=$root/build-bench/cache_file
for tool in "$RODODORI" "$MANY"; do
  [ -x "$tool" ] || { echo "$tool: missing (cmake --build build --target rododori many_requests)" >&2; exit 2; }
done
if [ ! -x "$MEASURE" ] || [ ! -x "$CACHE" ]; then
  gen=(); [ -f "$root/build-bench/CMakeCache.txt" ] || gen=(-G Ninja)
  cmake -S "$root/bench" -B "$root/build-bench" "${gen[@]}" >/dev/null
  cmake --build "$root/build-bench" --target measure cache_file >/dev/null
fi

info() { [ -f "$dir/bench.info" ] && sed -n "s/^$1=//p" "$dir/bench.info" | head -n 1 || true; }
base=$(info base); base=${base:-bench}
file="$dir/$(info results)"
[ -f "$file" ] || { echo "$dir: no bench.info naming the results file" >&2; exit 2; }
last_hours=$(info last_hours)
reach=$(info reach)
pk=$(info pk)
bytes=$(stat -c %s "$file")

work=$(mktemp -d "${TMPDIR:-/tmp}/run_cache.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '%s\nQDT\n%s\n%s\n0 1e9\n' "$base" "$reach" "$pk" > "$work/c.in"
printf '%s\nQDX\n%s\n%s\n' "$base" "$reach" "$last_hours" > "$work/d.in"
: > "$work/empty.in"
last_seconds=$(awk -v h="$last_hours" 'BEGIN { printf "%.0f", h * 3600 }')

cd "$dir"
# One timed run of command $2 in state $1; appends wall ms and peak KB.
run_once() {
  local state=$1 k=$2 status=0
  local in=$work/empty.in out=/dev/null
  local cmd
  case $k in
    y) if [ "$state" = cold ]; then cmd=(dd "if=$file" of=/dev/null bs=1M status=none); else cmd=(cat "$file"); fi ;;
    c | d) cmd=("$RODODORI"); in=$work/$k.in; out=$work/$k.out; rm -f "$dir/$base.res" ;;
    f) cmd=(env "LAST_SECONDS=$last_seconds" "$MANY" "$file" reach); out=$work/f.out ;;
  esac
  [ "$state" = cold ] && "$CACHE" drop "$file"
  "$MEASURE" -o "$work/cost" "${cmd[@]}" < "$in" > "$out" 2> "$work/err" || status=$?
  if [ "$status" -ne 0 ]; then echo "($k) in state $state failed with status $status:" >&2; cat "$work/err" >&2; exit 1; fi
  read -r wall cpu rss < <(sed -n 's/^wall_ms=\([^ ]*\) user_ms=\([^ ]*\) sys_ms=\([^ ]*\) maxrss_kb=\([0-9]*\)$/\1 \2 \3 \4/p' "$work/cost" |
                            awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }')
  walls[$k]+="$wall "
  cpus[$k]+="$cpu "
  rsss[$k]+="$rss "
  case $k in c | d) cp "$dir/$base.res" "$work/$state.$k.res" ;; esac
  case $k in f) cp "$work/f.out" "$work/$state.f.out" ;; esac
}

prepare() {
  case $1 in
    cold) "$CACHE" drop "$file" ;;
    cat) "$CACHE" drop "$file"; cat "$file" > /dev/null ;;
    dd4k) "$CACHE" drop "$file"; dd "if=$file" of=/dev/null bs=4k status=none ;;
    pages) "$CACHE" pages "$file" ;;
  esac
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Median over the rounds of x_i / y_i.
ratio_of_rounds() {
  local -a x=($1) y=($2) r=()
  local i
  for ((i = 0; i < ${#x[@]}; i++)); do r+=("$(awk -v a="${x[i]}" -v b="${y[i]}" 'BEGIN { printf "%.4f", a / b }')"); done
  median "${r[@]}"
}
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t) ? "met" : "MISSED" }'; }
huge() { sed -n 's/^FileHugePages: *\([0-9]*\) kB/\1/p' /proc/meminfo 2>/dev/null | awk '{ printf "%d MiB", $1 / 1024 }'; }

echo "rododori from a cold and a warm page cache, $(date -u '+%Y-%m-%d %H:%M UTC'), $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?')"
printf '  file      %s: %s bytes, %s sections, %s dates x letters %s\n' "$file" "$bytes" "$(info sections)" "$(info dates)" "$(info letters)"
printf '  requests  (c) series Q reach %s Pk %s, whole run; (d) profile Q reach %s at %s h (last date); (f) 100 series + 5 profiles of reach 1\n' \
  "$reach" "$pk" "$reach" "$last_hours"
printf '  rounds    %s per state, commands in rotation; load average before: %s\n\n' "$RUNS" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '  %-6s %-22s %9s %9s %9s %9s   %-26s %-26s %s\n' state yardstick "(y) ms" "(c) ms" "(d) ms" "(f) ms" "(c)/(y) (d)/(y)" "(f)/(y)" "peak RSS (c) (d)"
status=0
declare -A walls cpus rsss
for state in $STATES; do
  prepare "$state"
  cached_before=$("$CACHE" count "$file" | cut -d' ' -f1)
  walls=(); cpus=(); rsss=()
  # One untimed round.
  for k in y c d f; do run_once "$state" "$k"; done
  walls=(); cpus=(); rsss=()
  for ((i = 1; i <= RUNS; i++)); do
    for k in y c d f; do run_once "$state" "$k"; done
  done
  declare -A med
  for k in y c d f; do med[$k]=$(median ${walls[$k]}); done
  rc=$(ratio_of_rounds "${walls[c]}" "${walls[y]}")
  rd=$(ratio_of_rounds "${walls[d]}" "${walls[y]}")
  rf=$(ratio_of_rounds "${walls[f]}" "${walls[y]}")
  if [ "$state" = cold ]; then t=0.3; tf=0.5; yard="dd bs=1M"; else t=0.15; tf=-; yard="cat"; fi
  peak_c=$(printf '%s\n' ${rsss[c]} | sort -g | tail -n 1)
  peak_d=$(printf '%s\n' ${rsss[d]} | sort -g | tail -n 1)
  vf=""; [ "$tf" != - ] && vf="<= $tf $(verdict "$rf" "$tf")"
  printf '  %-6s %-22s %9.1f %9.1f %9.1f %9.1f   %.3f %.3f <= %s %-6s %.3f %-10s %.1f %.1f MiB %s\n' \
    "$state" "$yard" "${med[y]}" "${med[c]}" "${med[d]}" "${med[f]}" "$rc" "$rd" "$t" \
    "$( [ "$(verdict "$rc" "$t")" = met ] && [ "$(verdict "$rd" "$t")" = met ] && echo met || echo MISSED)" \
    "$rf" "$vf" "$(awk -v k="$peak_c" 'BEGIN { printf "%.1f", k / 1024 }')" "$(awk -v k="$peak_d" 'BEGIN { printf "%.1f", k / 1024 }')" \
    "$(awk -v c="$peak_c" -v d="$peak_d" 'BEGIN { print (c < 16384 && d < 16384) ? "" : "(over 16 MiB)" }')"
  printf '  %-6s   processor time (user + system), medians: y %.1f ms, c %.1f, d %.1f, f %.1f; ratios of the rounds (c)/(y) %.3f (d)/(y) %.3f (f)/(y) %.3f\n' \
    "" "$(median ${cpus[y]})" "$(median ${cpus[c]})" "$(median ${cpus[d]})" "$(median ${cpus[f]})" \
    "$(ratio_of_rounds "${cpus[c]}" "${cpus[y]}")" "$(ratio_of_rounds "${cpus[d]}" "${cpus[y]}")" "$(ratio_of_rounds "${cpus[f]}" "${cpus[y]}")"
  printf '  %-6s   cached before: %s pages; page cache in 2 MiB blocks: %s; wall ms of each round: y %s| c %s| d %s| f %s\n' \
    "" "$cached_before" "$(huge)" "${walls[y]}" "${walls[c]}" "${walls[d]}" "${walls[f]}"
  unset med
done

# The same bytes in every state.
echo
first=""
for state in $STATES; do
  [ -z "$first" ] && { first=$state; continue; }
  for k in c d; do
    cmp -s "$work/$first.$k.res" "$work/$state.$k.res" || { echo "  ($k) wrote other bytes in state $state than in $first  MISMATCH"; status=1; }
  done
  cmp -s "$work/$first.f.out" "$work/$state.f.out" || { echo "  (f) found other values in state $state than in $first  MISMATCH"; status=1; }
done
[ "$status" -eq 0 ] && echo "  check     (c), (d) and (f) gave the same bytes in every state ($(grep -cv '^[*!]' "$work/$first.c.res") points, $(grep -cv '^[*!]' "$work/$first.d.res") sections; $(cat "$work/$first.f.out"))"
exit "$status"

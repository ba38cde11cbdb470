#!/usr/bin/env bash
# Times the command line against the dialogue and cat, from a warm page cache,
# on one generated run (bench/gen_results writes one: see README.md):
#   (a) cat FILE > /dev/null
#   (c) the dialogue: one time series over the whole file (as run_bench.sh)
#   (s) rododori series at 100 sections of one reach x 2 variables, whole run
#   (p) rododori profile of one reach at 5 dates plus --max, whole run
#   (n) rododori series at 100 sections spread over the network x 2 variables
#   (e) the engine alone (bench/many_requests reach-series) for requests like (s)
#   (f) the engine alone (bench/many_requests spread) for requests like (n)
# each RUNS times (default 9, in rotation); prints the medians and the ratios
# against the targets: (s)/(c) and (p)/(c) at most 2, (n)/(a) at most 0.5,
# and the time of (s) and (n) beyond the engine's own pass, per value written
# (target: at most 40 ns).
# The command line writes its table to /dev/null (-o), the dialogue its
# table to BASE.res beside the run, as it always does.
#
# Usage: bench/cli_bench.sh DIR
# Environment: RUNS, RODODORI (default build/rododori), MEASURE (default
#   build-bench/measure or build/bench/measure), MANY_REQUESTS (default
#   build/bench/many_requests), LETTERS (default Q,Z).
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] && [ -d "$1" ] || { echo "Usage: $0 DIR" >&2; exit 2; }
dir=$(cd "$1" && pwd)
RUNS=${RUNS:-9}
RODODORI=${RODODORI:-$root/build/rododori}
MEASURE=${MEASURE:-}
for m in "$root/build-bench/measure" "$root/build/bench/measure"; do
  [ -z "$MEASURE" ] && [ -x "$m" ] && MEASURE=$m
done
MANY_REQUESTS=${MANY_REQUESTS:-$root/build/bench/many_requests}
[ -x "$RODODORI" ] && [ -n "$MEASURE" ] && [ -x "$MANY_REQUESTS" ] ||
  { echo "build rododori, bench/measure and bench/many_requests first" >&2; exit 2; }
letters=${LETTERS:-Q,Z}

info() { sed -n "s/^$1=//p" "$dir/bench.info" | head -n 1; }
base=$(info base)
file=$dir/$(info results)
last=$(info last_hours)
cd "$dir"

# The reaches, from the catalogue: number, sections, first and last Pk.
mapfile -t reaches < <("$RODODORI" --info "$base" | tr -d '\r' |
  awk '/^ Bief  Premiere/ { on = 1; next } on && NF == 6 && $1 ~ /^[0-9]+$/ { print $1, $4, $5, $6; next } on { exit }')
[ ${#reaches[@]} -gt 0 ] || { echo "no reach in the catalogue of $base" >&2; exit 1; }
# n places --at R:PK evenly spread over reach R (Pk from first to last).
places_in() {  # reach count
  local line r s a b
  for line in "${reaches[@]}"; do
    read -r r s a b <<< "$line"
    [ "$r" = "$1" ] || continue
    awk -v r="$r" -v a="$a" -v b="$b" -v n="$2" 'BEGIN { for (k = 0; k < n; ++k) printf " --at %d:%.3f", r, a + (b - a) * (k + 0.5) / n }'
  done
}
one_reach=$(places_in 1 100)
spread=""
per=$(( (100 + ${#reaches[@]} - 1) / ${#reaches[@]} ))
left=100
for line in "${reaches[@]}"; do
  read -r r _ <<< "$line"
  n=$(( left < per ? left : per ))
  [ "$n" -gt 0 ] && spread+=$(places_in "$r" "$n")
  left=$(( left - n ))
done
times=$(awk -v l="$last" 'BEGIN { for (k = 1; k <= 5; ++k) printf " --time %g", l * (2 * k - 1) / 10 }')

work=$(mktemp -d "${TMPDIR:-/tmp}/cli_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '%s\nQDT\n%s\n%s\n0 1e9\n' "$base" "$(info reach)" "$(info pk)" > "$work/series.in"
: > "$work/empty.in"

cmd_a="cat $file"
cmd_c="$RODODORI"
cmd_s="$RODODORI series $base --var $letters$one_reach -o /dev/null"
cmd_p="$RODODORI profile $base --var Z --reach 1$times --max -o /dev/null"
cmd_n="$RODODORI series $base --var $letters$spread -o /dev/null"
cmd_e="$MANY_REQUESTS $file reach-series"
cmd_f="$MANY_REQUESTS $file spread"
in_c=$work/series.in
label_a="cat FILE > /dev/null"
label_c="dialogue time series QDT, whole file"
label_s="series, 100 sections of reach 1 x 2 variables"
label_p="profile of reach 1 at 5 dates + --max"
label_n="series, 100 sections over the network x 2 variables"
label_e="engine alone, 100 sections of reach 1 x Q,Z"
label_f="engine alone, 100 sections over the network x Q,Z"

declare -A wall_all cpu_all
run_once() {
  local k=$1 inp=$work/empty.in
  local -n cmd=cmd_$k
  [ "$k" = c ] && inp=$in_c
  # shellcheck disable=SC2086
  "$MEASURE" -o "$work/$k.cost" $cmd < "$inp" > /dev/null 2> "$work/$k.err" || { cat "$work/$k.err" >&2; exit 1; }
  wall_all[$k]+="$(sed -n 's/^wall_ms=\([^ ]*\) .*/\1/p' "$work/$k.cost") "
  cpu_all[$k]+="$(sed -n 's/^wall_ms=[^ ]* user_ms=\([^ ]*\) sys_ms=\([^ ]*\) .*/\1 \2/p' "$work/$k.cost" | awk '{ print $1 + $2 }') "
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

sync
cat "$file" > /dev/null
for k in a c s p n e f; do run_once $k; done
wall_all=()
cpu_all=()
for ((i = 1; i <= RUNS; i++)); do
  for k in a c s p n e f; do run_once $k; done
done
rm -f "$dir/$base.res"

echo "rododori command-line benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?')"
printf '  file  %s: %s bytes, %s sections, %s reaches, %s dates x letters %s\n' "$file" "$(stat -c %s "$file")" \
  "$(info sections)" "$(info reaches)" "$(info dates)" "$(info letters)"
printf '  runs  %s of each, in rotation; wall-clock medians\n\n' "$RUNS"
declare -A med cpu
for k in a c s p n e f; do
  # shellcheck disable=SC2086
  med[$k]=$(median ${wall_all[$k]})
  # shellcheck disable=SC2086
  cpu[$k]=$(median ${cpu_all[$k]})
  declare -n label=label_$k
  printf '  (%s) %-55s %9.2f ms   %s\n' "$k" "$label" "${med[$k]}" "${wall_all[$k]}"
  unset -n label
done
echo
ratio() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%.3f", x / y }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t) ? "met" : "MISSED" }'; }
for pair in "s c 2" "p c 2" "n a 0.5"; do
  read -r x y t <<< "$pair"
  r=$(ratio "${med[$x]}" "${med[$y]}")
  printf '  (%s)/(%s) %8s   target <= %-4s %s\n' "$x" "$y" "$r" "$t" "$(verdict "$r" "$t")"
done
# Values written by (s) and (n): every date holds both letters (as
# gen_results writes them), 200 curves; the hours column not counted. In
# wall-clock time and in processor time (user + system), steadier on a busy
# machine.
values=$(( $(info dates) * 200 ))
for pair in "s e" "n f"; do
  read -r x y <<< "$pair"
  ns=$(awk -v x="${med[$x]}" -v y="${med[$y]}" -v n="$values" 'BEGIN { printf "%.1f", (x - y) * 1e6 / n }')
  ns_cpu=$(awk -v x="${cpu[$x]}" -v y="${cpu[$y]}" -v n="$values" 'BEGIN { printf "%.1f", (x - y) * 1e6 / n }')
  printf '  ((%s)-(%s))/value %6s ns wall, %6s ns processor (%s: %.1f ms, %s: %.1f ms)   target <= 40   %s\n' \
    "$x" "$y" "$ns" "$ns_cpu" "$x" "${cpu[$x]}" "$y" "${cpu[$y]}" "$(verdict "$ns" 40)"
done

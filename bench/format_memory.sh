#!/usr/bin/env bash
# Peak resident memory and wall-clock time of one call written as CSV, JSON
# and the page (html), on one generated run (bench/gen_results writes one),
# warm page cache: `series` at PLACES places spread over the network (default
# 300, as many per reach) x the variables LETTERS (default Z,Q,V), over the
# whole run, the output to /dev/null. Each format RUNS times (default 3, in
# rotation); prints the median wall-clock time and the largest peak resident
# set size that /usr/bin/time -v reports, and the ratios against the CSV
# (targets: memory at most 1.5 x, time at most 2 x).
#
# Usage: bench/format_memory.sh DIR
# Environment: RUNS, PLACES, LETTERS, RODODORI (default build/rododori).
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] && [ -d "$1" ] || { echo "Usage: $0 DIR" >&2; exit 2; }
dir=$(cd "$1" && pwd)
RUNS=${RUNS:-3}
PLACES=${PLACES:-300}
LETTERS=${LETTERS:-Z,Q,V}
RODODORI=${RODODORI:-$root/build/rododori}
[ -x "$RODODORI" ] && [ -x /usr/bin/time ] || { echo "build rododori first; /usr/bin/time is needed (package time)" >&2; exit 2; }

base=$(sed -n 's/^base=//p' "$dir/bench.info" | head -n 1)
file=$dir/$(sed -n 's/^results=//p' "$dir/bench.info" | head -n 1)
cd "$dir"
# The reaches from the catalogue (number, sections, first and last Pk); the
# places evenly spread over each reach.
mapfile -t reaches < <("$RODODORI" --info "$base" | tr -d '\r' |
  awk '/^ Bief  Premiere/ { on = 1; next } on && NF == 6 && $1 ~ /^[0-9]+$/ { print $1, $4, $5, $6; next } on { exit }')
per=$(( (PLACES + ${#reaches[@]} - 1) / ${#reaches[@]} ))
left=$PLACES
places=""
for line in "${reaches[@]}"; do
  read -r r _ a b <<< "$line"
  n=$(( left < per ? left : per ))
  [ "$n" -gt 0 ] && places+=$(awk -v r="$r" -v a="$a" -v b="$b" -v n="$n" \
    'BEGIN { for (k = 0; k < n; ++k) printf " --at %d:%.3f", r, a + (b - a) * (k + 0.5) / n }')
  left=$(( left - n ))
done

work=$(mktemp -d "${TMPDIR:-/tmp}/format_memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
cat "$file" > /dev/null
declare -A wall rss
for ((i = 0; i <= RUNS; i++)); do
  for f in csv json html; do
    # shellcheck disable=SC2086
    /usr/bin/time -v -o "$work/$f.time" "$RODODORI" series "$base" --var "$LETTERS"$places --format $f -o /dev/null
    [ "$i" -eq 0 ] && continue  # the first round warms up
    wall[$f]+="$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (k = 1; k <= n; ++k) s = s * 60 + p[k]; print s * 1000 }' "$work/$f.time") "
    rss[$f]+="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/$f.time") "
  done
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
most() { printf '%s\n' "$@" | sort -g | tail -n 1; }
echo "rododori formats: series at $PLACES places x $LETTERS, $(stat -c %s "$file") bytes, $RUNS runs each"
declare -A mw mr
for f in csv json html; do
  # shellcheck disable=SC2086
  mw[$f]=$(median ${wall[$f]}); mr[$f]=$(most ${rss[$f]})
  printf '  %-5s wall %8.0f ms   peak RSS %8d KiB   (x %.2f time, x %.2f memory against csv)\n' "$f" "${mw[$f]}" "${mr[$f]}" \
    "$(awk -v a="${mw[$f]}" -v b="${mw[csv]}" 'BEGIN { print a / b }')" "$(awk -v a="${mr[$f]}" -v b="${mr[csv]}" 'BEGIN { print a / b }')"
done

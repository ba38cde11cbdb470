#!/usr/bin/env bash
# Times, side by side on one results file and from a warm page cache:
#   (a) cat FILE > /dev/null
#   (b) the whole-record reader (build-bench/whole_record_reader), the baseline
#   (c) build/rododori extracting a time series over the whole file
#   (d) build/rododori extracting a profile at the last date
#   (e) build/rododori --info, the catalogue of the run (every record stepped through)
# each RUNS times (default 5, in rotation), and prints the medians, the ratios
# and the peak resident memory of every command.
#
# Usage: bench/run_bench.sh DIR
#   DIR holds a run: <base>.REP, the results file it names on a BIN line and
#   Rivo_fin.ini; bench.info (written by gen_results) gives the reach and Pk.
# Environment: RUNS, RODODORI, BASELINE (paths of the programs), REACH, PK and
#   LETTER (override bench.info; defaults 1, 0 and Q), STRACE=1 (also print
#   the system-call counts of (c) and (d)).
# Exit status: 0 when every command ran and the results agree (whether or not
# the targets are met), 1 otherwise.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] && [ -d "$1" ] || { echo "Usage: $0 DIR" >&2; exit 2; }
dir=$(cd "$1" && pwd)
RUNS=${RUNS:-5}
RODODORI=${RODODORI:-$root/build/rododori}
BASELINE=${BASELINE:-$root/build-bench/whole_record_reader}

if [ ! -x "$RODODORI" ]; then
  echo "building rododori" >&2
  gen=(); [ -f "$root/build/CMakeCache.txt" ] || gen=(-G Ninja)
  cmake -S "$root" -B "$root/build" "${gen[@]}" >/dev/null
  cmake --build "$root/build" --target rododori >/dev/null
fi
if [ ! -x "$BASELINE" ]; then
  echo "building the benchmark programs" >&2
  gen=(); [ -f "$root/build-bench/CMakeCache.txt" ] || gen=(-G Ninja)
  cmake -S "$root/bench" -B "$root/build-bench" "${gen[@]}" >/dev/null
  cmake --build "$root/build-bench" >/dev/null
fi

MEASURE=$root/build-bench/measure
[ -x "$MEASURE" ] || cmake --build "$root/build-bench" --target measure >/dev/null

# Peak memory: /usr/bin/time -v, installed if missing, else the getrusage wrapper.
if [ ! -x /usr/bin/time ] && [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y time >/dev/null 2>&1 || true
fi
if [ -x /usr/bin/time ]; then
  rss_tool=(/usr/bin/time -v)
else
  rss_tool=("$MEASURE")
fi

info() { [ -f "$dir/bench.info" ] && sed -n "s/^$1=//p" "$dir/bench.info" | head -n 1 || true; }

# The run: base name, results file, last simulated date.
base=$(info base)
if [ -z "$base" ]; then
  reps=("$dir"/*.REP)
  [ ${#reps[@]} -eq 1 ] && [ -f "${reps[0]}" ] || { echo "$dir: need exactly one .REP file" >&2; exit 2; }
  base=$(basename "${reps[0]}" .REP)
fi
[ -f "$dir/$base.REP" ] || { echo "$dir/$base.REP: missing" >&2; exit 2; }
results=$(tr -d '\r' < "$dir/$base.REP" | sed -n 's/^\(BIN\|bin\).\(.*\)$/\2/p' | tail -n 1 | sed 's/ *$//')
[ -n "$results" ] && [ -f "$dir/$results" ] || { echo "$dir/$base.REP names no results file that exists" >&2; exit 2; }
file="$dir/$results"
[ -f "$dir/Rivo_fin.ini" ] || { echo "$dir/Rivo_fin.ini: missing" >&2; exit 2; }
minutes=$(tr -d '\r' < "$dir/Rivo_fin.ini" | sed -n '2,$p' | grep -m1 '^\$ date en minutes :' | cut -c21-30 | tr -d ' ')
[ -n "$minutes" ] || { echo "$dir/Rivo_fin.ini: no last date" >&2; exit 2; }
last_hours=$(awk -v m="$minutes" 'BEGIN { s = sprintf("%.4f", m / 60); sub(/0+$/, "", s); sub(/\.$/, "", s); print s }')
[ ${#last_hours} -le 10 ] || { echo "last date $last_hours h does not fit a 10-column field" >&2; exit 2; }

reach=${REACH:-$(info reach)}; reach=${reach:-1}
pk=${PK:-$(info pk)}; pk=${pk:-0}
letter=${LETTER:-Q}
bytes=$(stat -c %s "$file")

work=$(mktemp -d "${TMPDIR:-/tmp}/run_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '%s\n%sDT\n%s\n%s\n0 1e9\n' "$base" "$letter" "$reach" "$pk" > "$work/series.in"
printf '%s\n%sDX\n%s\n%s\n' "$base" "$letter" "$reach" "$last_hours" > "$work/profile.in"
: > "$work/empty.in"

# The commands, run from DIR, where rododori finds its files.
cd "$dir"
cmd_a=(cat "$file")
cmd_b=("$BASELINE" "$file" "$letter" "$reach" "$pk" 0 1e9)
cmd_c=("$RODODORI")
cmd_d=("$RODODORI")
cmd_e=("$RODODORI" --info "$base")
in_a=$work/empty.in; in_b=$work/empty.in; in_c=$work/series.in; in_d=$work/profile.in; in_e=$work/empty.in
out_a=/dev/null; out_b=$work/b.out; out_c=$work/c.out; out_d=$work/d.out; out_e=$work/e.out
label_a="cat FILE > /dev/null"
label_b="whole-record reader (baseline)"
label_c="rododori time series ${letter}DT"
label_d="rododori profile ${letter}DX, last date"
label_e="rododori --info (catalogue)"

# One timed run of command $1 (a, b, c or d), through measure: appends its
# wall-clock and processor milliseconds to wall_$1 and cpu_$1.
run_once() {
  local k=$1 status=0
  local -n cmd=cmd_$k inp=in_$k outp=out_$k
  # Every run of rododori creates its table afresh: emptying the table of the
  # previous run can wait for its write-back, a cost of the file system that
  # would only add noise to the reading being measured.
  case $k in c | d) rm -f "$dir/$base.res" ;; esac
  "$MEASURE" -o "$work/$k.cost" "${cmd[@]}" < "$inp" > "$outp" 2> "$work/$k.err" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "($k) failed with status $status:" >&2; cat "$work/$k.err" >&2; exit 1
  fi
  local wall cpu
  read -r wall cpu < <(sed -n 's/^wall_ms=\([^ ]*\) user_ms=\([^ ]*\) sys_ms=\([^ ]*\) .*/\1 \2 \3/p' "$work/$k.cost" |
                        awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }')
  wall_all[$k]+="$wall "
  cpu_all[$k]+="$cpu "
}
declare -A wall_all cpu_all

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo '?')
# Warm cache: dirty pages written out, then the whole file read once.
sync
cat "$file" > /dev/null
in_cache() { command -v fincore >/dev/null && fincore --bytes --noheadings --output RES "$file" 2>/dev/null | tr -d ' ' || true; }
cached=$(in_cache)
# One untimed round, which also checks that every command works.
for k in a b c d e; do run_once $k; done
wall_all=(); cpu_all=()
for ((i = 1; i <= RUNS; i++)); do
  for k in a b c d e; do run_once $k; done
done

# Peak resident memory of each, one more run under the memory tool.
declare -A rss
for k in a b c d e; do
  declare -n cmd=cmd_$k inp=in_$k outp=out_$k
  case $k in c | d) rm -f "$dir/$base.res" ;; esac
  "${rss_tool[@]}" "${cmd[@]}" < "$inp" > "$outp" 2> "$work/$k.rss" || { cat "$work/$k.rss" >&2; exit 1; }
  rss[$k]=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$work/$k.rss")
  unset -n cmd inp outp
done

# The results must agree: same number of points from (b) and (c), one line per
# section of the reach from (d).
status=0
points_b=$(awk '/^points/ { print $2 }' "$out_b")
res="$dir/$base.res"
# Series again, so that its table is the one checked.
run_once c
points_c=$(grep -cv '^[*!]' "$res" || true)
run_once d
lines_d=$(grep -cv '^[*!]' "$res" || true)
check="(b) found $points_b points, (c) wrote $points_c; (d) wrote $lines_d lines"
if [ "$points_b" != "$points_c" ] || [ "$points_c" -eq 0 ]; then check="$check  MISMATCH"; status=1; fi
want_d=$(info reach_sections)
if [ -n "$want_d" ] && [ -n "${REACH:-}" ]; then want_d=""; fi
if [ -n "$want_d" ] && [ "$lines_d" != "$want_d" ]; then check="$check (expected $want_d)  MISMATCH"; status=1; fi
if grep -q '^Pas de donnees' "$out_d"; then check="$check  (d) found no data"; status=1; fi

declare -A med cpu low times
for k in a b c d e; do
  wall_runs=$(printf '%s' "${wall_all[$k]}" | awk -v n="$RUNS" '{ for (i = 1; i <= n; i++) printf "%s%s", $i, (i < n ? " " : "") }')
  cpu_runs=$(printf '%s' "${cpu_all[$k]}" | awk -v n="$RUNS" '{ for (i = 1; i <= n; i++) printf "%s%s", $i, (i < n ? " " : "") }')
  times[$k]=$wall_runs
  med[$k]=$(median $wall_runs)
  cpu[$k]=$(median $cpu_runs)
  low[$k]=$(printf '%s\n' $wall_runs | sort -g | head -n 1)
done
ratio() { awk -v x="$1" -v y="$2" 'BEGIN { if (y > 0) printf "%.3f", x / y; else print "-" }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t) ? "met" : "MISSED" }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }

echo "rododori benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?')"
printf '  file      %s: %s bytes (%s MiB)\n' "$file" "$bytes" "$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1048576 }')"
if [ -f "$dir/bench.info" ]; then
  printf '            %s sections, %s reaches, %s dates x letters %s, %s-byte dates, kbl %s, %s piece(s) per record\n' \
    "$(info sections)" "$(info reaches)" "$(info dates)" "$(info letters)" "$(info date_width)" "$(info kbl)" "$(info pieces)"
fi
[ -n "$cached" ] && printf '  cache     %s of %s bytes in the page cache after the warm-up read, %s after the runs\n' \
  "$cached" "$bytes" "$(in_cache)"
# rododori maps the file when the system holds it in large blocks and reads it
# otherwise: how much of the page cache (whole system) is in 2 MiB blocks.
huge=$(sed -n 's/^FileHugePages: *\([0-9]*\) kB/\1/p' /proc/meminfo 2>/dev/null || true)
[ -n "$huge" ] && printf '            page cache in 2 MiB blocks (whole system): %s MiB\n' "$((huge / 1024))"
printf '  requests  series: reach %s, Pk %s, 0 to 1e9 h; profile: reach %s at %s h (last date)\n' "$reach" "$pk" "$reach" "$last_hours"
printf '  runs      %s of each, in rotation; load average before: %s, after: %s\n' "$RUNS" "$load_before" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '            wall = wall-clock median (the targets), min = fastest run, cpu = median user+sys time\n\n'
printf '      %-40s %10s %10s %10s   %s\n' "" "wall ms" "min ms" "cpu ms" "wall ms of each run"
for k in a b c d e; do
  declare -n label=label_$k
  printf '  (%s) %-40s %10.2f %10.2f %10.2f   %s\n' "$k" "$label" "${med[$k]}" "${low[$k]}" "${cpu[$k]}" "${times[$k]}"
  unset -n label
done
echo
printf '  %-7s %9s %8s %-6s %9s %9s\n' ratio wall target "" min cpu
for pair in "c a 0.2" "d a 0.2" "c b 0.1" "d b 0.1" "e c 1.0" "b a -"; do
  read -r x y t <<< "$pair"
  r=$(ratio "${med[$x]}" "${med[$y]}")
  if [ "$t" = - ]; then v=""; tt=""; else v=$(verdict "$r" "$t"); tt="<= $t"; fi
  printf '  (%s)/(%s) %9s %8s %-6s %9s %9s\n' "$x" "$y" "$r" "$tt" "$v" "$(ratio "${low[$x]}" "${low[$y]}")" \
    "$(ratio "${cpu[$x]}" "${cpu[$y]}")"
done
echo
printf '  peak RSS  (a) %s   (b) %s   (c) %s   (d) %s   (e) %s   [%s]\n' \
  "$(mib "${rss[a]}")" "$(mib "${rss[b]}")" "$(mib "${rss[c]}")" "$(mib "${rss[d]}")" "$(mib "${rss[e]}")" "${rss_tool[0]##*/}"
printf '  RSS target (c), (d) < 16 MiB: %s\n' \
  "$(awk -v c="${rss[c]}" -v d="${rss[d]}" 'BEGIN { print (c < 16384 && d < 16384) ? "met" : "MISSED" }')"
printf '  check     %s\n' "$check"

if [ "${STRACE:-0}" = 1 ] && command -v strace >/dev/null; then
  for k in c d; do
    declare -n cmd=cmd_$k inp=in_$k outp=out_$k label=label_$k
    echo; echo "  system calls of ($k) $label (strace -c -w):"
    rm -f "$dir/$base.res"
    strace -c -w -o "$work/$k.strace" "${cmd[@]}" < "$inp" > "$outp" 2>/dev/null || true
    sed 's/^/    /' "$work/$k.strace"
    unset -n cmd inp outp label
  done
fi
exit "$status"

#!/usr/bin/env bash
# Checks the benchmark's own programs against each other and against the tool
# on small generated runs, so that a benchmark never times a reader that got
# the file wrong: for each generator setting of the table below, the
# whole-record reader and rododori must give the same time series point by
# point, and the profile at the last date must hold one line per section of
# the reach, with the series' last value at the series' section.
#
# Usage: bench/check_generator.sh [GEN_RESULTS WHOLE_RECORD_READER RODODORI]
#   (defaults: build-bench/gen_results, build-bench/whole_record_reader, build/rododori)
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
gen=${1:-$root/build-bench/gen_results}
baseline=${2:-$root/build-bench/whole_record_reader}
rododori=${3:-$root/build/rododori}

work=$(mktemp -d "${TMPDIR:-/tmp}/check_generator.XXXXXX")
trap 'rm -rf "$work"' EXIT

# name | gen_results options | letter
cases=(
  "default layout, one piece|--sections 15001 --reaches 12 --dates 12|Q"
  "8-byte dates|--sections 300 --reaches 3 --dates 9 --date-width 8 --kbl 64|Q"
  "records in 3 pieces, fields straddling them|--sections 101 --reaches 2 --dates 7 --pieces 3 --kbl 10|Z"
  "more pieces than a short payload has bytes|--sections 5 --reaches 2 --dates 4 --pieces 50 --kbl 3|V"
  "8-byte dates in 7 pieces|--sections 1000 --reaches 5 --dates 6 --pieces 7 --date-width 8|V"
  "sections an exact multiple of kbl|--sections 40 --reaches 4 --dates 5 --kbl 10|Q"
  "kbl one more than the sections|--sections 11 --reaches 1 --dates 5 --kbl 10|Z"
  "letter stored last, single letter file|--sections 50 --reaches 1 --dates 3 --letters C|C"
  "requested letter last of four|--sections 200 --reaches 3 --dates 8 --letters ZVMQ --dt 900|Q"
)

failed=0
passed=0
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r name opts letter <<< "$c"
  n=$((n + 1))
  d="$work/$n"
  mkdir "$d"
  # shellcheck disable=SC2086
  if ! "$gen" $opts "$d" > "$d/gen.out" 2>&1; then
    echo "FAIL $name: gen_results failed: $(tail -n 1 "$d/gen.out")"; failed=$((failed + 1)); continue
  fi
  info() { sed -n "s/^$1=//p" "$d/bench.info"; }
  reach=$(info reach); pk=$(info pk); width=$(info date_width)

  if ! WHOLE_RECORD_DUMP=1 "$baseline" "$d/$(info results)" "$letter" "$reach" "$pk" 0 1e9 > "$d/b.out" 2>&1; then
    echo "FAIL $name: whole-record reader failed: $(tail -n 1 "$d/b.out")"; failed=$((failed + 1)); continue
  fi
  grep -v '^points' "$d/b.out" > "$d/b.txt" || true
  printf '%s\n%sDT\n%s\n%s\n0 1e9\n' "$(info base)" "$letter" "$reach" "$pk" > "$d/series.in"
  (cd "$d" && "$rododori" < series.in > series.out 2>&1) || { echo "FAIL $name: rododori series failed"; failed=$((failed + 1)); continue; }
  grep -v '^[*!]' "$d/bench.res" > "$d/c.txt" || true

  # Dates to 1e-6 h; values exactly as stored for 4-byte dates, to the 0.001
  # rounding of the 8-byte table otherwise.
  tol=1e-9
  [ "$width" = 8 ] && tol=0.0005
  why=$(awk -v tol="$tol" '
    NR == FNR { bt[FNR] = $1; bv[FNR] = $2; nb = FNR; next }
    { nc = FNR; ct[FNR] = $1; cv[FNR] = $2 }
    END {
      if (nb != nc || nb == 0) { print "points: baseline " nb ", rododori " nc; exit }
      for (i = 1; i <= nb; i++) {
        dt = bt[i] - ct[i]; dv = bv[i] - cv[i]
        if (dt < 0) dt = -dt
        if (dv < 0) dv = -dv
        if (dt > 1e-6 || dv > tol * (1 + (bv[i] < 0 ? -bv[i] : bv[i]))) {
          print "point " i ": baseline " bt[i] " " bv[i] ", rododori " ct[i] " " cv[i]; exit
        }
      }
    }' "$d/b.txt" "$d/c.txt")

  if [ -z "$why" ]; then
    printf '%s\n%sDX\n%s\n%s\n' "$(info base)" "$letter" "$reach" "$(info last_hours)" > "$d/profile.in"
    if (cd "$d" && "$rododori" < profile.in > profile.out 2>&1); then
      grep -v '^[*!]' "$d/bench.res" > "$d/d.txt" || true
      last=$(tail -n 1 "$d/b.txt" | awk '{ print $2 }')
      why=$(awk -v want="$(info reach_sections)" -v pk="$pk" -v last="$last" -v tol="$tol" '
        { n++; if ($1 + 0 == pk + 0) { found = 1; v = $2 } }
        END {
          if (n != want) { print "profile: " n " lines for " want " sections"; exit }
          if (!found) { print "profile: no line at Pk " pk; exit }
          dv = v - last; if (dv < 0) dv = -dv
          if (dv > (tol > 1e-6 ? tol : 1e-6) * (1 + (last < 0 ? -last : last))) print "profile: " v " at Pk " pk ", series ends at " last
        }' "$d/d.txt")
    else
      why="rododori profile failed: $(tail -n 2 "$d/profile.out" | tr '\n' ' ')"
    fi
  fi

  if [ -n "$why" ]; then
    echo "FAIL $name: $why"
    failed=$((failed + 1))
  else
    echo "ok   $name"
    passed=$((passed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# The speed of compare on two large runs: the engine's two passes side by
# side against the longer single pass, compare profile --max against the two
# single profile --max calls, compare series at 100 places against the two
# single series calls; warm (the files read once with cat) and cold (dropped
# from the page cache before each call). Prints the median wall-clock time,
# processor time and peak memory of each call.
#
# Usage: RUNS=5 bash bench/compare_bench.sh REF_DIR SCEN_DIR [BUILD_DIR]
#   REF_DIR   a run made by build/bench/gen_results --size 1G REF_DIR
#   SCEN_DIR  the same with --z-shift 0.05 (a scenario with a small change)
set -euo pipefail
ref=$1/bench
scen=$2/bench
build=${3:-build}
runs=${RUNS:-5}
tool=$build/rododori
two=$build/bench/two_passes
cache=$build/bench/cache_file
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 100 places spread over the network, as REACH:PK (the reference's Pk).
"$tool" info "$ref" --json > "$work/info.json"
/usr/bin/python3 - "$work/info.json" > "$work/places.txt" <<'PY'
import json, sys
pks = [(r["reach"], pk) for r in json.load(open(sys.argv[1]))["files"][0]["reaches"] for pk in r["pk"]]
for k in range(100):
    reach, pk = pks[(len(pks) - 1) * k // 99]
    print(f"{reach}:{pk}")
PY
reach=$(sed -n 's/^reach=//p' "$1/bench.info")

calls=(
  "engine_envelope_ref|$two envelope $ref.bin"
  "engine_envelope_scen|$two envelope $scen.bin"
  "engine_envelope_both|$two envelope $ref.bin $scen.bin"
  "engine_spread_ref|$two spread $ref.bin"
  "engine_spread_scen|$two spread $scen.bin"
  "engine_spread_both|$two spread $ref.bin $scen.bin"
  "profile_max_ref|$tool profile $ref --var Z --reach $reach --max -o /dev/null"
  "profile_max_scen|$tool profile $scen --var Z --reach $reach --max -o /dev/null"
  "compare_profile_max|$tool compare profile $ref $scen --var Z --reach $reach --max -o /dev/null"
  "series_100_ref|$tool series $ref --var Q,Z --requests $work/places.txt -o /dev/null"
  "series_100_scen|$tool series $scen --var Q,Z --requests $work/places.txt -o /dev/null"
  "compare_series_100|$tool compare series $ref $scen --var Q,Z --requests $work/places.txt -o /dev/null"
)

for state in warm cold; do
  : > "$work/$state"
  [ "$state" = warm ] && cat "$ref.bin" "$scen.bin" > /dev/null
  for ((n = 0; n < runs; ++n)); do
    for call in "${calls[@]}"; do
      label=${call%%|*}
      command=${call#*|}
      [ "$state" = cold ] && "$cache" drop "$ref.bin" "$scen.bin" > /dev/null
      /usr/bin/time -o "$work/$state" -a -f "$label %e %U %S %M" $command > /dev/null 2>> "$work/stderr"
    done
  done
  echo "== $state: median of $runs (wall s, processor s, peak KB)"
  /usr/bin/python3 - "$work/$state" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    label, wall, user, system, kb = line.split()
    rows.setdefault(label, []).append((float(wall), float(user) + float(system), int(kb)))
for label, r in rows.items():
    print(f"{label:22s} {statistics.median(x[0] for x in r):6.3f} {statistics.median(x[1] for x in r):6.3f} "
          f"{max(x[2] for x in r):8d}  walls {' '.join(f'{x[0]:.2f}' for x in r)}")
PY
done

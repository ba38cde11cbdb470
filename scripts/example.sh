#!/usr/bin/env bash
# Installs what building the tool needs, builds build/rododori, then runs it
# on the example run in examples/crue, in a copy of it so that the checkout
# stays as it is: the command line's hydrographs at two places, and the
# dialogue's hydrograph table (reach 1, Pk 6000, from 0 to 48 hours).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh --tool
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRODODORI_TESTS=OFF >/dev/null
cmake --build build --target rododori
run=$(mktemp -d "${TMPDIR:-/tmp}/rododori-example.XXXXXX")
trap 'rm -rf "$run"' EXIT
cp examples/crue/* "$run"/
cd "$run"
echo "---- rododori series crue --var Q --at 1:6000 --at 3:15000 --from 10 --to 14"
"$root/build/rododori" series crue --var Q --at 1:6000 --at 3:15000 --from 10 --to 14
echo "---- the dialogue: rododori < hydrogramme.txt"
"$root/build/rododori" < hydrogramme.txt
echo "---- crue.res (first lines)"
head -n 12 crue.res

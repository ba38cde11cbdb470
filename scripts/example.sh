#!/usr/bin/env bash
# Builds the tool, then extracts the discharge hydrograph of the example run
# (reach 1, Pk 6000, from 0 to 48 hours) and shows the table it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target rododori
cd examples/crue
../../build/rododori < hydrogramme.txt
echo "---- crue.res ----"
cat crue.res

#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each target for SECONDS seconds
# (default 60) on a copy of its seed corpus (the committed corpus is left as it
# is). Fails when a target finds an input that breaks one of its invariants or
# trips a sanitizer; the input is kept under build-fuzz/artifacts/.
#
#   bash scripts/fuzz.sh [SECONDS]
#
# The compiler is the first of clang++-19 ... clang++-15 that builds a
# libFuzzer program, or RODODORI_FUZZ_CXX when set; when there is none,
# clang-16 and its libFuzzer (libclang-rt-16-dev) are installed. clang 14 is not
# enough: it lacks std::source_location.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case "$seconds" in '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;; esac

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
updated=0
install() {
  if [ "$updated" -eq 0 ]; then
    $sudo apt-get update
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "$@"
}

# The build tools.
missing=()
for p in cmake ninja-build; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
[ ${#missing[@]} -gt 0 ] && install "${missing[@]}"

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
# True when $1 compiles and links a libFuzzer target that uses std::source_location.
can_fuzz() {
  command -v "$1" >/dev/null 2>&1 || return 1
  cat >"$probe/probe.cpp" <<'EOF'
#include <cstddef>
#include <cstdint>
#include <source_location>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) {
    return static_cast<int>(std::source_location::current().line()) > 0 ? 0 : 1;
}
EOF
  "$1" -std=c++20 -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1
}
find_cxx() {
  if [ -n "${RODODORI_FUZZ_CXX:-}" ]; then
    can_fuzz "$RODODORI_FUZZ_CXX" && { echo "$RODODORI_FUZZ_CXX"; return 0; }
    return 1
  fi
  for v in 19 18 17 16 15; do
    can_fuzz "clang++-$v" && { echo "clang++-$v"; return 0; }
  done
  return 1
}
if ! cxx=$(find_cxx); then
  [ -n "${RODODORI_FUZZ_CXX:-}" ] && { echo "RODODORI_FUZZ_CXX=$RODODORI_FUZZ_CXX cannot build a libFuzzer target" >&2; exit 1; }
  install clang-16 libclang-rt-16-dev
  cxx=$(find_cxx) || { echo "no clang with libFuzzer after installing clang-16" >&2; exit 1; }
fi
echo "fuzz: compiler $cxx ($("$cxx" --version | head -n 1))"

build=build-fuzz
CXX="$cxx" cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx"
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"

artifacts="$build/artifacts"
mkdir -p "$artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
summary=()
for target in fuzz_records fuzz_extract fuzz_fields fuzz_values; do
  corpus=$(mktemp -d "$probe/corpus-$target.XXXX")
  cp fuzz/corpus/"$target"/* "$corpus"/
  log="$build/$target.log"
  echo "fuzz: $target for ${seconds}s"
  status=0
  "$build/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" "$corpus" >"$log" 2>&1 || status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)
  summary+=("$target: ${execs:-?} executions, ${cov:-no coverage line}, exit $status")
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    echo "fuzz: $target FAILED (exit $status); the end of its log ($log):" >&2
    tail -n 60 "$log" >&2
    ls -1 "$artifacts"/"$target"-* 2>/dev/null >&2 || true
  fi
done

printf 'fuzz: %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failing targets: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: every target ran ${seconds}s without a finding"

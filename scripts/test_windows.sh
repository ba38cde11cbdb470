#!/usr/bin/env bash
# The Windows build: cross-compiles rododori.exe with Debian's mingw-w64 into
# build-windows/, then, under wine,
#   - checks what only Windows shows: the whole exit status (998, 999) as cmd
#     sees it, and the same bytes as the Linux build on the example run, with
#     input lines ending in CR LF or in LF and never CR CR LF in the output,
#     and the same HTML pages of the command line;
#   - runs the whole-program tests (built for Linux in build/) and the golden
#     files of the example run and of the command line against the .exe.
# Installs the compilers, wine and the command line's header-only libraries
# (CLI11, nlohmann-json) when they are missing.
#
# Environment: RODODORI_LINUX_BUILD (default build) and RODODORI_WINDOWS_BUILD
# (default build-windows) choose the build directories; WINEPREFIX defaults to
# a prefix inside the Windows build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)
linux_build=${RODODORI_LINUX_BUILD:-build}
windows_build=${RODODORI_WINDOWS_BUILD:-build-windows}
start=$SECONDS
phase() { echo "== $1 ($((SECONDS - start)) s)"; }

phase "packages"
bash scripts/setup.sh g++-mingw-w64-x86-64-posix wine wine64 libcli11-dev nlohmann-json3-dev

phase "cross build"
cmake -S . -B "$windows_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DRODODORI_TESTS=OFF >/dev/null
cmake --build "$windows_build" -j "$jobs" --target rododori
exe=$root/$windows_build/rododori.exe

phase "linux build of the tests"
cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRODODORI_TESTS=ON >/dev/null
cmake --build "$linux_build" -j "$jobs" --target program_tests
linux_exe=$root/$linux_build/rododori

phase "wine prefix"
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$root/$windows_build/wineprefix}
# No Mono nor Gecko: a console program needs neither, and wine would try to install them.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
  # The server that wineboot started ends a few seconds after it.
  timeout 60 wineserver -w || true
fi
# One server for all the runs below, ended when the script ends (-p fails when
# a server of this prefix is already running: that one serves then).
wineserver -p 2>/dev/null || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

phase "windows checks"
checks=$(mktemp -d "${TMPDIR:-/tmp}/rododori-windows.XXXXXX")
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$checks"' EXIT
failures=0
fail() { echo "FAILED: $1"; failures=$((failures + 1)); }

# The whole stop code, as a Windows parent sees it (a Linux parent of wine
# sees it cut to 8 bits: 231 and 230).
mkdir "$checks/status"
cp "$exe" "$checks/status/rododori.exe"
printf 'absent\r\nQDT\r\n1\r\n6000\r\n0 48\r\n' >"$checks/status/in999.txt"
printf 'manque\r\nQDT\r\n1\r\n6000\r\n0 48\r\n' >"$checks/status/in998.txt"
printf 'BIN manque.bin\r\n' >"$checks/status/manque.REP"
printf '@echo off\r\nrododori.exe < %%1 > out.txt 2> err.txt\r\necho status %%errorlevel%%\r\n' >"$checks/status/run.bat"
for code in 999 998; do
  # cmd itself ends with the status of the batch file's last program.
  got=$(cd "$checks/status" && { wine cmd /c run.bat "in$code.txt" || true; } | tr -d '\r')
  [ "$got" = "status $code" ] || fail "exit status through cmd for stop $code: expected 'status $code', got '$got'"
  [ "$(tail -c 9 "$checks/status/err.txt")" = "STOP $code" ] || fail "stop line of $code: $(od -c "$checks/status/err.txt" | tail -3)"
  set +e
  (cd "$checks/status" && wine ./rododori.exe <"in$code.txt" >/dev/null 2>&1)
  status=$?
  set -e
  [ "$status" -eq $((code % 256)) ] || fail "exit status of stop $code seen from Linux: expected $((code % 256)), got $status"
done

# The example run, Windows against Linux, with CR LF and with LF input lines.
for request in hydrogramme profil; do
  for ending in crlf lf; do
    for side in linux windows; do
      dir=$checks/$request-$ending-$side
      mkdir "$dir"
      cp examples/crue/crue.REP examples/crue/crue.bin examples/crue/crue8.REP examples/crue/crue8.bin \
        examples/crue/Rivo_fin.ini "$dir/"
      if [ "$ending" = crlf ]; then
        cp "examples/crue/$request.txt" "$dir/in.txt"
      else
        tr -d '\r' <"examples/crue/$request.txt" >"$dir/in.txt"
      fi
      set +e
      if [ "$side" = linux ]; then
        (cd "$dir" && "$linux_exe" <in.txt >out.txt 2>err.txt)
      else
        (cd "$dir" && wine "$exe" <in.txt >out.txt 2>err.txt)
      fi
      echo $? >"$dir/status.txt"
      set -e
    done
    l=$checks/$request-$ending-linux
    w=$checks/$request-$ending-windows
    for f in status.txt out.txt err.txt crue.res; do
      cmp -s "$l/$f" "$w/$f" || fail "$request ($ending input): $f differs between Linux and Windows"
    done
    for f in out.txt crue.res; do
      if grep -q $'\r\r' "$w/$f"; then fail "$request ($ending input): CR CR in $f"; fi
      [ "$(tail -c 2 "$w/$f" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$request ($ending input): $f does not end with CR LF"
    done
  done
  for f in status.txt out.txt err.txt crue.res; do
    cmp -s "$checks/$request-crlf-windows/$f" "$checks/$request-lf-windows/$f" ||
      fail "$request: $f differs between CR LF and LF input"
  done
done
# Standard input and output as pipes rather than files: the same bytes.
dir=$checks/hydrogramme-crlf-windows
mkdir "$checks/pipes"
cp "$dir/in.txt" examples/crue/crue.REP examples/crue/crue.bin "$checks/pipes/"
(cd "$checks/pipes" && cat in.txt | wine "$exe" 2>err.txt | cat >out.txt)
for f in out.txt err.txt crue.res; do
  cmp -s "$dir/$f" "$checks/pipes/$f" || fail "hydrogramme: $f differs when the standard streams are pipes"
done

# The command line's pages (--format html) of the example run: the same bytes
# as Linux's, written with -o and on standard output.
for page in "series crue --var Q,Z --at 1:6000 --at 2:1515 --at 3:15000" \
  "profile crue --var Z --reach 3 --time 24 --time 1.5 --max"; do
  name=${page%% *}
  for side in linux windows; do
    dir=$checks/page-$name-$side
    mkdir "$dir"
    cp examples/crue/crue.REP examples/crue/crue.bin examples/crue/Rivo_fin.ini "$dir/"
    read -r -a words <<<"$page"
    if [ "$side" = linux ]; then
      (cd "$dir" && "$linux_exe" "${words[@]}" --format html -o page.html && "$linux_exe" "${words[@]}" --format html >out.html)
    else
      (cd "$dir" && wine "$exe" "${words[@]}" --format html -o page.html && wine "$exe" "${words[@]}" --format html >out.html)
    fi
  done
  for f in page.html out.html; do
    cmp -s "$checks/page-$name-linux/$f" "$checks/page-$name-windows/$f" ||
      fail "$name page ($f): differs between Linux and Windows"
  done
  cmp -s "$checks/page-$name-windows/page.html" "$checks/page-$name-windows/out.html" ||
    fail "$name page: -o and standard output differ on Windows"
done

# NetCDF is not at hand on Windows: --format netcdf is refused (status 2),
# nothing is written.
mkdir "$checks/netcdf"
cp examples/crue/crue.REP examples/crue/crue.bin "$checks/netcdf/"
set +e
(cd "$checks/netcdf" && wine "$exe" series crue --var Q --at 1:6000 --t0 2024-01-15T06:00 --format netcdf \
  -o out.nc >out.txt 2>err.txt)
status=$?
set -e
[ "$status" -eq 2 ] || fail "--format netcdf on Windows: expected status 2, got $status"
grep -q "^rododori : --format netcdf n'est pas disponible" "$checks/netcdf/err.txt" ||
  fail "--format netcdf on Windows: $(cat "$checks/netcdf/err.txt")"
[ ! -e "$checks/netcdf/out.nc" ] || fail "--format netcdf on Windows wrote out.nc"

[ "$failures" -eq 0 ] || { echo "$failures Windows check(s) failed"; exit 1; }
echo "Windows checks passed: whole exit status 998 and 999 through cmd;" \
  "example runs identical to Linux with CR LF and LF input, through files and pipes;" \
  "series and profile pages identical to Linux"

phase "whole-program tests under wine"
export RODODORI_EXE=$exe
export RODODORI_RUNNER=wine
# Under wine a process now and then fails to start (status 1, nothing run) on
# a busy machine: such a test is tried again, up to three times; a real fault
# fails every try.
ctest --test-dir "$linux_build/tests/program" --output-on-failure -j "$jobs" --repeat until-pass:3
phase "golden files under wine"
# The example run's committed outputs, byte for byte, from the .exe.
ctest --test-dir "$linux_build/tests/golden" --output-on-failure -j "$jobs" --repeat until-pass:3
phase "done"

#!/usr/bin/env bash
# Installs the Debian packages that are missing: with --tool, only what
# building the tool needs; with --python, that and what the Python package
# needs (to build it, install it with pip in a virtual environment and use
# it); otherwise all of it and what the tests need; and the packages named as
# arguments.
set -euo pipefail
tool=(cmake ninja-build g++ libcli11-dev nlohmann-json3-dev libhowardhinnant-date-dev libnetcdf-dev)
# chromium, nodejs and a font: the HTML pages are tested in headless Chromium
# driven from Node (tests/browser/).
# gfortran: the text fields are compared with its formatted I/O (tests/textio/).
# A test fails, never skips, when a tool it needs is missing.
# netcdf-bin and python3-netcdf4: the NetCDF files are read back (tests/netcdf/).
# The Python package (python/): pybind11 and Python's headers to build it,
# setuptools, wheel and venv to install it with pip without the network,
# Debian's numpy, pandas, xarray and dask.distributed to use it, pytest to test it.
python=(pybind11-dev python3-dev python3-setuptools python3-wheel python3-venv python3-pip python3-numpy
        python3-pandas python3-xarray python3-distributed python3-pytest)
tests=(gfortran libgtest-dev libbenchmark-dev chromium nodejs fonts-dejavu-core netcdf-bin python3-netcdf4)
if [ "${1:-}" = "--tool" ]; then
  shift
  need=("${tool[@]}" "$@")
elif [ "${1:-}" = "--python" ]; then
  shift
  need=("${tool[@]}" "${python[@]}" "$@")
else
  need=("${tool[@]}" "${python[@]}" "${tests[@]}" "$@")
fi
missing=()
for p in "${need[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

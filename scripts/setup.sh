#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, and those
# named as arguments, when missing.
set -euo pipefail
# chromium, nodejs and a font: the HTML pages are tested in headless Chromium
# driven from Node (tests/browser/).
need=(cmake ninja-build g++ gfortran libgtest-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
  chromium nodejs fonts-dejavu-core "$@")
missing=()
for p in "${need[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

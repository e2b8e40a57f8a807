#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build with warnings as errors (preset ci), whose Debian package is then
# built and checked, the core, carlune-check and the window cross-built for
# Windows (with a Qt for Windows built from Debian's source) and run under
# Wine, the Windows installer installed, used and uninstalled under Wine, once
# under AddressSanitizer and UndefinedBehaviorSanitizer (preset sanitize), then
# each fuzz target for a bounded time (preset fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build test

jobs=$(nproc)

echo "== Build and test (RelWithDebInfo, warnings as errors)"
cmake --preset ci
cmake --build --preset ci --parallel "$jobs"
ctest --preset ci --parallel "$jobs"

echo "== Debian package"
scripts/check-package.sh ci

echo "== Qt for Windows, from Debian's source (built once, then taken from its cache)"
scripts/build-qt-windows.sh

echo "== The core, carlune-check and the window on Windows (mingw-w64, under Wine)"
scripts/test-windows.sh build/ci/src/check/carlune-check

echo "== Carlune.exe installed under Wine, driven by X input, uninstalled"
scripts/test-windows-window.sh build/ci/src/app/Carlune

echo "== Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize
cmake --build --preset sanitize --parallel "$jobs"
ctest --preset sanitize --parallel "$jobs"

echo "== Fuzz targets, a bounded run"
scripts/fuzz.sh

echo "== All tests passed"

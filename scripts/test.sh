#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build with warnings as errors, whose Debian package is then built and
# checked, once under AddressSanitizer and UndefinedBehaviorSanitizer, then
# each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)

echo "== Build and test (RelWithDebInfo, warnings as errors)"
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARLUNE_WARNINGS_AS_ERRORS=ON
cmake --build build/ci --parallel "$jobs"
ctest --test-dir build/ci --output-on-failure --parallel "$jobs"

echo "== Debian package"
scripts/check-package.sh build/ci

echo "== Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCARLUNE_WARNINGS_AS_ERRORS=ON \
  -DCARLUNE_SANITIZE=ON
cmake --build build/sanitize --parallel "$jobs"
ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs"

echo "== Fuzz targets, a bounded run"
scripts/fuzz.sh

echo "== All tests passed"

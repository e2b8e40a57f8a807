#!/usr/bin/env bash
# Installs what building needs, builds in Release (preset release, build/release)
# and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"
exec build/release/src/app/Carlune

#!/usr/bin/env bash
# Rows of carlune-check --mettre-a-jour against the tests' local HTTPS site:
# the first update and the one that finds nothing new.
set -euo pipefail
build=$1
exec python3 bench/update_rows.py "$build/src/check/carlune-check" "$build" 5

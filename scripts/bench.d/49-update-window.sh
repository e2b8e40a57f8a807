#!/usr/bin/env bash
# Rows of the history window's update against the tests' local HTTPS site, on
# a virtual X display: the first update and the one that finds nothing new,
# with the longest stall of the window's event loop meanwhile.
set -euo pipefail
build=$1
display="$(dirname "$0")/../../tests/support/with-display.sh"
exec "$display" python3 bench/update_window_rows.py "$build/bench/CarluneHistoryUpdateBench" \
  "$build" 5

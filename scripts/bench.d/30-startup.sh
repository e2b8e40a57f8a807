#!/usr/bin/env bash
# Rows of the start-up: the program against a minimal Qt Widgets window, on a
# virtual X display with a light window manager, twenty starts of each.
set -euo pipefail
build=$1

exec "$(dirname "$0")/../../tests/support/with-display.sh" python3 bench/startup_rows.py \
  "$build/bench/startup/CarluneMinimalWindow" "$build/src/app/Carlune" 20

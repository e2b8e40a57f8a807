#!/usr/bin/env bash
# Rows of the start-up: the program against a minimal Qt Widgets window, on a
# virtual X display with a light window manager, twenty starts of each.
set -euo pipefail
build=$1

# Xvfb picks a free display number and writes it to the descriptor given.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
cleanup() {
  kill ${window_manager:-} "$xvfb" 2>/dev/null || true
  rm -f "$display_file"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$display_file")

openbox >/dev/null 2>&1 &
window_manager=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done

python3 bench/startup_rows.py "$build/bench/startup/CarluneMinimalWindow" \
  "$build/src/app/Carlune" 20

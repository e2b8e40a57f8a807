#!/usr/bin/env bash
# Runs a command on a private X display: an Xvfb server on a free display
# number, managed by openbox, both ended when the command ends.
# Usage: tests/support/with-display.sh COMMAND [ARGUMENT...]
# The exit code is the command's.
set -euo pipefail

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
# openbox is ended first: one that loses its display aborts (SIGABRT).
cleanup() {
  if [[ -n ${window_manager:-} ]]; then
    kill "$window_manager" 2>/dev/null || true
    wait "$window_manager" 2>/dev/null || true
  fi
  kill "$xvfb" 2>/dev/null || true
  rm -f "$display_file" "${wm_log:-}"
}
trap cleanup EXIT

# Each wait below ends as soon as what it waits for is there; its bound only
# has to lie far beyond a loaded machine's slowest start (a fresh font cache
# being built makes the first programs that draw text take many seconds).
waited_long() { ((SECONDS - start >= 120)); }

# Xvfb writes its display number to the descriptor once it takes clients.
start=$SECONDS
until [[ -s $display_file ]]; do
  kill -0 "$xvfb" 2>/dev/null || { echo "with-display: Xvfb ended at start" >&2; exit 1; }
  waited_long && { echo "with-display: Xvfb did not start in 120 s" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY=:$(cat "$display_file")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# A window mapped while openbox is still starting is never managed: wait
# until it manages the display (10 s were seen to fall short on a loaded
# machine). An openbox that ended before taking the display is started again.
wm_log=$(mktemp)
openbox >"$wm_log" 2>&1 &
window_manager=$!
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
start=$SECONDS
until managed; do
  if waited_long || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "with-display: openbox did not start in $((SECONDS - start)) s" \
      "(Xvfb $(kill -0 "$xvfb" 2>/dev/null && echo running || echo ended)); its output:" >&2
    cat "$wm_log" >&2
    exit 1
  fi
  if ! kill -0 "$window_manager" 2>/dev/null; then
    openbox >>"$wm_log" 2>&1 &
    window_manager=$!
  fi
  sleep 0.1
done

status=0
"$@" || status=$?
exit "$status"

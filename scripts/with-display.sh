#!/usr/bin/env bash
# Runs a command on a private X display: an Xvfb server on a free display
# number, managed by openbox, both ended when the command ends.
# Usage: scripts/with-display.sh COMMAND [ARGUMENT...]
# The exit code is the command's.
set -euo pipefail

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
cleanup() {
  kill ${window_manager:-} "$xvfb" 2>/dev/null || true
  rm -f "$display_file" "${wm_log:-}"
}
trap cleanup EXIT

# Xvfb writes its display number to the descriptor once it takes clients.
for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.1; done
[[ -s $display_file ]] || { echo "with-display: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$display_file")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# A window mapped while openbox is still starting is never managed: wait for it,
# up to 60 s (10 s were seen to fall short on a loaded machine). An openbox
# that ended before taking the display is started again.
wm_log=$(mktemp)
openbox >"$wm_log" 2>&1 &
window_manager=$!
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
for _ in $(seq 600); do
  managed && break
  if ! kill -0 "$window_manager" 2>/dev/null; then
    openbox >>"$wm_log" 2>&1 &
    window_manager=$!
  fi
  sleep 0.1
done
managed || {
  echo "with-display: openbox did not start" >&2
  cat "$wm_log" >&2
  exit 1
}

status=0
"$@" || status=$?
exit "$status"

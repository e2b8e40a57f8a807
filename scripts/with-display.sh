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
  rm -f "$display_file"
}
trap cleanup EXIT

# Xvfb writes its display number to the descriptor once it takes clients.
for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.1; done
[[ -s $display_file ]] || { echo "with-display: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$display_file")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# A window mapped while openbox is still starting is never managed: wait for it,
# up to 30 s (10 s were seen to fall short on a loaded machine).
openbox >/dev/null 2>&1 &
window_manager=$!
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  { echo "with-display: openbox did not start" >&2; exit 1; }

status=0
"$@" || status=$?
exit "$status"

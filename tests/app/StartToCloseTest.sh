#!/usr/bin/env bash
# Starts the program on a display of its own (Xvfb with openbox), waits for
# its window, closes it with Alt+F4 as a user would, and expects the program
# to end by itself with exit code 0. In the sanitizer build that end runs the
# leak check, whose report fails the test.
set -uo pipefail

if [[ ${1:-} != --on-display ]]; then
  exec "$(dirname "$0")/../../tests/support/with-display.sh" "$0" --on-display "$@"
fi
program=$2
title="Carlune Euromillions en 36 grilles"

# Waits up to a minute for `condition` to hold: sanitized builds start slowly.
wait_until() {
  for ((tenths = 0; tenths < 600; ++tenths)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}
"$program" &
started=$!
window_shown() {
  window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
  [[ -n $window ]]
}
program_ended() { ! kill -0 "$started" 2>/dev/null; }

if ! wait_until window_shown; then
  echo "the window did not appear"
  kill "$started" 2>/dev/null
  exit 1
fi
timeout 20 xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
if ! wait_until program_ended; then
  echo "the program did not end after its window was closed"
  kill "$started" 2>/dev/null
  exit 1
fi
wait "$started"
status=$?
if ((status != 0)); then
  echo "the program ended with exit code $status"
  exit 1
fi

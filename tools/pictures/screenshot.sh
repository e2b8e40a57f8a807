#!/usr/bin/env bash
# Starts the built program on a virtual X display with a light window manager,
# checks the draw of the worked example as a user would, and saves a picture
# of the window, frame included.
# Usage: tools/pictures/screenshot.sh [program] [picture]
# Without a program, the Release build's (preset release) is built and used.
set -euo pipefail
cd "$(dirname "$0")/../.."

if [[ ${1:-} != --on-display ]]; then
  scripts/install-deps.sh build extras
  if (($# == 0)); then
    cmake --preset release >/dev/null
    cmake --build --preset release --parallel "$(nproc)"
  fi
  exec tests/support/with-display.sh "$0" --on-display "$@"
fi
program=${2:-build/release/src/app/Carlune}
picture=${3:-docs/screenshot.png}

"$program" &
carlune=$!
trap 'kill "$carlune" 2>/dev/null || true' EXIT

window=$(xdotool search --sync --onlyvisible --name "Carlune Euromillions en 36 grilles" | head -n 1)
sleep 1
# The draw box and the test button, in the window's client area.
xdotool mousemove --window "$window" 100 84 click 1
xdotool type --delay 20 "01 03 25 38 47 01 02"
xdotool mousemove --window "$window" 116 156 click 1
xdotool mousemove --window "$window" 300 300
sleep 1
frame=$(xwininfo -id "$window" -children | awk '/Parent window id/ { print $4 }')
if [[ -z $frame || $frame == "$(xwininfo -root | awk '/Window id/ { print $4 }')" ]]; then
  frame=$window
fi
import -window "$frame" "$picture"
echo "Saved $picture"

#!/usr/bin/env bash
# Starts the history window with the operator's archive on a virtual X
# display with a light window manager, and saves a picture of the window,
# frame included, for each of its tabs (tools/pictures/history-screenshots.py); the
# chart's is docs/history-window.png, the picture README shows.
# Usage: tools/pictures/screenshot-history.sh [program] [folder]
# Without a program, the Release build's (preset release) is built and used;
# the pictures land in build/screenshots/history/ unless a folder is named.
set -euo pipefail
cd "$(dirname "$0")/../.."

if (($# == 0)); then
  scripts/install-deps.sh build test extras # the accessibility bus: the test group
  cmake --preset release >/dev/null
  cmake --build --preset release --parallel "$(nproc)"
fi
program=${1:-build/release/src/history-window/CarluneHistorique}
folder=${2:-build/screenshots/history}

tests/support/with-display.sh tests/support/with-accessibility-bus.sh tools/pictures/history-screenshots.py \
  "$program" tests/data/euromillions_202002.csv "$folder"
cp "$folder/05-graphique.png" docs/history-window.png
echo "Saved docs/history-window.png"

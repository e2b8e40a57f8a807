#!/usr/bin/env bash
# Rows of the history window, on a virtual X display with a light window
# manager: its start-up against an empty QMainWindow, twenty starts of each,
# on empty settings and on settings remembering 100 000 recent files;
# the operator's archive as a ZIP and the 200 MB dated history opened, five
# runs each, with the progress, the event loop and the peak memory. The files
# are written into the build folder.
set -euo pipefail
build=$1
archive=tests/data/euromillions_202002.csv
large=${CARLUNE_BENCH_ARCHIVE:-tests/data/archives/euromillions_2020.csv}
display="$(dirname "$0")/../../tests/support/with-display.sh"

"$display" python3 bench/startup_rows.py "$build/bench/startup/CarluneMinimalWindow" \
  "$build/src/history-window/CarluneHistorique" 20 --name CarluneHistorique \
  --floor-argument=--main-window --time-aim 1.3 --memory-aim 64 --own-settings
# The recent files as QSettings writes a list in an INI file: the values
# separated by ", " (none of these paths holds a comma or a quote).
recent=$build/bench/recents-100000.conf
python3 -c '
import sys
paths = ", ".join(f"/tmp/carlune-bench/tirages{i}.csv" for i in range(100000))
open(sys.argv[1], "w").write("[fichiers]\nrecents=" + paths + "\n")
' "$recent"
"$display" python3 bench/startup_rows.py "$build/bench/startup/CarluneMinimalWindow" \
  "$build/src/history-window/CarluneHistorique" 20 \
  --name "CarluneHistorique, 100 000 recent files" \
  --floor-argument=--main-window --time-aim 1.3 --memory-aim 64 --settings "$recent"
exec "$display" python3 bench/history_window_rows.py "$build/bench/CarluneHistoryWindowBench" \
  "$build/bench/startup/CarluneMinimalWindow" "$archive" "$large" "$build" 5

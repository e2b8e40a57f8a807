#!/usr/bin/env bash
# Rows of the history window's opening, stage by stage, on the 200 MB history of
# 40-history.sh (written into the build folder by bench/history/make_history.py):
# reading through the engine, each table and its model, the summary, the
# chart, and the real window from Open to every table shown, offscreen.
set -euo pipefail
build=$(realpath "$1") # absolute: the history is written from within bench/
archive=${CARLUNE_BENCH_ARCHIVE:-tests/data/archives/euromillions_2020.csv}
history=$(cd bench && python3 -c '
import sys, history_rows
print(history_rows.written_history(sys.argv[1], sys.argv[2], history_rows.SIZE_MB)[0])
' "../$archive" "$build")
exec env QT_QPA_PLATFORM=offscreen "$build/bench/CarluneHistoryWindowBenchmarks" 5 "$history"

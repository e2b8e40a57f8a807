#!/usr/bin/env bash
# Rows of carlune-check on a 200 MB history, against a Python script doing
# the same scoring; the history is written into the build folder.
set -euo pipefail
build=$1
archive=${CARLUNE_BENCH_ARCHIVE:-tests/data/archives/euromillions_2020.csv}
exec python3 bench/history_rows.py "$build/src/check/carlune-check" "$archive" \
  resources/combinations.txt "$build" 5

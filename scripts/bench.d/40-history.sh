#!/usr/bin/env bash
# Rows of carlune-check on the operator's 2020 archive as a CSV and a ZIP, on
# a 200 MB history against a Python script doing the same scoring, on 2 GB,
# and on 200 MB of undated plain draws with and without the rows: wall and
# CPU time and peak memory of each; the histories are written into the build
# folder.
set -euo pipefail
build=$1
archive=${CARLUNE_BENCH_ARCHIVE:-tests/data/archives/euromillions_2020.csv}
exec python3 bench/history_rows.py "$build/src/check/carlune-check" "$archive" \
  resources/combinations.txt "$build" 5

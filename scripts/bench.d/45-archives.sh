#!/usr/bin/env bash
# Rows of carlune-check on the 200 MB history as a ZIP, and on two ZIP
# members inflating to 1 GiB; the files are written into the build folder.
set -euo pipefail
build=$1
archive=${CARLUNE_BENCH_ARCHIVE:-tests/data/archives/euromillions_2020.csv}
exec python3 bench/archive_rows.py "$build/src/check/carlune-check" "$archive" "$build" 3

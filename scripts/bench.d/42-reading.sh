#!/usr/bin/env bash
# Rows of the reading of the 2020 archive as a ZIP: median CPU time of five
# repetitions each.
set -euo pipefail
build=$1
json="$build/reading-benchmarks.json"
"$build/bench/CarluneHistoryBenchmarks" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_out="$json" --benchmark_out_format=json >&2
python3 bench/reading_rows.py "$json"

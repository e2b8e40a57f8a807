#!/usr/bin/env bash
# Rows of the core benchmarks: median CPU time of five repetitions each.
set -euo pipefail
build=$1
json="$build/core-benchmarks.json"
"$build/bench/CarluneBenchmarks" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json >&2
python3 bench/core_rows.py "$json"

#!/usr/bin/env bash
# Rows of the window benchmarks, offscreen: median CPU time of five
# repetitions each.
set -euo pipefail
build=$1
json="$build/window-benchmarks.json"
QT_QPA_PLATFORM=offscreen "$build/bench/CarluneWindowBenchmarks" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json >&2
python3 bench/window_rows.py "$json"

#!/usr/bin/env bash
# Row of a period change in the history window, offscreen, on the operator's
# 2020 archive: median CPU time of five repetitions.
set -euo pipefail
build=$1
json="$build/history-period-benchmarks.json"
QT_QPA_PLATFORM=offscreen "$build/bench/CarluneHistoryPeriodBenchmarks" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json >&2
cd bench && python3 -c '
import sys
from benchmark_rows import cpu_seconds, duration_text, median_runs, row
runs = median_runs(sys.argv[1])
print(row("History window, the 2020 archive (657 draws): a period change, every table, the "
          "summary and the chart made again", duration_text(cpu_seconds(runs["PeriodChange"])),
          "median CPU time of 5 repetitions, offscreen"))
' "$json"

#!/usr/bin/env bash
# Builds in Release with the benchmarks (preset bench, build/bench) and prints every measured figure as one
# Markdown table, with the machine it came from.
#
# The rows come from the row scripts scripts/bench.d/*.sh, run in name order
# (hence the number in front of each name). A row script gets the build folder
# as its one argument, prints its rows "| measure | figure | detail |" on
# standard output and everything else on standard error; a new measurement is
# one more row script.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build extras >&2
build=build/bench
cmake --preset bench >&2
cmake --build --preset bench --parallel "$(nproc)" >&2

rows=()
for script in scripts/bench.d/*.sh; do
  echo "== $script" >&2
  mapfile -t -O "${#rows[@]}" rows < <("$script" "$build")
  wait $! # a failing row script fails the table
done

model=$(lscpu | sed -n 's/^Model name: *//p')
echo
echo "Machine: $model, $(nproc) cores; $(lsb_release -ds 2>/dev/null || uname -sr)"
echo
echo "| Measure | Figure | Detail |"
echo "|---|---|---|"
printf '%s\n' "${rows[@]}"

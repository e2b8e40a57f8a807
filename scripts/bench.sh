#!/usr/bin/env bash
# Builds in Release with the benchmarks (preset bench, build/bench) and prints every measured figure as one
# Markdown table, with the machine it came from and its load average when the
# measurements began; the same goes into docs/performance.md, in place of what
# follows the marker line there (the notes above it are kept).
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

load=$(cut -d ' ' -f 1-3 /proc/loadavg)
rows=()
for script in scripts/bench.d/*.sh; do
  echo "== $script" >&2
  mapfile -t -O "${#rows[@]}" rows < <("$script" "$build")
  wait $! # a failing row script fails the table
done

model=$(lscpu | sed -n 's/^Model name: *//p')
table() {
  echo "Machine: $model, $(nproc) cores; $(lsb_release -ds 2>/dev/null || uname -sr)"
  echo
  echo "Load average when the measurements began: $load (1, 5 and 15 minutes)"
  echo
  echo "| Measure | Figure | Detail |"
  echo "|---|---|---|"
  printf '%s\n' "${rows[@]}"
}
echo
table

page=docs/performance.md
marker='<!-- scripts/bench.sh writes what follows. -->'
if ! grep -qxF "$marker" "$page"; then
  echo "$0: no line '$marker' in $page: the table is not written there" >&2
  exit 1
fi
{
  awk -v marker="$marker" '{ print } $0 == marker { exit }' "$page"
  echo
  table
} > "$page.new"
mv "$page.new" "$page"
echo "written into $page" >&2

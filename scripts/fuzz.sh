#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (preset fuzz, build/fuzz) and runs each one for
# a bounded time, starting from its seed corpus in fuzz/corpus/<target>/.
# Usage: scripts/fuzz.sh [seconds-per-target]   (default 20; a long run: 600)
# New inputs go to build/fuzz/corpus/<target>/, a failing one to
# build/fuzz/artifacts/; the seed corpus in the repository is left as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
targets=(ParseCombinationFuzzer CombinationFileFuzzer Windows1252Fuzzer HistoryFuzzer)
build=build/fuzz

scripts/install-deps.sh build test
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$(nproc)" --target "${targets[@]}"

mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  log="$build/$target.log"
  mkdir -p "$corpus"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
    "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "$target: failed; the input is in $build/artifacts/, the log in $log" >&2
    exit 1
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  printf '%-24s %12s executions in %s s\n' "$target" "$executions" "$seconds"
done

#!/usr/bin/env bash
# Repeats the end-to-end tests to find the ones that fail by chance: each e2e
# test N times in a row on its own, then M rounds of the whole suite
# (`ctest --parallel 2`), in which each e2e test runs beside the others.
# Prints, per test, the runs, the failures and the failure messages; the
# summary of the runs done so far is printed too when it is stopped (Ctrl+C).
# Usage: scripts/stress-e2e.sh [-n N] [-m M] [-p PRESET] [-l LABEL] [TEST...]
#   N: runs of each test alone (default 30); M: rounds beside the rest (10);
#   PRESET: the build's test preset (dev); LABEL: only the e2e tests that also
#   carry this ctest label (history-window: the history window's);
#   TEST: ctest names (the e2e label's).
# The build must be there: cmake --preset dev && cmake --build --preset dev.
# Each run's ctest report (JUnit) and output land in build/PRESET/stress-e2e/,
# and beside them each failed run's artifact folder (its screenshots, Orca's
# debug file): alone-TEST-RUN-artifacts/, beside-ROUND-TEST-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

alone=30 beside=10 preset=dev label=
while getopts "n:m:p:l:h" option; do
  case $option in
    n) alone=$OPTARG ;;
    m) beside=$OPTARG ;;
    p) preset=$OPTARG ;;
    l) label=$OPTARG ;;
    *) sed -n '2,15p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if (($# > 0)); then
  tests=("$@")
else
  mapfile -t tests < <(ctest --preset "$preset" -N -L e2e ${label:+-L "$label"} |
    sed -n 's/^ *Test *#[0-9]*: //p')
fi
((${#tests[@]} > 0)) || { echo "stress-e2e: no e2e test in build/$preset" >&2; exit 1; }

# One stress run a build at a time: the runs share the tests' artifact
# folders (Orca's debug file is read from there), which each run empties.
mkdir -p "build/$preset/stress-e2e"
exec 9>"build/$preset/stress-e2e/lock"
flock -n 9 || { echo "stress-e2e: another stress run uses build/$preset" >&2; exit 1; }
reports=build/$preset/stress-e2e/$(date -u +%Y%m%dT%H%M%SZ)
mkdir -p "$reports"
started=$(date +%s)

# Each e2e test's artifact folder, the last argument of its command.
declare -A artifacts=()
while IFS=$'\t' read -r test folder; do
  artifacts[$test]=$folder
done < <(ctest --preset "$preset" -N -L e2e --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    print(test["name"], test["command"][-1], sep="\t")')

# A run starts with the artifact folders empty: what is kept of a failed run
# is that run's own, not an earlier run's screenshots of a later stage.
clear_artifacts() {
  local test
  for test in "$@"; do
    if [[ -n ${artifacts[$test]:-} ]]; then rm -rf "${artifacts[$test]}"; fi
  done
}

# keep_artifacts TEST FOLDER: the test's artifact folder, kept as FOLDER.
keep_artifacts() {
  if [[ -d ${artifacts[$1]:-} ]]; then cp -a "${artifacts[$1]}" "$2"; fi
}

# The tests that a ctest report (JUnit) tells failed.
failed_in() {
  python3 -c '
import sys
import xml.etree.ElementTree as ElementTree
try:
    cases = ElementTree.parse(sys.argv[1]).getroot().iter("testcase")
except (OSError, ElementTree.ParseError):
    cases = []
for case in cases:
    if case.get("status") not in ("run", "disabled", "notrun"):
        print(case.get("name"))' "$1"
}

summary() {
  python3 - "$reports" "$started" "${tests[@]}" <<'EOF'
import re
import sys
import time
import xml.etree.ElementTree as ElementTree
from collections import Counter
from pathlib import Path

reports, started, tests = Path(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
# The lines of a failed run that say why: the drivers' and scripts' own.
REASON = re.compile(r"FAILED:|^with-[a-z-]+:|Traceback|Error|Timeout|Orca did not")

def reason(case, output):
    lines = [line.strip() for line in output.splitlines() if REASON.search(line)]
    if not lines:
        failure = case.find("failure")
        message = failure.get("message", "") if failure is not None else ""
        last = [line.strip() for line in output.splitlines() if line.strip()][-1:]
        lines = [message or "failed"] + last
    # What differs from run to run (times, addresses, ids) is left out.
    return re.sub(r"\d+(\.\d+)? s\b|0x[0-9a-f]+", "…", lines[-1])[:300]

results = {(test, kind): [] for test in tests for kind in ("alone", "beside")}
others = Counter()
for report in sorted(reports.glob("*.xml")):
    kind = report.name.split("-")[0]
    try:
        root = ElementTree.parse(report).getroot()
    except ElementTree.ParseError:
        continue  # a run stopped before its report was written
    for case in root.iter("testcase"):
        name, status = case.get("name"), case.get("status")
        output = case.findtext("system-out") or ""
        failed = status not in ("run", "disabled", "notrun")
        if (name, kind) in results:
            results[name, kind].append(reason(case, output) if failed else None)
        elif failed:
            others[name] += 1

# A run whose ctest wrote no report (ctest itself failed, or was stopped):
# a failure of the run, told by ctest's first error line.
for log in sorted(reports.glob("alone-*.log")):
    test = log.stem[len("alone-"):].rsplit("-", 1)[0]
    if (test, "alone") in results and not log.with_suffix(".xml").exists():
        lines = log.read_text(errors="replace").splitlines()
        error = next((line for line in lines if "Error" in line), lines[-1] if lines else "")
        results[test, "alone"].append(f"ctest gave no report: {error.strip()}"[:300])
for log in sorted(reports.glob("beside-*.log")):
    if not log.with_suffix(".xml").exists():
        others[f"round {log.stem} (ctest gave no report)"] += 1

elapsed = int(time.time()) - started
print(f"\n== e2e stress: {reports} ({elapsed // 60} min {elapsed % 60} s)")
width = max([24] + [len(test) + 1 for test in tests])
print(f"{'Test':<{width}} {'Alone':>14} {'Beside the rest':>16}")
for test in tests:
    cells = []
    for kind in ("alone", "beside"):
        runs = results[test, kind]
        cells.append(f"{sum(r is not None for r in runs)} failed / {len(runs)}")
    print(f"{test:<{width}} {cells[0]:>14} {cells[1]:>16}")
for test in tests:
    for kind in ("alone", "beside"):
        for message, count in Counter(r for r in results[test, kind] if r).items():
            print(f"  {test} ({kind}), {count}x: {message}")
for name, count in others.items():
    print(f"  beside: {name} failed {count}x (not an e2e test)")
for kept in sorted(reports.glob("*-artifacts")):
    print(f"  kept: {kept}")
EOF
}
trap 'summary; exit 130' INT TERM

for test in "${tests[@]}"; do
  for ((run = 1; run <= alone; run++)); do
    report=$reports/alone-$test-$run.xml
    clear_artifacts "$test"
    if ctest --preset "$preset" -R "^${test//./\\.}\$" --output-junit "$PWD/$report" \
         >"${report%.xml}.log" 2>&1; then
      result=passed
    else
      result=FAILED
      keep_artifacts "$test" "${report%.xml}-artifacts"
    fi
    echo "$test alone $run/$alone: $result"
  done
done

for ((round = 1; round <= beside; round++)); do
  report=$reports/beside-$round.xml
  clear_artifacts "${!artifacts[@]}"
  if ctest --preset "$preset" --parallel 2 --output-junit "$PWD/$report" \
       >"${report%.xml}.log" 2>&1; then
    result=passed
  else
    result="FAILED (${report%.xml}.log)"
    while read -r test; do
      keep_artifacts "$test" "$reports/beside-$round-$test-artifacts"
    done < <(failed_in "$report")
  fi
  echo "round $round/$beside beside the rest: $result"
done

summary

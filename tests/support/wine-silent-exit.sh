#!/usr/bin/env bash
# Shows that Wine, not carlune-check, now and then ends a program before it
# has written anything: a stock C program, which writes two lines to its
# standard error and exits with 7, is run P times side by side, N times
# each, in the windows build's Wine prefix. Prints how many runs ended
# otherwise, by exit code and bytes written.
# Usage: tests/support/wine-silent-exit.sh [-p P] [-n N]   (8 and 500 by default)
set -euo pipefail
workers=8 runs=500
while getopts p:n: option; do
  case $option in
  p) workers=$OPTARG ;;
  n) runs=$OPTARG ;;
  *)
    echo "Usage: $0 [-p P] [-n N]" >&2
    exit 1
    ;;
  esac
done
cd "$(dirname "$0")/../.."
wine=build/windows/with-wine.sh
if [[ ! -x $wine ]]; then
  echo "$0: build the windows preset first (scripts/test-windows.sh)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/two-lines.c" <<'C'
#include <stdio.h>
int main(void)
{
    fputs("one\n", stderr);
    fputs("two\n", stderr);
    return 7;
}
C
x86_64-w64-mingw32-gcc -O2 -o "$work/two-lines.exe" "$work/two-lines.c"
# The prefix and its server, before the clock starts.
"$wine" "$work/two-lines.exe" 2>/dev/null || true
worker() {
  local w=$1 i code
  for ((i = 1; i <= runs; i++)); do
    code=0
    "$wine" "$work/two-lines.exe" </dev/null >"$work/$w.out" 2>"$work/$w.err" || code=$?
    # Text mode: the C runtime ends each line with CR LF.
    if ((code != 7)) || [[ $(od -An -c "$work/$w.err" | tr -d ' \n') != 'one\r\ntwo\r\n' ]]; then
      echo "exit code $code, $(wc -c <"$work/$w.out") bytes out, $(wc -c <"$work/$w.err") bytes err:" \
        "$(head -c 120 "$work/$w.err" | tr -c '[:print:]' ' ')"
    fi
  done
}
start=$SECONDS
for ((w = 1; w <= workers; w++)); do worker "$w" >"$work/$w.ends" & done
wait
total=$((workers * runs))
ends=$(cat "$work"/*.ends | wc -l)
echo "$total runs ($workers side by side, $runs each) in $((SECONDS - start)) s: $ends ended otherwise than with exit code 7 and their two lines"
if ((ends > 0)); then
  cat "$work"/*.ends | sort | uniq -c
fi

#!/usr/bin/env bash
# Started where no display can be reached, the program says so in one line on
# the standard error, prints nothing else, and ends with a non-zero code.
set -uo pipefail
program=$1
expected="Impossible d'ouvrir la fenêtre : aucun affichage n'est accessible."

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>"$errors")
status=$?

if ((status == 0)); then
  echo "the program ended with exit code 0"
  exit 1
fi
if [[ -n $output ]]; then
  echo "unexpected standard output: $output"
  exit 1
fi
if [[ $(cat "$errors") != "$expected" ]]; then
  echo "unexpected standard error:"
  cat "$errors"
  exit 1
fi

#!/usr/bin/env bash
# Checks carlune-check's bash completion as installed under USR (/usr once the package
# is installed, or the package's unpacked usr): a fresh interactive bash of a new user
# (home made from /etc/skel, whose .bashrc loads bash-completion) finds it where
# bash-completion loads completions from, on demand, and it completes the options the
# program accepts, the names --tableau accepts, and file names.
# Usage: check-completion.sh USR
set -euo pipefail

usr=$(realpath "$1")
check=$usr/bin/carlune-check
[[ -f $usr/share/bash-completion/completions/carlune-check ]] ||
  { echo "FAIL: no completion in $usr/share/bash-completion/completions" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r /etc/skel "$scratch/home"
mkdir "$scratch/files" "$scratch/files/dossier"
touch "$scratch/files/tirages-2020.csv" "$scratch/files/gains.svg"

# Run in a fresh `bash -i`: loads the completion as bash's first Tab on carlune-check
# would (bash-completion's default completion, _completion_loader), shows it, then
# prints the candidates of each line given, after a line "> LINE".
cat >"$scratch/complete.sh" <<'EOF'
_completion_loader carlune-check
complete -p carlune-check || exit 1
function=$(complete -p carlune-check | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
for line in "$@"; do
  echo "> $line"
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_LINE=$line COMP_POINT=${#line} COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function" carlune-check "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
done
EOF

lines=("carlune-check --" "carlune-check --hi" "carlune-check --historique --tableau "
       "carlune-check --historique t" "carlune-check --historique a.csv " "carlune-check --graphique "
       "carlune-check 01 ")
output=$(cd "$scratch/files" && env -i HOME="$scratch/home" TERM=dumb PATH="$usr/bin:/usr/bin:/bin" \
  XDG_DATA_DIRS="$usr/share:/usr/share" bash -i "$scratch/complete.sh" "${lines[@]}" 2>"$scratch/stderr") || {
  echo "FAIL: no completion for carlune-check in a fresh bash -i:" >&2
  cat "$scratch/stderr" >&2
  exit 1
}
echo "${output%%$'\n'>*}"

# candidates LINE: what the completion offers for LINE.
candidates() {
  awk -v line="> $1" '$0 == line { on = 1; next } /^> / { on = 0 } on' <<<"$output"
}
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
expect() { # expect LINE WORD...: the candidates of LINE are exactly the WORDs, in order
  local got want
  got=$(candidates "$1")
  shift
  want=$(printf '%s\n' "$@")
  [[ $got == "$want" ]] || fail "completion offers '${got//$'\n'/ }', not '${want//$'\n'/ }'"
}

# Options: each one offered the program accepts, and none is missing that the
# program's help names at the start of a line.
options=$(candidates "carlune-check --")
[[ $options == *--historique* && $options == *--tableau* ]] ||
  fail "the options offered are '${options//$'\n'/ }'"
for option in $options; do
  # The unknown option after it ends the run before any work, unless it is refused.
  said=$("$check" "$option" --inconnue </dev/null 2>&1 || true)
  if [[ $said == *"option inconnue : $option"* ]]; then
    fail "the completion offers $option, which carlune-check refuses"
  fi
done
expect "carlune-check --hi" --historique --historique-garde

# --tableau: the names the program's own refusal lists, no more and no fewer.
refusal=$("$check" --tableau '?' --historique /dev/null 2>&1 || true)
names=$(sed -n 's/.*--tableau demande \(.*\) : .*/\1/p' <<<"$refusal" | sed 's/,//g; s/ ou / /' |
  tr ' ' '\n' | sort)
[[ -n $names ]] || fail "carlune-check's refusal of a table names none: $refusal"
expect "carlune-check --historique --tableau " $names

# File names: any file after --historique, SVG pictures (and folders) for --graphique,
# nothing for the words of a draw.
expect "carlune-check --historique t" tirages-2020.csv
expect "carlune-check --historique a.csv " dossier gains.svg tirages-2020.csv
expect "carlune-check --graphique " dossier gains.svg
expect "carlune-check 01 "

if ((failures > 0)); then
  echo "$output" >&2
  exit 1
fi
echo "carlune-check's completion under $usr: options, table names and file names in order"

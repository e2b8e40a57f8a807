#!/usr/bin/env bash
# Checks the draw-night update's user units installed under PREFIX: systemd-analyze
# verify finds nothing to say of them (the service's carlune-check taken from PREFIX,
# as systemd finds it in /usr/bin once the package is installed), the timer's time is
# Tuesday and Friday 21:30 in Paris, winter and summer, caught up when missed and
# spread over a random delay, the service runs carlune-check --mettre-a-jour once,
# sandboxed with its store writable, and nothing enables the timer.
# Usage: check-update-timer.sh PREFIX   (the tree package.desktop-integration installs)
set -euo pipefail

prefix=$1
units=$prefix/lib/systemd/user
service=$units/carlune36-mise-a-jour.service
timer=$units/carlune36-mise-a-jour.timer
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
cp "$timer" "$scratch/"
sed "s#^ExecStart=carlune-check #ExecStart=$prefix/bin/carlune-check #" "$service" \
  >"$scratch/carlune36-mise-a-jour.service"
# The manual pages are those of PREFIX; a user manager needs a runtime folder.
findings=$(cd "$scratch" && XDG_RUNTIME_DIR=$scratch/run MANPATH=$prefix/share/man \
  systemd-analyze verify --user ./carlune36-mise-a-jour.timer ./carlune36-mise-a-jour.service 2>&1) ||
  fail "systemd-analyze verify refuses the units: $findings"
[[ -z $findings ]] || fail "systemd-analyze verify says: $findings"

# The next two elapses from a winter and a summer day, in UTC: 21:30 in Paris is
# 20:30 UTC in winter, 19:30 UTC in summer.
calendar=$(sed -n 's/^OnCalendar=//p' "$timer")
elapses() {
  TZ=UTC systemd-analyze calendar --iterations=2 --base-time="$1" "$calendar" |
    sed -n 's/^ *\(Next elapse\|Iter. #2\): //p' | tr '\n' '|'
}
[[ $(elapses '2026-12-16 00:00 UTC') == 'Fri 2026-12-18 20:30:00 UTC|Tue 2026-12-22 20:30:00 UTC|' ]] ||
  fail "$calendar in winter: $(elapses '2026-12-16 00:00 UTC')"
[[ $(elapses '2026-07-01 00:00 UTC') == 'Fri 2026-07-03 19:30:00 UTC|Tue 2026-07-07 19:30:00 UTC|' ]] ||
  fail "$calendar in summer: $(elapses '2026-07-01 00:00 UTC')"

has() { grep -qxF "$2" "$1" || fail "$(basename "$1") lacks $2"; }
has "$timer" "Persistent=true"
grep -qx 'RandomizedDelaySec=[1-9][0-9]*min' "$timer" || fail "the timer has no random delay"
has "$timer" "WantedBy=timers.target"
has "$service" "Type=oneshot"
has "$service" "ExecStart=carlune-check --mettre-a-jour"
for option in NoNewPrivileges=yes PrivateTmp=yes ProtectSystem=strict ProtectHome=read-only \
  ReadWritePaths=%h/.local/share/Carlune/archives; do
  has "$service" "$option"
done
# Off until the player turns it on: no link into a .wants folder.
wants=$(find "$prefix" -path '*.wants*' -print)
[[ -z $wants ]] || fail "the install enables a unit: $wants"

((failures == 0)) || exit 1
echo "the draw-night timer and its service are sound"

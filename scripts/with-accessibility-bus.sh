#!/usr/bin/env bash
# Runs a command in a private D-Bus session whose accessibility bus (at-spi2-core)
# is already up, with Qt's accessibility always on, as a screen reader would
# find the desktop. Qt looks for the bus only when it starts: it must be
# running first. Usage: scripts/with-accessibility-bus.sh COMMAND [ARGUMENT...]
# The exit code is the command's.
set -euo pipefail

if [[ ${CARLUNE_IN_ACCESSIBILITY_BUS:-} != 1 ]]; then
  export CARLUNE_IN_ACCESSIBILITY_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi

# Asking for the bus's address starts it; the registry starts with it. The
# wait ends as soon as it answers; its bound lies far beyond a loaded
# machine's slowest start.
address() {
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null 2>&1
}
until address; do
  ((SECONDS < 120)) ||
    { echo "with-accessibility-bus: the accessibility bus did not start in 120 s" >&2; exit 1; }
  sleep 0.1
done

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"

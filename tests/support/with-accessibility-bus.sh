#!/usr/bin/env bash
# Runs a command in a private D-Bus session whose accessibility bus (at-spi2-core)
# is already up, with Qt's accessibility always on, as a screen reader would
# find the desktop. Qt looks for the bus only when it starts: it must be
# running first. Usage: tests/support/with-accessibility-bus.sh COMMAND [ARGUMENT...]
# The exit code is the command's.
set -euo pipefail

if [[ ${CARLUNE_IN_ACCESSIBILITY_BUS:-} != 1 ]]; then
  export CARLUNE_IN_ACCESSIBILITY_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi

# The bus's launcher is started here, not by D-Bus activation, so that it and
# what it starts (the accessibility bus's own daemon, the registry) write
# into a log of their own, not into this script's output, and end with it:
# a process left holding the output would keep the one who reads it (ctest)
# waiting long after the command ended.
launcher=/usr/libexec/at-spi-bus-launcher
bus_log=$(mktemp)
end_bus() {
  if [[ -n ${launcher_pid:-} ]]; then
    kill "$launcher_pid" 2>/dev/null || true
    wait "$launcher_pid" 2>/dev/null || true
  fi
  rm -f "$bus_log"
}
trap end_bus EXIT
owned() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.a11y.Bus 2>/dev/null | grep -q true
}
if [[ -x $launcher ]]; then
  "$launcher" >"$bus_log" 2>&1 </dev/null &
  launcher_pid=$!
  # Asked before the launcher holds its name, the address would make D-Bus
  # start a second one, the other way. One that ended is left to activation.
  until owned || ! kill -0 "$launcher_pid" 2>/dev/null; do
    ((SECONDS < 120)) || break
    sleep 0.05
  done
fi

# Asking for the bus's address starts it; the registry starts with it. The
# wait ends as soon as it answers; its bound lies far beyond a loaded
# machine's slowest start.
address() {
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null 2>&1
}
until address; do
  ((SECONDS < 120)) || {
    echo "with-accessibility-bus: the accessibility bus did not start in 120 s; its output:" >&2
    cat "$bus_log" >&2
    exit 1
  }
  sleep 0.1
done

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
status=0
"$@" || status=$?
exit "$status"

#!/bin/sh
# Plays Wine ending a program before it writes anything, for the tests of
# RunCheck.cmake: of the runs one cmake process starts, the first
# $SILENT_ENDS end with exit code 1 and write nothing; the next runs the
# program. The count is kept in the working folder, under the cmake
# process's id and start time.
start=$(cut -d ' ' -f 22 "/proc/$PPID/stat")
state=silent-ends.$PPID.$start
count=$(cat "$state" 2>/dev/null || echo 0)
if [ "$count" -lt "${SILENT_ENDS:-1}" ]; then
  echo $((count + 1)) >"$state"
  exit 1
fi
rm -f "$state"
exec "$@"

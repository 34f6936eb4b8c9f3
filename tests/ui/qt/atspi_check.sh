#!/bin/sh
# The window as a screen reader meets it: the real program on a private X
# display (Xvfb with openbox), in a D-Bus session of its own with its own
# accessibility bus, read and driven through AT-SPI by atspi_check.py.
# Exit status 77 (skipped) where a tool is missing.
#
# Usage: atspi_check.sh QUELVAN
set -u
quelvan=$1
here=$(cd "$(dirname "$0")" && pwd)
# The system's Python: it has gi and pyatspi, another on the PATH may not.
python=/usr/bin/python3

. "$here/../../support/atspi_session.sh"
atspi_enter_session atspi_check "$python" "$0" "$@"

# From here on inside the private session bus.
. "$here/../../support/x11_session.sh"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  atspi_bus_stop
  x11_stop
}
trap cleanup EXIT INT TERM
x11_start 1024x768 || exit 1

atspi_bus_start "$x11_session_dir/launcher.log" || exit 1

# Qt's bridge only asks for the bus when told to; there is no desktop here
# that would switch accessibility on.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$quelvan" >"$x11_session_dir/quelvan.log" 2>&1 &
pid=$!
"$python" "$here/atspi_check.py" "$pid"
status=$?

# The check ended with Exit pressed through AT-SPI: the program ends, code 0.
i=0
while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
  i=$((i + 1))
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL Exit pressed through its action: still running"
  status=1
else
  wait "$pid"
  code=$?
  pid=""
  if [ "$code" -eq 0 ]; then
    echo "ok   Exit pressed through its action: exit code 0"
  else
    echo "FAIL Exit pressed through its action: exit code $code"
    status=1
  fi
fi
if [ "$status" -ne 0 ]; then
  echo "-- program output:" >&2
  cat "$x11_session_dir/quelvan.log" >&2
fi
exit "$status"

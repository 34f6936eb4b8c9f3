#!/bin/sh
# The random-input soak (tests/support/soak.py) on the Qt window: a private
# X display (Xvfb with openbox) and a D-Bus session of its own with its own
# accessibility bus, through which the soak reads the boxes back.
# Usage: soak.sh QUELVAN QUELVAN_CALC [soak.py options...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
if [ -z "${QUELVAN_SOAK_SESSION:-}" ]; then
  QUELVAN_SOAK_SESSION=1 exec dbus-run-session -- sh "$0" "$@"
fi
quelvan=$1 calc=$2
shift 2
. "$here/../../support/x11_session.sh"
launcher_pid=""
cleanup() {
  [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null && wait "$launcher_pid" 2>/dev/null
  x11_stop
}
trap cleanup EXIT
trap 'exit 1' INT TERM
x11_start 1024x768 || exit 1
"$launcher" --launch-immediately >"$x11_session_dir/launcher.log" 2>&1 &
launcher_pid=$!
i=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'; do
  i=$((i + 1))
  [ $i -gt 100 ] && { echo "soak: the accessibility bus did not start" >&2; exit 1; }
  sleep 0.1
done
${QUELVAN_SOAK_COMMAND:-/usr/bin/python3 "$here/../../support/soak.py" qt --program "$quelvan" --calc "$calc" "$@"}

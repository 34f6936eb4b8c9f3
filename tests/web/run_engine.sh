#!/bin/sh
# The page tests in one engine. Chromium runs headless; Firefox and
# WebKitGTK run on a private X display (Xvfb with openbox) inside a D-Bus
# session of their own with the accessibility bus, so that the tests read
# the page as a screen reader does (AT-SPI).
#
# Usage: run_engine.sh ENGINE PROGRAM...   (PROGRAM: the test command, e.g.
#        /usr/bin/python3 tests/web/page_test.py --engine ENGINE build/web/web)
set -u
engine=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher

if [ "$engine" = chromium ]; then
  exec "$@"
fi
if [ -z "${QUELVAN_WEB_SESSION:-}" ]; then
  for tool in Xvfb openbox xprop dbus-run-session dbus-send "$launcher"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "run_engine: $tool missing" >&2; exit 1; }
  done
  QUELVAN_WEB_SESSION=1 exec dbus-run-session -- sh "$0" "$engine" "$@"
fi

# From here on inside the private session bus.
. "$here/../support/x11_session.sh"
. "$here/../support/atspi_session.sh"
cleanup() {
  atspi_bus_stop
  x11_stop
}
trap cleanup EXIT INT TERM
x11_start 1024x768 || exit 1
atspi_bus_start "$x11_session_dir/launcher.log" || exit 1
# Firefox and WebKitGTK join the accessibility bus only when told to; there
# is no desktop here that would switch accessibility on.
GNOME_ACCESSIBILITY=1 "$@"

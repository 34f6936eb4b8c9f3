#!/bin/sh
# Runs a command with Wine on a private X display (Xvfb with openbox), in
# the C locale, with the test settings of the Wine prefix, and a Wine server
# of its own for the session: started fresh and ended afterwards, so that no
# server of another display or locale serves it.
# Usage: on_display.sh WINE_RUN COMMAND [ARGS...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$1
shift
QUELVAN_WINEPREFIX=${QUELVAN_WINEPREFIX:-${TMPDIR:-/tmp}/quelvan-wine-$(id -u)/prefix}
export QUELVAN_WINEPREFIX
wineserver=${QUELVAN_WINESERVER:-/usr/lib/wine/wineserver}
end_server() { WINEPREFIX=$QUELVAN_WINEPREFIX "$wineserver" -k 2>/dev/null || true; }

. "$here/x11_session.sh"
command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "no Xvfb or openbox" >&2; exit 77; }
end_server
trap 'end_server; x11_stop' EXIT
trap 'exit 1' INT TERM
x11_start 1024x768
QUELVAN_WINE_DISPLAY=$DISPLAY
LANG=C.UTF-8
export QUELVAN_WINE_DISPLAY LANG
unset LC_ALL LC_NUMERIC
sh "$here/wine_prefix.sh" "$wine_run"
"$@"

#!/bin/sh
# Runs a 64-bit Windows program under Wine, without display or dialogs.
# Usage: wine-run.sh PROGRAM.exe [ARGS...]
#
# The Wine prefix is QUELVAN_WINEPREFIX, by default a folder of its own in
# the temporary directory; a user's own WINEPREFIX is never used. The prefix
# is created on first use, once, even when several programs start at the
# same time (ctest --parallel). Wine's own messages are switched off
# (WINEDEBUG=-all), so a program's standard streams carry only its bytes.
set -eu

WINEPREFIX=${QUELVAN_WINEPREFIX:-${TMPDIR:-/tmp}/quelvan-wine-$(id -u)/prefix}
WINEDEBUG=-all
# No Mono or Gecko installer windows while the prefix is created.
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
unset DISPLAY WAYLAND_DISPLAY

wine=${QUELVAN_WINE:-/usr/lib/wine/wine64}
wineserver=${QUELVAN_WINESERVER:-/usr/lib/wine/wineserver}

# The registry files appear once the first wineserver has written them.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  parent=$(dirname "$WINEPREFIX")
  mkdir -p -m 700 "$parent"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 || true
      "$wineserver" --wait
      if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine-run.sh: could not create the Wine prefix $WINEPREFIX" >&2
        exit 1
      fi
    fi
  ) 9>"$WINEPREFIX.lock"
fi

exec "$wine" "$@"

#!/bin/sh
# Runs a 64-bit Windows program under Wine, without display or dialogs.
# Usage: wine-run.sh PROGRAM.exe [ARGS...]
#
# The Wine prefix is QUELVAN_WINEPREFIX, by default a folder of its own in
# the temporary directory; a user's own WINEPREFIX is never used. The prefix
# is created on first use, once, even when several programs start at the
# same time (ctest --parallel). Wine's own messages are switched off
# (WINEDEBUG=-all), so a program's standard streams carry only its bytes.
# Programs run without a display, unless QUELVAN_WINE_DISPLAY names one
# (the window tests' private X server).
set -eu

WINEPREFIX=${QUELVAN_WINEPREFIX:-${TMPDIR:-/tmp}/quelvan-wine-$(id -u)/prefix}
WINEDEBUG=-all
# No Mono or Gecko installer windows while the prefix is created, and no
# entries written into the user's desktop menus.
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
unset DISPLAY WAYLAND_DISPLAY
if [ -n "${QUELVAN_WINE_DISPLAY:-}" ]; then
  DISPLAY=$QUELVAN_WINE_DISPLAY
  export DISPLAY
fi

wine=${QUELVAN_WINE:-/usr/lib/wine/wine64}
wineserver=${QUELVAN_WINESERVER:-/usr/lib/wine/wineserver}

# Wine 8 now and then fails to start a process: the new process dies before
# the program's first instruction; CreateProcess fails with error 1359
# (ERROR_INTERNAL_ERROR), a start from the shell ends with status 1. With
# the kernel's randomised address layout that happened in 11 of 77,600
# starts under load, with the fixed layout (setarch -R, the personality
# ADDR_NO_RANDOMIZE) in none of 61,700 (tests/app/win32/start_count.sh,
# docs/windows-build.md). The likely cause: Wine's loader claims the 32 MiB
# below 0x7fffffff0000, where randomisation puts the initial stack about
# once in 500 starts. So Wine runs with the fixed layout where the system
# allows it; QUELVAN_WINE_RANDOM_LAYOUT=1 keeps the randomised one, for the
# measurement. The Windows programs themselves are not changed.
layout=
if [ -z "${QUELVAN_WINE_RANDOM_LAYOUT:-}" ] && setarch -R true 2>/dev/null; then
  layout="setarch -R"
fi

# Seconds the server stays after the last program: ctest's next test reuses
# it, and with it Wine's background processes.
linger=60

parent=$(dirname "$WINEPREFIX")
mkdir -p -m 700 "$parent"
(
  flock 9
  # The registry files appear once the first server has written them.
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    $layout "$wine" wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
    "$wineserver" --wait 9>&-
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "wine-run.sh: could not create the Wine prefix $WINEPREFIX" >&2
      exit 1
    fi
  fi
  # Wine's background processes (services.exe, winedevice.exe, ...) start
  # with the first program of a server session and keep its standard
  # streams open; ctest and CMake's test discovery would wait for them. So
  # each session starts here, with a program that has no streams. The
  # server only starts when none runs (status 0).
  if "$wineserver" -p"$linger" </dev/null >/dev/null 2>&1 9>&-; then
    $layout "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.lock"

exec $layout "$wine" "$@"

#!/bin/sh
# How often Wine fails to start a process: LOOPS copies of start_count.exe
# side by side, each starting PROGRAM COUNT times, once with the fixed
# address layout that wine-run.sh gives its programs and once with the
# kernel's randomised layout, both sets at the same time, each in a Wine
# prefix of its own in a temporary folder. Prints the totals per layout.
# Not a test: a measurement (docs/windows-build.md), minutes long.
# Usage: start_count.sh WINE_RUN START_COUNT.EXE PROGRAM.EXE LOOPS COUNT [ARGS...]
set -eu
wine_run=$1 counter=$2 program=$3 loops=$4 count=$5
shift 5
work=$(mktemp -d)
cleanup() {
  for layout in fixed randomised; do
    WINEPREFIX=$work/$layout/prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
for layout in fixed randomised; do
  mkdir "$work/$layout"
  random=
  [ "$layout" = randomised ] && random=1
  # The prefix is made before the loops start, so that they all start alike.
  QUELVAN_WINEPREFIX=$work/$layout/prefix QUELVAN_WINE_RANDOM_LAYOUT=$random \
    "$wine_run" cmd.exe /c exit
  i=0
  while [ "$i" -lt "$loops" ]; do
    i=$((i + 1))
    QUELVAN_WINEPREFIX=$work/$layout/prefix QUELVAN_WINE_RANDOM_LAYOUT=$random \
      "$wine_run" "$counter" "$count" "$program" "$@" >"$work/$layout/$i.out" 2>&1 &
  done
done
wait
for layout in fixed randomised; do
  cat "$work/$layout"/*.out | awk -v layout="$layout" '
    /^starts / { starts += $2; failed += $4; nonzero += $6; next }
    /^start / { errors[$3 " " $4]++ }
    END {
      line = layout ": starts " starts " failed " failed " nonzero " nonzero
      for (e in errors) line = line " (" errors[e] "x " e ")"
      print line
    }'
done

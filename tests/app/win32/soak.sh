#!/bin/sh
# The random-input soak (tests/support/soak.py) on the Win32 window under
# Wine, on a private X display (tests/support/on_display.sh), read back by
# probe.exe's watch mode.
# Usage: soak.sh WINE_RUN QUELVAN.EXE PROBE.EXE QUELVAN_CALC [soak.py options...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$1 quelvan=$2 probe=$3 calc=$4
shift 4
exec sh "$here/../../support/on_display.sh" "$wine_run" /usr/bin/python3 "$here/../../support/soak.py" \
  wine --wine-run "$wine_run" --program "$quelvan" --probe "$probe" --calc "$calc" "$@"

# Sourced by the end-to-end scripts: where the main window's controls lie,
# from the layout table at the design metrics (the program layout_positions,
# built with the tests from tests/ui/form/; docs/tests.md).
#   layout_positions_for PROGRAM  finds layout_positions: QUELVAN_LAYOUT_POSITIONS,
#                                 or the build tree of the window program
#                                 PROGRAM (BUILD/app/quelvan); fails if missing
#   control_centre NAME           prints "X Y", the centre of control NAME
#                                 in the client area
layout_positions=""
layout_positions_for() {
  layout_positions=${QUELVAN_LAYOUT_POSITIONS:-$(dirname "$1")/../tests/ui/form/layout_positions}
  if [ ! -x "$layout_positions" ]; then
    echo "layout_positions: no program $layout_positions (build the tests, or set QUELVAN_LAYOUT_POSITIONS)" >&2
    return 1
  fi
}
control_centre() {
  "$layout_positions" "$1" | awk -F '\t' '{ print $6, $7 }'
}

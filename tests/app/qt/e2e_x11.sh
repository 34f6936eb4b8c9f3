#!/bin/sh
# End to end under a real X server: the real quelvan under Xvfb with openbox,
# driven by real key and mouse events (xdotool), read as a user reads it (Tab
# to the result box, Ctrl+C, the clipboard via xclip). Checks the title and
# icon, the worked example by Enter and by a click on "計算", "Error",
# the error box for "abc", "CE", minimise and restore, every way out (Exit,
# Enter on Exit, Alt+F4, the window menu's Close, the close box) with exit
# code 0, no CPU use while idle, and the end without a display; that pasted
# text keeps its first line; that keys typed ahead of the error box reach
# it, and the window after it, however long the burst and however long the
# window manager takes, with a click taking its turn behind keys; that Alt with a
# character types nothing; what the window manager may do to the window
# and the box (no full screen; no move or minimise while the box is up);
# and that without a session bus nothing is started or left running.
#
# Usage: e2e_x11.sh QUELVAN
# Clicks land on the controls' centres from the layout table
# (tests/support/layout_positions.sh).
# QUELVAN_E2E_WRAP runs the program under a wrapper (e.g. valgrind);
# QUELVAN_E2E_SLOW multiplies every wait (for such a wrapper).
set -u
quelvan=$1
wrap=${QUELVAN_E2E_WRAP:-}
slow=${QUELVAN_E2E_SLOW:-1}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../support/x11_session.sh"
. "$here/../../support/layout_positions.sh"
layout_positions_for "$quelvan" || exit 1

failures=0
pid=""
clip_pid=""
primary_pid=""
wm_stopped=""
cleanup() {
  [ -n "$wm_stopped" ] && kill -CONT "$x11_wm_pid" 2>/dev/null
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null
  [ -n "$primary_pid" ] && kill "$primary_pid" 2>/dev/null
  x11_stop
}
trap cleanup EXIT INT TERM
x11_start 1024x768 || exit 1
log=$x11_session_dir/quelvan.log

fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }
pause() { sleep "$(awk -v s="$1" -v f="$slow" 'BEGIN { print s * f }')"; }
# within SECONDS COMMAND...: COMMAND succeeds before SECONDS (times the
# slow factor) have passed, tried every 0.1 s. The window manager and the
# program act in their own time; a fixed pause is too short on a busy
# machine.
within() {
  w_end=$(($(date +%s%N) + $(awk -v s="$1" -v f="$slow" 'BEGIN { printf "%d", s * f * 1e9 }')))
  shift
  until "$@"; do
    [ "$(date +%s%N)" -ge "$w_end" ] && return 1
    sleep 0.1
  done
}
key() { xdotool key --clearmodifiers --delay 40 "$@"; pause 0.15; }
type_text() { xdotool type --delay 40 "$1"; pause 0.1; }

# The program's top-level windows captioned "Quelvan", visible.
windows() { xdotool search --onlyvisible --pid "$pid" --name '^Quelvan$' 2>/dev/null; }
main_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]; }
# The error box: the program's other window captioned "Quelvan".
boxes() { windows | grep -vx "$main" | wc -l; }
box_found() { box=$(windows | grep -vx "$main" | head -n 1); [ -n "$box" ]; }
box_count_is() { [ "$(boxes)" -eq "$1" ]; }

start() {
  # shellcheck disable=SC2086
  $wrap "$quelvan" >>"$log" 2>&1 &
  pid=$!
  main=$(x11_window "$pid" $((100 * slow))) || { fail "start: no window"; return 1; }
  within 5 main_active || { fail "start: window not active"; return 1; }
  pause 0.3
}

# wait_exit WHAT: the program ends within a few seconds with exit code 0.
ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_exit() {
  if ! within 10 ended; then
    fail "$1: still running"
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=""
    return
  fi
  wait "$pid"
  code=$?
  pid=""
  if [ $code -eq 0 ]; then ok "$1: exit code 0"; else fail "$1: exit code $code"; fi
}

# The clipboard's text; a sentinel first, so that a copy of nothing shows.
clip_reset() {
  [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null
  printf '<nothing copied>' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  clip_pid=$!
  pause 0.2
}
clipboard() { pause 0.2; timeout 5 xclip -o -selection clipboard 2>/dev/null; }
# clip_set SELECTION FORMAT: the printf FORMAT's text into the clipboard
# or the primary selection (SELECTION: clipboard or primary).
clip_set() {
  if [ "$1" = primary ]; then
    [ -n "$primary_pid" ] && kill "$primary_pid" 2>/dev/null
    # shellcheck disable=SC2059
    printf "$2" | xclip -quiet -selection primary -i >/dev/null 2>&1 &
    primary_pid=$!
  else
    [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null
    # shellcheck disable=SC2059
    printf "$2" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    clip_pid=$!
  fi
  pause 0.2
}

# expect_clip WHAT WANTED: Ctrl+C copies WANTED (read again for up to 3 s,
# as the copy may be late on a busy machine).
clip_is() { got=$(clipboard); [ "$got" = "$1" ]; }
expect_clip() {
  clip_reset
  key ctrl+c
  if within 3 clip_is "$2"; then ok "$1"; else fail "$1: clipboard '$got', wanted '$2'"; fi
}

# click NAME: a click on the centre of control NAME (the layout at 96 dpi).
click() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$main" $(control_centre "$1") click 1
  pause 0.2
}

result=25.4163690552232

# ---- Title, icon, first focus, the worked example ------------------------
start || exit 1
name=$(xprop -id "$main" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//')
[ "$name" = "Quelvan" ] && ok "title 'Quelvan', nothing appended" || fail "title '$name'"
xprop -id "$main" _NET_WM_ICON | grep -q 'Icon (32 x 32)' && ok "application icon" || fail "no icon"
type_text 30; key Tab; type_text 50; key Tab; type_text 40; key Return
key Tab
expect_clip "worked example by Enter (focus started in Edit1)" "$result"

# ---- CE, then the click on 計算 ----------------------------------------
click Button3
key Tab Tab Tab
expect_clip "CE empties the result box" "<nothing copied>"
key shift+Tab shift+Tab shift+Tab
type_text 30; key Tab; type_text 50; key Tab; type_text 40
click Button1
key shift+Tab
expect_clip "worked example by a click on 計算" "$result"

# ---- "Error" for an empty box ------------------------------------------
click Edit2; key ctrl+a BackSpace; key Return
key Tab Tab
expect_clip "Error for an empty box" "Error"
click Edit2; type_text 50; key Return

# ---- Pasted lines: a single-line box keeps the text before the first line
# break, from the clipboard (Ctrl+V) as from the selection (middle button);
# the three boxes then calculate.
paste_case() {  # WHAT SELECTION FORMAT
  click Button3
  clip_set "$2" "$3"
  if [ "$2" = primary ]; then
    # shellcheck disable=SC2046
    xdotool mousemove --window "$main" $(control_centre Edit1) click 2
    pause 0.2
  else
    key ctrl+v
  fi
  key Tab; type_text 50; key Tab; type_text 40; key Return
  pause 0.5
  if box_found; then fail "paste $1: an error box"; key Return; fi
  key Tab
  expect_clip "paste $1: calculated" "$result"
  key shift+Tab shift+Tab shift+Tab
  expect_clip "paste $1: Edit1 holds the first line" "30"
}
paste_case "of '30' LF" clipboard '30\n'
paste_case "of three CRLF lines" clipboard '30\r\n50\r\n40\r\n'
paste_case "of '30' CR '50' by the middle button" primary '30\r50'

# ---- "abc": the error box, and the earlier result kept -----------------
click Edit1; key ctrl+a; type_text abc; key Return
if ! within 5 box_found; then
  fail "abc: no second window captioned Quelvan"
else
  ok "abc: a second top-level window captioned Quelvan"
  clip_reset
  key ctrl+c
  box_text() { got=$(clipboard); case $got in *"'abc' は浮動小数点数ではありません."*) ;; *) return 1 ;; esac; }
  within 3 box_text && ok "abc: the error box's text, copied by Ctrl+C" ||
    fail "abc: error box copied '$got'"
  key Return
  within 5 box_count_is 0 && ok "abc: Enter closes the box" || fail "abc: box still open"
  within 5 main_active && ok "abc: main window active again" || fail "abc: main window not active"
  key Tab Tab Tab
  expect_clip "abc: focus back in Edit1, Edit4 keeps the earlier result" "$result"
fi

# ---- Type-ahead: keys pressed while a box comes or goes reach it in order
# Enter, Enter within a millisecond: the first shows the box, the second
# closes it; a third reaches the window again and shows a new box, which a
# fourth closes. Three leave that box open: no box at all would mean keys
# held back, not taken.
typeahead() {  # RUNS ENTERS WANTED-BOXES
  lost=0 n=0
  while [ $n -lt "$1" ]; do
    n=$((n + 1))
    # shellcheck disable=SC2046
    xdotool key --delay 1 $(yes Return | head -n "$2")
    # The keys are handled by then, the box count settled within 3 s more.
    pause 0.6
    within 3 box_count_is "$3" || lost=$((lost + 1))
    while [ "$(boxes)" -gt 0 ]; do key Return; pause 0.3; done
  done
  if [ $lost -eq 0 ]; then ok "type-ahead: $2 quick Enters leave $3 box(es), $1 of $1"
  else fail "type-ahead: $2 quick Enters, wrong box count $lost of $1 times"; fi
}
typeahead 10 2 0
typeahead 5 3 1
typeahead 5 4 0
within 5 main_active && ok "type-ahead: main window active after" ||
  fail "type-ahead: main window not active after"

# ---- Long bursts: nothing dropped, however long, and clicks in line ------
# The program takes every key and click in the order sent, however far
# behind it falls; it is done once it has used no CPU for two seconds
# running (longer than it waits for a focus that does not settle).
idle() {
  i_end=$(($(date +%s) + $1 * slow))
  i_last=-1 i_still=0
  while :; do
    i_now=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    if [ "$i_now" = "$i_last" ]; then i_still=$((i_still + 1)); else i_still=0; fi
    [ $i_still -ge 2 ] && return 0
    [ "$(date +%s)" -ge "$i_end" ] && return 1
    i_last=$i_now
    sleep 1
  done
}
# The text of the box that has the focus (Ctrl+A, Ctrl+C; empty if none).
focused_text() {
  clip_reset
  key ctrl+a ctrl+c
  got=$(clipboard)
  [ "$got" = "<nothing copied>" ] && got=""
  printf '%s' "$got"
}
# "abc", 50, 40 in the boxes, the caret at the end of "abc".
burst_start() {
  click Button3; type_text abc; key Tab; type_text 50; key Tab; type_text 40
  key shift+Tab shift+Tab End
}
burst_x() {  # RUN TRIPLES: TRIPLES x "Return Return x" (box, closed, x)
  burst_start
  # shellcheck disable=SC2046
  xdotool key --delay 1 $(for i in $(seq "$2"); do printf 'Return Return x '; done)
  idle 120 || fail "burst $1: still busy after 120 s"
  left=$(boxes)
  while [ "$(boxes)" -gt 0 ]; do key Escape; pause 0.3; done
  text=$(focused_text)
  xs=$(printf '%s' "$text" | tr -cd x | wc -c)
  echo "burst $1: sent $((3 * $2)) keys (Return Return x, $2 times): $xs of $2 x arrived, $left box(es) left"
  if [ "$text" = "abc$(printf "%$2s" | tr ' ' x)" ] && [ "$left" -eq 0 ]; then
    ok "burst $1: every key of $((3 * $2)) arrived, in order, no box left"
  else
    fail "burst $1: Edit1 '$text', $left box(es) left"
  fi
}
for run in 1 2 3; do burst_x "$run" 100; done
burst_start
# shellcheck disable=SC2046
xdotool key --delay 1 $(yes Return | head -n 2000)
idle 300 || fail "2,000 Enters: still busy after 300 s"
left=$(boxes)
echo "2,000 Enters: $left box(es) left"
[ "$left" -eq 0 ] && ok "2,000 Enters leave no box" || fail "2,000 Enters leave $left box(es)"
while [ "$(boxes)" -gt 0 ]; do key Escape; pause 0.3; done
# A click right behind two Enters waits for them: the box opens and
# closes, then CE empties every box.
for run in 1 2 3; do
  click Button3; type_text 30; key Tab; type_text 50; key Tab; type_text 40; key Return
  key shift+Tab shift+Tab; type_text abc
  # shellcheck disable=SC2046
  xdotool key --delay 1 Return Return mousemove --window "$main" $(control_centre Button3) click 1
  idle 30 || fail "click behind keys $run: still busy"
  left=$(boxes)
  while [ "$(boxes)" -gt 0 ]; do key Escape; pause 0.3; done
  e1=$(focused_text); key Tab Tab Tab; e4=$(focused_text); key shift+Tab shift+Tab shift+Tab
  echo "click behind keys $run: sent Return Return click(CE): Edit1 '$e1', Edit4 '$e4', $left box(es) left"
  if [ -z "$e1$e4" ] && [ "$left" -eq 0 ]; then ok "click behind keys $run: box, closed, then CE"
  else fail "click behind keys $run: the click did not take its turn"; fi
done

# ---- A slow window manager: openbox stopped (SIGSTOP) before two quick
# Enters and let go (SIGCONT) 0.5, 1.5 and 3 s later, so that the box is
# mapped and focused only then. The second Enter waits for the box however
# long that takes and closes it; with "x" behind them, the x reaches Edit1
# after the box. QUELVAN_E2E_STALL_TRIALS sets the trials per stall (3).
stall_trials=${QUELVAN_E2E_STALL_TRIALS:-3}
stalled_keys() {  # SECONDS KEY...: the keys at 1 ms while openbox stands still
  s_seconds=$1
  shift
  kill -STOP "$x11_wm_pid"
  wm_stopped=1
  xdotool key --delay 1 "$@"
  sleep "$s_seconds"
  kill -CONT "$x11_wm_pid"
  wm_stopped=""
}
stall_case() {  # SECONDS KEYS (the words "Return Return" or "Return Return x")
  burst_start
  s_lost=0 s_n=0 s_text=abc
  while [ $s_n -lt "$stall_trials" ]; do
    s_n=$((s_n + 1))
    # shellcheck disable=SC2086
    stalled_keys "$1" $2
    pause 0.6
    s_left=0
    within 3 box_count_is 0 || s_left=$(boxes)
    while [ "$(boxes)" -gt 0 ]; do key Escape; pause 0.3; done
    case $2 in *x) s_text=${s_text}x ;; esac
    s_got=$(focused_text)
    key End
    if [ "$s_left" -ne 0 ] || [ "$s_got" != "$s_text" ]; then
      s_lost=$((s_lost + 1))
      echo "stall $1 s, $2: trial $s_n: $s_left box(es) left, Edit1 '$s_got', wanted '$s_text'"
      burst_start
      s_text=abc
    fi
  done
  echo "stall $1 s, $2: $s_lost of $stall_trials trials lost a key"
  if [ $s_lost -eq 0 ]; then ok "window manager stopped $1 s around $2: nothing lost, $stall_trials of $stall_trials"
  else fail "window manager stopped $1 s around $2: a key lost $s_lost of $stall_trials times"; fi
}
for stall in 0.5 1.5 3; do
  stall_case "$stall" "Return Return"
  stall_case "$stall" "Return Return x"
done
within 5 main_active || fail "stalls: main window not active after"
click Button3
within 5 main_active || fail "stalls: main window not active after"
click Button3

# ---- Alt+character is a system key: no control has an accelerator, and
# nothing reaches the box with the focus (here the empty Edit1).
key alt+3 alt+0 alt+e
got=$(focused_text)
[ -z "$got" ] && ok "Alt+3 Alt+0 Alt+E type nothing" || fail "Alt+characters typed '$got'"
type_text 30; key Tab; type_text 50; key Tab; type_text 40  # the boxes as before

# ---- What the window manager may do -------------------------------------
# A fixed single-border window offers move, minimise and close, never full
# screen; while the error box is up the main window offers no move or
# minimise, and the box (a modal transient of the main window) only close.
# Openbox decides the listed actions itself (_NET_WM_ALLOWED_ACTIONS: its
# own rules keep minimise and full screen on every normal window and
# dialog), so each rule is checked by the hints the program sets and by the
# request itself.
wm_request() { /usr/bin/python3 "$here/../../support/x11_request.py" "$@"; }
prop() { xprop -id "$1" "$2" 2>/dev/null | sed 's/^[^=]*= *//'; }
# The functions word of _MOTIF_WM_HINTS, as a number (0: none set).
functions() { set -- $(prop "$1" _MOTIF_WM_HINTS | tr -d ,); echo $(($1 & 1 ? $2 : 0)); }
place() { xwininfo -id "$main" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x "," y }'; }
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic; }
normal() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q Normal; }
not_fullscreen() { ! prop "$main" _NET_WM_STATE | grep -q FULLSCREEN; }
# Drags the main window's title bar by 60, 40 pixels.
drag_title() {
  set -- $(prop "$main" _NET_FRAME_EXTENTS | tr -d ,)
  d_top=$3
  set -- $(place | tr , ' ')
  xdotool mousemove $(($1 + 117)) $(($2 - d_top / 2)) sleep 0.1 mousedown 1 sleep 0.1 \
    mousemove $(($1 + 150)) $(($2 + 10)) sleep 0.1 mousemove $(($1 + 177)) $(($2 + 40 - d_top / 2)) \
    sleep 0.1 mouseup 1
  pause 0.5
}
mwm_move=4 mwm_minimize=8 mwm_close=32
at=$(place)
wm_request fullscreen "$main"
pause 1
if within 2 not_fullscreen && [ "$(place)" = "$at" ] && [ "$(prop "$main" _NET_FRAME_EXTENTS)" != "0, 0, 0, 0" ]; then
  ok "full screen refused: frame and place kept"
else
  fail "full screen: state '$(prop "$main" _NET_WM_STATE)', at $(place) (was $at), frame $(prop "$main" _NET_FRAME_EXTENTS)"
fi
echo "main window actions: $(prop "$main" _NET_WM_ALLOWED_ACTIONS)"
within 5 main_active || fail "full screen: main window not active after"
click Edit1; key ctrl+a; type_text abc; key Return
if within 5 box_found; then
  f=$(functions "$box")
  [ "$(prop "$box" WM_TRANSIENT_FOR | sed 's/.*# //')" = "$(printf '0x%x' "$main")" ] &&
    prop "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL && [ "$f" -eq $mwm_close ] &&
    ok "error box: a modal transient of the main window, close its one function" ||
    fail "error box: transient for '$(prop "$box" WM_TRANSIENT_FOR)', state '$(prop "$box" _NET_WM_STATE)', functions $f"
  f=$(functions "$main")
  [ $((f & (mwm_move | mwm_minimize))) -eq 0 ] &&
    ! prop "$main" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MOVE &&
    ok "box up: the main window offers no move or minimise" ||
    fail "box up: main window functions $f, actions $(prop "$main" _NET_WM_ALLOWED_ACTIONS)"
  echo "box actions: $(prop "$box" _NET_WM_ALLOWED_ACTIONS)"
  drag_title
  [ "$(place)" = "$at" ] && ok "box up: a drag on the main window's title bar moves nothing" ||
    fail "box up: the main window moved from $at to $(place)"
  for w in "$main" "$box"; do
    wm_request iconify "$w"
    pause 0.5
    if within 3 normal "$main" && within 3 normal "$box" && [ "$(boxes)" -eq 1 ]; then
      ok "box up: minimising $([ "$w" = "$main" ] && echo "the main window" || echo "the box") refused"
    else
      fail "box up: iconify $w left main '$(prop "$main" WM_STATE)', box '$(prop "$box" WM_STATE)'"
    fi
  done
  within 5 box_found
  xdotool windowactivate "$box" 2>/dev/null
  key Return
  within 5 box_count_is 0 || fail "box still up"
  within 5 main_active || fail "main window not active after the box"
  f=$(functions "$main")
  [ $((f & mwm_move)) -ne 0 ] && [ $((f & mwm_minimize)) -ne 0 ] &&
    ok "box closed: move and minimise offered again" || fail "box closed: main window functions $f"
  drag_title
  [ "$(place)" != "$at" ] && ok "box closed: the title bar moves the window" ||
    fail "box closed: the window did not move (actions $(prop "$main" _NET_WM_ALLOWED_ACTIONS))"
else
  fail "WM rules: no error box"
fi
within 5 main_active || fail "main window not active"
click Edit1; key ctrl+a; type_text 30

# ---- Minimise and restore ----------------------------------------------
click Edit2
xdotool windowminimize "$main"
hidden() { xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
within 5 hidden && ok "minimised" ||
  fail "not minimised: $(xprop -id "$main" WM_STATE _NET_WM_STATE | tr '\n' ' ')active $(xdotool getactivewindow 2>&1), main $main"
xdotool windowactivate "$main" 2>/dev/null
within 5 main_active || fail "restore: main window not active"
pause 0.3
key ctrl+a
expect_clip "restore gives the focus back to Edit2" "50"

# ---- Idle: no CPU time, no wake-ups ------------------------------------
click Edit1; key ctrl+a; type_text 30
click Button1  # focus on a button: no caret blinks
[ -z "$(windows | grep -vx "$main")" ] || fail "idle: unexpected box"
pause 1
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status"; }
t0=$(ticks); s0=$(switches)
sleep 5
t1=$(ticks); s1=$(switches)
echo "idle 5 s, focus on a button: $((t1 - t0)) clock ticks of CPU, $((s1 - s0)) wake-ups"
[ $((t1 - t0)) -le 2 ] && ok "idle: no CPU use" || fail "idle: $((t1 - t0)) ticks in 5 s"
click Edit1  # the caret blinks: the toolkit's only timer while idle
pause 1
t0=$(ticks); s0=$(switches)
sleep 5
t1=$(ticks); s1=$(switches)
echo "idle 5 s, caret in Edit1: $((t1 - t0)) clock ticks of CPU, $((s1 - s0)) wake-ups"

# ---- Ways out ------------------------------------------------------------
click Button2
wait_exit "Exit"

start && { key Tab Tab Tab Tab Tab; key Return; wait_exit "Enter on Exit"; }

start && { key alt+F4; wait_exit "Alt+F4"; }

# The window menu (openbox: Alt+Space), item "_Close".
start && { key alt+space; pause 0.3; key c; wait_exit "the window menu's Close"; }

if start; then
  frame=$(xwininfo -id "$main" -tree | awk '/Parent window id/ { print $4 }')
  # The close button: the right-most 12 x 12 button of the title bar.
  pos=$(xwininfo -id "$frame" -tree | awk '/ 12x12\+/ { split($NF, a, "+"); print a[2], a[3] }' |
    sort -n | tail -n 1)
  set -- $pos
  xdotool mousemove "$(($1 + 6))" "$(($2 + 6))" click 1
  wait_exit "the close box"
fi

# ---- A window manager that gives a new box no focus (openbox's rule
# "focus no" for dialogs, in an openbox that replaces the running one):
# the program gives the box the focus itself a second after it is on
# screen, and the second of two quick Enters closes it. In a program of
# its own, openbox put back after.
wm_replace() {  # [RC.XML]: openbox replaced by a new one (with that configuration)
  r_old=$x11_wm_pid
  # shellcheck disable=SC2086
  openbox --replace --sm-disable ${1:+--config-file "$1"} >>"$x11_session_dir/openbox.log" 2>&1 &
  x11_wm_pid=$!
  r_i=0
  while kill -0 "$r_old" 2>/dev/null && [ $r_i -lt 50 ]; do r_i=$((r_i + 1)); sleep 0.1; done
  wait "$r_old" 2>/dev/null
  pause 1
}
sed 's|<applications>|&<application class="*" type="dialog"><focus>no</focus></application>|' \
  /etc/xdg/openbox/rc.xml >"$x11_session_dir/rc-nofocus.xml"
if ! grep -q 'type="dialog"><focus>no' "$x11_session_dir/rc-nofocus.xml"; then
  fail "no focus for new boxes: no <applications> in openbox's rc.xml"
else
  wm_replace "$x11_session_dir/rc-nofocus.xml"
  if start; then
    burst_start
    n_lost=0
    for n in 1 2 3 4 5; do
      xdotool key --delay 1 Return Return
      pause 0.6
      within 3 box_count_is 0 || n_lost=$((n_lost + 1))
      while [ "$(boxes)" -gt 0 ]; do
        xdotool windowactivate "$(windows | grep -vx "$main" | head -n 1)" 2>/dev/null
        key Return
        pause 0.3
      done
    done
    [ $n_lost -eq 0 ] && ok "no focus for new boxes: two quick Enters leave no box, 5 of 5" ||
      fail "no focus for new boxes: a box left $n_lost of 5 times"
    key alt+F4
    wait_exit "no focus for new boxes"
  fi
  wm_replace
fi

# ---- No session bus: the program does without one, starts nothing and
# leaves nothing running. Whatever it started would inherit its
# environment, with the mark.
mark=quelvan-e2e-$$
marked() {
  for m_dir in /proc/[0-9]*; do
    { tr '\0' '\n' <"$m_dir/environ"; } 2>/dev/null | grep -qx "QUELVAN_E2E_MARK=$mark" &&
      echo "${m_dir#/proc/}:$(cat "$m_dir/comm" 2>/dev/null)"
  done
}
env -u DBUS_SESSION_BUS_ADDRESS QUELVAN_E2E_MARK=$mark $wrap "$quelvan" >>"$log" 2>&1 &
pid=$!
if main=$(x11_window "$pid" $((100 * slow))) && within 5 main_active; then
  pause 1
  running=$(marked | grep -v "^$pid:" | tr '\n' ' ')
  [ -z "$running" ] && ok "no session bus: nothing started beside the program" ||
    fail "no session bus: started $running"
  key alt+F4
  wait_exit "no session bus"
  pause 0.5
  left=$(marked | tr '\n' ' ')
  [ -z "$left" ] && ok "no session bus: nothing left running" || fail "no session bus: left $left"
  for p in $(marked | cut -d: -f1); do kill -9 "$p" 2>/dev/null; done
else
  fail "no session bus: no window"
fi

# ---- No display --------------------------------------------------------
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quelvan" >/dev/null 2>"$x11_session_dir/err"
code=$?
if [ $code -eq 1 ] && grep -q '^ｱﾌﾟﾘｹｰｼｮﾝ ｴﾗｰ$' "$x11_session_dir/err"; then
  ok "no display: exit code 1, the fallback text on standard error"
else
  fail "no display: exit code $code"; cat "$x11_session_dir/err"
fi

if [ $failures -ne 0 ]; then
  echo "--- program output"; cat "$log"
  echo "e2e_x11: $failures failed"
  exit 1
fi
echo "e2e_x11: all passed"

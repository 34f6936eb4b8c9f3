#!/bin/sh
# End to end under Wine: the real quelvan.exe on the private X display that
# on_display.sh provides, driven by real keys and clicks (xdotool), read
# back from outside by probe.exe (WM_GETTEXT, the focus of the program's
# thread, the message box's text). The worked example by Enter and by a
# click, "Error", the "abc" box and the focus after it, CE, the Tab order,
# Escape, Down to the panel and Enter, minimise and restore, a minimise
# refused while the box is up, every close
# path with exit code 0, decimal marks from the regional settings, a start-up failure with the fallback box and exit
# code 1, and screenshots of the client area and of the error box.
# Usage: on_display.sh WINE_RUN sh e2e_wine.sh WINE_RUN QUELVAN.EXE PROBE.EXE FAILING_START.EXE [SHOT.png [BOX_SHOT.png]]
set -u
wine_run=$1 quelvan=$2 probe=$3 failing=$4 shot=${5:-} box_shot=${6:-}
. "$(dirname "$0")/../../support/x11_session.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/quelvan-e2e.XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }
# Non-ASCII and fast typing can lose keys under Wine: one key at a time.
key() { xdotool key --delay 120 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 120 "$1"; sleep 0.3; }
probe() {
  status=0
  "$wine_run" "$probe" "$@" >"$work/probe.out" 2>/dev/null || status=$?
  tr -d '\r' <"$work/probe.out"
  return $status
}
# A Unix path as the Windows programs see it (drive Z: is the root).
winepath_of() { case "$1" in /*) echo "Z:$1" | tr / '\\' ;; *) winepath_of "$(pwd)/$1" ;; esac; }
value() { sed -n "s/^$1	//p" "$work/texts" | head -n 1; }
read_texts() { probe texts >"$work/texts"; }
expect() {  # what key value
  got=$(value "$2")
  if [ "$got" = "$3" ]; then ok "$1: $2 = $3"; else fail "$1: $2 is \"$got\", not \"$3\""; fi
}
centre_of() {  # control -> "x y" on the screen
  value "$1.rect" | awk '{ print int($1 + $3 / 2), int($2 + $4 / 2) }'
}
click() { set -- $(centre_of "$1"); xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
# The topmost of the window manager's client windows that has an extent
# (the application window maps as 1 x 1).
top_window() {
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do
    [ "$(xwininfo -id "$id" | awk '/Width:/ { print $2 }')" -gt 1 ] && echo "$id"
  done | tail -n 1
}
# Waits up to 10 s until a message box is up (wait_box) or gone (wait_box
# gone), or until the main window's texts show KEY = VALUE (wait_for).
wait_box() {
  i=0
  while :; do
    if probe box >"$work/box"; then [ "${1:-up}" = up ] && return 0; else [ "${1:-up}" = gone ] && return 0; fi
    i=$((i + 1))
    [ $i -ge 40 ] && return 1
    sleep 0.25
  done
}
wait_for() {
  i=0
  until read_texts && [ "$(value "$1")" = "$2" ]; do
    i=$((i + 1))
    [ $i -ge 40 ] && return 1
    sleep 0.25
  done
}

start() {
  "$wine_run" "$quelvan" >>"$work/quelvan.log" 2>&1 &
  pid=$!
  if [ "$(probe wait-ready 20000)" = "ready	no" ] || ! kill -0 "$pid" 2>/dev/null; then
    fail "start: no window with the focus in Edit1"
    return 1
  fi
  # The X window that holds the client area.
  window=$(x11_largest_window Quelvan)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep 0.5
  read_texts
}

finish() {  # what expected-status
  status=0
  i=0
  while kill -0 "$pid" 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 100 ] && { fail "$1: still running"; kill "$pid"; break; }
    sleep 0.1
  done
  wait "$pid"
  status=$?
  pid=""
  if [ "$status" -eq "$2" ]; then ok "$1: exit code $status"; else fail "$1: exit code $status, not $2"; fi
}

worked=25.4163690552232

# --- The first run: display, calculations, the error box, the keyboard.
start || exit 1
expect "first display" caption Quelvan
expect "first display" application Quelvan
expect "first display" focus Edit1
expect "first display" default Button1
expect "first display" Edit4 ""
face=$(value face)
echo "     face: $face"
expected_client=$(echo "$face" | sed -n 's/.*client expected //p')
expect "client area from the face's metrics" client "$expected_client"
# Centred on the screen from the outer size.
centred=$(value outer | awk -v s="$(value screen)" '{ split(s, d, "x"); print int((d[1] - $3) / 2), int((d[2] - $4) / 2) }')
[ "$(value outer | cut -d' ' -f1-2)" = "$centred" ] && ok "centred at $centred" || fail "outer $(value outer), not centred at $centred"

type_text 30; key Tab; type_text 50; key Tab; type_text 40; key Return
read_texts
expect "worked example by Enter" Edit4 "$worked"
expect "worked example by Enter" focus Edit3
expect "worked example by Enter" Edit1 30
# The client area as the screen shows it: size, the silver result box, the
# panel's bevel (shadow at the top and left, highlight at the bottom and
# right) on the button face.
probe shot "$(winepath_of "${shot:-$work/shot.png}")" >"$work/shot"
shotv() { sed -n "s/^$1	//p" "$work/shot" | head -n 1; }
[ "$(shotv size)" = "$expected_client" ] && ok "screenshot: $(shotv size)" || fail "screenshot: $(shotv size)"
[ "$(shotv edit4-inside)" = C0C0C0 ] && ok "screenshot: Edit4 silver" || fail "screenshot: Edit4 $(shotv edit4-inside)"
for side in top left; do
  [ "$(shotv panel-$side)" = "$(shotv shadow)" ] && ok "screenshot: bevel $side in the shadow colour" ||
    fail "screenshot: bevel $side $(shotv panel-$side)"
done
for side in bottom right; do
  [ "$(shotv panel-$side)" = "$(shotv highlight)" ] && ok "screenshot: bevel $side in the highlight colour" ||
    fail "screenshot: bevel $side $(shotv panel-$side)"
done
[ "$(shotv panel-inside)" = "$(shotv button-face)" ] && ok "screenshot: the panel on the button face" ||
  fail "screenshot: panel inside $(shotv panel-inside)"

# Idle, the loop waits: the program's own processor time over 3 s (clock
# ticks of its process), the caret blinking in Edit3. A loop that polled
# would take most of the 300.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks); sleep 3; idle=$(($(ticks) - before))
[ "$idle" -le 10 ] && ok "idle: $idle clock ticks in 3 s" || fail "idle: $idle clock ticks in 3 s"

key shift+Tab shift+Tab
read_texts
expect "Shift+Tab back to Edit1" focus Edit1
type_text abc  # replaces the selected text
key Return
wait_box
boxv() { sed -n "s/^$1	//p" "$work/box" | head -n 1; }
[ "$(boxv caption)" = Quelvan ] && ok "abc: box captioned Quelvan" || fail "abc: box caption \"$(boxv caption)\""
[ "$(boxv text)" = "'abc' は浮動小数点数ではありません." ] && ok "abc: box text read back" ||
  fail "abc: box text \"$(boxv text)\""
[ "$(boxv icon)" = 1 ] && [ "$(boxv buttons)" = 1 ] && ok "abc: stop icon, one button ($(boxv button))" ||
  fail "abc: icon $(boxv icon), buttons $(boxv buttons)"
# Readable: the box's face has a glyph for every character (no empty squares).
readable() {  # what
  [ "$(boxv missing-glyphs)" = 0 ] && ok "$1: the box's face ($(boxv face)) draws every character" ||
    fail "$1: the box's face ($(boxv face)) lacks $(boxv missing-glyphs) of the text's characters"
}
readable abc
probe shot-box "$(winepath_of "${box_shot:-$work/box.png}")" >/dev/null || fail "abc: no screenshot of the box"
[ "$(boxv main-enabled)" = 0 ] && ok "abc: main window disabled while the box is up" ||
  fail "abc: main window enabled under the box"
# Minimising the box or the blocked main window, as the window manager's
# button or a task bar asks it (openbox then iconifies every window of the
# program): refused or undone. Both windows are on the screen again where
# they were, the box up with X's input focus, and the OK below closes it.
# iconify.py tells whether openbox acted on the request at all (it now and
# then does not, and is asked again: RETRY lines).
main_x=$(printf '0x%x' "$window")
box_x=$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
where() { xwininfo -id "$1" | awk '/Absolute upper-left/ { printf "%s ", $NF }'; }
on_screen() {
  [ "$(wm_state "$main_x")" = Normal ] && [ "$(wm_state "$box_x")" = Normal ] &&
    [ "$(printf '0x%x' "$(xdotool getwindowfocus)")" = "$box_x" ]
}
within_3s() { i=0; until "$@"; do i=$((i + 1)); [ $i -ge 30 ] && return 1; sleep 0.1; done; }
at="$(where "$main_x")$(where "$box_x")"
for minimised in box main; do
  [ "$minimised" = box ] && target=$box_x || target=$main_x
  acted=$(/usr/bin/python3 "$(dirname "$0")/iconify.py" "$target" "$main_x" "$box_x")
  echo "$acted" | grep '^RETRY' || true
  acted=$(echo "$acted" | tail -n 1)
  if within_3s on_screen && probe box >/dev/null && [ "$(where "$main_x")$(where "$box_x")" = "$at" ]; then
    ok "abc: minimising the $minimised ($acted): both windows back, the box with the focus"
  else
    fail "abc: minimising the $minimised ($acted): main $(wm_state "$main_x"), box $(wm_state "$box_x"), X focus $(xdotool getwindowfocus), at $(where "$main_x")$(where "$box_x")(was $at)"
  fi
done
# A click on the blocked main window, which the window manager raises: the
# box must stay above it (the top of the X stacking order), still up.
set -- $(value client-origin)
xdotool mousemove $(($1 + 120)) $(($2 + 40)) click 1
sleep 0.5
main_x=$(printf '0x%x' "$window")
i=0
while top=$(top_window) && [ "$top" = "$main_x" ] && [ $i -lt 12 ]; do
  i=$((i + 1))
  sleep 0.25
done
sleep 0.5
top=$(top_window)  # and it stays there
if [ "$top" != "$main_x" ] && probe box >/dev/null; then
  ok "abc: the box stays above the main window after a click on it"
else
  fail "abc: after a click on the main window the top X window is $top (the main window $main_x)"
fi
key Return  # OK
wait_box gone || fail "abc: the box is still up"
wait_for focus Edit1
expect "abc: after OK" enabled 1
expect "abc: after OK" focus Edit1
expect "abc: Edit4 keeps the earlier result" Edit4 "$worked"

# Back to 30 (Tab into Edit1 selects its text), then a click on 計算.
key shift+Tab Tab
type_text 30
click Button1
read_texts
expect "click on 計算 takes the focus" focus Button1
expect "click on 計算" default Button1
expect "click on 計算" Edit4 "$worked"
key Tab  # Button2 takes the default frame; Enter there would close
read_texts
expect "Tab to Exit" default Button2
key shift+Tab
key space
read_texts
expect "Space on 計算" Edit4 "$worked"

# CE by a click: everything empty, the caret in Edit1.
click Button3
read_texts
for control in Edit1 Edit2 Edit3 Edit4; do expect "CE clears" "$control" ""; done
expect "CE" focus Edit1
# A double click on CE with a 6 typed between its clicks: two clicks, the 6
# cleared by the second.
set -- $(centre_of Button3)
xdotool mousemove "$1" "$2" click 1; sleep 0.1; xdotool type 6; sleep 0.1; xdotool click 1
sleep 0.4
read_texts
expect "double click on CE" Edit1 ""

# "Error": an empty area.
type_text 30; key Tab Tab; type_text 40; key Return
read_texts
expect "empty area" Edit4 Error

# Tab order, the panel passed over, and the default frame with it.
click Edit1
path=""
for i in 1 2 3 4 5 6 7; do
  key Tab
  read_texts
  path="$path $(value focus)"
done
[ "$path" = " Edit2 Edit3 Edit4 Button1 Button2 Button3 Edit1" ] && ok "Tab order:$path" || fail "Tab order:$path"
key shift+Tab
read_texts
expect "Shift+Tab from Edit1" focus Button3
expect "Shift+Tab from Edit1" default Button3

key Escape
read_texts
expect "Escape changes nothing" focus Button3
expect "Escape changes nothing" visible 1
expect "Escape changes nothing" Edit4 Error

# Down from Exit to the panel, then Enter: the calculation.
click Edit2  # a click places the caret: nothing selected
type_text 50
key Tab Tab Tab Tab
read_texts
expect "four Tabs from Edit2" focus Button2
key Down
read_texts
expect "Down from Exit" focus Panel1
expect "on the panel" default Button1
key Return
read_texts
expect "Enter on the panel" Edit4 "$worked"

# Minimise the whole application, restore it from the task bar.
click Edit2
xdotool windowminimize "$window"
wait_for visible 0
expect "minimised" visible 0
expect "minimised" application-iconic 1
probe restore
wait_for visible 1
expect "restored" visible 1
expect "restored" application-iconic 0
wait_for focus Edit2
expect "restored: the focus back" focus Edit2
click Button2
finish "Exit" 0

# --- Every other way out, each in a run of its own.
start && { key shift+Tab shift+Tab; read_texts; expect "Shift+Tab twice" focus Button2; key Return; finish "Enter on Exit" 0; }
start && { key alt+F4; finish "Alt+F4" 0; }
start && { set -- $(centre_of Button2); xdotool mousemove "$1" "$2" click --repeat 2 --delay 100 1; finish "a double click on Exit" 0; }
start && {
  # The close box, drawn by Wine at the right of the caption.
  set -- $(value outer) $(value caption-button | tr 'x' ' ')
  frame=$(value caption-button | awk '{ print $3 }')
  xdotool mousemove $(($1 + $3 - frame - $5 / 2 - 1)) $(($2 + frame + $6 / 2)) click 1
  finish "the close box" 0
}
start && { key alt+space; sleep 0.5; key c; finish "the system menu's Close" 0; }
start && { probe taskbar-close; finish "the task-bar entry's Close" 0; }
start && { probe end-session | grep -q '^query-end-session	1' && ok "end of session: may end" ||
             fail "end of session: the query was not answered yes"; finish "end of session" 0; }

# --- A decimal mark outside ASCII: "·" (U+00B7, the byte 0xB7 of code page
# 1252) in the regional settings, taken at the start. It is read and written
# as the character it is, in the boxes and in the error box's text.
international='HKCU\Control Panel\International'
set_mark() { "$wine_run" reg add "$international" /v sDecimal /t REG_SZ /d "$1" /f >/dev/null 2>&1; }
set_mark "·"
start && {
  type_text "30·0"; key Tab; type_text 50; key Tab; type_text 40; key Return
  read_texts
  expect "mark ·: 30·0 reads as 30" Edit4 "25·4163690552232"
  key shift+Tab shift+Tab
  type_text "30.0"
  key Return
  wait_box
  [ "$(boxv text)" = "'30.0' は浮動小数点数ではありません." ] && ok "mark ·: 30.0 is no number" ||
    fail "mark ·: 30.0 gives the box text \"$(boxv text)\""
  key Return
  wait_box gone
  key shift+Tab Tab
  type_text "3·0·0"
  key Return
  wait_box
  [ "$(boxv text)" = "'3·0·0' は浮動小数点数ではありません." ] && ok "mark ·: the box names 3·0·0 as typed" ||
    fail "mark ·: 3·0·0 gives the box text \"$(boxv text)\""
  key Return
  wait_box gone
  click Button2
  finish "mark ·" 0
}
# --- Separators that code page 1252 lacks: the mark falls back to "." (the
# code page's own query would give "?", and "30?0" would be read).
for mark in "٫" "،" "、"; do
  set_mark "$mark"
  start && {
    type_text "30.0"; key Tab; type_text 50; key Tab; type_text 40; key Return
    read_texts
    expect "mark $mark, not in the code page: 30.0 reads as 30" Edit4 "$worked"
    click Button2
    finish "mark $mark" 0
  }
done
set_mark "."

# --- A start-up failure: the fallback box, exit code 1.
"$wine_run" "$failing" >>"$work/quelvan.log" 2>&1 &
pid=$!
wait_box
[ "$(boxv caption)" = "ｱﾌﾟﾘｹｰｼｮﾝ ｴﾗｰ" ] && ok "start-up failure: the fallback box" ||
  fail "start-up failure: box caption \"$(boxv caption)\""
case "$(boxv text)" in
  "EOutOfResourcesがﾓｼﾞｭｰﾙ "*) ok "start-up failure: $(boxv text | head -c 60)..." ;;
  *) fail "start-up failure: box text \"$(boxv text)\"" ;;
esac
[ "$(boxv owner)" = "(none)" ] && ok "start-up failure: no owner" || fail "fallback box owned by $(boxv owner)"
readable "start-up failure"
key Return
finish "start-up failure" 1

[ "$failures" -eq 0 ] && echo "e2e_wine: all passed" || echo "e2e_wine: $failures failed"
[ "$failures" -eq 0 ]

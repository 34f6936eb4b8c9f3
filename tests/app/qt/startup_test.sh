#!/bin/sh
# The program's start-up order, its failure paths and its exit codes, with
# a stand-in main window (startup_program), offscreen; and the real program
# without any display. Usage: startup_test.sh STARTUP_PROGRAM QUELVAN
set -u
program=$1
quelvan=$2
failures=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# expect NAME WANTED_EXIT_CODE WANTED_OUTPUT_FILE COMMAND...
expect() {
  name=$1 code=$2 wanted=$3
  shift 3
  "$@" >"$tmp/out" 2>"$tmp/err"
  got=$?
  if [ "$got" -ne "$code" ]; then
    echo "FAIL $name: exit code $got, wanted $code"; cat "$tmp/out" "$tmp/err"; failures=$((failures + 1))
  elif ! diff -u "$wanted" "$tmp/out"; then
    echo "FAIL $name: output differs"; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

export QT_QPA_PLATFORM=offscreen
cat >"$tmp/run" <<'OUT'
report installed; application object: no
creating: Form1 set: yes; title: Quelvan; decimal mark: .; control word: 137F
created
shown: yes
main window destroyed; application object: yes
exit code 0; Form1 set; application object: no
OUT
expect "normal run" 0 "$tmp/run" env LC_ALL=C "$program" run

cat >"$tmp/form_create" <<'OUT'
report installed; application object: no
creating: Form1 set: yes; title: Quelvan; decimal mark: .; control word: 137F
box: Quelvan | FormCreate failed.
created
shown: yes
main window destroyed; application object: yes
exit code 0; Form1 set; application object: no
OUT
expect "error in the creation handler" 0 "$tmp/form_create" env LC_ALL=C "$program" form-create-error

name=$(basename "$program")
printf '%s\n' "report installed; application object: no" \
  "creating: Form1 set: yes; title: Quelvan; decimal mark: .; control word: 137F" >"$tmp/failure"
"$program" construction-failure >"$tmp/failure_out" 2>/dev/null
code=$?
if [ $code -ne 1 ] || ! grep -q "^box: ｱﾌﾟﾘｹｰｼｮﾝ ｴﾗｰ | EConvertErrorがﾓｼﾞｭｰﾙ $name の\$" "$tmp/failure_out" ||
   ! grep -q "^no layout.\$" "$tmp/failure_out" ||
   ! grep -q "^exit code 1; Form1 null; application object: no\$" "$tmp/failure_out"; then
  echo "FAIL construction failure: exit code $code"; cat "$tmp/failure_out"; failures=$((failures + 1))
else
  echo "ok   construction failure"
fi

# An error that escapes everything: the top-level handler writes the
# fallback text to standard error (no box from std::terminate), exit code 1.
"$program" terminate >/dev/null 2>"$tmp/err"
code=$?
if [ $code -ne 1 ] || ! grep -q '^ｱﾌﾟﾘｹｰｼｮﾝ ｴﾗｰ$' "$tmp/err" ||
   ! grep -q "^EConvertErrorがﾓｼﾞｭｰﾙ $name の\$" "$tmp/err" || ! grep -q '^escaped.$' "$tmp/err"; then
  echo "FAIL terminate: exit code $code"; cat "$tmp/err"; failures=$((failures + 1))
else
  echo "ok   terminate"
fi

# --help and --version answer before anything starts, without a window
# system; a text that cannot be written is told in one line on standard
# error, worded as quelvan-calc words it, with its status 3.
version=$("$quelvan" --version 2>"$tmp/err")
code=$?
if [ $code -ne 0 ] || ! expr "$version" : 'quelvan [0-9][0-9.]*$' >/dev/null || [ -s "$tmp/err" ]; then
  echo "FAIL --version: exit code $code, '$version'"; cat "$tmp/err"; failures=$((failures + 1))
else
  echo "ok   --version"
fi
write_lost='quelvan: cannot write standard output'
for row in "--help full 3 $write_lost: No space left on device" \
           "--version full 3 $write_lost: No space left on device" \
           "--help closed 3 $write_lost: Bad file descriptor" \
           "--version closed 3 $write_lost: Bad file descriptor"; do
  set -- $row
  option=$1 sink=$2 want=$3
  shift 3
  case $sink in
    full) env -u DISPLAY "$quelvan" "$option" >/dev/full 2>"$tmp/err"; code=$? ;;
    closed) env -u DISPLAY "$quelvan" "$option" >&- 2>"$tmp/err"; code=$? ;;
  esac
  if [ $code -ne "$want" ] || [ "$(cat "$tmp/err")" != "$*" ] || [ "$(wc -l <"$tmp/err")" -ne 1 ]; then
    echo "FAIL $option to $sink: exit code $code"; cat "$tmp/err"; failures=$((failures + 1))
  else
    echo "ok   $option to $sink"
  fi
done

# No window system at all: the fallback text on standard error, exit code 1,
# no abort.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
for setting in "DISPLAY=" "DISPLAY=:9999" "QT_QPA_PLATFORM=no-such-plugin"; do
  env -u DISPLAY "$setting" "$quelvan" >/dev/null 2>"$tmp/err"
  code=$?
  if [ $code -ne 1 ] || ! grep -q '^ｱﾌﾟﾘｹｰｼｮﾝ ｴﾗｰ$' "$tmp/err" ||
     ! grep -q "^EOutOfResourcesがﾓｼﾞｭｰﾙ $(basename "$quelvan") の\$" "$tmp/err" ||
     ! grep -q '^[0-9A-F]\{8\} で発生しました。$' "$tmp/err" ||
     ! grep -q '^ｳｨﾝﾄﾞｳの作成でｴﾗｰが発生しました.$' "$tmp/err"; then
    echo "FAIL no display ($setting): exit code $code"; cat "$tmp/err"; failures=$((failures + 1))
  else
    echo "ok   no display ($setting)"
  fi
done

[ $failures -eq 0 ] && echo "startup_test: all passed" && exit 0
echo "startup_test: $failures failed"
exit 1

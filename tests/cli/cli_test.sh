#!/bin/sh
# End-to-end checks of quelvan-calc: argument mode and batch mode.
# Usage: cli_test.sh QUELVAN_CALC DATA_DIR
set -u
calc=$1
data=$2
failures=0
# Standard error of each run goes to a folder of this run's own.
work=$(mktemp -d "${TMPDIR:-/tmp}/quelvan-cli.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Argument mode: stdout, stderr and exit status.
check() {  # expected-stdout expected-stderr expected-status args...
  want_out=$1 want_err=$2 want_status=$3
  shift 3
  out=$("$calc" "$@" 2>"$work/stderr")
  status=$?
  err=$(cat "$work/stderr")
  [ "$out" = "$want_out" ] || fail "$*: stdout '$out', expected '$want_out'"
  [ "$err" = "$want_err" ] || fail "$*: stderr '$err', expected '$want_err'"
  [ "$status" -eq "$want_status" ] || fail "$*: status $status, expected $want_status"
}
check "25.4163690552232" "" 0 30 50 40
check "-37.0836309447768" "" 0 -30 50 40
check "-37.0836309447768" "" 0 -- -30 50 40
check "Error" "" 1 30 "" 40
check "" "'abc' は浮動小数点数ではありません." 2 abc 50 40
check "" "不正な浮動小数点数演算命令." 2 30 -50 40
check "" "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ." 2 1E39 50 40
LC_ALL=C check "25.4163690552232" "" 0 30 50 40

"$calc" --help | grep -q "VOLUME AREA FREQUENCY" || fail "--help"
"$calc" 30 50 >/dev/null 2>&1
[ $? -eq 2 ] || fail "two arguments: expected status 2"

# Batch mode: byte for byte, from standard input and with "-".
"$calc" <"$data/batch.tsv" | cmp -s - "$data/batch.expected" || {
  fail "batch output differs:"
  "$calc" <"$data/batch.tsv" | diff - "$data/batch.expected"
}
"$calc" - <"$data/batch.tsv" >/dev/null
[ $? -eq 2 ] || fail "batch with malformed lines: expected status 2"
printf '30\t50\t40\n0\t1\t1\nabc\t1\t1\n' | "$calc" >/dev/null
[ $? -eq 0 ] || fail "batch without malformed lines: expected status 0"
[ -z "$(printf '' | "$calc")" ] || fail "empty input gives no output"

# A line split across the read buffer: long lines still give one result.
long=$(head -c 100000 /dev/zero | tr '\0' ' ')
got=$(printf '%s30\t50\t40\n' "$long" | "$calc")
[ "$got" = "25.4163690552232" ] || fail "long line: '$got'"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all quelvan-calc checks passed"

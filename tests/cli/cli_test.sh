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

# Lost reads and writes, in every mode: exactly one line on standard error,
# and a status that tells them from a result (0, 1) and from a bad value or
# malformed line (2): 3 when standard output could not be written, 4 when
# standard input could not be read. A run that reads no input (three
# values, --help) does not mind a directory as its input.
printf '30\t50\t40\n0\t1\t1\nabc\t1\t1\n' >"$work/good.tsv"
# Output far beyond a pipe's or stdio's buffer: the loop's own writes fail.
yes "$(printf '30\t50\t40')" | head -n 200000 >"$work/big.tsv"
write_lost='quelvan-calc: cannot write standard output'
read_lost='quelvan-calc: cannot read standard input'
io_case() {  # mode sink status stderr-prefix stdout-first-line reason
  mode=$1 sink=$2 want_status=$3 want_err=$4 want_out=$5 reason=$6
  input=$work/good.tsv
  case $mode in
    args) set -- 30 50 40 ;;
    help) set -- --help ;;
    version) set -- --version ;;
    batch) set -- ;;
    big) set -- -; input=$work/big.tsv ;;
  esac
  : >"$work/stdout"
  case $sink in
    full) "$calc" "$@" <"$input" >/dev/full 2>"$work/stderr"; status=$? ;;
    closed) "$calc" "$@" <"$input" >&- 2>"$work/stderr"; status=$? ;;
    dir) "$calc" "$@" <"$work" >"$work/stdout" 2>"$work/stderr"; status=$? ;;
    # The reader goes after one byte. SIGPIPE is ignored, as under a service
    # manager or a Python parent, so that the write itself fails.
    pipe)
      (trap '' PIPE; "$calc" "$@" <"$input" 2>"$work/stderr"; echo $? >"$work/status") | head -c 1 >/dev/null
      status=$(cat "$work/status") ;;
  esac
  problem=""
  [ "$status" -eq "$want_status" ] || problem="$problem status $status, expected $want_status;"
  if [ -z "$want_err" ]; then
    [ ! -s "$work/stderr" ] || problem="$problem stderr '$(cat "$work/stderr")', expected none;"
  else
    lines=$(wc -l <"$work/stderr")
    err=$(head -n 1 "$work/stderr" | tr -d '\r')
    case $lines:$err in
      "1:$want_err"*) ;;
      *) problem="$problem $lines line(s) on stderr '$(cat "$work/stderr")', expected one '$want_err...';" ;;
    esac
  fi
  if [ -n "$want_out" ]; then
    out=$(head -n 1 "$work/stdout" | tr -d '\r')
    [ "$out" = "$want_out" ] || problem="$problem stdout '$out', expected '$want_out';"
  fi
  [ -z "$problem" ] || fail "$mode with $sink ($reason):$problem"
}
tab=$(printf '\t')
while IFS=$tab read -r mode sink want_status want_err want_out reason; do
  case $mode in '#'* | '') continue ;; esac
  if [ "$sink" = closed ] && [ -n "${QUELVAN_CLI_HOST_REOPENS_CLOSED:-}" ]; then
    echo "skipped: $mode with a closed output (the host opens /dev/null in its place)"
    continue
  fi
  case $want_err in write) want_err=$write_lost ;; read) want_err=$read_lost ;; -) want_err="" ;; esac
  [ "$want_out" != - ] || want_out=""
  io_case "$mode" "$sink" "$want_status" "$want_err" "$want_out" "$reason"
done <<EOF
# mode	sink	status	stderr	stdout	reason
args	full	3	write	-	the length is lost at the last flush
args	closed	3	write	-	no standard output at all
args	dir	0	-	25.4163690552232	three values read no input
help	full	3	write	-	the usage is lost
help	closed	3	write	-	the usage has nowhere to go
help	dir	0	-	Usage: quelvan-calc VOLUME AREA FREQUENCY	--help reads no input
version	full	3	write	-	the version is lost
version	closed	3	write	-	no standard output at all
batch	full	3	write	-	the lines are lost at the last flush
batch	closed	3	write	-	no standard output at all
batch	dir	4	read	-	a directory cannot be read: not a malformed line
big	full	3	write	-	a write inside the loop fails: one line, not one per chunk
big	pipe	3	write	-	the reader has gone
EOF

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all quelvan-calc checks passed"

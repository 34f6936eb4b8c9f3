# The Windows cross build (MinGW-w64) and its tests under Wine, in a fresh
# Wine prefix in a temporary folder: the core, quelvan-calc.exe, and the
# window program quelvan.exe in process and end to end on a private X
# display (label win32); then quelvan-calc.exe against the Linux
# build on the same batch input (LF, CRLF, German comma) and the same
# arguments: the output must be the same bytes, the exit status the same.
set -eu
. .ci/lib.sh
scripts/install-deps windows
build=build/windows
native=${QUELVAN_BUILD_DIR:-build/release}
wine_run=cmake/wine-run.sh
jobs=$ci_jobs

ci_work
ci_wine_prefix "$work/prefix"

echo "-- Wine prefix in $QUELVAN_WINEPREFIX"
start=$(date +%s)
$wine_run --version
echo "-- created in $(($(date +%s) - start)) s"

cmake --preset windows
cmake --build "$build" --parallel "$jobs"
# One Wine program at a time: tests that switch Wine's locale (LANG) and the
# others then never share a moment of the server's start-up. No test is
# run twice: a failure fails the step.
ctest --test-dir "$build" --output-on-failure

# Statically linked: the programs import only DLLs of Windows itself.
sh .ci/windows/check-imports.sh "$build/cli/quelvan-calc.exe" "$build/app/quelvan.exe" \
  "$build/tests/core_tests.exe"

# The Linux build of quelvan-calc, from ./test or built here.
if [ ! -x "$native/cli/quelvan-calc" ]; then
  cmake --preset release -B "$native"
  cmake --build "$native" --parallel "$jobs" --target quelvan-calc
fi

# Same input, same bytes out, same exit status: LF, CRLF, and the comma of
# a German system (Windows: the system locale, Linux: the numeric locale,
# both from LANG).
ci_batch_inputs "$work" 4000
ci_batch_run "$work" linux locales-le "$native/cli/quelvan-calc"
ci_batch_run "$work" windows locales-le $wine_run "$build/cli/quelvan-calc.exe"
ci_batch_same "$work" linux windows quelvan-calc.exe
cmp "$work/linux.lf" "$work/windows.crlf" || { echo "CRLF input gives other output than LF" >&2; exit 1; }

# A decimal mark outside ASCII in the regional settings: "·" (U+00B7, the
# byte 0xB7 of code page 1252). quelvan-calc.exe reads and writes it as the
# window does: the character itself, in UTF-8 on its streams.
international='HKCU\Control Panel\International'
$wine_run reg add "$international" /v sDecimal /t REG_SZ /d "·" /f >/dev/null 2>&1
{
  $wine_run "$build/cli/quelvan-calc.exe" "30·0" 50 40 || true
  printf '30·0\t50\t40\n3·0·0\t50\t40\n30.0\t50\t40\n' | $wine_run "$build/cli/quelvan-calc.exe" || true
} >"$work/mark.windows"
$wine_run reg add "$international" /v sDecimal /t REG_SZ /d "." /f >/dev/null 2>&1
printf '%s\n' "25·4163690552232" "25·4163690552232" \
  "EConvertError	'3·0·0' は浮動小数点数ではありません" "EConvertError	'30.0' は浮動小数点数ではありません" >"$work/mark.expected"
cmp "$work/mark.expected" "$work/mark.windows" || {
  diff "$work/mark.expected" "$work/mark.windows" >&2
  echo "quelvan-calc.exe with the mark · reads or writes otherwise" >&2
  exit 1
}
echo "-- quelvan-calc.exe with the decimal mark ·: 30·0 reads as 30, results written with ·"

# Separators that code page 1252 lacks: the mark falls back to ".", in an
# argument and in batch mode (the code page's own query would give "?").
printf '%s\n' 25.4163690552232 25.4163690552232 >"$work/nomark.expected"
for mark in "٫" "،" "、"; do
  $wine_run reg add "$international" /v sDecimal /t REG_SZ /d "$mark" /f >/dev/null 2>&1
  {
    $wine_run "$build/cli/quelvan-calc.exe" 30.0 50 40 || true
    printf '30.0\t50\t40\n' | $wine_run "$build/cli/quelvan-calc.exe" || true
  } >"$work/nomark.windows"
  cmp "$work/nomark.expected" "$work/nomark.windows" || {
    diff "$work/nomark.expected" "$work/nomark.windows" >&2
    echo "quelvan-calc.exe with the separator $mark (not in code page 1252) reads or writes otherwise" >&2
    $wine_run reg add "$international" /v sDecimal /t REG_SZ /d "." /f >/dev/null 2>&1
    exit 1
  }
done
$wine_run reg add "$international" /v sDecimal /t REG_SZ /d "." /f >/dev/null 2>&1
echo "-- quelvan-calc.exe with the separators ٫ ، 、 (not in code page 1252): the mark is \".\""

# The other arithmetic (the default is portable): quelvan-calc.exe computing
# on the x87 unit writes the same bytes.
cmake --preset windows-x87
cmake --build "$build-x87" --parallel "$jobs" --target quelvan-calc
ci_batch_run "$work" windows-x87 locales-le $wine_run "$build-x87/cli/quelvan-calc.exe"
ci_batch_same "$work" windows windows-x87 "quelvan-calc.exe with the x87 arithmetic"

# The one-calculation form: standard output, standard error, exit status.
for args in "30 50 40" "0 50 40" "abc 50 40" "30 -50 40" "1E39 50 40" "--help" "1 2"; do
  # shellcheck disable=SC2086
  { "$native/cli/quelvan-calc" $args; echo "exit $?"; } >"$work/one.linux" 2>&1 || true
  # shellcheck disable=SC2086
  { $wine_run "$build/cli/quelvan-calc.exe" $args; echo "exit $?"; } >"$work/one.windows" 2>&1 || true
  cmp "$work/one.linux" "$work/one.windows" || {
    echo "quelvan-calc.exe $args differs from the Linux build" >&2
    exit 1
  }
done
echo "-- quelvan-calc.exe agrees with the Linux build"

# The browser front end: the WebAssembly build with Debian's emscripten, the
# core's tests under node, the module's batch entry point under node byte
# for byte against the native quelvan-calc on the batch corpus of the
# Windows and cross steps (LF, CRLF, commas under German), and the page
# driven in three engines, Chromium, Firefox ESR and WebKitGTK, by one list
# of tests (tests/web/page_test.py through tests/web/run_engine.sh), the
# page's batch entry point included: a line per engine with its counts.
# Uses the optimised native build of ./test.
set -eu
scripts/install-deps web
jobs=${QUELVAN_JOBS:-$(nproc)}
release=${QUELVAN_BUILD_DIR:-build/release}
build=build/web
start=$(date +%s)
cmake --preset web -DQUELVAN_WERROR=ON
cmake --build "$build" --parallel "$jobs" --target all web
ls "$build/web/index.html" "$build/web/quelvan.html" "$build/web/quelvan-"*"-web.zip" >/dev/null
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sh .ci/windows/batch-corpus.sh 2000 >"$work/lf.txt"
sed 's/$/\r/' "$work/lf.txt" >"$work/crlf.txt"
sed 's/\./,/g' "$work/lf.txt" >"$work/comma.txt"
mkdir "$work/locales"
localedef -c -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8"
# run NAME PROGRAM...: the three inputs through PROGRAM, as the cross step runs them.
run() {
  name=$1
  shift
  for input in lf crlf; do
    "$@" <"$work/$input.txt" >"$work/$name.$input" 2>&1 || echo "exit $?" >>"$work/$name.$input"
  done
  (
    unset LC_ALL LC_NUMERIC
    export LANG=de_DE.UTF-8 LOCPATH="$work/locales"
    "$@" <"$work/comma.txt" >"$work/$name.comma" 2>&1 || echo "exit $?" >>"$work/$name.comma"
  )
}
run native "$release/cli/quelvan-calc"
grep -q '^25,4163690552232$' "$work/native.comma" || { echo "no comma in the German output" >&2; exit 1; }
run node env NODE_PATH=/usr/share/nodejs node tests/web/batch_node.js "$build/web"
for input in lf crlf comma; do
  cmp "$work/native.$input" "$work/node.$input" ||
    { echo "the module under node differs from quelvan-calc ($input)" >&2; exit 1; }
done
echo "-- web: $(wc -l <"$work/lf.txt") lines LF, CRLF and comma through the module under node, identical to quelvan-calc"

# The test server sends the pre-compressed files as a static host does.
/usr/bin/python3 tests/web/serve_test.py

# The page in each engine; every engine runs even when one fails, none for
# longer than 15 minutes.
failed=""
for engine in chromium firefox webkit; do
  engine_start=$(date +%s)
  QUELVAN_NATIVE_BATCH_DIR=$work QUELVAN_SCREENSHOT=$build/screenshot-web-$engine.png \
    timeout -k 10 900 sh tests/web/run_engine.sh "$engine" \
    /usr/bin/python3 tests/web/page_test.py --engine "$engine" "$build/web" >"$work/page-$engine.log" 2>&1 ||
    failed="$failed $engine"
  seconds=$(($(date +%s) - engine_start))
  sed -n '/^-- web /,$p' "$work/page-$engine.log" | sed "1s/\$/; $seconds s/"
done
if [ -n "$failed" ]; then
  for engine in $failed; do
    echo "-- web: the page tests failed in $engine:" >&2
    cat "$work/page-$engine.log" >&2
  done
  exit 1
fi
echo "-- web: $(($(date +%s) - start)) s"

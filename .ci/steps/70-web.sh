# The browser front end: the WebAssembly build with Debian's emscripten, the
# core's tests under node, the module's batch entry point under node byte
# for byte against the native quelvan-calc on the batch corpus of the
# Windows and cross steps (LF, CRLF, commas under German), and the page
# driven in three engines, Chromium, Firefox ESR and WebKitGTK, by one list
# of tests (tests/web/page_test.py through tests/web/run_engine.sh), the
# page's batch entry point included: a line per engine with its counts.
# Uses the optimised native build of ./test.
set -eu
. .ci/lib.sh
scripts/install-deps web
release=${QUELVAN_BUILD_DIR:-build/release}
build=build/web
start=$(date +%s)
cmake --preset web
cmake --build "$build" --parallel "$ci_jobs" --target all web
ls "$build/web/index.html" "$build/web/quelvan.html" "$build/web/quelvan-"*"-web.zip" >/dev/null
ctest --test-dir "$build" --output-on-failure --parallel "$ci_jobs"

ci_work
ci_batch_inputs "$work" 2000
ci_batch_run "$work" native locales-le "$release/cli/quelvan-calc"
ci_batch_run "$work" node locales-le env NODE_PATH=/usr/share/nodejs node tests/web/batch_node.js "$build/web"
ci_batch_same "$work" native node "the module under node"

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

# The release: scripts/release, as the release workflow runs it, reusing the
# build folders of the earlier steps (build/release, build/windows,
# build/web); then every file of dist/ checked: the checksums; the .deb and
# the Windows packages as the packaging steps check theirs (installed, run,
# removed: 60-package.sh and 55-windows-packages.sh on these files); the web
# zip's files and the single page against the page the web step tested; the
# source archive against the commit, built and run from where it unpacks.
# The README's picture is the window as it is. Last, the release workflow:
# it parses as YAML, runs on version tags in a
# Debian 12 container, and its run lines call only the project's scripts.
set -eu
. .ci/lib.sh
jobs=$ci_jobs
dist=dist
fail() { echo "80-release: $*" >&2; exit 1; }
words() { printf '%s\n' "$1" | tr '\n' ' '; }  # a list's lines on one line
timing=""
lap() {  # what: appends the seconds since the last lap
  now=$(date +%s)
  timing="$timing $1 $((now - lap_start)) s;"
  lap_start=$now
}
start=$(date +%s)
lap_start=$start

QUELVAN_JOBS=$jobs QUELVAN_DIST_DIR=$dist scripts/release
lap "scripts/release"
version=$(sed -n 's/^project(Quelvan VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)

# Every file, named with the version, and nothing else; the checksums.
expected=$(printf '%s\n' SHA256SUMS page "quelvan_${version}_amd64.deb" "quelvan-$version-setup.exe" \
  "quelvan-$version-win64.zip" "quelvan-$version-web.zip" "quelvan-$version.html" \
  "quelvan-$version.tar.gz" | sort)
found=$(cd "$dist" && find . -mindepth 1 -maxdepth 1 | sed 's|^\./||' | sort)
[ "$found" = "$expected" ] || fail "dist/ holds $(words "$found"), expected $(words "$expected")"
summed=$(cut -c 67- "$dist/SHA256SUMS" | sort)
[ "$summed" = "$(printf '%s\n' "$expected" | grep -vx 'SHA256SUMS\|page')" ] || fail "SHA256SUMS lists $(words "$summed")"
(cd "$dist" && sha256sum --check --strict --quiet SHA256SUMS) || fail "a checksum does not match"
echo "-- 80-release: $(wc -l <"$dist/SHA256SUMS") files, checksums verified"

# The page: the zip's files, as hosted (page/), the same bytes as the folder
# the web step tested; the single page is the zip's.
web=build/web/web
listed=$(unzip -Z1 "$dist/quelvan-$version-web.zip" | grep -v '/$' | sort)
want=$(printf '%s\n' index.html quelvan.js quelvan.wasm sw.js manifest.webmanifest icon-192.png icon-512.png \
  quelvan.html LICENSE.txt LICENSE-emscripten.txt | sort)
[ "$listed" = "$want" ] || fail "the web zip holds $(words "$listed")"
for file in $want; do
  cmp "$dist/page/$file" "$web/$file" || fail "page/$file is not the built page's"
done
cmp "$dist/quelvan-$version.html" "$web/quelvan.html" || fail "quelvan-$version.html is not the built page's"
cmp "$dist/page/LICENSE.txt" LICENSE || fail "the page's LICENSE.txt is not LICENSE"
grep -q 'Emscripten' "$dist/page/LICENSE-emscripten.txt" || fail "the page's emscripten notice"
echo "-- 80-release: the web zip and quelvan-$version.html are the page's files"

# The source archive: the commit's files under quelvan-VERSION/, which build
# the command-line calculator and compute the worked example.
archived=$(tar -tzf "$dist/quelvan-$version.tar.gz" | grep -v '/$' | sed "s|^quelvan-$version/||" | sort)
[ "$archived" = "$(git -c safe.directory="$PWD" ls-tree -r --name-only HEAD | sort)" ] ||
  fail "the source archive's files are not those of HEAD"
ci_work
tar -xzf "$dist/quelvan-$version.tar.gz" -C "$work"
(cd "$work/quelvan-$version" && cmake --preset release -DQUELVAN_BUILD_TESTS=OFF -DQUELVAN_BUILD_GUI=OFF >/dev/null)
cmake --build "$work/quelvan-$version/build/release" --parallel "$jobs" --target quelvan-calc >/dev/null
out=$("$work/quelvan-$version/build/release/cli/quelvan-calc" 30 50 40)
[ "$out" = "25.4163690552232" ] || fail "quelvan-calc from the source archive printed '$out'"
echo "-- 80-release: quelvan-$version.tar.gz holds HEAD's $(echo "$archived" | wc -l) files and builds"
lap "page and sources"

# The packages, as their steps check the build's own.
QUELVAN_DEB=$(pwd)/$dist/quelvan_${version}_amd64.deb sh .ci/steps/60-package.sh >"$work/60.log" 2>&1 ||
  { cat "$work/60.log"; fail "the .deb fails the package step's checks"; }
tail -n 1 "$work/60.log"
lap "the .deb"
QUELVAN_WINDOWS_SETUP=$dist/quelvan-$version-setup.exe QUELVAN_WINDOWS_ZIP=$dist/quelvan-$version-win64.zip \
  sh .ci/steps/55-windows-packages.sh >"$work/55.log" 2>&1 ||
  { cat "$work/55.log"; fail "the Windows packages fail the Windows packages step's checks"; }
tail -n 1 "$work/55.log"
lap "the Windows packages"

# The README's picture, which the release's README carries: what
# docs/make-screenshot makes of the window now (it is the same bytes, run
# after run, on Debian 12).
QUELVAN_JOBS=$jobs docs/make-screenshot "$work/screenshot.png" >"$work/screenshot.log" 2>&1 ||
  { cat "$work/screenshot.log"; fail "docs/make-screenshot"; }
cmp -s "$work/screenshot.png" docs/screenshot.png ||
  fail "docs/screenshot.png is not the window as it is now: run docs/make-screenshot, look at it, and commit it"
echo "-- 80-release: docs/screenshot.png is the window as docs/make-screenshot takes it"
lap "the README's picture"

# The release workflow.
/usr/bin/python3 .ci/release/check_workflow.py .github/workflows/release.yml || fail "the release workflow"
echo "80-release: every file of $dist/ checked in $(($(date +%s) - start)) s:$timing"

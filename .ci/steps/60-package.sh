# The Debian package: built by CPack from the optimised build, installed with
# apt-get as a user would, checked in place, then removed again.
# QUELVAN_DEB names another package to check (the release step's).
set -eu
. .ci/lib.sh
scripts/install-deps packaging
build=${QUELVAN_BUILD_DIR:-build/release}
app_id=io.github.quelvan.Quelvan
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

fail() { echo "60-package: $*" >&2; exit 1; }

if [ -n "${QUELVAN_DEB:-}" ]; then
  deb=$QUELVAN_DEB
else
  # A build tree from ./test is reused; the package needs the window program.
  cmake --preset release -B "$build" >/dev/null
  cmake --build "$build" --parallel "$ci_jobs"
  rm -rf "$build/package"
  (cd "$build" && cpack -G DEB)
  deb=$(ls "$build"/package/quelvan_*.deb)
fi
[ "$(echo "$deb" | wc -l)" -eq 1 ] || fail "expected one package, found: $deb"
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

depends=$(dpkg-deb --field "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-mona hicolor-icon-theme libc6 libstdc++6; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$lib\b" || fail "Depends lacks $lib: $depends"
done

# A leftover from an earlier run would hide the install.
if dpkg-query -W -f='${Status}' quelvan 2>/dev/null | grep -q 'install ok installed'; then
  $sudo apt-get purge -y -qq quelvan
fi
installed=""
purge_on_failure() {
  if [ -n "$installed" ]; then
    $sudo apt-get purge -y -qq quelvan >/dev/null 2>&1 || true
  fi
}
ci_at_exit purge_on_failure
$sudo apt-get install -y -qq --no-install-recommends "$deb"
installed=yes

# The programs, from where the package put them.
out=$(/usr/bin/quelvan-calc 30 50 40)
[ "$out" = "25.4163690552232" ] || fail "quelvan-calc 30 50 40 printed '$out'"
version=$(dpkg-deb --field "$deb" Version)
[ "$(/usr/bin/quelvan-calc --version)" = "quelvan-calc $version" ] || fail "quelvan-calc --version"
[ "$(/usr/bin/quelvan --version)" = "quelvan $version" ] || fail "quelvan --version"

# The desktop entry, its icon and the metainfo, as the desktop finds them.
desktop=/usr/share/applications/$app_id.desktop
[ -f "$desktop" ] || fail "no desktop entry $desktop"
desktop-file-validate "$desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ "$icon" = "$app_id" ] || fail "desktop entry names icon '$icon'"
[ -f "/usr/share/icons/hicolor/32x32/apps/$icon.png" ] || fail "no 32x32 icon $icon"
file "/usr/share/icons/hicolor/32x32/apps/$icon.png" | grep -q 'PNG image data, 32 x 32' || fail "32x32 icon is not a 32 x 32 PNG"
exec=$(sed -n 's/^Exec=//p' "$desktop")
command -v "${exec%% *}" >/dev/null || fail "desktop entry runs '$exec', not on PATH"
metainfo=/usr/share/metainfo/$app_id.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo $metainfo"
appstreamcli validate --no-net --strict "$metainfo"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || fail "metainfo launchable"
for page in quelvan quelvan-calc; do
  [ -f "/usr/share/man/man1/$page.1.gz" ] || fail "no man page $page(1)"
done

# The copyright file, in Debian's machine-readable format, read by
# python3-debian's parser (strict: an unknown field or a missing licence
# text fails): every file under the project's licence, whose text is that of
# LICENSE.
copyright=/usr/share/doc/quelvan/copyright
[ -f "$copyright" ] || fail "no $copyright"
/usr/bin/python3 - "$copyright" LICENSE <<'PY' || fail "$copyright is not as expected"
import sys
from debian.copyright import Copyright
with open(sys.argv[1], encoding="utf-8") as f:
    c = Copyright(f, strict=True)
assert c.header.format.startswith("https://www.debian.org/doc/packaging-manuals/copyright-format/1.0"), c.header.format
assert c.header.upstream_name == "Quelvan", c.header.upstream_name
files = list(c.all_files_paragraphs())
assert [p.files for p in files] == [("*",)], [p.files for p in files]
assert files[0].copyright == "2027 The Quelvan developers", files[0].copyright
assert files[0].license.synopsis == "Expat", files[0].license.synopsis
texts = {p.license.synopsis: p.license.text for p in c.all_license_paragraphs()}
with open(sys.argv[2], encoding="utf-8") as f:
    licence = f.read()
expected = licence[licence.index("Permission is hereby granted"):].strip()
assert texts.get("Expat", "").strip() == expected, "the Expat text differs from LICENSE"
PY
echo "-- $copyright: machine-readable, every file Expat, the text of LICENSE"

# Removal leaves none of the package's files behind.
# The list first, then filtered: a pipe would hide dpkg-query's failure.
listed=$(dpkg-query -L quelvan) || fail "dpkg-query -L quelvan"
files=$(printf '%s\n' "$listed" | while read -r f; do [ -d "$f" ] || echo "$f"; done)
[ -n "$files" ] || fail "dpkg-query lists no files of quelvan"
$sudo apt-get purge -y -qq quelvan
installed=""
if dpkg-query -W -f='${Status}' quelvan 2>/dev/null | grep -q 'installed'; then
  fail "quelvan still installed after purge"
fi
for f in $files; do
  [ ! -e "$f" ] || fail "left behind after purge: $f"
done
echo "60-package: $(basename "$deb") installs, works and removes cleanly"

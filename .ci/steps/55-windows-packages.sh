# The Windows packages of the cross build (target windows-packages), tried
# as a user would under Wine, in a fresh prefix that makes no host menu
# entries: the installer run silently; the installed files, the Start-menu
# shortcut, the uninstall entry and the programs' version resources; the
# installed programs run; the silent uninstall, after which nothing of the
# installation is left; then the zip unpacked into a folder with a space in
# its name, and its programs run from there. QUELVAN_WINDOWS_SETUP and
# QUELVAN_WINDOWS_ZIP name other packages of the same version to check (the
# release step's); the build's own are checked otherwise.
set -eu
. .ci/lib.sh
scripts/install-deps windows windows-packages
build=build/windows
jobs=$ci_jobs

fail() { echo "55-windows-packages: $*" >&2; exit 1; }

ci_work
# The packages' own prefix, which the step's Wine runs use directly.
ci_wine_prefix "$work/prefix" WINEPREFIX
WINEDEBUG=-all
# No host menu entries for the shortcuts; no Mono or Gecko installers.
WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
# The build's own Wine runs (test discovery) keep to a prefix of their own.
ci_wine_prefix "$work/build-prefix"
export WINEDEBUG WINEDLLOVERRIDES
# With the fixed address layout of cmake/wine-run.sh, where the system
# allows it: with it, no Wine process start was seen to die before the
# program ran (docs/windows-build.md).
wine=/usr/lib/wine/wine64
if setarch -R true 2>/dev/null; then wine="setarch -R $wine"; fi
wineserver=/usr/lib/wine/wineserver
. tests/support/x11_session.sh
ci_at_exit x11_stop

# A build tree of the Windows step is reused.
# The probes are tests' programs.
cmake --preset windows -DQUELVAN_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --parallel "$jobs" --target windows-packages file_info make_shortcut probe
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
setup=${QUELVAN_WINDOWS_SETUP:-$build/package/quelvan-$version-setup.exe}
zip=${QUELVAN_WINDOWS_ZIP:-$build/package/quelvan-$version-win64.zip}
probe=$build/tests/res/file_info.exe
make_shortcut=$build/tests/res/make_shortcut.exe
# Reads the running window program from outside (tests/app/win32/probe.cpp).
ui_probe=$build/tests/app/win32/probe.exe
[ -f "$setup" ] || fail "no $setup"
[ -f "$zip" ] || fail "no $zip"
file "$setup" | grep -q 'PE32+ executable (GUI) x86-64' || fail "setup is not a 64-bit program: $(file "$setup")"

# What both packages hold.
programs="quelvan.exe quelvan-calc.exe"
expected_files=$(printf '%s\n' $programs README.txt LICENSE.txt licenses/GPL-3.txt \
  licenses/gcc-runtime-libraries.txt licenses/mingw-w64-runtime.txt | sort)

# The window program's runs need a display: a private X server.
x11_start 1024x768

start=$(date +%s)
$wine wineboot --init </dev/null >/dev/null 2>&1 || true
$wineserver -w
[ -f "$WINEPREFIX/system.reg" ] || fail "no Wine prefix"
echo "-- fresh Wine prefix in $(($(date +%s) - start)) s"

# file_info version|shortcut FILE: its key=value lines for FILE (a Windows
# path), without CR; fails as the probe fails.
file_info() {
  info_out=$($wine "$probe" "$1" "$2") || return 1
  printf '%s\n' "$info_out" | tr -d '\r'
}
# expect_line TEXT LINE WHAT: TEXT has LINE as one of its lines.
expect_line() {
  printf '%s\n' "$1" | grep -qxF -- "$2" || { printf '%s\n' "$1" >&2; fail "$3: no line '$2'"; }
}

# run_window PROGRAM WHAT: starts the window program (a Windows or Unix
# path), waits until it takes input (its main window shows, with the focus
# in Edit1), closes it as the title bar's close button does (Alt+F4), and
# expects exit status 0. Alt+F4 is the window manager's key: it closes the
# active window, so the key goes only once the window is active and has
# settled there, as in the end-to-end test. A synthetic key can still be
# lost between the X server, openbox and Wine (seen once in CI, never
# here): a window still open 4 s after the key gets it again, at most
# twice, each time on a line of its own that starts with RETRY; the step's
# last line counts them. One that outlives all three fails.
retries=0
run_window() {
  $wine "$1" </dev/null >"$work/window.log" 2>&1 &
  pid=$!
  # "ready<TAB>milliseconds waited", or "ready<TAB>no".
  ready=$($wine "$ui_probe" wait-ready 30000 | tr -d '\r' | cut -f2) || true
  kill -0 "$pid" 2>/dev/null || { cat "$work/window.log" >&2; fail "$2: ended before it took input"; }
  case $ready in
    [0-9]*) ;;
    *) kill "$pid"; fail "$2: no window with the focus in Edit1 after 30 s ($ready)" ;;
  esac
  i=0
  until window=$(x11_largest_window Quelvan) && [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; do
    i=$((i + 1))
    [ $i -le 100 ] || { kill "$pid"; fail "$2: its window never became active (X window '$window')"; }
    [ -n "$window" ] && { timeout 2 xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true; }
    sleep 0.1
  done
  sleep 0.5
  presses=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ $presses -eq 3 ]; then
      kill "$pid"
      fail "$2: still running 4 s after each of three Alt+F4"
    fi
    if [ $presses -gt 0 ]; then
      retries=$((retries + 1))
      echo "RETRY $2: still running 4 s after Alt+F4 $presses, Alt+F4 again; active X window $(xdotool getactivewindow 2>/dev/null), the program's $window;" \
        "$($wine "$ui_probe" texts | tr -d '\r' | grep -E '^(visible|enabled|focus)' | tr '\t\n' '= ')"
    fi
    xdotool key --clearmodifiers alt+F4
    presses=$((presses + 1))
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 40 ]; do
      i=$((i + 1))
      sleep 0.1
    done
  done
  code=0
  wait "$pid" || code=$?
  [ $code -eq 0 ] || { cat "$work/window.log" >&2; fail "$2: exit status $code"; }
  echo "-- $2: took input after $ready ms, closed by Alt+F4 ($presses press(es)) with exit status 0"
}

# start_shortcut FILE.lnk WHAT: starts the shortcut as the shell does
# (start, which returns once the program runs), waits until the window
# takes input, then closes it as the task bar's Close does, and waits until
# it has gone.
start_shortcut() {
  $wine start "$1" </dev/null >"$work/window.log" 2>&1 || { cat "$work/window.log" >&2; fail "$2: start failed"; }
  ready=$($wine "$ui_probe" wait-ready 30000 | tr -d '\r' | cut -f2) || true
  case $ready in
    [0-9]*) ;;
    *) fail "$2: no window with the focus in Edit1 after 30 s ($ready)" ;;
  esac
  $wine "$ui_probe" taskbar-close
  i=0
  while $wine "$ui_probe" texts >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -le 50 ] || fail "$2: still running 10 s after the task bar's Close"
    sleep 0.2
  done
  echo "-- $2: took input after $ready ms, closed"
}

# run_calc PROGRAM WHAT: the worked example.
run_calc() {
  out=$($wine "$1" 30 50 40) || fail "$1 30 50 40 failed"
  out=$(printf '%s\n' "$out" | tr -d '\r')
  [ "$out" = "25.4163690552232" ] || fail "$2 30 50 40 printed '$out'"
  echo "-- $2 30 50 40: $out"
}

# no_foreign_dlls FOLDER: its programs import only DLLs of Windows itself.
no_foreign_dlls() {
  for exe in $programs; do
    sh .ci/windows/check-imports.sh "$1/$exe"
  done
}

# -- The installer, silently.
start=$(date +%s)
$wine "$setup" /S || fail "setup /S: exit status $?"
$wineserver -w
echo "-- silent install in $(($(date +%s) - start)) s"

program_files="C:\\Program Files\\Quelvan"
installed=$WINEPREFIX/drive_c/Program\ Files/Quelvan
[ -d "$installed" ] || fail "nothing in $program_files"
found=$(cd "$installed" && find . -type f | sed 's|^\./||' | sort)
[ "$found" = "$(printf '%s\nuninstall.exe' "$expected_files" | sort)" ] || {
  printf 'installed:\n%s\n' "$found" >&2
  fail "the installed files are not the package's and the uninstaller"
}
no_foreign_dlls "$installed"
grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$installed/licenses/gcc-runtime-libraries.txt" || fail "GCC notice"
grep -q 'winpthreads' "$installed/licenses/mingw-w64-runtime.txt" || fail "MinGW-w64 notice"
# The texts: Windows text files; the README a Windows user's (how to start
# the programs, where the settings come from, the licence), not the
# project's Linux README with its links into docs/; the licence the project's.
for text in README.txt LICENSE.txt; do
  head -c 3 "$installed/$text" | od -An -tx1 | grep -q 'ef bb bf' || fail "$text without byte-order mark"
  [ "$(grep -c "$(printf '\r')\$" "$installed/$text")" -eq "$(wc -l <"$installed/$text")" ] \
    || fail "$text has lines without CRLF"
done
readme=$(tail -c +4 "$installed/README.txt" | tr -d '\r')
for line in "Quelvan $version for Windows" "- Installed with the setup: Start menu › Quelvan." \
  "Where its settings come from" "    quelvan-calc 30 50 40"; do
  expect_line "$readme" "$line" "README.txt"
done
printf '%s\n' "$readme" | grep -q 'LICENSE.txt' || fail "README.txt does not name LICENSE.txt"
if printf '%s\n' "$readme" | grep -nE 'apt-get|docs/|\]\(|\.md\b|cmake'; then
  fail "README.txt speaks of Linux, the build or the project's docs"
fi
tail -c +4 "$installed/LICENSE.txt" | tr -d '\r' | cmp -s - LICENSE || fail "LICENSE.txt is not the project's LICENSE"

# The Start-menu shortcut, for all users, with the program's icon.
main=quelvan.exe
shortcut_file="C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Quelvan.lnk"
shortcut=$(file_info shortcut "$shortcut_file") || fail "no shortcut $shortcut_file"
expect_line "$shortcut" "Target=$program_files\\$main" "shortcut"
expect_line "$shortcut" "WorkingDirectory=$program_files" "shortcut"
expect_line "$shortcut" "Icon=$program_files\\$main,0" "shortcut"

# The uninstall entry.
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quelvan'
entry=$($wine reg query "$key") || fail "no uninstall key $key"
entry=$(printf '%s\n' "$entry" | tr -d '\r' | sed 's/^ *//; s/    /|/g')
expect_line "$entry" "DisplayName|REG_SZ|Quelvan" "uninstall entry"
expect_line "$entry" "DisplayVersion|REG_SZ|$version" "uninstall entry"
expect_line "$entry" "DisplayIcon|REG_SZ|$program_files\\$main,0" "uninstall entry"
expect_line "$entry" "UninstallString|REG_SZ|\"$program_files\\uninstall.exe\"" "uninstall entry"
expect_line "$entry" "QuietUninstallString|REG_SZ|\"$program_files\\uninstall.exe\" /S" "uninstall entry"
expect_line "$entry" "InstallLocation|REG_SZ|$program_files" "uninstall entry"
# No publisher unless one is configured (QUELVAN_PUBLISHER).
printf '%s\n' "$entry" | grep -q '^Publisher|' && fail "uninstall entry names a publisher"
# The size in KiB: that of the installed files, to within a KiB.
size=$(printf '%s\n' "$entry" | sed -n 's/^EstimatedSize|REG_DWORD|//p')
bytes=$(cd "$installed" && find . -type f -exec cat {} + | wc -c)
[ -n "$size" ] && [ $((size)) -ge $((bytes / 1024 - 1)) ] && [ $((size)) -le $((bytes / 1024 + 1)) ] \
  || fail "EstimatedSize $size for $bytes bytes"
echo "-- files, shortcut and uninstall entry in place ($((size)) KiB)"

# The installed programs, and what their version resources tell.
for exe in $programs; do
  info=$(file_info version "$program_files\\$exe") || fail "no version resource in $exe"
  expect_line "$info" "Fixed.FileVersion=$version.0" "$exe"
  expect_line "$info" "FileVersion=$version" "$exe"
  expect_line "$info" "ProductVersion=$version" "$exe"
  expect_line "$info" "ProductName=Quelvan" "$exe"
  expect_line "$info" "OriginalFilename=$exe" "$exe"
  printf '%s\n' "$info" | grep -q '^FileDescription=Quelvan ' || fail "$exe: no description"
  printf '%s\n' "$info" | grep -q '^MAINICON=.*32x32' || fail "$exe: no 32x32 MAINICON"
  echo "-- $exe: version $version, $(printf '%s\n' "$info" | grep '^MAINICON=')"
done
run_calc "$program_files\\quelvan-calc.exe" "installed quelvan-calc.exe"
run_window "$program_files\\quelvan.exe" "installed quelvan.exe"
start_shortcut "$shortcut_file" "quelvan.exe by its Start-menu shortcut"

# -- The uninstaller, silently. It hands its work to a copy of itself and
# returns: the server's end is the end of that work.
start=$(date +%s)
$wine "$program_files\\uninstall.exe" /S || fail "uninstall /S: exit status $?"
$wineserver -w
echo "-- silent uninstall in $(($(date +%s) - start)) s"
[ ! -e "$installed" ] || fail "left behind: $(find "$installed")"
left=$(find "$WINEPREFIX/drive_c" -iname '*quelvan*')
[ -z "$left" ] || fail "left behind: $left"
if $wine reg query "$key" >/dev/null 2>&1; then fail "uninstall key still there"; fi
left=$(grep -il quelvan "$WINEPREFIX"/*.reg || true)
[ -z "$left" ] || fail "the registry still names Quelvan: $(grep -i quelvan "$WINEPREFIX"/*.reg)"
# The copy of the uninstaller in the temporary folder goes at the restart.
$wine wineboot --restart </dev/null >/dev/null 2>&1 || true
$wineserver -w
left=$(find "$WINEPREFIX/drive_c/users" -path '*/Temp/*' -type f)
[ -z "$left" ] || fail "left in the temporary folder after a restart: $left"
echo "-- nothing of the installation left"

# -- Into a folder the user names, with Japanese letters, whose parent
# folders the setup creates; the uninstaller removes them again.
named='C:\Tools\日本語\Quelvan'
tools=$WINEPREFIX/drive_c/Tools
[ ! -e "$tools" ] || fail "C:\\Tools is there before the setup"
$wine "$setup" /S "/D=$named" || fail "setup /S /D=$named: exit status $?"
$wineserver -w
found=$(cd "$tools/日本語/Quelvan" && find . -type f | sed 's|^\./||' | sort) || fail "nothing in $named"
[ "$found" = "$(printf '%s\nuninstall.exe' "$expected_files" | sort)" ] || fail "other files in $named: $found"
# reg query writes in the ANSI code page: the values are read from the
# registry file, which writes a character outside ASCII as \x and its hex.
for value in '"InstallLocation"="C:\\Tools\\\x65e5\x672c\x8a9e\\Quelvan"' \
  '"UninstallString"="\"C:\\Tools\\\x65e5\x672c\x8a9e\\Quelvan\\uninstall.exe\""'; do
  grep -qF "$value" "$WINEPREFIX/system.reg" || fail "uninstall entry: no $value"
done
run_calc "$named\\quelvan-calc.exe" "quelvan-calc.exe in $named"
shortcut=$(file_info shortcut "$shortcut_file") || fail "no shortcut $shortcut_file"
expect_line "$shortcut" "WorkingDirectory=$named" "shortcut into $named"
expect_line "$shortcut" "Icon=$named\\$main,0" "shortcut into $named"
# Its target as the system keeps that of any shortcut: the one that the
# smallest program makes (IShellLinkW::SetPath, IPersistFile::Save).
plain='C:\users\Public\plain.lnk'
$wine "$make_shortcut" "$plain" "$named\\$main" || fail "make_shortcut: exit status $?"
kept=$(file_info shortcut "$plain" | sed -n 's/^Target=//p')
$wine cmd /c del "$plain"
expect_line "$shortcut" "Target=$kept" "shortcut into $named, as the system keeps any shortcut"
if [ "$kept" = "$named\\$main" ]; then
  start_shortcut "$shortcut_file" "quelvan.exe by its shortcut into $named"
else
  # Wine's shell link keeps the target's path only in the ANSI code page.
  echo "-- the system keeps the target of any shortcut into $named as $kept: not started through it (docs/windows-packages.md)"
fi
$wine "$named\\uninstall.exe" /S || fail "uninstall /S from $named: exit status $?"
$wineserver -w
[ ! -e "$tools" ] || fail "left behind by the uninstaller: $(find "$tools")"
if $wine reg query "$key" >/dev/null 2>&1; then fail "uninstall key still there after $named"; fi
# A folder of the user's above the installation stays, even when empty.
mkdir "$tools"
$wine "$setup" /S '/D=C:\Tools\Quelvan' || fail "setup /S /D=C:\\Tools\\Quelvan: exit status $?"
$wineserver -w
$wine 'C:\Tools\Quelvan\uninstall.exe' /S || fail "uninstall /S from C:\\Tools\\Quelvan: exit status $?"
$wineserver -w
[ -d "$tools" ] && [ -z "$(ls -A "$tools")" ] || fail "C:\\Tools, the user's, is gone or not empty: $(find "$tools" 2>&1)"
rmdir "$tools"
echo "-- installed into $named, run, uninstalled with the folders the setup made, and only those"

# -- The zip, unpacked where a user might: a folder with a space in its name.
listed=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
[ "$listed" = "$expected_files" ] || { printf 'zip:\n%s\n' "$listed" >&2; fail "the zip holds other files"; }
portable="$work/Portable Quelvan"
mkdir "$portable"
unzip -q "$zip" -d "$portable"
no_foreign_dlls "$portable"
run_calc "$portable/quelvan-calc.exe" "unpacked quelvan-calc.exe"
run_window "$portable/quelvan.exe" "unpacked quelvan.exe"
$wineserver -w
echo "55-windows-packages: $(basename "$setup") and $(basename "$zip") install, work and uninstall cleanly; $retries retried Alt+F4"

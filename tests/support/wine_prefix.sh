#!/bin/sh
# Test-only settings of the Wine prefix the window tests run in: the face
# "ＭＳ Ｐゴシック" resolves to Mona (the Japanese face installed here), and so
# does "MS Shell Dlg", the message font of Wine's message boxes, whose own
# substitute has no Japanese glyphs; a crashing program ends instead of
# opening Wine's crash dialog. Imported at
# the start of each window-test session (it takes a moment); the program
# itself carries nothing of this.
# Usage: wine_prefix.sh WINE_RUN   (QUELVAN_WINEPREFIX names the prefix)
set -eu
wine_run=$1
: "${QUELVAN_WINEPREFIX:?}"
reg=$(mktemp "${TMPDIR:-/tmp}/quelvan-prefix.XXXXXX")
trap 'rm -f "$reg" "$reg.utf16"' EXIT
# regedit reads UTF-16 with a byte-order mark: the face name is not ASCII.
cat >"$reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"ＭＳ Ｐゴシック"="Mona"
"MS Shell Dlg"="Mona"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
{ printf '\377\376'; sed 's/$/\r/' "$reg" | iconv -f UTF-8 -t UTF-16LE; } >"$reg.utf16"
"$wine_run" regedit /S "Z:$(echo "$reg.utf16" | tr / '\\')"

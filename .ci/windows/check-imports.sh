#!/bin/sh
# Usage: check-imports.sh PROGRAM.exe...
# Fails unless each program imports only DLLs of Windows itself: the MinGW
# run time, libstdc++ and winpthreads are linked in statically, so a program
# runs on a plain Windows with nothing beside it.
set -eu
for exe in "$@"; do
  [ -f "$exe" ] || { echo "$exe: no such program" >&2; exit 1; }
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u)
  [ -n "$dlls" ] || { echo "$exe: no import table read" >&2; exit 1; }
  for dll in $dlls; do
    case "$dll" in
      KERNEL32.dll | msvcrt.dll | ADVAPI32.dll | USER32.dll | GDI32.dll) ;;
      # The window's accessible objects for screen readers.
      OLEACC.dll | OLEAUT32.dll) ;;
      *) echo "$exe imports $dll: not linked statically" >&2; exit 1 ;;
    esac
  done
done

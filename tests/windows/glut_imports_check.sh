#!/usr/bin/env bash
# Lists the entry points a Windows program imports from glut32.dll and fails on
# any that a classic glut32.dll lacks (tests/windows/classic-glut32-exports.txt):
# the installer keeps whatever glut32.dll the system folder holds already, and
# a missing entry point stops the program from loading with a system error box.
#   glut_imports_check.sh PROGRAM.exe
set -euo pipefail
program=$1
classic=$(dirname "$0")/classic-glut32-exports.txt
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || objdump=objdump

# In objdump's import table, the rows under "DLL Name: glut32.dll" up to the
# next empty line; an entry imported by ordinal alone has no name to check.
imports=$("$objdump" -p "$program" | awk '
  /^\tDLL Name:/ { inGlut = tolower($3) == "glut32.dll"; next }
  !inGlut || /^\tvma:/ { next }
  NF == 0 { inGlut = 0; next }
  { print ($NF ~ /^[0-9]+$/ ? "ordinal-" $NF : $NF) }')
[ -n "$imports" ] || { echo "$program imports nothing from glut32.dll" >&2; exit 1; }

unknown=$(comm -23 <(echo "$imports" | sort -u) <(grep -v '^#' "$classic" | sort -u))
if [ -n "$unknown" ]; then
  echo "$program imports from glut32.dll what a classic glut32.dll lacks:" >&2
  echo "$unknown" | sed 's/^/  /' >&2
  exit 1
fi
echo "$program imports $(echo "$imports" | wc -l) entry points from glut32.dll, all classic"

#!/usr/bin/env bash
# The Windows release zip: exactly the three files of the folder, a read-me with
# CRLF line ends, and the project's one version number in the file name, the
# executable's version resource and the Linux program's about text.
#   package_check.sh RELEASE.zip LINUX-NIMBRAL
set -euo pipefail
zip=$(realpath "$1")
linuxProgram=$(realpath "$2")
cd "$(dirname "$0")/../.."

version=$(sed -n 's/^project(Nimbral VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
failures=0
check() {
  local name=$1
  shift
  if "$@"; then echo "PASS: $name"; else echo "FAIL: $name"; failures=$((failures + 1)); fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
folder="$work/Nimbral-$version-windows-x64"

check "the zip is named after version $version" test "$(basename "$zip")" = "Nimbral-$version-windows-x64.zip"
check "the zip holds Install.exe, glut32.dll and ReadMe.txt, nothing else" \
  test "$(cd "$folder" && ls | sort | tr '\n' ' ')" = "Install.exe ReadMe.txt glut32.dll "
readmeLines=$(wc -l <"$folder/ReadMe.txt")
crlfLines=$(grep -c $'\r$' "$folder/ReadMe.txt")
check "every line of ReadMe.txt ends in CRLF" test "$readmeLines" -gt 0 -a "$readmeLines" = "$crlfLines"
check "Install.exe's version resource says $version" \
  bash -c "strings -el '$folder/Install.exe' | grep -A1 -x FileVersion | grep -qx '$version'"
check "Install.exe imports from glut32.dll only what every classic glut32.dll exports" \
  tests/windows/glut_imports_check.sh "$folder/Install.exe"
check "the Linux program's about text says $version" \
  bash -c "env -u DISPLAY '$linuxProgram' /c 2>&1 | grep -q 'Nimbral $version '"

echo "$failures failed"
[ "$failures" -eq 0 ]

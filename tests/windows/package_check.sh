#!/usr/bin/env bash
# The Windows release zip: exactly the files of the folder, a read-me and the
# licences of Nimbral and of glut32.dll (freeglut's notice, as in the verified
# source package) with CRLF line ends, and the project's one version number in
# the file name, the executable's version resource and the Linux program's
# about text.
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
check "the zip holds Install.exe, glut32.dll, ReadMe.txt, License.txt and License-freeglut.txt, nothing else" \
  test "$(cd "$folder" && LC_ALL=C ls | tr '\n' ' ')" \
    = "Install.exe License-freeglut.txt License.txt ReadMe.txt glut32.dll "
for text in ReadMe.txt License.txt License-freeglut.txt; do
  lines=$(wc -l <"$folder/$text" 2>/dev/null || echo 0)
  crlfLines=$(grep -c $'\r$' "$folder/$text" 2>/dev/null)
  check "every line of $text ends in CRLF" test "$lines" -gt 0 -a "$lines" = "$crlfLines"
done
# sameText SHIPPED SOURCE: the shipped text is the source's, line for line.
sameText() { [ -f "$2" ] && diff <(tr -d '\r' <"$1") "$2" >/dev/null; }
check "License.txt is Nimbral's LICENSE" sameText "$folder/License.txt" LICENSE
notice=$(ls out/windows/freeglut-*/COPYING 2>/dev/null | head -n 1)
check "License-freeglut.txt is the notice of the verified freeglut source (${notice:-not found})" \
  sameText "$folder/License-freeglut.txt" "${notice:-/nonexistent}"
check "Install.exe's version resource says $version" \
  bash -c "strings -el '$folder/Install.exe' | grep -A1 -x FileVersion | grep -qx '$version'"
check "Install.exe imports from glut32.dll only what every classic glut32.dll exports" \
  tests/windows/glut_imports_check.sh "$folder/Install.exe"
check "the Linux program's about text says $version" \
  bash -c "env -u DISPLAY '$linuxProgram' /c 2>&1 | grep -q 'Nimbral $version '"

echo "$failures failed"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# The Windows release zip: exactly the files of the folder, a read-me and the
# licences of Nimbral and of glut32.dll (freeglut's notice, as in the verified
# source package) with CRLF line ends, and the project's one version number in
# the file name, the executable's version resource and the Linux program's
# about text. Install.exe carries one manifest (per-monitor DPI awareness, no
# elevation) and an icon in the sizes Explorer shows; neither it nor glut32.dll
# carries debug information. Needs icoutils and MinGW-w64's binutils.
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

# The resources of a type (3 icon, 14 icon group, 24 manifest), one line each.
resourcesOfType() { wrestool -l "$folder/Install.exe" | grep -- "--type=$1 " || true; }
manifest=$(wrestool -x --raw --type=24 --name=1 "$folder/Install.exe" 2>/dev/null | tr -d '\r\n')
check "Install.exe carries one manifest, resource 1" \
  test "$(resourcesOfType 24 | sed 's/ \[.*//')" = "--type=24 --name=1 --language=1033"
# hasInManifest PATTERN: the manifest, on one line, matches the extended regex.
hasInManifest() { grep -Eq "$1" <<<"$manifest"; }
check "the manifest asks for per-monitor v2 DPI awareness, per monitor before it" \
  hasInManifest '<dpiAwareness[^>]*>PerMonitorV2, PerMonitor</dpiAwareness>'
check "the manifest declares per-monitor DPI awareness to older Windows" \
  hasInManifest '<dpiAware [^>]*>true/pm</dpiAware>'
check "the manifest runs it as whoever starts it" \
  hasInManifest '<requestedExecutionLevel level="asInvoker"'
namesEveryWindows() {
  local id
  for id in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
    1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    hasInManifest "<supportedOS Id=\"\\{$id\\}\"" || return 1
  done
}
check "the manifest names Windows 7, 8, 8.1 and 10/11" namesEveryWindows
check "the manifest asks for Common Controls 6" \
  hasInManifest 'name="Microsoft.Windows.Common-Controls" version="6\.0\.0\.0"'
# The icon's sizes as icotool lists them, e.g. "16 24 32 48 256". icotool
# reads a PNG image in an icon from a file only, not from a pipe.
iconSizes() {
  wrestool -x --type=14 -o "$work/icon.ico" "$folder/Install.exe" 2>/dev/null
  icotool -l "$work/icon.ico" 2>/dev/null |
    sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' '
}
check "Install.exe's icon holds 16, 24, 32, 48 and 256 px images" test "$(iconSizes)" = "16 24 32 48 256 "
# Debug sections are named .debug_*, or by a number in the string table.
noDebugSections() { ! x86_64-w64-mingw32-objdump -h "$1" | grep -Eq ' \.debug_| /[0-9]+ '; }
check "Install.exe carries no debug information" noDebugSections "$folder/Install.exe"
check "glut32.dll carries no debug information" noDebugSections "$folder/glut32.dll"
# The about box writes nothing where it has no display, so its text is read
# from the program itself.
check "the Linux program's about text says $version" \
  grep -aq "Nimbral $version (c) " "$linuxProgram"

echo "$failures failed"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# Cross-builds the Windows distribution folder on Debian with MinGW-w64:
#   out/windows/dist/Install.exe  the program, which installs itself as the screen saver
#   out/windows/dist/glut32.dll   freeglut, built from Debian's source package
#   out/windows/dist/License.txt, License-freeglut.txt   the terms of each
# The source package is fetched with a private apt source list and state folder
# under out/windows/, so the machine's own apt configuration stays untouched.
# Needs the packages g++-mingw-w64-x86-64, cmake and dpkg-dev.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly freeglutVersion=3.4.0-1
readonly work=$PWD/out/windows
readonly toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)

# The Debian mirror this machine already uses, for its source packages.
debianMirror() {
  local uri
  uri=$( { cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true; } |
        sed -nE -e 's/^URIs:[[:space:]]*//p' -e 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?//p' |
        tr ' ' '\n' | grep -E '^https?://.*/debian/?$' | head -n 1 || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

privateApt() {
  apt-get -q -o APT::Sandbox::User=root -o Dir::Etc::sourcelist="$work/apt/sources.list" -o Dir::Etc::sourceparts=- \
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= "$@"
}

# Downloads freeglut's source package, checks every file against the checksums
# published in the archive's signed Sources index, and unpacks it.
fetchFreeglut() {
  local source=$work/freeglut-$freeglutVersion
  [ -f "$source/.verified" ] && return 0
  rm -rf "$work/apt" "$work/download" "$source"
  mkdir -p "$work/apt/lists/partial" "$work/download"
  local suite
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(debianMirror) $suite main" \
    >"$work/apt/sources.list"
  privateApt update
  # Each line: 'URI' name size SHA256:hash, as the Sources index publishes them.
  privateApt --print-uris source "freeglut=$freeglutVersion" | grep "^'" >"$work/download/published"
  (cd "$work/download" && privateApt source --download-only "freeglut=$freeglutVersion")
  local name size hash
  while read -r _ name size hash; do
    [ "${hash%%:*}" = SHA256 ] || { echo "no SHA256 published for $name" >&2; return 1; }
    [ "$(stat -c %s "$work/download/$name")" = "$size" ] || { echo "size of $name differs" >&2; return 1; }
    echo "${hash#SHA256:}  $work/download/$name" | sha256sum -c --quiet - || return 1
  done <"$work/download/published"
  # dpkg-source checks the tarballs against the .dsc. It cannot check the
  # .dsc's own signature without debian-keyring and says so; the checksums
  # above, from the signed index, vouch for the .dsc instead.
  dpkg-source -x "$work/download/freeglut_$freeglutVersion.dsc" "$source"
  touch "$source/.verified"
}

buildGlut32() {
  cmake -S cmake/glut32 -B "$work/build-glut32" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DFREEGLUT_SOURCE_DIR="$work/freeglut-$freeglutVersion" \
    -DCMAKE_INSTALL_PREFIX="$work/glut32"
  cmake --build "$work/build-glut32" -j"$jobs"
  cmake --install "$work/build-glut32"
}

buildNimbral() {
  # The preset names the same folders under out/windows as this script.
  cmake --preset windows
  cmake --build --preset windows -j"$jobs"
}

# The folder is the install tree; the zip of the same files is the release.
assemble() {
  rm -rf "$work/dist"
  cmake --install "$work/build-nimbral" --prefix "$work/dist"
  # A zip's file times are local times: in UTC the zip is the same wherever it is built.
  (cd "$work/build-nimbral" && TZ=UTC cpack -B "$work" >/dev/null)
  echo "Windows folder: $work/dist"
  ls -l "$work/dist"
  echo "Release: $(ls "$work"/Nimbral-*-windows-x64.zip)"
}

fetchFreeglut
buildGlut32
buildNimbral
assemble

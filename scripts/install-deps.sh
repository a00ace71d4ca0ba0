#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Nimbral need,
# when any of them is missing. Runs as root, or through sudo when there is one.
# Extra package names may follow; --with-recommends first installs them with
# their Recommends too (Wine draws with OpenGL only through those).
set -euo pipefail

recommends=--no-install-recommends
if [ "${1:-}" = --with-recommends ]; then
  recommends=--install-recommends
  shift
fi

packages=(
  cmake g++ make pkg-config
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev libxtst-dev libxfixes-dev libxdamage-dev libxrandr-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth x11-utils xdotool imagemagick
  xscreensaver xscreensaver-data xsecurelock openbox
  dpkg-dev desktop-file-utils man-db lintian devscripts appstream appstream-compose
  mate-screensaver dbus dbus-x11 passwd
)
if [ "$#" -gt 0 ]; then
  packages+=("$@")
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ "${#missing[@]}" -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq "$recommends" "${missing[@]}"

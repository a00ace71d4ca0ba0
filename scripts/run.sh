#!/usr/bin/env bash
# Installs what is missing, builds Nimbral and runs it in a window. On a machine
# without a display it runs it in a virtual X server for a few seconds instead and
# saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j"$(nproc)" --target nimbral

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec build/nimbral "$@"
fi

mkdir -p out
screenshot="$PWD/out/nimbral-screenshot.png"
echo "No display here: running Nimbral in a virtual X server for 5 seconds."
scripts/screenshot.sh build/nimbral "$screenshot" 5
echo "Screenshot written to $screenshot"

#!/usr/bin/env bash
# Long runs, not tests: the real program in a virtual X server for MINUTES
# (memory, CPU per frame, the picture), then the simulation alone for TICKS
# ticks from several layouts.
#   scripts/soak.sh [MINUTES] [TICKS]     builds what it runs, then runs it
#   scripts/soak.sh --build-only          only builds it
#   scripts/soak.sh --built [MINUTES] [TICKS]
#                                         runs what an earlier --build-only built,
#                                         so that a build of the same tree may run beside it
set -euo pipefail
cd "$(dirname "$0")/.."

build=yes run=yes
case ${1:-} in
  --build-only) run=no ;;
  --built) build=no; shift ;;
esac
minutes=${1:-10}
ticks=${2:-1000000}

if [ "$build" = yes ]; then
  scripts/install-deps.sh
  cmake --preset default
  cmake --build --preset default -j"$(nproc)" --target soak sim_soak nimbral
fi
[ "$run" = yes ] || exit 0

echo "== The program for $minutes minutes"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" build/tools/soak "$minutes" build/nimbral
echo "== The simulation for $ticks ticks a layout"
build/tools/sim_soak "$ticks"

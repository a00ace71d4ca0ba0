#!/usr/bin/env bash
# Long runs, not tests: the real program in a virtual X server for MINUTES
# (memory, CPU per frame, the picture), then the simulation alone for TICKS
# ticks from several layouts.  scripts/soak.sh [MINUTES] [TICKS]
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-10}
ticks=${2:-1000000}

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j"$(nproc)" --target soak sim_soak nimbral

echo "== The program for $minutes minutes"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" build/tools/soak "$minutes" build/nimbral
echo "== The simulation for $ticks ticks a layout"
build/tools/sim_soak "$ticks"

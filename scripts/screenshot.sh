#!/usr/bin/env bash
# Runs the built program in its own virtual X server for a few seconds and saves
# what its window shows: screenshot.sh PROGRAM OUTPUT.png [SECONDS] [ARGUMENT...]
set -euo pipefail

program=$1
output=$2
seconds=${3:-4}
shift $(( $# < 3 ? $# : 3 ))

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

XDG_RUNTIME_DIR="$runtime" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  bash -c '
    "$1" "${@:4}" &
    pid=$!
    for _ in $(seq 100); do
      xwininfo -name "Nimbral!" >/dev/null 2>&1 && break
      sleep 0.1
    done
    sleep "$3"
    geometry=$(xwininfo -name "Nimbral!" | awk "/Absolute upper-left X/{x=\$4} /Absolute upper-left Y/{y=\$4} /Width/{w=\$2} /Height/{h=\$2} END{print w\"x\"h\"+\"x\"+\"y}")
    import -window root -crop "$geometry" +repage "$2"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  ' _ "$program" "$output" "$seconds" "$@"

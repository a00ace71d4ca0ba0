#!/usr/bin/env bash
# Runs the built program in its own virtual X server for a few seconds and saves
# what its window shows: screenshot.sh PROGRAM OUTPUT.png [SECONDS] [ARGUMENT...]
set -euo pipefail

program=$1
output=$2
seconds=${3:-4}
shift $(( $# < 3 ? $# : 3 ))

. "$(dirname "$0")/lib/xserver.sh"
start_xserver
runtime=$(mktemp -d)
nimbral_pid=
cleanup() {
  local status=$?
  if [ -n "$nimbral_pid" ]; then
    kill "$nimbral_pid" 2>/dev/null || true
    wait "$nimbral_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
  stop_xserver
  exit "$status"
}
trap cleanup EXIT

XDG_RUNTIME_DIR="$runtime" "$program" "$@" &
nimbral_pid=$!
wait_for_window "Nimbral!"
sleep "$seconds"
import -window root -crop "$(window_geometry "Nimbral!")" +repage "$output"

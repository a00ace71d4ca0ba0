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
start_client "$program" "$@"
wait_for_window "Nimbral!"
sleep "$seconds"
import -window root -crop "$(window_geometry "Nimbral!")" +repage "$output"

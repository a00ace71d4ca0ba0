#!/usr/bin/env bash
# CPU share of one core, Nimbral's and the X server's apart, and frames a
# second, once the motion is paused and the picture has had time to settle:
# in Nimbral's own 800 x 600 window (paused with Space) and in a host's window
# of that size (the test build paused from the start: no key reaches a host's
# window), on a virtual 1280 x 1024 screen.
#   bench/paused_cpu.sh [BUILD] [SECONDS] [PROGRAM] [PAUSED_PROGRAM]
# (defaults: build, 20 s a figure, the programs of BUILD; an older build's
# programs are measured with BUILD's tools)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
seconds=${2:-20}
program=${3:-$root/$build/nimbral}
pausedProgram=${4:-$root/$build/tests/nimbral_paused_at_start}
. "$root/scripts/lib/xserver.sh"
. "$root/bench/lib/cpu_shares.sh"

start_xserver -screen 0 1280x1024x24
start_client "$program"
wait_for_window 'Nimbral!' 10
window=$(xwininfo -name 'Nimbral!' | awk '/Window id:/ {print $4}')
xdotool mousemove --window "$window" 400 300
sleep 5  # start-up and trails
xdotool key space
sleep 3  # the trails settle
echo "own window, paused:  $(shares "$window" "$client_pid" "$xserver_pid" "$seconds")"
stop_xserver

start_xserver -screen 0 1280x1024x24
start_client xmessage -geometry 800x600+0+0 host 2>/dev/null
wait_for_window xmessage 10
host=$(xwininfo -name xmessage | awk '/Window id:/ {print $4}')
start_client "$pausedProgram" /s --window-id "$host"
sleep 5  # start-up and the settling
echo "host's window, paused: $(shares "$host" "$client_pid" "$xserver_pid" "$seconds")"
stop_xserver

#!/usr/bin/env bash
# CPU share of one core, Nimbral's and the X server's apart, while Nimbral draws
# at the default pace into a host's window that covers a virtual screen (as the
# screen-saver daemon's does), and while that window is unmapped.
#   bench/hosted_cpu.sh [BUILD] [SECONDS] [PROGRAM]
# (defaults: build, 20 s a figure, the program of BUILD; another program, an
# older build say, is measured with BUILD's tools)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
seconds=${2:-20}
program=${3:-$root/$build/nimbral}
. "$root/scripts/lib/xserver.sh"
. "$root/bench/lib/cpu_shares.sh"

for size in 1920x1080 3840x2160; do
  start_xserver -screen 0 "${size}x24"
  start_client xmessage -geometry "$size+0+0" host 2>/dev/null
  wait_for_window xmessage 10
  host=$(xwininfo -name xmessage | awk '/Window id:/ {print $4}')
  start_client "$program" /s --window-id "$host"
  nimbral=$client_pid
  sleep 5  # start-up and the first frames
  echo "$size shown:  $(shares "$host" "$nimbral" "$xserver_pid" "$seconds")"
  xdotool windowunmap "$host"
  sleep 1
  echo "$size unseen: $(shares "$host" "$nimbral" "$xserver_pid" "$seconds")"
  stop_xserver
done

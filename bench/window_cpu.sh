#!/usr/bin/env bash
# Frames a second and CPU of one program drawing on a virtual screen of SIZE:
# its own share of a core and the X server's, and their CPU a frame together.
#   bench/window_cpu.sh MODE SIZE SECONDS COMMAND...
# MODE is `window` (the window titled "Nimbral!" that COMMAND opens, `nimbral`
# or `nimbral /s`) or `hosted` (COMMAND gets `-window-id` of a host's window
# covering the screen, as the screen-saver daemon starts its savers:
# `nimbral -s`, or one of the daemon's own). Run it under `taskset` for fewer
# processors; LP_NUM_THREADS and the like pass through to COMMAND.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-build}
mode=$1 size=$2 seconds=$3
shift 3
. "$root/scripts/lib/xserver.sh"
. "$root/bench/lib/cpu_shares.sh"

start_xserver -screen 0 "${size}x24"
if [ "$mode" = hosted ]; then
  start_client xmessage -geometry "$size+0+0" host 2>/dev/null
  wait_for_window xmessage 10
  window=$(xwininfo -name xmessage | awk '/Window id:/ {print $4}')
  start_client "$@" -window-id "$window"
else
  start_client "$@"
  wait_for_window "Nimbral!" 20
  window=$(xwininfo -name "Nimbral!" | awk '/Window id:/ {print $4}')
fi
program=$client_pid
sleep 5  # start-up and the first frames
line=$(shares "$window" "$program" "$xserver_pid" "$seconds")
echo "$line" | awk -v size="$size" -v mode="$mode" '{
  rate = $1; cpu = $4 + $8
  printf "%-9s %-6s %s   %5.2f ms a frame with X\n", size, mode, $0, (rate > 0 ? 10 * cpu / rate : 0) }'
stop_xserver

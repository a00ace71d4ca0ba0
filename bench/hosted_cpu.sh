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

# Frames a second drawn into `host`, and the percent of one core that Nimbral
# and the X server each used, over `seconds`.
shares() {
  local host=$1 nimbral=$2 server=$3 n x rate
  n=$(cpu_ticks "$nimbral")
  x=$(cpu_ticks "$server")
  rate=$("$root/$build/tools/frame_rate" "$host" "$seconds")
  awk -v n=$(($(cpu_ticks "$nimbral") - n)) -v x=$(($(cpu_ticks "$server") - x)) -v t="$seconds" \
    -v hz="$(getconf CLK_TCK)" -v rate="$rate" \
    'BEGIN { printf "%5.1f frames/s   Nimbral %5.1f %%   X server %5.1f %%\n", rate, 100 * n / hz / t, 100 * x / hz / t }'
}

for size in 1920x1080 3840x2160; do
  start_xserver -screen 0 "${size}x24"
  start_client xmessage -geometry "$size+0+0" host 2>/dev/null
  wait_for_window xmessage 10
  host=$(xwininfo -name xmessage | awk '/Window id:/ {print $4}')
  start_client "$program" /s --window-id "$host"
  nimbral=$client_pid
  sleep 5  # start-up and the first frames
  echo "$size shown:  $(shares "$host" "$nimbral" "$xserver_pid")"
  xdotool windowunmap "$host"
  sleep 1
  echo "$size unseen: $(shares "$host" "$nimbral" "$xserver_pid")"
  stop_xserver
done

#!/usr/bin/env bash
# Frames a second, CPU share of one core and CPU a frame (Nimbral's, all
# threads) while Nimbral draws into a host's window that covers a virtual
# screen, at each --delay the daemon's settings can write, and without one.
#   bench/hosted_delay_cpu.sh [BUILD] [SECONDS] [SIZE] [PROGRAM...]
# (defaults: build, 10 s a figure, 1920x1080, the program of BUILD; several
# programs, an older build say, are measured in turn at each delay, with
# BUILD's tools)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
seconds=${2:-10}
size=${3:-1920x1080}
shift $(($# < 3 ? $# : 3))
programs=("$@")
[ "${#programs[@]}" -gt 0 ] || programs=("$root/$build/nimbral")
. "$root/scripts/lib/xserver.sh"
. "$root/bench/lib/cpu_shares.sh"

start_xserver -screen 0 "${size}x24"
start_client xmessage -geometry "$size+0+0" host 2>/dev/null
wait_for_window xmessage 10
host=$(xwininfo -name xmessage | awk '/Window id:/ {print $4}')
for delay in none 0 16667 33333 50000 100000; do
  options=()
  [ "$delay" = none ] || options=(--delay "$delay")
  for program in "${programs[@]}"; do
    start_client "$program" /s --window-id "$host" "${options[@]}"
    nimbral=$client_pid
    sleep 3  # start-up and the first frames
    line=$(shares "$host" "$nimbral" "$xserver_pid" "$seconds")
    kill "$nimbral"
    wait "$nimbral" 2>/dev/null || true
    # The CPU a frame from the line's rate and share of a core.
    echo "$size --delay $delay ${program#"$root"/}: $line $(awk '{ if ($1 > 0) printf "  %.2f ms a frame", 10 * $4 / $1 }' <<<"$line")"
  done
done
stop_xserver

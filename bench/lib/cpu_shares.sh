# Sourced by the CPU benchmarks, after scripts/lib/xserver.sh, with `root` and
# `build` set:
#   shares WINDOW NIMBRAL_PID SERVER_PID SECONDS
# prints the frames a second drawn into WINDOW (or its children), from the
# server's damage reports (tools/frame_rate), and the percent of one core that
# Nimbral and the X server each used over SECONDS, all threads, from /proc.
shares() {
  local window=$1 nimbral=$2 server=$3 seconds=$4 n x rate
  n=$(cpu_ticks "$nimbral")
  x=$(cpu_ticks "$server")
  rate=$("$root/$build/tools/frame_rate" "$window" "$seconds")
  awk -v n=$(($(cpu_ticks "$nimbral") - n)) -v x=$(($(cpu_ticks "$server") - x)) -v t="$seconds" \
    -v hz="$(getconf CLK_TCK)" -v rate="$rate" \
    'BEGIN { printf "%6.1f frames/s   Nimbral %5.1f %%   X server %5.1f %%\n", rate, 100 * n / hz / t, 100 * x / hz / t }'
}

#!/usr/bin/env bash
# Runs every frame benchmark (or those matching FILTER) in a process of its
# own under Xvfb with a 3840 x 2160 screen (see frame_bench.cpp for why), then
# prints the figures as one table: wall and CPU time a frame, for `parts` the
# CPU time of each part, for `fadeShape` the rectangles faded.
#   bench/frame_bench.sh [BUILD] [FILTER]
set -euo pipefail
build=${1:-build}
filter=${2:-.}
bench="$build/bench/frame_bench"
xvfb=(xvfb-run -a -s "-screen 0 3840x2160x24 -nolisten tcp")
"$bench" --benchmark_list_tests | grep -E -- "$filter" | while read -r name; do
  "${xvfb[@]}" "$bench" --benchmark_filter="^${name}\$" --benchmark_format=csv 2>/dev/null | grep -E '^"(frame|shipped|swap|parts|fadeShape)'
done | awk -F, '{
  line = sprintf("%-62s real %7.2f ms  cpu %7.2f ms", $1, $3, $4)
  # counters come in name order: fade, faded, rectangles, restore, save, sprites, swap, tick
  if ($1 ~ /fadeShape/) line = line sprintf("  %.0f rectangles", $11)
  else if ($11 != "") line = line sprintf("  tick %.2f restore %.2f fade %.2f sprites %.2f save %.2f swap %.2f  faded %.0f %% in %.0f rectangles", $18, $14, $11, $16, $15, $17, $12, $13)
  print line
}'

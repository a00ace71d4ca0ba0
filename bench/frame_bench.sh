#!/usr/bin/env bash
# Runs every frame benchmark in a process of its own under Xvfb (see
# frame_bench.cpp for why), then prints the figures as one table.
set -euo pipefail
build=${1:-build}
bench="$build/bench/frame_bench"
xvfb=(xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp")
"$bench" --benchmark_list_tests | while read -r name; do
  "${xvfb[@]}" "$bench" --benchmark_filter="^${name}\$" --benchmark_format=csv 2>/dev/null | grep '^"frame'
done | awk -F, '{ printf "%-72s real %8.2f ms  cpu %8.2f ms\n", $1, $3, $4 }'

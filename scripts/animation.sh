#!/usr/bin/env bash
# Records the first seconds of Nimbral, trails forming, as a small looping GIF:
# runs the built program on its own virtual X server, grabs the middle of its
# window a few times a second, and assembles the frames with ImageMagick.
#   animation.sh [PROGRAM] [OUTPUT.gif]   (defaults: build/nimbral docs/trails.gif)
set -euo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "${1:-build/nimbral}")
output=${2:-docs/trails.gif}
frames=${FRAMES:-36}
interval=${INTERVAL:-0.2}   # seconds between grabs
size=${SIZE:-560}           # side of the square grabbed from the window's centre
scaled=${SCALED:-280}       # side of the square in the GIF
colours=${COLOURS:-48}

. scripts/lib/xserver.sh
start_xserver -screen 0 1024x768x24
work=$xserver_folder
start_client "$program"
wait_for_window "Nimbral!"
geometry=$(window_geometry "Nimbral!" | awk -F'[x+]' -v s="$size" \
  '{printf "%dx%d+%d+%d", s, s, $3 + ($1 - s) / 2, $4 + ($2 - s) / 2}')
# The first frame is not drawn the moment the window maps.
sleep 0.5
for n in $(seq -w 1 "$frames"); do
  import -window root -crop "$geometry" +repage "$work/frame-$n.png"
  sleep "$interval"
done

# One palette for all frames, so that colours do not flicker from frame to frame.
convert "$work"/frame-*.png -resize "${scaled}x${scaled}" "$work/small-%02d.png"
# A first frame of few colours would make the palette grey: force full colour.
convert "$work"/small-*.png -append -type TrueColor +dither -colors "$colours" -unique-colors "$work/palette.png"
convert "$work"/small-*.png +dither -remap "$work/palette.png" \
  -set delay 12 -loop 0 -layers Optimize "$output"
echo "$output: $(identify "$output" | wc -l) frames, $(stat -c %s "$output") bytes"

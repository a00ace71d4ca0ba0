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

work=$(mktemp -d)
xvfb_pid=
nimbral_pid=
cleanup() {
  [ -n "$nimbral_pid" ] && kill "$nimbral_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and reports it once it accepts clients, so
# runs beside other virtual X servers cannot race for a display number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")

XDG_RUNTIME_DIR="$work" "$program" &
nimbral_pid=$!
for _ in $(seq 100); do
  xwininfo -name "Nimbral!" >/dev/null 2>&1 && break
  sleep 0.1
done
window=$(xwininfo -name "Nimbral!") || { echo "no window titled Nimbral! appeared" >&2; exit 1; }
geometry=$(awk -v s="$size" '
  /Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
  /Width/ {w = $2} /Height/ {h = $2}
  END {printf "%dx%d+%d+%d", s, s, x + (w - s) / 2, y + (h - s) / 2}' <<<"$window")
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

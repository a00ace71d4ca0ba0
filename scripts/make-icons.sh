#!/usr/bin/env bash
# Draws the PNG sizes of the application icon, the soft dot of
# data/icons/nimbral.svg, from the same curve: pale core, bright green, opacity
# (1 - t^2)^2 out to the rim. They are drawn rather than rendered from the SVG
# because ImageMagick's own SVG renderer drops the radial gradient. The PNGs are
# committed, so building needs no image tools; run this again only after
# changing the look. It writes the Windows icon, app/nimbral.ico, from the same
# drawings. Needs ImageMagick and Python 3.
set -euo pipefail
cd "$(dirname "$0")/.."

# t: distance from the centre of the pixel to the centre of the icon, 1 at the
# rim, which lies just inside the edge as in the SVG (124 of 128).
t='(hypot(i+0.5-w/2, j+0.5-h/2)/(w/2*124/128))'
core="(0.2+0.7*max(0, 1-4*$t))"
opacity="(($t<1) ? (1-$t*$t)^2 : 0)"

# draw SIZE FILE: the dot at SIZE pixels into the PNG FILE.
draw() {
  local size=$1
  convert -size "${size}x${size}" xc:black \
    -channel R -fx "$core" -channel G -fx 1 -channel B -fx "$core" +channel \
    \( -size "${size}x${size}" xc:black -fx "$opacity" \) \
    -alpha off -compose CopyOpacity -composite \
    -depth 8 -define png:color-type=6 -strip "$2"
}

for size in 16 32 48 64 128 256; do
  draw "$size" "data/icons/nimbral-${size}.png"
done
scripts/make-window-icon.sh

# The Windows icon also has the 24 pixels of small views, which the icon theme
# above does not ask for.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
draw 24 "$scratch/nimbral-24.png"
scripts/make-icon.py app/nimbral.ico data/icons/nimbral-16.png "$scratch/nimbral-24.png" \
  data/icons/nimbral-{32,48,256}.png

#!/usr/bin/env bash
# Draws the PNG sizes of the application icon, the soft dot of
# data/icons/nimbral.svg, from the same curve: pale core, bright green, opacity
# (1 - t^2)^2 out to the rim. They are drawn rather than rendered from the SVG
# because ImageMagick's own SVG renderer drops the radial gradient. The PNGs are
# committed, so building needs no image tools; run this again only after
# changing the look. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."

# t: distance from the centre of the pixel to the centre of the icon, 1 at the
# rim, which lies just inside the edge as in the SVG (124 of 128).
t='(hypot(i+0.5-w/2, j+0.5-h/2)/(w/2*124/128))'
core="(0.2+0.7*max(0, 1-4*$t))"
opacity="(($t<1) ? (1-$t*$t)^2 : 0)"

for size in 16 32 48 64 128 256; do
  convert -size "${size}x${size}" xc:black \
    -channel R -fx "$core" -channel G -fx 1 -channel B -fx "$core" +channel \
    \( -size "${size}x${size}" xc:black -fx "$opacity" \) \
    -alpha off -compose CopyOpacity -composite \
    -depth 8 -define png:color-type=6 -strip "data/icons/nimbral-${size}.png"
done
scripts/make-window-icon.sh

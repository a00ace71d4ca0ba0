#!/usr/bin/env bash
# Writes app/window_icon.h, the icon that X11 windows carry in _NET_WM_ICON,
# from the committed PNGs at 16, 32 and 48 pixels: for each size its width, its
# height, then its pixels as 0xAARRGGBB, rows top first. make-icons.sh runs it
# after drawing the PNGs; the header is committed. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."

{
  echo "// Written by scripts/make-window-icon.sh from data/icons/nimbral-{16,32,48}.png."
  echo "#pragma once"
  echo
  echo "#include <cstdint>"
  echo
  echo "// Eight pixels a line, as written here, not as the formatter would fold them."
  echo "// clang-format off"
  echo "constexpr std::uint32_t kWindowIcon[] = {"
  for size in 16 32 48; do
    echo "    $size, $size,"
    convert "data/icons/nimbral-$size.png" -depth 8 rgba:- | od -An -v -tx1 |
      tr -s ' \n' '\n\n' | grep -v '^$' | paste -d ' ' - - - - |
      awk '{printf "%s0x%s%s%s%s,", (NR % 8 == 1 ? "    " : " "), $4, $1, $2, $3} NR % 8 == 0 {print ""}'
  done
  echo "};"
  echo "// clang-format on"
} >app/window_icon.h

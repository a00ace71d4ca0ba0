#!/usr/bin/env python3
"""Writes app/nimbral.ico, the program's icon: a soft green dot like the
particles on the screen, at 16 and 32 pixels, 32-bit colour with alpha.
Run it again only to change the icon; the result is kept in git."""
import math
import struct
import sys

GREEN = (110, 224, 120)  # red, green, blue


def dotImage(size):
    """The ICO form of a square image: a bottom-up BGRA bitmap and an AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    centre = (size - 1) / 2
    radius = size / 2
    for y in reversed(range(size)):
        for x in range(size):
            distance = math.hypot(x - centre, y - centre) / radius
            alpha = min(1.0, 1.6 * max(0.0, 1.0 - distance)) ** 1.3
            pixels += bytes((GREEN[2], GREEN[1], GREEN[0], round(255 * alpha)))
    maskRow = ((size + 31) // 32) * 4
    mask = bytes(maskRow * size)  # all zero: the alpha channel decides
    return header + bytes(pixels) + mask


def icon(sizes):
    images = [dotImage(size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


if __name__ == "__main__":
    path = sys.argv[1] if len(sys.argv) > 1 else "app/nimbral.ico"
    with open(path, "wb") as file:
        file.write(icon([16, 32]))

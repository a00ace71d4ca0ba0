#!/usr/bin/env python3
"""Writes app/nimbral.ico, the Windows program's icon, from the PNG sizes that
scripts/make-icons.sh draws: 16, 24, 32 and 48 pixels as 32-bit bitmaps with
alpha, and 256 pixels as the PNG itself, as Windows stores its own large icons
(Explorer's large views show that one).
    make-icon.py OUTPUT.ico IMAGE.png...
Each PNG is 8-bit RGBA, not interlaced, square, as make-icons.sh writes them.
make-icons.sh runs it; the result is kept in git."""
import struct
import sys
import zlib


def pngChunks(data):
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def pngPixels(data):
    """Rows of RGBA bytes, top first."""
    chunks = list(pngChunks(data))
    width, height, depth, colourType, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if (depth, colourType, interlace) != (8, 6, 0):
        sys.exit("only 8-bit RGBA PNGs without interlacing are taken")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = width * 4
    rows, previous = [], bytes(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            left = row[x - 4] if x >= 4 else 0
            up = previous[x]
            upLeft = previous[x - 4] if x >= 4 else 0
            row[x] = (row[x] + (0, left, up, (left + up) // 2, paeth(left, up, upLeft))[kind]) & 0xFF
        rows.append(bytes(row))
        previous = row
    return width, height, rows


def bitmapImage(width, height, rows):
    """The ICO form of a small image: a bottom-up BGRA bitmap and an AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for x in range(0, len(row), 4):
            red, green, blue, alpha = row[x:x + 4]
            pixels += bytes((blue, green, red, alpha))
    maskRow = ((width + 31) // 32) * 4
    mask = bytes(maskRow * height)  # all zero: the alpha channel decides
    return header + bytes(pixels) + mask


def icon(pngs):
    entries = []
    for data in pngs:
        width, height, rows = pngPixels(data)
        entries.append((width, height, data if width >= 256 else bitmapImage(width, height, rows)))
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for width, height, image in entries:
        # 0 stands for 256 in the one-byte sizes.
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(image for _, _, image in entries)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    images = []
    for path in sys.argv[2:]:
        with open(path, "rb") as file:
            images.append(file.read())
    with open(sys.argv[1], "wb") as file:
        file.write(icon(images))

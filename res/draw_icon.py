#!/usr/bin/env python3
"""Draws the application icon, res/tallix.ico: a silver disc with a green start arrow.

Every size is rendered from the same vector description with 4x4 supersampling, so small
sizes stay clean without hand-tuned pixels. Each entry is a 32-bit BGRA image with alpha
plus the 1-bit AND mask that older shells use. Standard library only, so the icon can be
rebuilt anywhere: `python3 res/draw_icon.py [output.ico]`.
"""
import math
import struct
import sys
from pathlib import Path

SIZES = (16, 32, 48, 64, 128)
SUPERSAMPLE = 4


def disc_colour(x, y):
    """Colour and coverage of the design at (x, y) in a unit square, or None outside."""
    cx, cy = x - 0.5, y - 0.5
    r = math.hypot(cx, cy)
    # The start arrow sits over the disc's lower right part.
    ax, ay = x - 0.62, y - 0.62
    if -0.22 <= ax and abs(ay) <= 0.30 - 0.30 * (ax + 0.22) / 0.50 and ax <= 0.28:
        edge = 0.30 - 0.30 * (ax + 0.22) / 0.50 - abs(ay)
        if edge < 0.035 or ax + 0.22 < 0.035:
            return (16, 92, 32)
        return (52, 180, 72)
    if r > 0.47:
        return None
    if r > 0.445:
        return (70, 80, 96)  # rim
    if r < 0.07:
        return None  # the hole
    if r < 0.10:
        return (70, 80, 96)
    if r < 0.17:
        return (206, 212, 222)  # clamping ring
    # The data area: a soft sheen that turns with the angle, like light on a disc.
    a = math.atan2(cy, cx)
    sheen = 0.5 + 0.5 * math.cos(2 * a + 0.6)
    base = (150, 170, 200)
    return tuple(min(255, int(c + (255 - c) * 0.75 * sheen)) for c in base)


def render(size):
    """BGRA rows, top row first, with the alpha from supersampled coverage."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(n):
                for sx in range(n):
                    c = disc_colour((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                r, g, b = (v // hits for v in acc)
                row.append((b, g, r, hits * 255 // (n * n)))
        rows.append(row)
    return rows


def icon_image(size):
    """One icon entry: BITMAPINFOHEADER (height doubled for the mask), pixels, AND mask."""
    rows = render(size)
    mask_stride = ((size + 31) // 32) * 4
    pixels = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # bottom-up, as in every DIB
        for b, g, r, a in row:
            pixels += bytes((b, g, r, a))
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + mask


def icon_file(sizes):
    images = [icon_image(s) for s in sizes]
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        dim = 0 if size >= 256 else size
        out += struct.pack('<BBBBHHII', dim, dim, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    return bytes(out)


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name('tallix.ico')
    target.write_bytes(icon_file(SIZES))


if __name__ == '__main__':
    main()

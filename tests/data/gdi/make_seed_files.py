#!/usr/bin/env python3
"""Writes the fuzzers' seed files: one small BMP per layout the loader reads and a few icons.
Run from anywhere; the files land in tests/fuzz/corpus/bmp and tests/fuzz/corpus/ico."""
import pathlib
import struct

root = pathlib.Path(__file__).resolve().parents[2]
bmp_dir = root / "fuzz" / "corpus" / "bmp"
ico_dir = root / "fuzz" / "corpus" / "ico"


def info_header(width, height, bpp, compression=0, size=40, image_size=0, colors=0, masks=()):
    head = struct.pack("<IiiHHIIiiII", size, width, height, 1, bpp, compression, image_size, 2835, 2835, colors, 0)
    if size >= 52:
        head += struct.pack("<4I", *(list(masks) + [0, 0, 0, 0])[:4])
    return head.ljust(size, b"\0")


def bmp(header, palette=b"", bits=b"", extra=b""):
    offset = 14 + len(header) + len(extra) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(bits), 0, 0, offset) + header + extra + palette + bits


def pal(colors, core=False):
    return b"".join(struct.pack("<BBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16) + (b"" if core else b"\0") for c in colors)


seeds = {
    "mono.bmp": bmp(info_header(9, 2, 1), pal([0, 0xFFFFFF]), bytes([0xAA, 0x80, 0, 0, 0x55, 0, 0, 0])),
    "pal4.bmp": bmp(info_header(3, 2, 4, colors=3), pal([0, 0x112233, 0x445566]), bytes([0x12, 0, 0, 0, 0x21, 0, 0, 0])),
    "pal8.bmp": bmp(info_header(2, 2, 8, colors=2), pal([0x010203, 0xABCDEF]), bytes([1, 0, 0, 0, 0, 1, 0, 0])),
    "rgb555.bmp": bmp(info_header(2, 1, 16), bits=bytes([0xFF, 0x7F, 0x00, 0x7C])),
    "bitfields565.bmp": bmp(info_header(2, 1, 16, compression=3), bits=bytes([0xFF, 0xFF, 0xE0, 0x07]),
                            extra=struct.pack("<3I", 0xF800, 0x07E0, 0x001F)),
    "rgb24.bmp": bmp(info_header(3, 2, 24), bits=bytes(range(12)) + bytes(range(100, 112))),
    "topdown24.bmp": bmp(info_header(1, -2, 24), bits=bytes([1, 2, 3, 0, 4, 5, 6, 0])),
    "rgb32.bmp": bmp(info_header(2, 1, 32), bits=bytes([1, 2, 3, 4, 5, 6, 7, 8])),
    "v5bitfields32.bmp": bmp(info_header(1, 1, 32, compression=3, size=124, masks=(0xFF00, 0xFF0000, 0xFF000000, 0xFF)),
                             bits=bytes([9, 8, 7, 6])),
    "core8.bmp": bmp(struct.pack("<IHHHH", 12, 2, 1, 1, 8), pal([0, 0x00FF00], core=True), bytes([1, 0, 0, 0])),
    "rle8.bmp": bmp(info_header(3, 3, 8, compression=1, colors=3), pal([0, 0xAA0000, 0x00BB00]),
                    bytes([3, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1])),
    "rle4.bmp": bmp(info_header(4, 1, 4, compression=2, colors=4), pal([0, 0x110000, 0x2200, 0x33]),
                    bytes([1, 0x10, 0, 3, 0x23, 0x10, 0, 1])),
}


def icon_dib(size, bpp, pixel):
    head = info_header(size, size * 2, bpp)
    stride = ((size * bpp + 31) // 32) * 4
    row = (pixel * size).ljust(stride, b"\0")
    mask_stride = ((size + 31) // 32) * 4
    return head + row * size + (b"\x80" + b"\0" * (mask_stride - 1)) * size


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 0, len(data), offset)
        offset += len(data)
    return out + b"".join(d for _, d in images)


icons = {
    "two_sizes.ico": ico([(2, icon_dib(2, 24, b"\x00\xFF\x00")), (4, icon_dib(4, 32, b"\x00\x00\xFF\x80"))]),
    "mono.ico": ico([(8, info_header(8, 16, 1) + pal([0, 0xFFFFFF]) + b"\x55\0\0\0" * 8 + b"\x0F\0\0\0" * 8)]),
    "pal8.ico": ico([(2, info_header(2, 4, 8, colors=2) + pal([0x102030, 0x405060]) + b"\x01\x00\0\0" * 2 + b"\0\0\0\0" * 2)]),
}

bmp_dir.mkdir(parents=True, exist_ok=True)
ico_dir.mkdir(parents=True, exist_ok=True)
for name, data in seeds.items():
    (bmp_dir / name).write_bytes(data)
for name, data in icons.items():
    (ico_dir / name).write_bytes(data)

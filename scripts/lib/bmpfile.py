"""A tiny raster and Windows bitmap (BMP) writer/reader, standard library only.

Pictures are kept as a list of rows of (r, g, b) tuples, top row first. Files are written as
uncompressed 24-bit bottom-up bitmaps (BITMAPINFOHEADER), the form every bitmap loader reads.
Used by the demo disc's drawing script and by the end-to-end tests, which compare what the
launcher shows against the very pictures they wrote.
"""

import struct

WHITE = (255, 255, 255)


class Picture:
    def __init__(self, width, height, fill=(0, 0, 0)):
        self.width = width
        self.height = height
        self.rows = [[fill] * width for _ in range(height)]

    @classmethod
    def from_function(cls, width, height, colour_at):
        pic = cls(width, height)
        pic.rows = [[colour_at(x, y) for x in range(width)] for y in range(height)]
        return pic

    def get(self, x, y):
        return self.rows[y][x]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def fill_rect(self, left, top, right, bottom, colour):
        for y in range(max(0, top), min(self.height, bottom)):
            row = self.rows[y]
            for x in range(max(0, left), min(self.width, right)):
                row[x] = colour

    def blend(self, x, y, colour, alpha):
        """Mixes colour over the pixel at (x, y) with coverage alpha in [0, 1]."""
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            old = self.rows[y][x]
            a = min(1.0, alpha)
            self.rows[y][x] = tuple(int(round(o + (c - o) * a)) for o, c in zip(old, colour))


def encode_bmp(pic):
    stride = (pic.width * 3 + 3) & ~3
    pad = b"\0" * (stride - pic.width * 3)
    body = bytearray()
    for row in reversed(pic.rows):  # bottom-up
        for r, g, b in row:
            body += bytes((b, g, r))
        body += pad
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(body), 0, 0, header_size)
    info = struct.pack("<IiiHHIIiiII", 40, pic.width, pic.height, 1, 24, 0, len(body),
                       2835, 2835, 0, 0)
    return file_header + info + bytes(body)


def write_bmp(path, pic):
    with open(path, "wb") as f:
        f.write(encode_bmp(pic))


def read_bmp(path):
    """Reads back the 24-bit files this module writes (enough for the tests' own fixtures)."""
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24:
        raise ValueError("only 24-bit bitmaps are read back")
    bottom_up = height > 0
    height = abs(height)
    stride = (width * 3 + 3) & ~3
    pic = Picture(width, height)
    for i in range(height):
        y = height - 1 - i if bottom_up else i
        base = offset + i * stride
        pic.rows[y] = [(data[base + 3 * x + 2], data[base + 3 * x + 1], data[base + 3 * x])
                       for x in range(width)]
    return pic


# A 5 x 7 pixel font for the few labels the pictures carry (upper case, digits, some marks).
_GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    " ": ["00000"] * 7,
}


def text_width(text, scale):
    return max(0, len(text) * 6 * scale - scale)


def draw_text(pic, left, top, text, colour, scale=1, shadow=None):
    """Draws text in the pixel font; unknown characters draw as blanks."""
    if shadow is not None:
        draw_text(pic, left + scale, top + scale, text, shadow, scale)
    x0 = left
    for ch in text.upper():
        glyph = _GLYPHS.get(ch, _GLYPHS[" "])
        for gy, bits in enumerate(glyph):
            for gx, bit in enumerate(bits):
                if bit == "1":
                    pic.fill_rect(x0 + gx * scale, top + gy * scale,
                                  x0 + (gx + 1) * scale, top + (gy + 1) * scale, colour)
        x0 += 6 * scale

#!/usr/bin/env python3
"""Draws the editor's eight logo images: the maker's (a lantern and
"BRASS LANTERN") and the product's (a quill and "QUILLOTONE 2") at the four
editor sizes. Only the standard library: shapes are rasterised at 4x4
samples per pixel and written as 8-bit RGBA PNG files.

Run from anywhere; the PNGs are written next to this script."""

import math
import os
import struct
import zlib

SIZES = [(183, 50), (220, 60), (281, 76), (440, 120)]
SUPER = 4  # samples per pixel along each axis

BRASS = (246, 133, 25)
FLAME = (255, 214, 90)
GLOW = (255, 170, 60)
RED = (232, 30, 39)
PURPLE = (155, 22, 94)
PINK = (236, 64, 34)

# A 5 x 7 pixel font for the letters the logos use.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    " ": ["00000"] * 7,
}


class Canvas:
    """Coverage-sampled RGBA canvas in logo units (220 x 60 design box)."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.sx, self.sy = width / 220.0, height / 60.0
        self.sw, self.sh = width * SUPER, height * SUPER
        # Premultiplied colour and alpha per sample.
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.sw * self.sh)]

    def _paint(self, inside, box, color, alpha=1.0):
        """Paints every sample whose centre (in design units) is inside."""
        x0, y0, x1, y1 = box
        sx0 = max(0, int(x0 * self.sx * SUPER) - 1)
        sx1 = min(self.sw, int(x1 * self.sx * SUPER) + 2)
        sy0 = max(0, int(y0 * self.sy * SUPER) - 1)
        sy1 = min(self.sh, int(y1 * self.sy * SUPER) + 2)
        r, g, b = (c / 255.0 for c in color)
        for sy in range(sy0, sy1):
            v = (sy + 0.5) / (SUPER * self.sy)
            row = sy * self.sw
            for sx in range(sx0, sx1):
                u = (sx + 0.5) / (SUPER * self.sx)
                if inside(u, v):
                    p = self.px[row + sx]
                    k = 1.0 - alpha
                    p[0] = r * alpha + p[0] * k
                    p[1] = g * alpha + p[1] * k
                    p[2] = b * alpha + p[2] * k
                    p[3] = alpha + p[3] * k

    def rect(self, x0, y0, x1, y1, color, alpha=1.0):
        self._paint(lambda u, v: x0 <= u < x1 and y0 <= v < y1, (x0, y0, x1, y1), color, alpha)

    def ellipse(self, cx, cy, rx, ry, color, alpha=1.0):
        self._paint(lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1.0,
                    (cx - rx, cy - ry, cx + rx, cy + ry), color, alpha)

    def ring(self, cx, cy, r, width, color):
        def inside(u, v):
            d = math.hypot(u - cx, v - cy)
            return r - width / 2 <= d <= r + width / 2
        self._paint(inside, (cx - r - width, cy - r - width, cx + r + width, cy + r + width), color)

    def polygon(self, points, color, alpha=1.0):
        def inside(u, v):
            c = False
            n = len(points)
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay > v) != (by > v) and u < (bx - ax) * (v - ay) / (by - ay) + ax:
                    c = not c
            return c
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self._paint(inside, (min(xs), min(ys), max(xs), max(ys)), color, alpha)

    def text(self, x, y, cell, string, colors):
        """Draws the text from (x, y) with square font cells of the given size,
        each letter in the next colour of a cycling gradient; returns the end x."""
        for i, ch in enumerate(string):
            glyph = GLYPHS[ch]
            t = i / max(1, len(string) - 1)
            color = blend(colors, t)
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + gx * cell, y + gy * cell, x + (gx + 1) * cell - cell * 0.12,
                                  y + (gy + 1) * cell - cell * 0.12, color)
            x += 6 * cell
        return x

    def pixels(self):
        """Averages the samples of each pixel into straight 8-bit RGBA rows."""
        rows = []
        n = SUPER * SUPER
        for y in range(self.h):
            row = bytearray()
            for x in range(self.w):
                acc = [0.0, 0.0, 0.0, 0.0]
                for j in range(SUPER):
                    base = (y * SUPER + j) * self.sw + x * SUPER
                    for i in range(SUPER):
                        p = self.px[base + i]
                        for k in range(4):
                            acc[k] += p[k]
                a = acc[3] / n
                if a <= 0.0:
                    row += bytes(4)
                    continue
                row += bytes(min(255, round(acc[k] / n / a * 255)) for k in range(3))
                row.append(min(255, round(a * 255)))
            rows.append(bytes(row))
        return rows


def blend(colors, t):
    """Colour at t (0..1) of a gradient through the given colours."""
    if len(colors) == 1:
        return colors[0]
    pos = t * (len(colors) - 1)
    i = min(int(pos), len(colors) - 2)
    f = pos - i
    a, b = colors[i], colors[i + 1]
    return tuple(round(a[k] + (b[k] - a[k]) * f) for k in range(3))


def lantern(c):
    """The maker's lantern at the left of the design box."""
    c.ring(24, 7, 3.6, 1.6, BRASS)                                   # hanging ring
    c.polygon([(15, 16), (33, 16), (29, 10.5), (19, 10.5)], BRASS)  # cap
    c.rect(14, 16, 34, 18.5, BRASS)
    c.rect(16, 18.5, 32, 45, GLOW, 0.35)                             # glass
    c.ellipse(24, 33, 6.5, 9, GLOW, 0.45)
    c.polygon([(24, 22), (28, 32), (26.5, 37), (21.5, 37), (20, 32)], FLAME)  # flame
    c.ellipse(24, 35, 2.6, 2.6, (255, 245, 200))
    for x in (15.5, 31):                                             # frame bars
        c.rect(x, 18.5, x + 1.5, 45, BRASS)
    c.rect(14, 45, 34, 48, BRASS)                                    # base
    c.polygon([(16, 48), (32, 48), (30, 52), (18, 52)], BRASS)


def quill(c):
    """The product's quill at the left of the design box."""
    c.polygon([(12, 52), (14.5, 49), (36, 8), (38, 5), (37.2, 10), (17, 50)], PINK)   # shaft
    c.polygon([(16, 44), (21, 26), (30, 11), (38, 4), (35, 18), (27, 33), (20, 42)], RED, 0.85)  # vane
    c.polygon([(19, 39), (24, 26), (33, 13), (30, 25), (24, 35)], PURPLE, 0.6)
    c.polygon([(11, 55), (12, 52), (14.5, 49), (14.5, 52)], (255, 235, 200))  # nib


def maker_logo(w, h):
    c = Canvas(w, h)
    lantern(c)
    c.text(44, 14, 2.4, "BRASS", [BRASS, RED])
    c.text(44, 34, 2.4, "LANTERN", [RED, PURPLE])
    return c


def product_logo(w, h):
    c = Canvas(w, h)
    quill(c)
    end = c.text(44, 11, 2.55, "QUILLOTONE", [BRASS, RED, PURPLE])
    c.rect(44, 33, end - 2.5, 34.5, RED, 0.9)
    c.text(98, 38, 2.1, "V2", [PINK, PURPLE])
    return c


def write_png(path, rows):
    h, w = len(rows), len(rows[0]) // 4
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for w, h in SIZES:
        write_png(os.path.join(here, f"logo_BrassLantern_{w}x{h}.png"), maker_logo(w, h).pixels())
        write_png(os.path.join(here, f"logo_QuillotoneVersion2_{w}x{h}.png"), product_logo(w, h).pixels())


if __name__ == "__main__":
    main()

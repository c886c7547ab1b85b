#!/usr/bin/env python3
"""Writes the demo's package files into a folder: a small 24-bit BMP and an INI, and
the screen's images: background.bmp, the colour-keyed ship.bmp and the alpha glow.tga,
a 256-colour image, rings256.bmp, with a palette file, cold.pal, and badge.bmp, which
the demo loads as a surface bitmap."""
import math
import struct
import sys

out = sys.argv[1]

# 4 x 2 pixels, top row first: red, green, blue, white / black, grey, yellow, cyan.
rows = [
    [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)],
    [(0, 0, 0), (128, 128, 128), (255, 255, 0), (0, 255, 255)],
]
width, height = len(rows[0]), len(rows)
stride = (width * 3 + 3) // 4 * 4
pixels = b""
for row in reversed(rows):  # stored bottom-up, as B, G, R
    line = b"".join(bytes((b, g, r)) for r, g, b in row)
    pixels += line + b"\0" * (stride - len(line))
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open(f"{out}/logo.bmp", "wb") as f:
    f.write(header + info + pixels)

with open(f"{out}/demo.ini", "wb") as f:
    f.write(b"[Game]\r\ntitle=Zelk demo\r\nlevel=3\r\n\r\n[Image]\r\nname=logo.bmp\r\n")


# ---- The screen's images: a background, a colour-keyed sprite, an alpha sprite.

def bmp24(path, width, height, pixel):
    """A bottom-up 24-bit BMP; pixel(x, y) gives (r, g, b) with y from the top."""
    stride = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for y in reversed(range(height)):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        data += line + b"\0" * (stride - len(line))
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + data)


def tga32(path, width, height, pixel):
    """An uncompressed 32-bit TGA, top row first; pixel(x, y) gives (r, g, b, a)."""
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    data = bytearray()
    for y in range(height):
        for x in range(width):
            r, g, b, a = pixel(x, y)
            data += bytes((b, g, r, a))
    with open(path, "wb") as f:
        f.write(head + data)


# 640 x 480: a dark blue to teal gradient with a lighter grid every 32 pixels.
def background(x, y):
    if x % 32 == 0 or y % 32 == 0:
        return (90, 110, 150)
    return (16, 24 + y * 96 // 480, 64 + x * 96 // 640)


bmp24(f"{out}/background.bmp", 640, 480, background)


# 48 x 32 ship on magenta (the colour key): a yellow hull with a black
# outline and a black cockpit, which must stay black (keyed black becomes 1).
def ship(x, y):
    cx, cy = 24, 16
    dx, dy = abs(x - cx), abs(y - cy)
    inside = dx * 2 + dy * 3 <= 44 and dy <= 12
    edge = inside and (dx * 2 + dy * 3 >= 40 or dy >= 11)
    if not inside:
        return (255, 0, 255)
    if edge or (dx <= 3 and 2 <= y - cy + 6 <= 6):
        return (0, 0, 0)
    return (255, 200, 0)


bmp24(f"{out}/ship.bmp", 48, 32, ship)


# 64 x 64 glow: white at the middle fading to orange, its alpha falling from
# 255 at the middle to 0 at radius 32.
def glow(x, y):
    d = math.hypot(x - 31.5, y - 31.5)
    a = max(0, min(255, int(255 * (1 - d / 32))))
    t = min(1.0, d / 32)
    return (255, int(255 - 120 * t), int(255 - 255 * t), a)


tga32(f"{out}/glow.tga", 64, 64, glow)


# ---- A 256-colour image and a palette file.

def bmp8(path, width, height, table, index):
    """A bottom-up 8-bit BMP with a 256-entry colour table of (r, g, b);
    index(x, y) gives the palette index with y from the top."""
    stride = (width + 3) // 4 * 4
    data = bytearray()
    for y in reversed(range(height)):
        line = bytes(index(x, y) for x in range(width))
        data += line + b"\0" * (stride - len(line))
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in table)
    offset = 54 + len(colours)
    head = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(head + info + colours + data)


# 64 x 48 rings around the middle, one palette index per ring: a warm
# palette in the image, a cold one in the palette file.
warm = [(255, i, i // 4) if i < 128 else (255, 255, (i - 128) * 2) for i in range(256)]
warm = [(r, min(255, g * 2), b) for r, g, b in warm]
cold = [(i // 4, i // 2, 255 - i // 3) for i in range(256)]


def rings(x, y):
    return int(math.hypot(x - 32, y - 24) * 8) % 256


bmp8(f"{out}/rings256.bmp", 64, 48, warm, rings)
with open(f"{out}/cold.pal", "wb") as f:
    f.write(b"".join(bytes(c) for c in cold))


# 96 x 40 badge, loaded as a surface bitmap and blitted onto the back buffer:
# red, green, blue and white bars inside a white frame.
def badge(x, y):
    if x < 2 or y < 2 or x >= 94 or y >= 38:
        return (255, 255, 255)
    return [(220, 40, 40), (40, 200, 60), (40, 80, 230), (240, 240, 240)][(x - 2) * 4 // 92]


bmp24(f"{out}/badge.bmp", 96, 40, badge)

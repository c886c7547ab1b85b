#!/usr/bin/env python3
"""Writes the demo's package files into a folder: a small 24-bit BMP and an INI."""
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

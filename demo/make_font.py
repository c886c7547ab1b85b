#!/usr/bin/env python3
"""Writes the demo's bitmap font (the engine's font file) from a CJK outline font.

The file: version 1, kind 1, double-byte glyph width W 16, glyph height H 16,
then one byte per glyph pixel: 128 single-byte glyphs of 8 x 16 (ASCII drawn,
the rest empty), then the double-byte table indexed by
(lead - 128) x 256 + trail, 16 x 16 each, up to the last character drawn: the
GBK punctuation rows and the first level of common characters. A glyph pixel
is 1 where the outline font inks it, 2 for its shadow (right and below) and 0
elsewhere. Needs Pillow with FreeType (Debian's python3-pil).

Usage: make_font.py OUT.fnt [outline font file]
"""
import sys

from PIL import Image, ImageDraw, ImageFont

W, H = 16, 16
NARROW = W // 2
OUTLINE = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
# The faces of the collection: Mono has half-width ASCII, Sharp crisp strikes
# of the characters at small sizes.
MONO, SHARP = 1, 2

out = sys.argv[1]
path = sys.argv[2] if len(sys.argv) > 2 else OUTLINE
faces = {w: ImageFont.truetype(path, 15, index=i) for w, i in ((NARROW, MONO), (W, SHARP))}
# Ink of the tallest characters starts this far down: lift every glyph by it.
lift = min(min(f.getbbox("国")[1], f.getbbox("|")[1]) for f in faces.values())


def glyph(ch: str, width: int) -> bytes:
    canvas = Image.new("L", (width, H), 0)
    ImageDraw.Draw(canvas).text((0, -lift), ch, font=faces[width], fill=255)
    ink = [[canvas.getpixel((x, y)) >= 128 for x in range(width)] for y in range(H)]
    cells = bytearray(width * H)
    for y in range(H):
        for x in range(width):
            if ink[y][x]:
                cells[y * width + x] = 1
            elif (x > 0 and ink[y][x - 1]) or (y > 0 and ink[y - 1][x]):
                cells[y * width + x] = 2
    return bytes(cells)


def wide_chars():
    """(lead, trail) of the punctuation rows 0xA1 to 0xA3 and the 3755 level-one characters."""
    for lead in list(range(0xA1, 0xA4)) + list(range(0xB0, 0xD8)):
        for trail in range(0xA1, 0xFF):
            try:
                ch = bytes((lead, trail)).decode("gb2312")
            except UnicodeDecodeError:
                continue
            yield lead, trail, ch


narrow = bytearray(128 * NARROW * H)
for b in range(0x20, 0x7F):
    narrow[b * NARROW * H:(b + 1) * NARROW * H] = glyph(chr(b), NARROW)

glyphs = list(wide_chars())
last = max((lead - 128) * 256 + trail for lead, trail, _ in glyphs)
wide = bytearray((last + 1) * W * H)
for lead, trail, ch in glyphs:
    at = ((lead - 128) * 256 + trail) * W * H
    wide[at:at + W * H] = glyph(ch, W)

with open(out, "wb") as f:
    f.write(bytes((1, 1, W, H)) + bytes(narrow) + bytes(wide))

#!/usr/bin/env python3
"""Opens every BMP and JPEG that the saved-images test wrote with an independent
decoder (Pillow) and compares it with the pixels the test expected: the BMP
exactly, the JPEG within a mean absolute error of 3 per channel; the JPEG must
be three-channel YCbCr with chroma halved in both directions."""
import pathlib
import sys

from PIL import Image, JpegImagePlugin

folder = pathlib.Path(sys.argv[1])
failures = []
seen = 0
for manifest in sorted(folder.glob("*.txt")):
    width, height = (int(v) for v in manifest.read_text().split())
    want = (folder / (manifest.stem + ".rgb")).read_bytes()
    if len(want) != width * height * 3:
        failures.append(f"{manifest.stem}: expected pixels of the wrong size")
        continue
    for ext in ("bmp", "jpg"):
        seen += 1
        path = folder / f"{manifest.stem}.{ext}"
        with Image.open(path) as im:
            if im.size != (width, height):
                failures.append(f"{path.name}: size {im.size}, expected {(width, height)}")
                continue
            if ext == "bmp":
                if im.format != "BMP" or im.mode != "RGB":
                    failures.append(f"{path.name}: {im.format} {im.mode}")
                if im.tobytes() != want:
                    failures.append(f"{path.name}: pixels differ")
            else:
                if im.format != "JPEG" or im.mode != "RGB" or im.layers != 3:
                    failures.append(f"{path.name}: {im.format} {im.mode}")
                if JpegImagePlugin.get_sampling(im) != 2:  # 2: 4:2:0
                    failures.append(f"{path.name}: sampling {JpegImagePlugin.get_sampling(im)}")
                got = im.convert("RGB").tobytes()
                for c, name in enumerate("RGB"):
                    mae = sum(abs(got[i] - want[i]) for i in range(c, len(want), 3)) / (width * height)
                    if mae >= 3:
                        failures.append(f"{path.name}: mean error {mae:.2f} in {name}")
if seen == 0:
    failures.append(f"no saved images in {folder}")
for f in failures:
    print(f)
print(f"{seen} files opened, {len(failures)} failures")
sys.exit(1 if failures else 0)

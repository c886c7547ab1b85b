#!/usr/bin/env python3
"""Writes the 3D scene's files into a folder: cube.x, a text-format DirectX mesh
(a cube of side 2 with face normals and texture coordinates: its four sides of
material 0, textured with crate.bmp, its top and bottom of material 1, orange),
and crate.bmp, a 64 x 64 24-bit crate face."""
import struct
import sys

out = sys.argv[1]

# Each face: its normal and its four corners, counter-clockwise seen from outside.
faces = [
    ((0, 0, -1), [(-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1)]),
    ((1, 0, 0), [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)]),
    ((0, 0, 1), [(1, -1, 1), (1, 1, 1), (-1, 1, 1), (-1, -1, 1)]),
    ((-1, 0, 0), [(-1, -1, 1), (-1, 1, 1), (-1, 1, -1), (-1, -1, -1)]),
    ((0, 1, 0), [(-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)]),
    ((0, -1, 0), [(-1, -1, 1), (-1, -1, -1), (1, -1, -1), (1, -1, 1)]),
]
uvs = [(0, 1), (0, 0), (1, 0), (1, 1)]


def vec(values):
    return ";".join("%.1f" % v for v in values) + ";"


positions = [vec(p) for _, corners in faces for p in corners]
quads = ["4;%d,%d,%d,%d;" % tuple(range(4 * i, 4 * i + 4)) for i in range(len(faces))]
normals = [vec(n) for n, _ in faces]
normal_faces = ["4;%d,%d,%d,%d;" % (i, i, i, i) for i in range(len(faces))]
coords = [vec(uv) for _ in faces for uv in uvs]
text = "xof 0303txt 0032\n"
text += "Mesh cube {\n%d;\n%s;\n%d;\n%s;\n" % (len(positions), ",\n".join(positions), len(quads), ",\n".join(quads))
text += "MeshNormals {\n%d;\n%s;\n%d;\n%s;\n}\n" % (len(normals), ",\n".join(normals), len(normal_faces),
                                                 ",\n".join(normal_faces))
text += "MeshTextureCoords {\n%d;\n%s;\n}\n" % (len(coords), ",\n".join(coords))
text += "MeshMaterialList {\n2;\n6;\n0,\n0,\n0,\n0,\n1,\n1;\n"
# Dim diffuse colours: the renderer lights every surface with its diffuse colour as
# ambient, and the white light adds to the faces that turn toward it.
text += 'Material {\n0.6;0.6;0.6;1.0;;\n8.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\nTextureFilename { "crate.bmp"; }\n}\n'
text += "Material {\n0.6;0.3;0.05;1.0;;\n8.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\n}\n"
text += "}\n}\n"
open(out + "/cube.x", "w", newline="\n").write(text)

# The crate: planks with dark seams, a frame and a cross brace.
size = 64
rows = []
for y in range(size):
    row = []
    for x in range(size):
        r, g, b = 176, 120, 60
        if y % 16 == 0:
            r, g, b = 110, 70, 30
        if x < 6 or x >= size - 6 or y < 6 or y >= size - 6 or abs(x - y) < 4 or abs(x + y - size + 1) < 4:
            r, g, b = 130, 82, 36
        row.append((r, g, b))
    rows.append(row)
stride = (size * 3 + 3) // 4 * 4
pixels = b""
for row in reversed(rows):
    line = b"".join(bytes((b, g, r)) for r, g, b in row)
    pixels += line + b"\0" * (stride - len(line))
header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(out + "/crate.bmp", "wb").write(header + info + pixels)

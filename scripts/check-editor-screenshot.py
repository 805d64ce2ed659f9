"""Checks a screenshot of the editor, as `vantrel-host editor --screenshot` writes it: 1440 x 1000, and
every fixed colour of tests/data/editor-fixed-colours.csv (the editor tests' own points) at its place.

  check-editor-screenshot.py FILE.png
Exits 1 with the pixels that differ.
"""
import struct
import sys
import zlib
from pathlib import Path

POINTS = Path(__file__).resolve().parent.parent / "tests/data/editor-fixed-colours.csv"
SIZE = (1440, 1000)


def fail(message):
    print(f"check-editor-screenshot: {message}", file=sys.stderr)
    sys.exit(1)


def paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = abs(estimate - left), abs(estimate - up), abs(estimate - up_left)
    return (left, up, up_left)[distances.index(min(distances))]


# An 8-bit RGB or RGBA PNG without interlacing (as JUCE writes them), as rows of bytes and the pixel size.
def read_png(path):
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path}: not a PNG")
    position, header, compressed = 8, None, b""
    while position < len(data):
        size, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + size]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        position += 12 + size
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        fail(f"{path}: not an 8-bit RGB or RGBA PNG without interlacing")
    pixel_size = 3 if colour == 2 else 4
    stride = width * pixel_size
    raw = zlib.decompress(compressed)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - pixel_size] if i >= pixel_size else 0
            up_left = previous[i - pixel_size] if i >= pixel_size else 0
            predictor = (0, left, previous[i], (left + previous[i]) // 2, paeth(left, previous[i], up_left))[kind]
            row[i] = (row[i] + predictor) & 0xFF
        rows.append(row)
        previous = row
    return width, height, pixel_size, rows


def fixed_colour_points():
    for line in POINTS.read_text().splitlines():
        if line and not line.startswith("#"):
            x, y, argb, what = line.split(",", 3)
            yield what, int(x), int(y), int(argb, 16) & 0xFFFFFF


if __name__ == "__main__":
    width, height, pixel_size, rows = read_png(sys.argv[1])
    if (width, height) != SIZE:
        fail(f"the screenshot is {width} x {height}, not {SIZE[0]} x {SIZE[1]}")
    points = list(fixed_colour_points())
    wrong = []
    for what, x, y, rgb in points:
        shown = int.from_bytes(rows[y][x * pixel_size:x * pixel_size + 3], "big")
        if shown != rgb:
            wrong.append(f"{what} at {x}, {y}: {shown:06x}, not {rgb:06x}")
    if wrong or not points:
        fail("the editor's screenshot differs:\n  " + "\n  ".join(wrong or ["no fixed-colour points"]))
    print(f"editor: the screenshot ({width} x {height}) shows all {len(points)} fixed colours in place")

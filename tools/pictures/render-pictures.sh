#!/usr/bin/env bash
# Renders the PNG pictures and icons from their SVG sources. The PNGs are kept in
# the repository so that building needs no SVG renderer; run this after editing an SVG.
set -euo pipefail
cd "$(dirname "$0")/../../resources"

# render SOURCE WIDTH HEIGHT OUTPUT
render() {
  rsvg-convert --width "$2" --height "$3" --output "$4" "$1"
}

render pictures/clover.svg 34 33 pictures/clover.png
render pictures/coins.svg 48 48 pictures/coins.png
render pictures/magnifier.svg 16 16 pictures/magnifier.png
# The scalable drawing blurs at 16 pixels; that size has its own pixel-aligned drawing.
render icons/carlune-16.svg 16 16 icons/carlune-16.png
render icons/carlune.svg 32 32 icons/carlune-32.png
render icons/carlune.svg 48 48 icons/carlune-48.png
# Explorer's icon of Carlune.exe: the three PNGs in one .ico file, each image
# stored whole as PNG data, which .ico files allow since Windows Vista
# (devblogs.microsoft.com/oldnewthing/2010/10/22, "The evolution of the ICO
# file format, part 4: PNG images"): a 6-byte header (0, type 1, count), one
# 16-byte entry per image (width, height, colours, 0, planes, bits per pixel,
# size, offset), then the images.
python3 - icons/carlune-16.png icons/carlune-32.png icons/carlune-48.png icons/carlune.ico <<'PY'
import struct
import sys

*pngs, output = sys.argv[1:]
images = [open(path, "rb").read() for path in pngs]
header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
entries = b""
for data in images:
    width, height = struct.unpack(">II", data[16:24])  # the PNG's IHDR chunk
    entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open(output, "wb") as ico:
    ico.write(header + entries + b"".join(images))
PY

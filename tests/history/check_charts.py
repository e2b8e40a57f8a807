#!/usr/bin/env python3
"""Checks carlune-check's charts as a viewer and a screen reader get them.

Usage: check_charts.py RSVG_CONVERT FOLDER CHART_SAMPLES [CARLUNE_CHECK HISTORY]

Writes the chart tests' samples (and, when given, the chart of HISTORY) into
FOLDER, then for each SVG: it must parse as XML, open with a <title> and a
<desc> that say something, and, rendered by librsvg on a canvas larger than
the picture, put no ink outside the picture's own frame: a label cut at an
edge shows there. Each picture is also rendered as NAME.png for a look.
"""
import pathlib
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"
MARGIN = 40  # wider than any cut label's overflow needs to show


def png_pixels(data):
    """Width, height and rows of RGBA bytes of an 8-bit RGBA PNG (librsvg's)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 6, 0), "not 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def check(svg_path, rsvg):
    problems = []
    root = ET.parse(svg_path).getroot()
    if root.tag != SVG + "svg":
        return [f"the root is {root.tag}"]
    children = list(root)
    for place, tag in enumerate(("title", "desc")):
        if len(children) <= place or children[place].tag != SVG + tag or not (children[place].text or "").strip():
            problems.append(f"child {place + 1} is not a <{tag}> with a text")
    if root.get("role") != "img":
        problems.append("no role=img")
    width, height = float(root.get("width")), float(root.get("height"))
    if root.get("viewBox").split() != ["0", "0", f"{width:.1f}", f"{height:.1f}"]:
        problems.append(f"viewBox {root.get('viewBox')}")

    png = svg_path.with_suffix(".png")
    subprocess.run([rsvg, str(svg_path), "-o", str(png)], check=True)
    # The same picture with MARGIN pixels all around it.
    text = svg_path.read_text(encoding="utf-8")
    wide_w, wide_h = width + 2 * MARGIN, height + 2 * MARGIN
    opening = text[text.index("<svg "):text.index(">", text.index("<svg ")) + 1]
    widened = (opening.replace(f'width="{width:.1f}"', f'width="{wide_w:.1f}"', 1)
               .replace(f'height="{height:.1f}"', f'height="{wide_h:.1f}"', 1)
               .replace(f'viewBox="0 0 {width:.1f} {height:.1f}"',
                        f'viewBox="{-MARGIN} {-MARGIN} {wide_w:.1f} {wide_h:.1f}"', 1))
    rendered = subprocess.run([rsvg, "-f", "png"], input=text.replace(opening, widened).encode(),
                              stdout=subprocess.PIPE, check=True).stdout
    w, h, rows = png_pixels(rendered)
    outside = 0
    for y in range(h):
        row = rows[y]
        for x in range(w):
            if MARGIN <= x < MARGIN + width and MARGIN <= y < MARGIN + height:
                continue
            r, g, b, a = row[4 * x:4 * x + 4]
            if a > 0 and min(r, g, b) < 240:
                outside += 1
    if outside:
        problems.append(f"{outside} pixels of ink outside the picture")
    return problems


def main():
    if len(sys.argv) not in (4, 6):
        sys.exit(__doc__)
    rsvg, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("*.svg"):
        old.unlink()
    subprocess.run([sys.argv[3], str(folder)], check=True, stdout=subprocess.DEVNULL)
    if len(sys.argv) == 6:
        subprocess.run([sys.argv[4], "--history", sys.argv[5], "--graphique",
                        str(folder / "archive.svg")], check=True, stdout=subprocess.DEVNULL)
    failures = 0
    charts = sorted(folder.glob("*.svg"))
    if not charts:
        sys.exit("no chart was written")
    for svg in charts:
        problems = check(svg, rsvg)
        print(f"{svg.name}: {'; '.join(problems) if problems else 'ok'}")
        failures += bool(problems)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()

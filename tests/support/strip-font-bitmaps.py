#!/usr/bin/env python3
"""Copies a TrueType font without its embedded bitmap strikes.

Wine's own Tahoma carries bitmap strikes (the EBLC and EBDT tables) at 8 to
16 pixels per em. Wine 8's GetGlyphOutline measures a glyph on its outline
whatever the format asked (dlls/win32u/freetype.c loads it with
FT_LOAD_NO_BITMAP unless GGO_BITMAP is asked), while its ExtTextOut draws the
strike's bitmap, placed by the strike's own metrics: a program that sizes a
glyph's picture by the one and draws it with the other, as Qt's GDI font
engine does, loses what falls outside. Without the strikes both use the
outline. Windows' own rasterizer answers both with the embedded bitmap where
the font has one, the program none the wiser (Microsoft's "TrueType 1.0 Font
Files" reference, "Embedded Bitmaps").

Qt takes a font's line height from GDI's text metrics when the font has
bitmap strikes, and else from the font's own tables, honouring the OS/2
table's USE_TYPO_METRICS flag (qfontengine.cpp, initializeHeightMetrics and
processOS2Table), which GDI does not: Wine's Tahoma sets it, and its typo
ascender would make 13-pixel Tahoma 13 pixels high in Qt where GDI says 16.
The flag is cleared, so that Qt's line height stays GDI's, as with the
strikes.

The tables dropped: EBLC, EBDT and EBSC (the strikes, their data and their
scaling; OpenType's "EBLC", "EBDT" and "EBSC" tables), and FontForge's
"BDF " table of the strikes' BDF properties. The file is otherwise rewritten
as the OpenType font file's layout says ("Organization of an OpenType Font":
the table directory sorted by tag, each table on a 4-byte boundary, each
record's checksum, and head's checksumAdjustment, 0xB1B0AFBA less the sum of
the whole file).

Usage: strip-font-bitmaps.py IN.ttf OUT.ttf
"""
import struct
import sys

DROPPED = {b"EBLC", b"EBDT", b"EBSC", b"BDF "}


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


def strip(font):
    version, count = struct.unpack(">IH", font[:6])
    if version not in (0x00010000, 0x74727565):  # TrueType outlines, 'true'
        raise ValueError("not a TrueType font")
    tables = {}
    for index in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * index : 28 + 16 * index])
        if offset + length > len(font):
            raise ValueError(f"table {tag!r} runs past the end of the file")
        tables[tag] = bytearray(font[offset : offset + length])
    if b"head" not in tables or len(tables[b"head"]) < 12:
        raise ValueError("no head table")
    kept = sorted(tag for tag in tables if tag not in DROPPED)
    tables[b"head"][8:12] = bytes(4)  # checksumAdjustment, summed as 0
    os2 = tables.get(b"OS/2")
    if os2 is not None and len(os2) >= 64:
        # fsSelection, at byte 62; USE_TYPO_METRICS is its bit 7 (OpenType's "OS/2").
        selection = struct.unpack(">H", os2[62:64])[0] & ~0x80
        os2[62:64] = struct.pack(">H", selection)
    power = 1 << (len(kept).bit_length() - 1)
    header = struct.pack(">IHHHH", version, len(kept), power * 16, power.bit_length() - 1,
                         (len(kept) - power) * 16)
    offset = len(header) + 16 * len(kept)
    records, body, placed = b"", b"", {}
    for tag in kept:
        data = bytes(tables[tag])
        placed[tag] = offset + len(body)
        records += struct.pack(">4sIII", tag, checksum(data), placed[tag], len(data))
        body += data + b"\0" * (-len(data) % 4)
    result = bytearray(header + records + body)
    head = placed[b"head"]
    result[head + 8 : head + 12] = struct.pack(">I", (0xB1B0AFBA - checksum(bytes(result))) & 0xFFFFFFFF)
    return bytes(result), sorted(tag.decode() for tag in tables if tag in DROPPED)


def main():
    if len(sys.argv) != 3:
        sys.exit(f"Usage: {sys.argv[0]} IN.ttf OUT.ttf")
    with open(sys.argv[1], "rb") as source:
        font = source.read()
    try:
        result, dropped = strip(font)
    except (ValueError, struct.error) as error:
        sys.exit(f"{sys.argv[1]}: {error}")
    with open(sys.argv[2], "wb") as target:
        target.write(result)
    print(f"{sys.argv[2]}: dropped {' '.join(dropped) or 'nothing'}, USE_TYPO_METRICS cleared")


if __name__ == "__main__":
    main()

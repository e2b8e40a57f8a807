#!/bin/sh
# Makes the Wine prefix $WINEPREFIX ready for Qt programs, once: Windows 10,
# Wine's own fonts installed as the system's, and the graphics driver named
# (x11 for a display, null for none). Marks the prefix as set up when done,
# with the Tahoma it got; a prefix marked with another Tahoma gets its fonts
# again.
# Usage: WINEPREFIX=... tests/support/wine-prefix.sh WINE GRAPHICS_DRIVER [TAHOMA]
# TAHOMA: "stripped" (the default) installs Wine's Tahoma without its bitmap
# strikes, "wine" installs it as Wine ships it (see strip-font-bitmaps.py).
# Registry keys: Wine's wiki, "Useful Registry Keys" (HKCU\Software\Wine
# "Version"; HKCU\Software\Wine\Drivers "Graphics").
set -e
wine=$1 driver=$2 tahoma=${3:-stripped}
case $tahoma in
stripped | wine) ;;
*)
  echo "$0: TAHOMA is stripped or wine, not $tahoma" >&2
  exit 2
  ;;
esac
# The Tahoma the prefix gets, with the script that makes it.
strip=$(dirname "$0")/strip-font-bitmaps.py
# The faces stripped (see below): the regular only.
stripped_faces=tahoma
setup="tahoma $tahoma $stripped_faces $(cksum <"$strip")"
marker=$WINEPREFIX/carlune-set-up
[ "$(cat "$marker" 2>/dev/null)" = "$setup" ] && exit 0
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
# Wine's messages go to a log beside the prefix, shown if the set-up fails.
log=$WINEPREFIX.set-up.log
[ -f "$marker" ] || {
  "$wine" wineboot --init &&
    wineserver --wait &&
    # A new prefix says Windows 7; Qt 6 needs Windows 10.
    "$wine" reg add 'HKCU\Software\Wine' /v Version /d win10 /f &&
    "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$driver" /f &&
    wineserver --wait
} >"$log" 2>&1 || {
  echo "$0: the Wine prefix $WINEPREFIX could not be set up; Wine said:" >&2
  cat "$log" >&2
  exit 1
}
# A new prefix does not see Wine's own fonts, Tahoma among them.
fonts=$WINEPREFIX/drive_c/windows/Fonts
cp /usr/share/wine/fonts/* "$fonts/"
# Wine's Tahoma has bitmap strikes at 8 to 16 pixels per em, which Wine's
# GetGlyphOutline ignores and its ExtTextOut draws: Qt's GDI font engine then
# cuts glyphs the strike places off their outline (the hyphen and the degree
# sign at 13 pixels). Without the strikes both use the outline, as on Windows,
# whose rasterizer measures and draws a glyph from the same source; Qt's line
# height stays GDI's (see strip-font-bitmaps.py).
# Tahoma Bold keeps its strikes: the outlines of its Latin letters, digits and
# signs are the regular's, point for point, and so are its strikes at 13, 15
# and 16 pixels; only its strikes at 9 to 12 pixels are drawn bold (the files
# of Debian's fonts-wine, read with python3-fonttools). Without them
# Wine drew the 11-pixel bold of both windows as the regular, at the bold's
# advances.
if [ "$tahoma" = stripped ]; then
  for face in $stripped_faces; do
    python3 "$strip" "/usr/share/wine/fonts/$face.ttf" "$fonts/$face.ttf" >/dev/null
  done
fi
echo "$setup" >"$marker"

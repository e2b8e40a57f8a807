#!/bin/sh
# Makes the Wine prefix $WINEPREFIX ready for Qt programs, once: Windows 10,
# Wine's own fonts installed as the system's, and the graphics driver named
# (x11 for a display, null for none). Marks the prefix as set up when done.
# Usage: WINEPREFIX=... scripts/wine-prefix.sh WINE GRAPHICS_DRIVER
# Registry keys: Wine's wiki, "Useful Registry Keys" (HKCU\Software\Wine
# "Version"; HKCU\Software\Wine\Drivers "Graphics").
set -e
wine=$1 driver=$2
[ -f "$WINEPREFIX/carlune-set-up" ] && exit 0
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
{
  "$wine" wineboot --init
  wineserver --wait
  # A new prefix says Windows 7; Qt 6 needs Windows 10.
  "$wine" reg add 'HKCU\Software\Wine' /v Version /d win10 /f
  "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$driver" /f
  wineserver --wait
} >/dev/null 2>&1
# A new prefix does not see Wine's own fonts, Tahoma among them.
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
touch "$WINEPREFIX/carlune-set-up"

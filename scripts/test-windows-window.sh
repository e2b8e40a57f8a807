#!/usr/bin/env bash
# The window on Windows, installed as a user would: builds Carlune.exe's
# folder, .zip and installer (preset windows, target windows-package), installs
# it silently into a fresh Wine prefix, runs the installed Carlune.exe on a
# private X display by X input next to the Linux build's Carlune, then
# uninstalls it silently and checks that nothing it brought is left.
# Needs the Qt for Windows of scripts/build-qt-windows.sh, and the build of
# scripts/test-windows.sh.
# Usage: scripts/test-windows-window.sh LINUX_CARLUNE
set -euo pipefail
build=build/windows
if [[ ${1:-} != --on-display ]]; then
  if (($# != 1)); then
    echo "Usage: $0 LINUX_CARLUNE" >&2
    exit 1
  fi
  linux=$(realpath "$1")
  cd "$(dirname "$0")/.."
  cmake --preset windows >/dev/null
  if ! grep -q '^CARLUNE_BUILD_WINDOW:BOOL=\(ON\|TRUE\)' "$build/CMakeCache.txt"; then
    echo "FAIL: the windows preset found no Qt for Windows (scripts/build-qt-windows.sh)" >&2
    exit 1
  fi
  cmake --build --preset windows --target windows-package --parallel "$(nproc)"
  # The rest on a private X display, where Wine's X11 driver shows the windows.
  exec scripts/with-display.sh "$0" --on-display "$linux"
fi
linux=$2
cd "$(dirname "$0")/.."
root=$(pwd)
package=$build/packaging/windows
installer=$(realpath "$package"/Carlune36-*-setup.exe)
folder=$(realpath "$package/Carlune36")
echo "Installer: $installer ($(du -k "$installer" | cut -f1) KiB); folder: $(find "$folder" -type f | wc -l) files"

export WINEPREFIX=$root/$build/wine-installed WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml='
wine=$(command -v wine)
rm -rf "$WINEPREFIX"
scripts/wine-prefix.sh "$wine" x11
# Lists every file and folder of the prefix's C: drive.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort)
}
snapshot >"$WINEPREFIX.before"

echo "== Silent install"
"$wine" "$installer" /S
wineserver --wait
installed=$WINEPREFIX/drive_c/Program\ Files/Carlune\ 36
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
while IFS= read -r file; do
  cmp -s "$folder/$file" "$installed/$file" || fail "installed $file differs from the folder's"
done < <(cd "$folder" && find . -type f)
[[ -f $installed/Désinstaller.exe ]] || fail "no uninstaller"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Carlune Euromillions en 36 grilles.lnk"
[[ -f $shortcut ]] || fail "no Start-menu entry"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Carlune36'
"$wine" reg query "$key" /v DisplayName 2>/dev/null | grep -q "Carlune Euromillions en 36 grilles" ||
  fail "the uninstaller is not listed among the installed programs"
"$wine" reg query "$key" /v QuietUninstallString 2>/dev/null | grep -q '/S' ||
  fail "no silent uninstall command listed"
echo "installed into C:\\Program Files\\Carlune 36, with the Start-menu entry and the uninstall entry"

echo "== Carlune.exe's font"
# Started once with Wine's font channel on, ending after its first show: Wine
# traces each face it chooses for a requested font ("chosen: ...", in
# dlls/win32u/font.c), and the window asks for Tahoma.
CARLUNE_QUIT_AFTER_SHOW=1 WINEDEBUG=+font "$wine" 'C:\Program Files\Carlune 36\Carlune.exe' \
  2>"$WINEPREFIX.fonts.log" || fail "Carlune.exe did not start and end after its first show"
wineserver --wait
if grep -iE 'chosen: .*tahoma' "$WINEPREFIX.fonts.log" | head -n 2; then
  echo "Carlune.exe draws in Tahoma, from the prefix's fonts"
else
  fail "Wine chose no Tahoma face for Carlune.exe (trace in $WINEPREFIX.fonts.log)"
fi

echo "== Carlune.exe by X input, beside the Linux window"
launcher=$WINEPREFIX.carlune.sh
cat >"$launcher" <<EOF
#!/bin/sh
exec '$wine' 'C:\\Program Files\\Carlune 36\\Carlune.exe'
EOF
chmod +x "$launcher"
artifacts=$build/wine-artifacts
rm -rf "$artifacts"
python3 tests/e2e/run_wine_e2e.py "$launcher" "$linux" "$artifacts" ||
  fail "Carlune.exe under Wine"
wineserver --wait

echo "== Silent uninstall"
"$wine" "C:\\Program Files\\Carlune 36\\Désinstaller.exe" /S
# The uninstaller runs from a copy in the temporary folder, and returns before
# that copy is done: wineserver waits for it. That copy is deleted at the next
# start of Windows, which wineboot -r plays.
wineserver --wait
"$wine" wineboot -r
wineserver --wait
snapshot >"$WINEPREFIX.after"
# What NSIS leaves after that restart: the empty folder its copy ran from.
left=$(comm -13 "$WINEPREFIX.before" "$WINEPREFIX.after" | grep -v '^\./users/[^/]*/Temp/~nsu[^/]*\.tmp$' || true)
[[ -z $left ]] || fail "uninstalling left: $left"
if "$wine" reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry is still listed"; fi
[[ -z $(find "$WINEPREFIX"/drive_c/users/*/Temp -type f -path '*~nsu*') ]] ||
  fail "the uninstaller left files in the temporary folder"
echo "uninstalled: no file, folder, Start-menu entry or registry entry left"

if ((failures > 0)); then
  echo "FAIL: $failures checks of the installed Carlune.exe failed" >&2
  exit 1
fi
echo "Carlune.exe installs, runs and uninstalls under Wine"

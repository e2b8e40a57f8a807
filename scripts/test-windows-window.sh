#!/usr/bin/env bash
# The Windows programs installed as a user would: builds the folder, .zip and
# installer (preset windows, target windows-package) and the installer of an
# older version of the same folder (target windows-package-older), then, in a
# fresh Wine prefix on a private X display: a second installer started while
# one runs is refused; the older version is installed silently, and this one
# over it (one entry among the installed programs, with this version, and no
# file of the older one left); the installed Carlune.exe is run by X input
# next to the Linux build's Carlune, and the installed CarluneHistorique.exe
# on the operator's archive as a ZIP, its years read through the clipboard
# and compared with what the Linux carlune-check prints; then everything is
# uninstalled silently, and the drive and the registry must be as they were
# before the first installer ran.
# Needs the Qt for Windows of scripts/build-qt-windows.sh, and the build of
# scripts/test-windows.sh.
# Usage: scripts/test-windows-window.sh LINUX_CARLUNE LINUX_CARLUNE_CHECK
set -euo pipefail
build=build/windows
if [[ ${1:-} != --on-display ]]; then
  if (($# != 2)); then
    echo "Usage: $0 LINUX_CARLUNE LINUX_CARLUNE_CHECK" >&2
    exit 1
  fi
  linux=$(realpath "$1") linux_check=$(realpath "$2")
  cd "$(dirname "$0")/.."
  cmake --preset windows >/dev/null
  if ! grep -q '^CARLUNE_BUILD_WINDOW:BOOL=\(ON\|TRUE\)' "$build/CMakeCache.txt"; then
    echo "FAIL: the windows preset found no Qt for Windows (scripts/build-qt-windows.sh)" >&2
    exit 1
  fi
  cmake --build --preset windows --target windows-package windows-package-older --parallel "$(nproc)"
  # The rest on a private X display, where Wine's X11 driver shows the windows.
  exec tests/support/with-display.sh "$0" --on-display "$linux" "$linux_check"
fi
linux=$2 linux_check=$3
cd "$(dirname "$0")/.."
root=$(pwd)
package=$build/packaging/windows
installer=$(realpath "$package"/Carlune36-*-setup.exe)
folder=$(realpath "$package/Carlune36")
older_installer=$(realpath "$build"/tests/packaging/windows/Carlune36-*-setup.exe)
older_folder=$(realpath "$build/tests/packaging/windows/Carlune36")
version_of() { basename "$1" | sed -E 's/^Carlune36-(.*)-win64-setup\.exe$/\1/'; }
version=$(version_of "$installer") older_version=$(version_of "$older_installer")
echo "Installer $version: $installer ($(du -k "$installer" | cut -f1) KiB); folder: $(find "$folder" -type f | wc -l) files"
echo "Older installer $older_version: $older_installer"

export WINEPREFIX=$root/$build/wine-installed WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml='
wine=$(command -v wine)
rm -rf "$WINEPREFIX" "$WINEPREFIX".*
tests/support/wine-prefix.sh "$wine" x11
artifacts=$root/$build/wine-artifacts
rm -rf "$artifacts"
mkdir -p "$artifacts"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Every file and folder of the prefix's C: drive.
drive() {
  (cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort)
}
# The registry where programs and installers write: the machine's software and
# the user's whole hive, as reg export writes them (UTF-16), in UTF-8. The rest
# of the machine's hive (HKLM\System) holds what Wine writes anew at each start
# of Windows, such as its display driver's keys.
registry() {
  local key export=$WINEPREFIX.export.reg
  for key in 'HKLM\Software' HKCU; do
    "$wine" reg export "$key" "Z:${export//\//\\}" /y >/dev/null
    iconv -f UTF-16 -t UTF-8 "$export"
  done
  rm -f "$export"
}
drive >"$WINEPREFIX.drive.before"
registry >"$WINEPREFIX.registry.before"

installed=$WINEPREFIX/drive_c/Program\ Files/Carlune\ 36
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Carlune36'
settings='HKCU\Software\Carlune\CarluneHistorique'
# value NAME: the uninstall entry's value NAME, as reg query shows it.
value() {
  "$wine" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n -E "s/^ +$1 +REG_[A-Z_]+ +//p"
}
# The entries among the installed programs that name Carlune: the machine's,
# its 32-bit programs' and the user's.
uninstall_entries() {
  local hive
  for hive in 'HKLM\Software' 'HKLM\Software\WOW6432Node' 'HKCU\Software'; do
    "$wine" reg query "$hive\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null || true
  done | grep -c -E '^ +DisplayName +REG_SZ +.*Carlune' || true
}
# files FOLDER: every file and folder under FOLDER, relative to it.
files() {
  (cd "$1" && find . -mindepth 1 | LC_ALL=C sort)
}

echo "== A second installer while one runs"
python3 tests/e2e/run_wine_installer_e2e.py "$wine" "$installer" "$artifacts/installateur" ||
  fail "a second installer started while one runs is not refused"
wineserver --wait

echo "== Silent install of version $older_version, then of $version over it"
# What the older version ships and this one does not: the test is void without it.
mapfile -t gone < <(comm -23 <(files "$older_folder") <(files "$folder"))
((${#gone[@]} > 0)) || fail "version $older_version ships no file that $version does not"
"$wine" "$older_installer" /S || fail "the installer of $older_version ended with code $?"
wineserver --wait
for file in "${gone[@]}"; do
  [[ -e $installed/$file ]] || fail "$older_version did not install $file"
done
[[ $(value DisplayVersion) == "$older_version" ]] ||
  fail "version $older_version installed lists version '$(value DisplayVersion)'"
# The history window's settings, as it keeps them (QSettings, in the registry):
# an upgrade keeps them.
"$wine" reg add "$settings\\fichiers" /v recents /t REG_MULTI_SZ /d 'C:\tirages.zip' /f >/dev/null
"$wine" "$installer" /S || fail "the installer of $version, over $older_version, ended with code $?"
wineserver --wait

while IFS= read -r file; do
  cmp -s "$folder/$file" "$installed/$file" || fail "installed $file differs from the folder's"
done < <(cd "$folder" && find . -type f)
# Exactly the folder and the uninstaller: no file or folder of the older version left.
left=$(comm -3 <({ files "$folder"; echo ./Désinstaller.exe; } | LC_ALL=C sort) <(files "$installed"))
[[ -z $left ]] || fail "after the upgrade, the installed files differ from $version's folder" \
  "(left: those of the folder or the uninstaller; right: those installed):"$'\n'"$left"
for entry in "Carlune Euromillions en 36 grilles" "Carlune — historique des tirages"; do
  [[ -f $start_menu/$entry.lnk ]] || fail "no Start-menu entry \"$entry\""
done
entries=$(uninstall_entries)
[[ $entries == 1 ]] || fail "$entries entries among the installed programs name Carlune, not one"
[[ $(value DisplayName) == "Carlune Euromillions en 36 grilles" ]] ||
  fail "the uninstall entry's name is '$(value DisplayName)'"
[[ $(value DisplayVersion) == "$version" ]] ||
  fail "the uninstall entry's version is '$(value DisplayVersion)', not $version"
[[ $(value Publisher) == Carlune ]] || fail "the uninstall entry's publisher is '$(value Publisher)'"
[[ $(value DisplayIcon) == 'C:\Program Files\Carlune 36\Carlune.exe' && -f $installed/Carlune.exe ]] ||
  fail "the uninstall entry's icon is '$(value DisplayIcon)'"
[[ $(value QuietUninstallString) == *'Carlune 36\D'*'sinstaller.exe" /S' ]] ||
  fail "no silent uninstall command listed: '$(value QuietUninstallString)'"
# The size in KiB that Windows shows: the installed files' bytes, in whole KiB.
size=$(find "$installed" -type f -printf '%s\n' | awk '{ bytes += $1 } END { print int(bytes / 1024) }')
estimated=$(value EstimatedSize)
[[ -n $estimated ]] && (($estimated == size)) ||
  fail "the uninstall entry's size is '$estimated' KiB, the files take $size KiB"
"$wine" reg query "$settings\\fichiers" /v recents >/dev/null 2>&1 ||
  fail "the upgrade removed the history window's settings"
echo "upgraded from $older_version to $version: one uninstall entry (version $version, publisher" \
  "Carlune, $((estimated)) KiB, icon Carlune.exe), no file of $older_version left, the settings kept"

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
python3 tests/e2e/run_wine_e2e.py "$launcher" "$linux" "$artifacts/carlune" ||
  fail "Carlune.exe under Wine"
wineserver --wait

echo "== CarluneHistorique.exe's Qt texts in French"
# Started once with Wine's file channel on, ending after its first show: Qt
# looks for its French texts in the translations folder that qt.conf names,
# beside the program, and opens the one found (Wine traces each name it looks
# up, with the Unix file it found, in dlls/ntdll/unix/file.c).
CARLUNE_QUIT_AFTER_SHOW=1 WINEDEBUG=+file "$wine" 'C:\Program Files\Carlune 36\CarluneHistorique.exe' \
  2>"$WINEPREFIX.files.log" || fail "CarluneHistorique.exe did not start and end after its first show"
wineserver --wait
qm='Carlune 36\\translations\\qtbase_fr.qm'
if grep -F "$qm\" -> " "$WINEPREFIX.files.log" | grep -q . &&
  grep -F "CreateFileW L\"" "$WINEPREFIX.files.log" | grep -F "$qm\" GENERIC_READ" | grep -q .; then
  echo "CarluneHistorique.exe opens Qt's French texts, translations\\qtbase_fr.qm, from its folder"
else
  fail "CarluneHistorique.exe does not open translations\\qtbase_fr.qm (trace in $WINEPREFIX.files.log)"
fi

echo "== CarluneHistorique.exe on the operator's archive, as a ZIP"
# The tests' copy of the archive, zipped as the operator publishes it, beside
# the prefix (not on its C: drive); Wine's Z: drive is the Unix root.
history=$WINEPREFIX.history
mkdir -p "$history"
archive=$history/euromillions_202002.zip
python3 - "$root/tests/data/euromillions_202002.csv" "$archive" <<'PYTHON'
import sys, zipfile
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as archive:
    archive.write(sys.argv[1], "euromillions_202002.csv")
PYTHON
"$linux_check" --tableau annees --historique "$archive" >"$history/annees.txt"
history_launcher=$WINEPREFIX.historique.sh
cat >"$history_launcher" <<EOF
#!/bin/sh
exec '$wine' 'C:\\Program Files\\Carlune 36\\CarluneHistorique.exe' "\$@"
EOF
chmod +x "$history_launcher"
python3 tests/e2e/run_wine_history_e2e.py "$history_launcher" "Z:${archive//\//\\}" \
  "$history/annees.txt" "$artifacts/historique" || fail "CarluneHistorique.exe under Wine"
wineserver --wait

echo "== Silent uninstall"
"$wine" "C:\\Program Files\\Carlune 36\\Désinstaller.exe" /S
# The uninstaller runs from a copy in the temporary folder, and returns before
# that copy is done: wineserver waits for it. That copy is deleted at the next
# start of Windows, which wineboot -r plays.
wineserver --wait
"$wine" wineboot -r
wineserver --wait
drive >"$WINEPREFIX.drive.after"
# What NSIS leaves after that restart: the empty folder its copy ran from.
left=$(comm -13 "$WINEPREFIX.drive.before" "$WINEPREFIX.drive.after" |
  grep -v '^\./users/[^/]*/Temp/~nsu[^/]*\.tmp$' || true)
[[ -z $left ]] || fail "uninstalling left: $left"
[[ -z $(find "$WINEPREFIX"/drive_c/users/*/Temp -type f -path '*~nsu*') ]] ||
  fail "the uninstaller left files in the temporary folder"
registry >"$WINEPREFIX.registry.after"
if ! diff "$WINEPREFIX.registry.before" "$WINEPREFIX.registry.after" >"$WINEPREFIX.registry.diff"; then
  fail "the registry differs from before the first install (whole in $WINEPREFIX.registry.diff):" \
    $'\n'"$(head -n 40 "$WINEPREFIX.registry.diff" | cut -c 1-160)"
fi
echo "uninstalled: no file, folder, Start-menu entry, uninstall entry or setting left"

if ((failures > 0)); then
  echo "FAIL: $failures checks of the installed programs failed" >&2
  exit 1
fi
echo "Carlune.exe and CarluneHistorique.exe install, upgrade, run and uninstall under Wine"

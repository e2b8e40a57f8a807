#!/usr/bin/env bash
# Checks the desktop integration installed under PREFIX: the menu entries of the two window
# programs and the metainfo pass their validators with nothing to report, each entry
# starts a program installed in PREFIX/bin, the metainfo launches both entries and names
# their icon, and that icon is in the hicolor theme at every size, each picture of its
# folder's size.
# Usage: check-installed-tree.sh PREFIX [BUILD_DIR]
#   With BUILD_DIR, that build is first installed into PREFIX (emptied beforehand).
set -euo pipefail

prefix=$1
if (($# > 1)); then
  rm -rf "$prefix"
  cmake --install "$2" --prefix "$prefix" >/dev/null
fi

app_id=fr.carlune.Carlune36
share=$prefix/share
desktops=("$share/applications/$app_id.desktop" "$share/applications/$app_id.Historique.desktop")
metainfo=$share/metainfo/$app_id.metainfo.xml
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# desktop-file-validate exits 0 on warnings and hints; any line it prints is a finding.
# The program an entry starts is installed beside it.
check_desktop_entry() {
  local report program
  report=$(desktop-file-validate "$1" 2>&1) || true
  [[ -z $report ]] || fail "desktop-file-validate: $report"
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$1")
  [[ -n $program && -x $prefix/bin/$program ]] ||
    fail "$(basename "$1") starts '$program', which is not installed in $prefix/bin"
}

check_metainfo() {
  local desktop
  appstreamcli validate --no-net --strict "$metainfo" >/dev/null ||
    fail "appstreamcli rejects $metainfo: $(appstreamcli validate --no-net --strict "$metainfo")"
  for desktop in "${desktops[@]}"; do
    grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
      fail "$metainfo does not launch $(basename "$desktop")"
  done
  grep -q "<icon type=\"stock\">$app_id</icon>" "$metainfo" || fail "$metainfo names no icon $app_id"
}

# check_png FILE SIZE: a square PNG of SIZE pixels with an alpha channel.
check_png() {
  local description
  description=$(file --brief "$1")
  [[ $description == "PNG image data, $2 x $2, 8-bit/color RGBA"* ]] ||
    fail "$1 is not a $2 x $2 PNG with transparency: $description"
}

check_icons() {
  local desktop icon=$app_id size
  for desktop in "${desktops[@]}"; do
    [[ $(sed -n 's/^Icon=//p' "$desktop") == "$icon" ]] ||
      fail "the icon of $(basename "$desktop") is '$(sed -n 's/^Icon=//p' "$desktop")', not $icon"
  done
  for size in 16 32 48; do
    local png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [[ -f $png ]]; then check_png "$png" "$size"; else fail "missing $png"; fi
  done
  local svg=$share/icons/hicolor/scalable/apps/$icon.svg
  [[ $(file --brief --mime-type "$svg" 2>/dev/null) == image/svg+xml ]] || fail "no SVG icon at $svg"
}

for file in "${desktops[@]}" "$metainfo"; do
  [[ -f $file ]] || { echo "FAIL: missing $file" >&2; exit 1; }
done
for desktop in "${desktops[@]}"; do
  check_desktop_entry "$desktop"
done
check_metainfo
check_icons

if ((failures > 0)); then
  exit 1
fi
echo "desktop integration under $prefix: both entries, metainfo and icons in order"

#!/usr/bin/env bash
# Builds the Debian package of a configured and built tree with CPack, unpacks it into
# a scratch folder and checks what it holds: its control fields, dependencies computed
# for every program it ships, the desktop integration under /usr, and the installed
# programs themselves: the window opens on a private X display, the checker checks.
# Usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."

build=$1
output=$build/package
rm -rf "$output"
cpack --config "$build/CPackConfig.cmake" -B "$output" >/dev/null
debs=("$output"/*.deb)
if ((${#debs[@]} != 1)); then
  echo "FAIL: expected one package in $output, found: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == carlune36 && $(field Section) == games && -n $(field Maintainer) ]] || {
  echo "FAIL: control fields of $deb:" >&2
  dpkg-deb --field "$deb" >&2
  exit 1
}

unpacked=$output/unpacked
dpkg-deb -x "$deb" "$unpacked"
programs=$(find "$unpacked" -type f -exec file --brief {} + | grep -c '^ELF' || true)
if ((programs > 0)) && [[ -z $(field Depends) ]]; then
  echo "FAIL: $deb ships $programs ELF files but declares no dependencies" >&2
  exit 1
fi

tests/packaging/check-installed-tree.sh "$unpacked/usr"

for program in Carlune carlune-check; do
  [[ -x $unpacked/usr/bin/$program ]] || {
    echo "FAIL: $deb does not install /usr/bin/$program" >&2
    exit 1
  }
done
scripts/with-display.sh tests/packaging/start_installed.py "$unpacked/usr/bin/Carlune"
"$unpacked/usr/bin/carlune-check" 01 03 25 38 47 01 02 | grep -q '^1 .*5 + 2' || {
  echo "FAIL: the installed carlune-check does not list grid 1 for its own draw" >&2
  exit 1
}
echo "$(basename "$deb"): $(stat --format %s "$deb") bytes, $programs ELF files, Depends: $(field Depends)"

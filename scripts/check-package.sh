#!/usr/bin/env bash
# Builds the Debian package of a configured and built tree with CPack, unpacks it into
# a scratch folder and checks what it holds: its control fields, dependencies computed
# for every program it ships, the desktop integration under /usr, and the installed
# programs themselves: the window opens on a private X display, the checker checks.
# Usage: scripts/check-package.sh [PRESET]   (a configure preset; default ci)
# The preset's tree is built first if it is not up to date.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-ci}
build=build/$preset
[[ -f $build/CMakeCache.txt ]] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --parallel "$(nproc)" >/dev/null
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

# Loaded at run time, so dpkg-shlibdeps cannot find them in the programs.
for package in qt6-qpa-plugins qt6-translations-l10n; do
  [[ ", $(field Depends), " == *", $package"[,\ ]* ]] || {
    echo "FAIL: $deb does not depend on $package: $(field Depends)" >&2
    exit 1
  }
done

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

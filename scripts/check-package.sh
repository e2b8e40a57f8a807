#!/usr/bin/env bash
# Builds the Debian package of a configured and built tree with CPack, checks it with
# lintian (any error or warning fails), unpacks it into a scratch folder and checks what
# it holds: its control fields, dependencies computed for every program it ships, every
# program hardened (hardening-check) and with a manual page that man renders without a
# warning, carlune-check's bash completion, the desktop integration under /usr, and the
# installed programs themselves: the two windows open on a private X display, the checker
# checks.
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
[[ $(field Package) == carlune36 && $(field Section) == utils && -n $(field Maintainer) ]] || {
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

# Every tag is printed, the information ones too (-I); those left are explained in
# packaging/debian/README.lintian.
echo "lintian $(basename "$deb"):"
lintian -I --fail-on error,warning "$deb" || {
  echo "FAIL: lintian finds errors or warnings in $deb" >&2
  exit 1
}

unpacked=$output/unpacked
dpkg-deb -x "$deb" "$unpacked"
mapfile -t elves < <(find "$unpacked" -type f -exec sh -c 'file --brief "$1" | grep -q "^ELF"' sh {} \; -print | sort)
programs=${#elves[@]}
if ((programs > 0)) && [[ -z $(field Depends) ]]; then
  echo "FAIL: $deb ships $programs ELF files but declares no dependencies" >&2
  exit 1
fi

# Debian's hardening, control-flow protection left out as Debian 12's defaults leave it.
# One false alarm that hardening-check(1) documents ("Fortify Source functions": it
# fails a program whose fortifiable calls cannot be checked at run time) is accepted:
# a fortify line "only unprotected functions found" alone, where those functions are
# the standard library's memcpy, memmove and memset, which copy into storage whose size
# _FORTIFY_SOURCE=2 cannot know. The window program is such a program: its own code
# calls no C library function that fortification checks. At least one program must
# then show protected functions, the proof that the flags were applied.
fortified=0
for elf in "${elves[@]}"; do
  report=$(hardening-check --nocfprotection --verbose "$elf") && status=0 || status=$?
  echo "$report"
  [[ $report == *"Fortify Source functions: yes"* ]] && fortified=$((fortified + 1))
  ((status == 0)) && continue
  failing=$(grep -E ': no|not found!' <<<"$report" | grep -v '(ignored)' || true)
  unprotected=$(sed -n 's/^\tunprotected: //p' <<<"$report" | sort -u | tr '\n' ' ')
  if [[ $failing == " Fortify Source functions: no, only unprotected functions found!" &&
        -z $(tr ' ' '\n' <<<"$unprotected" | grep -vxE 'memcpy|memmove|memset|') ]]; then
    echo " (accepted: hardening-check's documented false alarm; unprotected only: $unprotected)"
    continue
  fi
  echo "FAIL: $(basename "$elf") of $deb is not hardened" >&2
  exit 1
done
if ((programs > 0 && fortified == 0)); then
  echo "FAIL: no program of $deb has a fortified function: are Debian's flags applied?" >&2
  exit 1
fi

# A page for every program, which man renders without a warning (as lintian runs it).
for program in "$unpacked"/usr/bin/*; do
  page=$unpacked/usr/share/man/man1/$(basename "$program").1.gz
  [[ -f $page ]] || { echo "FAIL: $deb has no manual page for $(basename "$program")" >&2; exit 1; }
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || { echo "FAIL: man warns on $page: $warnings" >&2; exit 1; }
done

tests/packaging/check-completion.sh "$unpacked/usr"

tests/packaging/check-installed-tree.sh "$unpacked/usr"

for program in Carlune CarluneHistorique carlune-check; do
  [[ -x $unpacked/usr/bin/$program ]] || {
    echo "FAIL: $deb does not install /usr/bin/$program" >&2
    exit 1
  }
done
tests/support/with-display.sh tests/packaging/start_installed.py "$unpacked/usr/bin/Carlune"
tests/support/with-display.sh tests/packaging/start_installed.py "$unpacked/usr/bin/CarluneHistorique" \
  "Carlune — historique des tirages"
"$unpacked/usr/bin/carlune-check" 01 03 25 38 47 01 02 | grep -q '^1 .*5 + 2' || {
  echo "FAIL: the installed carlune-check does not list grid 1 for its own draw" >&2
  exit 1
}
echo "$(basename "$deb"): $(stat --format %s "$deb") bytes, $programs ELF files, Depends: $(field Depends)"

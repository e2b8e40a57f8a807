#!/usr/bin/env bash
# Installs the Debian 12 packages of the groups named, those not yet in place.
# Needs root (or sudo).
# Usage: scripts/install-deps.sh GROUP...
#   build   to build, run and package the programs (scripts/run.sh)
#   test    what scripts/test.sh needs beyond build: the test suites, the real
#           X display, the package checks, the fuzzers, the format check, the
#           Windows build under Wine
#   extras  what scripts/bench.sh, tools/pictures/screenshot.sh and
#           tools/pictures/render-pictures.sh need beyond build
set -euo pipefail

build=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # loaded at run time: the display plugins and Qt's own French texts
  qt6-qpa-plugins qt6-translations-l10n
  # the window's Tahoma, and the font lookup
  fonts-wine fontconfig
  # the Debian package: CPack's dependency computation, Debian's hardening flags
  # (dpkg-buildflags), the man pages made from the programs' help (help2man, in
  # French: the locale sources of locales), and where bash completions go
  # (bash-completion's pkg-config file) and user units go (systemd's)
  dpkg-dev file help2man locales bash-completion systemd
  # carlune-check reading the operator's ZIP archives and gzip'd files
  libzip-dev zlib1g-dev
)
test=(
  libgtest-dev googletest libbenchmark-dev python3
  # a private X display (tests/support/with-display.sh) and what drives the program on it
  xvfb openbox x11-utils xdotool xclip imagemagick
  # the accessibility bus (tests/support/with-accessibility-bus.sh) and a screen reader's view
  at-spi2-core libglib2.0-bin python3-pyatspi gir1.2-atspi-2.0 dbus dbus-x11
  # a real screen reader (e2e.screenreader): Orca speaking through
  # speech-dispatcher and espeak-ng, into ALSA's null sink
  orca speech-dispatcher speech-dispatcher-espeak-ng speech-dispatcher-audio-plugins espeak-ng
  python3-speechd libasound2
  # carlune-check's SVG charts, rendered
  librsvg2-bin
  # the validators of the desktop entry and the AppStream metainfo
  desktop-file-utils appstream
  # the Debian package's checks: lintian, hardening-check (devscripts), the man
  # pages rendered (man -l), the user units checked (systemd-analyze, in systemd)
  lintian devscripts man-db
  # the fuzzers
  clang libclang-rt-14-dev
  # the sources' layout, checked against .clang-format (scripts/check-format.sh)
  clang-format
  # an encrypted ZIP for the history tests (Python's zipfile cannot write one)
  zip
  # the core built for Windows and run under Wine, with zlib for its libzip
  g++-mingw-w64-x86-64-posix wine wine64 libz-mingw-w64-dev
  # Qt for Windows built from Debian's source (scripts/build-qt-windows.sh), and
  # the Windows installer
  dpkg-dev perl nsis
)
extras=(
  libbenchmark-dev python3 time
  xvfb openbox x11-utils xdotool imagemagick
  librsvg2-bin
)

if (($# == 0)); then
  echo "Usage: $0 GROUP... (build, test, extras)" >&2
  exit 1
fi
packages=()
for group in "$@"; do
  case $group in
    build) packages+=("${build[@]}") ;;
    test) packages+=("${test[@]}") ;;
    extras) packages+=("${extras[@]}") ;;
    *) echo "$0: unknown group '$group' (build, test, extras)" >&2; exit 1 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"

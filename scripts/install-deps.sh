#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test the
# project. Needs root (or sudo); does nothing that is already in place.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config dpkg-dev file
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  # tests, fuzzing and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev valgrind
  # a real X display for end-to-end tests and screenshots
  python3
  xvfb xauth openbox xdotool xclip x11-utils imagemagick
  fonts-wine fontconfig
  # the accessibility bus and a screen reader's view of the window, for the accessibility tests
  dbus dbus-x11 at-spi2-core libglib2.0-bin python3-pyatspi gir1.2-atspi-2.0
  # measurements, pictures and packaging checks
  hyperfine time librsvg2-bin desktop-file-utils appstream
)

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

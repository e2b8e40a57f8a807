#!/usr/bin/env bash
# Renders the PNG pictures and icons from their SVG sources. The PNGs are kept in
# the repository so that building needs no SVG renderer; run this after editing an SVG.
set -euo pipefail
cd "$(dirname "$0")/../resources"

# render SOURCE WIDTH HEIGHT OUTPUT
render() {
  rsvg-convert --width "$2" --height "$3" --output "$4" "$1"
}

render pictures/clover.svg 34 33 pictures/clover.png
render pictures/coins.svg 48 48 pictures/coins.png
render pictures/magnifier.svg 16 16 pictures/magnifier.png
# The scalable drawing blurs at 16 pixels; that size has its own pixel-aligned drawing.
render icons/carlune-16.svg 16 16 icons/carlune-16.png
render icons/carlune.svg 32 32 icons/carlune-32.png
render icons/carlune.svg 48 48 icons/carlune-48.png

#!/bin/sh
# Rasterises the race tutorial's hand and press ring (SVG beside this script) into
# assets/Sprites/Tutorial/. Needs rsvg-convert (Debian: librsvg2-bin).
# Run: tools/tutorial-content/make_tutorial_sprites.sh
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/Sprites/Tutorial"
mkdir -p "$out"
for name in Hand Ring; do
  rsvg-convert "$here/$name.svg" -o "$out/$name.png"
done
echo "tutorial sprites written to $out"

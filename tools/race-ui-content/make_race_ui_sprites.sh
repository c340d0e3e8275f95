#!/bin/sh
# Rasterises the race screen's sprites (SVG beside this script) into assets/Sprites/Race/: the
# tutorial's hand and press ring, the progress bar's runner mark and a rounded bar.
# Needs rsvg-convert (Debian: librsvg2-bin). Run: tools/race-ui-content/make_race_ui_sprites.sh
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/Sprites/Race"
mkdir -p "$out"
for name in Hand Ring Dot Pill; do
  rsvg-convert "$here/$name.svg" -o "$out/$name.png"
done
# The rounded ends stay round however long the bar is drawn.
printf '{"border": [19, 19, 19, 19]}\n' > "$out/Pill.sprite.json"
echo "race sprites written to $out"

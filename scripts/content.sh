#!/usr/bin/env bash
# Regenerates generated content into assets/ (the results are committed, so neither the build
# nor the tests need these tools). Usage: scripts/content.sh [audio]
#   audio  the music (composed as MIDI in tools/music-synth/midi, rendered with fluidsynth and a
#          General MIDI bank, -16 LUFS Ogg loops) and the synthesised sound effects
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-audio}"
case "$what" in
  audio)
    scripts/install-deps.sh --content
    cmake --preset release >/dev/null
    cmake --build build/release --target zel-music-synth -j 4
    build/release/tools/music-synth/zel-music-synth --music --effects --assets assets \
      --midi tools/music-synth/midi
    ;;
  *)
    echo "usage: scripts/content.sh [audio]" >&2
    exit 2
    ;;
esac

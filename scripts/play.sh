#!/usr/bin/env bash
# Sets up, builds and plays: a window where there is a display, headless autoplay where there is
# none. Extra arguments go to the game (for example --race 3 or --size 720x1280).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The whole game: boot, main screen, races, results, shop; closing the window ends it.
  exec build/release/app/zel "$@"
else
  echo "No display: the autopilot plays three campaign races headless (one JSON line per race)."
  exec build/release/app/zel --headless --fast --autoplay --races 3 "$@"
fi

#!/bin/sh
# The frame benchmark: a fixed race moment at 540x960 against the fill floor, in one run.
# Under Xvfb when it is installed (a display like a player's), else SDL's offscreen driver.
# Usage: bench/run-frame-bench.sh [BUILD_DIR] [FRAMES]   (LP_NUM_THREADS sets llvmpipe's threads)
set -eu
build=${1:-build/release}
frames=${2:-300}
bin="$build/bench/game/bench_race_frame"
[ -x "$bin" ] || { echo "no $bin: build the bench_race_frame target first" >&2; exit 2; }
if command -v Xvfb >/dev/null 2>&1 && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  fifo=$(mktemp -u) && mkfifo "$fifo"
  Xvfb -screen 0 1280x1024x24 -nolisten tcp -displayfd 1 >"$fifo" 2>/dev/null &
  xvfb=$!
  read -r display <"$fifo"
  rm -f "$fifo"
  trap 'kill $xvfb 2>/dev/null' EXIT
  DISPLAY=":$display" "$bin" "$frames"
else
  SDL_VIDEODRIVER=offscreen "$bin" "$frames"
fi

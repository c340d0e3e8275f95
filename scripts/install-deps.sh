#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the game need. Safe to run again.
set -euo pipefail
PACKAGES=(
  g++ make ninja-build cmake pkg-config ccache
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev libopenal-dev libfreetype-dev libstb-dev
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev libfmt-dev libcli11-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core
  librsvg2-bin help2man dpkg-dev desktop-file-utils
  python3-matplotlib
  libxxhash-dev
)
# Only the content step (scripts/content.sh) renders music: CI does without these.
if [ "${1:-}" = "--content" ]; then
  PACKAGES+=(fluidsynth fluid-soundfont-gm vorbis-tools)
fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "All packages are installed."
  exit 0
fi
cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo apt-get update
  sudo DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
else
  echo "Missing packages. Run as root:"
  echo "  apt-get update && ${cmd[*]}"
  exit 1
fi

#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays one headless race with the installed program,
# from a folder far from the source tree, to show that it finds its own content.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log"

for f in bin/zel lib/zel/libzel_video.so share/zel/assets/Configs/ResourceEx.json share/zel/assets/Configs/Config.json \
         share/applications/zel.desktop share/icons/hicolor/scalable/apps/zel.svg; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
if command -v rsvg-convert >/dev/null; then
  [ -s "$prefix/share/icons/hicolor/48x48/apps/zel.png" ] || { echo "no 48x48 icon"; exit 1; }
fi
if command -v help2man >/dev/null; then
  grep -q 'headless' "$prefix/share/man/man6/zel.6" || { echo "manual page lacks the flags"; exit 1; }
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/zel.desktop"
fi

# SDL, libcurl and OpenAL are opened on first use, not linked: a headless start maps none.
if ldd "$prefix/bin/zel" | grep -Eq 'libSDL2|libcurl|libopenal'; then
  echo "the installed game links SDL, libcurl or OpenAL at start:"; ldd "$prefix/bin/zel"; exit 1
fi

"$prefix/bin/zel" --version | grep -Eq '^zel [0-9]+\.[0-9]+\.[0-9]+ \(build [0-9a-f]+' ||
  { echo "--version does not report the version and build"; exit 1; }

cd /
out="$(env -u ZEL_ASSETS -u ZEL_GENERATED_ASSETS "$prefix/bin/zel" --headless --fast --race 1 \
        --autoplay --seed 3 --data-dir "$work/data" 2>"$work/stderr.log")" ||
  { echo "the installed game failed:"; tail -20 "$work/stderr.log"; exit 1; }
echo "$out" | grep -q '"level":1' || { echo "no race result from the installed game: $out"; exit 1; }
echo "installed game raced: $out"

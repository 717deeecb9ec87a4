#!/bin/sh
# Renders every unit kind in every state its renderer shows into one PNG:
#   scripts/unit_gallery.sh [OUT.png] [BUILD_DIR]
# (default build/release/unit_gallery.png from build/release).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build/release}
out=${1:-$build/unit_gallery.png}
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  "$build/app/trenchwork" --headless --settings :memory: --scene UnitGalleryScene --frames 92 --screenshot "90:$out"
echo "$out"

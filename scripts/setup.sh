#!/usr/bin/env bash
# Installs the Debian packages the build needs. Idempotent and quiet:
# apt-get update runs only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  nlohmann-json3-dev libsqlite3-dev libcpp-httplib-dev libssl-dev libasio-dev
  libtweeny-dev libimgui-dev libstb-dev libenet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 clang-format clang-tidy
  sqlite3  # the save-problem scenario's refused writes and scripts/battle_hashes.sh
  xvfb  # a virtual display for the window benchmark; tests need none
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

#!/usr/bin/env bash
# Configures and builds one configuration: release (default) or sanitize.
set -euo pipefail
cd "$(dirname "$0")/.."
config=${1:-release}
case "$config" in
  release)  type=RelWithDebInfo; extra=() ;;
  sanitize) type=Debug; extra=(-DTW_SANITIZE=ON) ;;
  *) echo "unknown configuration: $config (release|sanitize)" >&2; exit 2 ;;
esac
dir=build/$config
if [[ ! -f $dir/build.ninja ]]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=$type "${extra[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)"

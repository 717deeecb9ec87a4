#!/usr/bin/env bash
# Configures and builds one configuration: release (default) or sanitize,
# with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
config=${1:-release}
case "$config" in
  release)  type=RelWithDebInfo; extra=() ;;
  sanitize) type=Debug; extra=(-DTW_SANITIZE=ON) ;;
  *) echo "unknown configuration: $config (release|sanitize)" >&2; exit 2 ;;
esac
dir=build/$config
# Warnings are errors in our own builds (a plain CMake build only shows them).
if [[ ! -f $dir/build.ninja ]] || ! grep -q '^TW_WERROR:BOOL=ON$' "$dir/CMakeCache.txt"; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=$type -DTW_WERROR=ON "${extra[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "${TW_JOBS:-$(nproc)}"

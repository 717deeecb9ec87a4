#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite, in the release and the
# sanitize (ASan + UBSan) configurations, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
configs=(${TW_CONFIGS:-release sanitize})
for c in "${configs[@]}"; do
  echo "== $c"
  scripts/build.sh "$c"
  ctest --test-dir "build/$c" --output-on-failure -j "${TW_JOBS:-$(nproc)}" --timeout 600
done

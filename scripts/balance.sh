#!/usr/bin/env bash
# Headless battles with scripted players over several seeds, as a table:
#   scripts/balance.sh [--seeds 1,...,8] [--cadences 4,6,8] [--only m1,m90] [--jobs 4] [--game PATH]
# Builds the release configuration first when the game is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ ! -x "$root/build/release/app/trenchwork" ]]; then "$root/scripts/build.sh" release; fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
exec python3 "$root/scripts/balance.py" "$@"

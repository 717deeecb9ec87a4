#!/usr/bin/env bash
# Plays four scripted battles headless and prints each one's state hash and
# result: mission 1 won by a returning player, mission 1 lost by a veteran who
# sends nobody, the battle behind the main menu, and a boss battle. A change
# that should not change how battles play leaves all four lines as they were:
#   scripts/battle_hashes.sh > before.txt; ...; scripts/battle_hashes.sh | diff before.txt -
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${TW_EXE:-build/release/app/trenchwork}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

settings() {  # settings() FILE KEY=VALUE...
  local db=$1; shift
  rm -f "$db" "$db-wal" "$db-shm"
  sqlite3 "$db" "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
  for kv in "$@"; do sqlite3 "$db" "INSERT INTO settings VALUES('${kv%%=*}', ${kv#*=});"; done
}

play() {  # play() NAME SEED SCRIPT [KEY=VALUE...]
  local name=$1 seed=$2 script=$3; shift 3
  settings "$work/$name.db" "$@"
  "$exe" --headless --seed "$seed" --settings "$work/$name.db" --script "$script" \
    --summary "$work/$name.json" >/dev/null 2>&1 || true
  python3 - "$name" "$work/$name.json" <<'EOF'
import json, sys
name, path = sys.argv[1], sys.argv[2]
try:
    s = json.load(open(path))
except Exception:
    print(f"{name}: no summary"); sys.exit(0)
b = s["battles"][-1] if s.get("battles") else {}
print(f"{name}: {s.get('state_hash')} {b.get('type')} {b.get('mission')} {b.get('result')} "
      f"morale {b.get('morale_user')}/{b.get('morale_enemy')} seconds {b.get('seconds')}")
EOF
}

deploys() {  # deploys() START -> a rifle squad every 8 s, lanes in turn
  for i in $(seq 0 59); do echo "{\"t\": $(( $1 + 8 * i )), \"do\": \"deploy\", \"unit\": 56, \"lane\": $(( i % 3 ))}"; done
}

{ echo '{"t": 10, "do": "mission", "id": 1}'; deploys 18; echo '{"t": 600, "do": "quit"}'; } > "$work/won.jsonl"
play won 7 "$work/won.jsonl" campaign_wins=1

printf '{"t": 12, "do": "mission", "id": 1}\n{"t": 2400, "do": "quit"}\n' > "$work/idle.jsonl"
play idle 7 "$work/idle.jsonl" campaign_wins=40 xp=1000000

echo '{"t": 600, "do": "quit"}' > "$work/menu.jsonl"
play menu 3 "$work/menu.jsonl" campaign_wins=3

{ echo "{\"t\": 10, \"do\": \"boss\", \"id\": ${TW_BOSS:-3101}}"; deploys 18; echo '{"t": 900, "do": "quit"}'; } > "$work/boss.jsonl"
play boss 7 "$work/boss.jsonl" campaign_wins=30 xp=200000

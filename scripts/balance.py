#!/usr/bin/env python3
"""Plays headless battles with scripted players and prints what happened in each.

    python3 scripts/balance.py [--game PATH] [--seeds 1,...,8] [--cadences 4,6,8] [--only m1,m90] [--jobs 4]

Each scenario is a stored player (wins, experience, unit levels) and a script: a
steady player deploys the squads of its deck in turn, lanes 0, 1, 2 in turn, each
`cadence` seconds after the last or, when courage is short, as soon as the
battle's courage allows (the script counts courage as the battle does); an idle
one sends nobody. Every steady
scenario is played for every seed and cadence, the idle one for every seed. The
table shows the result, the battle's length, kills per side, whether the battle
was contested (both sides deployed and the loser killed at least a fifth of what
the winner killed; a side that deployed and never fired is named), flanks, shots
and hits per side, how much morale kills and flanks moved (both sides added) and
the deployments per side; a last table counts the victories, the contested
battles and the battles with a silent side per scenario. Standard library only.
"""
import argparse
import concurrent.futures
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_GAME = os.path.join(ROOT, "build", "release", "app", "trenchwork")
DEFAULT_CONFIG = os.path.join(ROOT, "assets", "config", "config.json")
# When the battle's courage starts counting, in script time: the first mission
# starts by itself, a chosen one loads after the script asks for it at 12 s.
FIRST_MISSION_START, CHOSEN_MISSION_START = 12.63, 16.2

COURAGE = 151
RIFLEMAN, OFFICER, MG, FLAMETHROWER, ASSAULT, SMG, BAZOOKA, SHERMAN = 56, 57, 59, 60, 705, 696, 252, 263
LATE_DECK = [RIFLEMAN, MG, OFFICER, BAZOOKA, SMG, FLAMETHROWER]


def load_config(path):
    """Unit and resource records by id from the configuration content (other groups
    reuse ids)."""
    records = {}

    def walk(group, keep):
        for it in group.get("items", []):
            if keep:
                records.setdefault(it["id"], it["data"])
        for sub in group.get("subgroups", []):
            for name, g in sub.items():
                walk(g, keep or name in ("SCENE_ITEMS", "RESOURCE_ITEMS"))
    with open(path) as f:
        for g in json.load(f)["groups"]:
            for root in g.values():
                walk(root, False)
    return records


class Courage:
    """The player's courage as the battle keeps it: 400 at the start, refilled at once
    and then every production time by the courage resource's rate, up to its maximum."""

    def __init__(self, records, start):
        c = records[COURAGE]["C"]
        self.rate, self.period, self.cap = c["pr"], c["pdt"], c["mx"]
        self.next, self.points = start, 400

    def pay_at(self, t, amount):
        """Pays `amount` at the first time from t on that it can; returns that time."""
        while self.next <= t:
            self.points = min(self.cap, self.points + self.rate)
            self.next += self.period
        while self.points < amount:
            if self.rate <= 0 or amount > self.cap:
                return float("inf")
            t = self.next
            self.points = min(self.cap, self.points + self.rate)
            self.next += self.period
        self.points -= amount
        return t


def steady(units, every, records, battle_start, start=14.0, until=900.0):
    """Deploy the units in turn, lanes 0, 1, 2 in turn: the next one `every` seconds
    after the last, or as soon as there is courage for it."""
    courage = Courage(records, battle_start)
    lines, t, i = [], start, 0
    while t < until:
        unit = units[i % len(units)]
        price = records[unit]["C"].get("c", {}).get(str(COURAGE), 0)
        paid = courage.pay_at(t, price)
        t = paid + 0.05 if paid > t else t  # just after the refill it waited for
        if t >= until:
            break
        lines.append({"t": round(t, 2), "do": "deploy", "unit": unit, "lane": i % 3})
        t += every
        i += 1
    return lines


def levels(level, units=(RIFLEMAN, OFFICER, MG, FLAMETHROWER, ASSAULT, SMG, BAZOOKA)):
    """A player who upgraded the deck's units to `level`."""
    return {"item_level_%d" % u: level for u in units}


# Mission 1 as a player meets it after the introduction lesson (the lesson holds the
# opponent back until the player has sent a squad on from its trench).
PAST_INTRO = {"tutorial_112": 1}

# name, stored settings, what starts the battle (None: the first mission starts by
# itself), the deck (None: an idle player), quit time
SCENARIOS = [
    # Riflemen with an officer every fourth squad.
    ("m1 steady", PAST_INTRO, {"do": "mission", "id": 1}, [RIFLEMAN, RIFLEMAN, RIFLEMAN, OFFICER], 900),
    # Mission 1's opponent acts every 25 s: an idle player can hold out for a quarter of an hour.
    ("m1 idle", PAST_INTRO, {"do": "mission", "id": 1}, None, 1800),
    # Early and middle missions as a player meets them: the wins before, the experience
    # their rewards gave (so the rank, which decides what the opponent may send too), and
    # the units that rank unlocks, a level up now and then.
    ("m2 steady", dict(PAST_INTRO, campaign_wins=1, xp=10, tutorial_117=1), {"do": "mission", "id": 2},
     [RIFLEMAN, RIFLEMAN, RIFLEMAN, OFFICER], 900),
    ("m3 steady", dict(levels(1), campaign_wins=2, xp=30, tutorial_118=1), {"do": "mission", "id": 3},
     [RIFLEMAN, OFFICER], 900),
    ("m10 steady", dict(levels(2), campaign_wins=9, xp=110), {"do": "mission", "id": 10}, [RIFLEMAN, MG, OFFICER],
     900),
    ("m28 steady", dict(levels(3), campaign_wins=27, xp=450), {"do": "mission", "id": 28},
     [RIFLEMAN, MG, OFFICER, FLAMETHROWER], 900),
    ("m50 steady", dict(levels(4), campaign_wins=49, xp=1090), {"do": "mission", "id": 50},
     [RIFLEMAN, MG, OFFICER, FLAMETHROWER, ASSAULT, BAZOOKA], 900),
    ("m90 steady", dict(levels(6), campaign_wins=89, xp=20000), {"do": "mission", "id": 90}, LATE_DECK, 900),
    ("m97 steady", dict(levels(7), campaign_wins=96, dday_wins=96, xp=20000), {"do": "mission", "id": 97},
     LATE_DECK, 900),
    ("m129 steady", dict(levels(8), campaign_wins=96, dday_wins=128, somme_wins=128, xp=30000),
     {"do": "mission", "id": 129}, LATE_DECK, 900),
    # A player who sends nobody loses everywhere.
    ("m10 idle", dict(levels(2), campaign_wins=9, xp=110), {"do": "mission", "id": 10}, None, 900),
    ("m50 idle", dict(levels(4), campaign_wins=49, xp=1090), {"do": "mission", "id": 50}, None, 900),
    ("m90 idle", dict(levels(6), campaign_wins=89, xp=20000), {"do": "mission", "id": 90}, None, 900),
    ("boss 3101 steady", dict(levels(3), campaign_wins=20, xp=5000), {"do": "boss", "id": 3101},
     [RIFLEMAN, MG, FLAMETHROWER, RIFLEMAN], 900),
]


def contested(b):
    """Whether a decided battle in which both sides deployed was fought out: the
    losing side killed at least a fifth of what the winning side killed. None when
    it does not apply (undecided, or a side that sent nobody)."""
    if b["result"] not in ("victory", "defeat") or not b["deploys_by_user"] or not b["deploys_by_enemy"]:
        return None
    won, lost = ("user", "enemy") if b["result"] == "victory" else ("enemy", "user")
    return 5 * b["kills_by_" + lost] >= b["kills_by_" + won]


def write_settings(path, values):
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value)")
    for k, v in values.items():
        db.execute("INSERT OR REPLACE INTO settings(key, value) VALUES(?, ?)", (k, v))
    db.commit()
    db.close()


def run(game, records, scenario, seed, cadence, work):
    name, values, start, deck, quit_at = scenario
    tag = "%s_%d_%s" % (name.replace(" ", "_"), seed, cadence)
    settings = os.path.join(work, tag + ".db")
    write_settings(settings, values)
    script = os.path.join(work, tag + ".jsonl")
    lines = []
    offset = 0.0
    if start is not None:
        lines.append(dict(start, t=12))
        offset = 12.0
    player = steady(deck, cadence, records, (CHOSEN_MISSION_START if start else FIRST_MISSION_START) - offset) \
        if deck else []
    lines += [dict(line, t=line["t"] + offset) for line in player]
    lines.append({"t": quit_at + offset, "do": "quit"})
    lines.sort(key=lambda l: l["t"])
    with open(script, "w") as f:
        for line in lines:
            f.write(json.dumps(line) + "\n")
    summary = os.path.join(work, tag + ".json")
    log = subprocess.run([game, "--headless", "--seed", str(seed), "--settings", settings, "--script", script,
                          "--summary", summary], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True, errors="replace")
    if log.returncode != 0:
        sys.exit("%s, seed %d: the game exited %d:\n%s" % (name, seed, log.returncode, log.stderr[-2000:]))
    log = log.stderr
    refused = sum(": refused:" in line for line in log.splitlines())
    if refused:
        print("%s, seed %d: %d deployments refused (is the courage count off?)" % (name, seed, refused),
              file=sys.stderr)
    with open(summary) as f:
        out = json.load(f)
    battles = [b for b in out["battles"] if b["type"] != "menu"]
    return battles[-1] if battles else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=DEFAULT_GAME)
    ap.add_argument("--config", default=DEFAULT_CONFIG, help="the content the game was built with")
    ap.add_argument("--seeds", default="1,2,3,4,5,6,7,8")
    ap.add_argument("--cadences", default="4,6,8", help="least seconds between a steady player's deployments")
    ap.add_argument("--only", default="", help="scenarios by name or first word, comma-separated (m1,m90)")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    records = load_config(args.config)
    seeds = [int(s) for s in args.seeds.split(",") if s]
    cadences = [float(c) for c in args.cadences.split(",") if c]
    runs = []
    for scenario in SCENARIOS:
        wanted = [w.strip() for w in args.only.split(",") if w.strip()]
        if wanted and scenario[0] not in wanted and scenario[0].split()[0] not in wanted:
            continue
        for cadence in (cadences if scenario[3] else [None]):
            for seed in seeds:
                runs.append((scenario, seed, cadence))
    header = ("scenario", "every", "seed", "result", "time", "kills u/e", "contested", "flanks u/e", "shots u/e",
              "hits u/e", "morale kills", "morale flanks", "deploys u/e")
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join("---" for _ in header) + "|")
    wins, contests, silents = {}, {}, {}
    with tempfile.TemporaryDirectory() as work, \
            concurrent.futures.ThreadPoolExecutor(max_workers=max(1, min(args.jobs, 4))) as pool:
        futures = [pool.submit(run, args.game, records, s, seed, c, work) for s, seed, c in runs]
        for (scenario, seed, cadence), fut in zip(runs, futures):
            b = fut.result()
            every = "-" if cadence is None else "%g s" % cadence
            key = (scenario[0], every)
            won, played = wins.get(key, (0, 0))
            if not b:
                print("| %s | %s | %d | no battle |" % (scenario[0], every, seed))
                wins[key] = (won, played + 1)
                continue
            wins[key] = (won + (b["result"] == "victory"), played + 1)
            c = contested(b)
            if c is not None:
                n, total = contests.get(key, (0, 0))
                contests[key] = (n + c, total + 1)
            # Only where both sides sent someone: an idle player's opponent has nobody to shoot.
            silent = [side for side in ("user", "enemy") if b["deploys_by_user"] and b["deploys_by_enemy"]
                      and b["shots_by_" + side] == 0]
            if silent:
                silents[key] = silents.get(key, 0) + 1
            m, s = divmod(int(b["seconds"]), 60)
            row = (scenario[0], every, str(seed), b["result"], "%d:%02d" % (m, s),
                   "%d/%d" % (b["kills_by_user"], b["kills_by_enemy"]),
                   "-" if c is None else ("yes" if c else "no") + (" (%s silent)" % "/".join(silent) if silent else ""),
                   "%d/%d" % (b["flanks_by_user"], b["flanks_by_enemy"]),
                   "%d/%d" % (b["shots_by_user"], b["shots_by_enemy"]),
                   "%d/%d" % (b["hits_by_user"], b["hits_by_enemy"]),
                   str(b["morale_moved_by_kills"]), str(b["morale_moved_by_flanks"]),
                   "%d/%d" % (b["deploys_by_user"], b["deploys_by_enemy"]))
            print("| " + " | ".join(row) + " |")
            sys.stdout.flush()
    print()
    print("| scenario | every | victories | contested | a deploying side never fired |")
    print("|---|---|---|---|---|")
    for key, (won, played) in wins.items():
        n, total = contests.get(key, (0, 0))
        print("| %s | %s | %d/%d | %s | %d |" % (key[0], key[1], won, played,
                                              "%d/%d" % (n, total) if total else "-", silents.get(key, 0)))


if __name__ == "__main__":
    main()

#!/usr/bin/env bash
# Plays every kind the player can field (units, strikes, boosters, specials) and
# every boss, as the enemy, in short headless battles on the shipped content over
# a few seeds, and prints one row per kind from the summaries' `by_kind`:
#   scripts/arsenal.sh [--seeds 1,2,3] [--only 60,549,226] [--jobs 4] [--seconds 90] [--game PATH] [--keep DIR]
# Builds the release configuration first when the game is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ ! -x "$root/build/release/app/trenchwork" ]]; then "$root/scripts/build.sh" release; fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
exec python3 - "$root" "$@" <<'PY'
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from balance import write_settings  # noqa: E402  (the same settings file as balance.sh writes)
RIFLEMAN, OFFICER = 56, 57
MISSION_ASKED, BATTLE_START = 10, 14.5   # script time: the mission is asked for, the battle runs
STAGE_LEFT, APPROACH, TRENCH_STEP, ENEMY_SEAT = -8.8, 3, 4.2, 1.2  # the campaign stage's lanes
BOSS_STAGE_TRENCHES = [-1.8, 2.4, 6.6]  # the boss stage's trench line

# kind -> how it is fielded:
#   how: "deploy" (a lane tap, or a drop at x for drag-and-drop kinds), "special" (the
#   overlay's special item, then its mode's tap at x), "booster", "grenade" (the squad's
#   grenade button), "boss" (a boss battle: the boss is the enemy)
#   at: where a drop or tap falls ("enemy": the enemy's last trench, "ahead": before the
#   player's first trench, on the way the enemy comes)
#   support: a squad deployed first (its soldiers show whether the kind hurts them)
#   rows: the by_kind entries that show the kind at work (id, side)
#   special: the summary's specials counter that shows its effect
GROUND = [56, 57, 59, 58, 60, 705, 252, 696, 74, 697, 255, 410, 408, 549, 707, 259, 695, 263, 295, 552]
KINDS = []
# Short-range squads and the heavy tanks are sent on from trench to trench, as a
# player does: a tap on the oldest squad on the field, then its move order; the
# others hold the first trench and fire from there.
# They fight on a field of two trenches, the enemy's garrisoned.
ADVANCE = {56, 57, 60, 705, 696, 697, 255, 408, 549, 252, 263, 295}
for k in GROUND:
    KINDS.append(dict(kind=k, how="deploy", lane=1, advance=k in ADVANCE, mission=2))
KINDS.append(dict(kind=709, how="deploy", unit=OFFICER, lane=1, advance=True, mission=2, rows=[(709, "user")],
                  note="the officer squad's grenadier"))
KINDS += [
    dict(kind=251, how="deploy", at="path", rage=3, support=RIFLEMAN, every=8),
    dict(kind=644, how="deploy", at="enemy", rage=4, support=RIFLEMAN, every=8),
    dict(kind=646, how="deploy", at="enemy", rage=9, support=RIFLEMAN, every=10),
    dict(kind=647, how="deploy", at="enemy", rage=10, support=RIFLEMAN, every=10),
    dict(kind=250, how="deploy", at="enemy", rage=6, support=RIFLEMAN, every=15),
    dict(kind=348, how="deploy", at="enemy", rage=8, support=RIFLEMAN, every=30, rows=[(348, "user"), (349, "user")],
         special="bomb"),
    dict(kind=66, how="deploy", rage=8, support=RIFLEMAN, every=20, special="gas_attacks_by_user"),
    dict(kind=68, how="deploy", rage=4, support=RIFLEMAN, every=20, special="masks_by_user"),
    dict(kind=297, how="deploy", rage=10, support=RIFLEMAN, every=30),
    dict(kind=211, how="deploy", rage=6, support=RIFLEMAN, every=30, special="money_boxes"),
    dict(kind=411, how="deploy", rage=18, support=RIFLEMAN, every=15),
    dict(kind=76, how="special", at="enemy", rage=10, support=OFFICER, every=12),
    dict(kind=141, how="special", at="enemy", rage=12, support=RIFLEMAN, every=12),
    dict(kind=264, how="grenade", support=None, every=21, mission=2, note="the squad grenade button"),
    dict(kind=106, how="booster", special="courage_added_by_booster"),
    dict(kind=107, how="booster", special="damage_shielded"),
    dict(kind=108, how="booster", special="damage_added_by_booster"),
    dict(kind=649, how="booster", special="reinforcement_squads"),
    dict(kind=650, how="booster", rows=[(648, "user")], special="support_strikes"),
    dict(kind=651, how="booster", special="heals_by_user"),
]
for boss, linked in ((3101, 226), (3102, 248), (3103, 553), (3104, 551), (3105, 628)):
    KINDS.append(dict(kind=linked, how="boss", boss=boss, rage=1, rows=[(linked, "enemy")], seconds=180))


def lane_trenches(mission):
    path = os.path.join(ROOT, "assets", "streaming", "missions", "mission_%02d.txt" % mission)
    with open(path) as f:
        lane0 = f.read().splitlines()[2]
    return [STAGE_LEFT + APPROACH + TRENCH_STEP * k for k in range(lane0.count("C"))]


def load_costs():
    """Courage costs of the unit records (0 for the kinds paid in rage)."""
    costs = {}

    def walk(group, keep):
        for it in group.get("items", []):
            if keep:
                c = it["data"].get("C", {}).get("c", {})
                costs.setdefault(it["id"], c.get("151", 0))
        for sub in group.get("subgroups", []):
            for name, g in sub.items():
                walk(g, keep or name == "SCENE_ITEMS")
    with open(os.path.join(ROOT, "assets", "config", "config.json")) as f:
        for g in json.load(f)["groups"]:
            for r in g.values():
                walk(r, False)
    return costs


COSTS = load_costs()


class Courage:
    """The player's courage as the battle keeps it: 400 at the start, 5 more every 0.5 s."""

    def __init__(self, start):
        self.time, self.points = start, 400.0

    def pay_at(self, t, amount):
        t = max(t, self.time)
        self.points = min(1500.0, self.points + 10 * (t - self.time))
        if self.points < amount:
            t += (amount - self.points) / 10
            self.points = amount
        self.time = t
        self.points -= amount
        return t


def script_for(spec, mission, seconds):
    t0 = BATTLE_START
    lines = []
    if spec["how"] == "boss":
        lines.append({"t": MISSION_ASKED, "do": "boss", "id": spec["boss"]})
        trenches = BOSS_STAGE_TRENCHES
    else:
        lines.append({"t": MISSION_ASKED, "do": "mission", "id": mission})
        trenches = lane_trenches(mission)
    # The enemy's last trench: its garrison stands at the near end, arrivals seat at the far end.
    enemy_x = trenches[-1] + ENEMY_SEAT / 2
    # The way the enemy's reinforcements come, short of their trench.
    seat_x = trenches[-1] + ENEMY_SEAT
    path_x = seat_x + 2.5
    at = {"enemy": enemy_x, "path": path_x}.get(spec.get("at"))
    end = t0 + seconds
    if spec.get("rage"):
        # Development runs fill the rage counter with a tap (+10 a tap).
        for n in range(12):
            lines.append({"t": t0 + 0.5, "do": "press", "name": "RagePointsResourcePanel"})
    if spec.get("support"):
        lines.append({"t": t0 + 1, "do": "deploy", "unit": spec["support"], "lane": 0})
    unit = spec.get("unit", spec["kind"])
    every = spec.get("every", 12)
    courage = Courage(t0 + 1)
    t = t0 + 2
    while t < end - 5:
        how = spec["how"]
        if how == "deploy" and COSTS.get(unit, 0) > 0:
            # Not before the battle's courage allows it (a refused squad would leave
            # the order below without a squad to give it to).
            t = courage.pay_at(t, COSTS[unit])
            if t >= end - 10:
                break
        if how == "deploy":
            line = {"t": t, "do": "deploy", "unit": unit, "lane": spec.get("lane", 0)}
            if at is not None:
                line["x"] = at
            lines.append(line)
            if spec.get("advance"):
                lines.append({"t": t + 8, "do": "press", "name": "SceneItemTapRegion"})
                lines.append({"t": t + 8.5, "do": "press", "path": "IntelPanel/UnitActionMoveButton"})
        elif how == "special":
            lines.append({"t": t, "do": "special", "id": unit})
            lines.append({"t": t + 1, "do": "special", "id": unit, "x": at, "lane": 0})
            lines.append({"t": t + 1.5, "do": "press", "name": "RagePointsResourcePanel"})
        elif how == "booster":
            # The booster while the squad holds its trench, then the squad is sent on.
            lines.append({"t": t, "do": "deploy", "unit": RIFLEMAN, "lane": 1})
            lines.append({"t": t + 8, "do": "booster", "id": unit})
            lines.append({"t": t + 16, "do": "press", "name": "SceneItemTapRegion"})
            lines.append({"t": t + 16.5, "do": "press", "path": "IntelPanel/UnitActionMoveButton"})
            every = 20
        elif how == "grenade":
            lines.append({"t": t, "do": "deploy", "unit": RIFLEMAN, "lane": 1})
            # The squad seats in its trench; a tap on a soldier selects it, then the grenade.
            lines.append({"t": t + 12, "do": "press", "name": "SceneItemTapRegion"})
            lines.append({"t": t + 12.5, "do": "press", "name": "UnitActionGranadeButton"})
        elif how == "boss":
            # Once the boss has rolled into the enemy's trench a rifle squad is sent
            # on into the trench before it, another holds the first, and strikes fall
            # on the boss (rage from the counter's tap).
            if abs(t - (t0 + 2)) < 1e-6:
                lines.append({"t": t, "do": "deploy", "unit": RIFLEMAN, "lane": 1})
                lines.append({"t": t + 20, "do": "deploy", "unit": RIFLEMAN, "lane": 1})
                lines.append({"t": t + 32, "do": "press", "name": "SceneItemTapRegion"})
                lines.append({"t": t + 32.5, "do": "press", "path": "IntelPanel/UnitActionMoveButton"})
            if t > t0 + 44:
                for k in range(2):
                    lines.append({"t": t + 1, "do": "press", "name": "RagePointsResourcePanel"})
                lines.append({"t": t + 1.5, "do": "deploy", "unit": 646, "lane": 1, "x": seat_x + 1})
                lines.append({"t": t + 2, "do": "deploy", "unit": 644, "lane": 1, "x": seat_x})
                lines.append({"t": t + 2.5, "do": "deploy", "unit": 644, "lane": 1, "x": seat_x + 0.5})
            every = 5
        t += every
    lines.append({"t": end, "do": "quit"})
    lines.sort(key=lambda l: l["t"])
    return lines


def run(game, spec, seed, seconds, work):
    tag = "%d_%d" % (spec["kind"], seed)
    settings = os.path.join(work, tag + ".db")
    for suffix in ("", "-wal", "-shm"):  # a fresh player every run
        if os.path.exists(settings + suffix):
            os.remove(settings + suffix)
    values = {"campaign_wins": 9, "xp": 300}
    if spec["how"] == "booster":
        values["booster_%d" % spec["kind"]] = 9
    write_settings(settings, values)
    script = os.path.join(work, tag + ".jsonl")
    with open(script, "w") as f:
        for line in script_for(spec, spec.get("mission", 10), spec.get("seconds", seconds)):
            f.write(json.dumps(line) + "\n")
    summary = os.path.join(work, tag + ".json")
    proc = subprocess.run([game, "--headless", "--env", "development", "--seed", str(seed), "--settings", settings,
                           "--script", script, "--summary", summary], stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, errors="replace")
    # A squad tap finds no squad once all of the kind's soldiers are dead (or its order
    # button goes as the squad falls), and the
    # overlay's buttons are gone once the battle is decided: the run ends there, and
    # its summary counts.
    cut = proc.returncode == 2 and "press: " in proc.stderr
    if proc.returncode != 0 and not cut:
        sys.exit("kind %d, seed %d: the game exited %d:\n%s" % (spec["kind"], seed, proc.returncode,
                                                               proc.stderr[-2000:]))
    with open(summary) as f:
        out = json.load(f)
    battles = [b for b in out["battles"] if b["type"] != "menu"]
    if not battles:
        return None
    battles[-1]["cut"] = cut
    return battles[-1]


FIELDS = ("deployed", "shots", "hits", "damage_dealt", "damage_to_own_side", "kills", "deaths")


def entry(battle, unit, side):
    kinds = battle.get("by_kind", {})
    for key in (str(unit), "%d/enemy" % unit):
        e = kinds.get(key)
        if e and e["side"] == side:
            return e
    return None


def main():
    ap = argparse.ArgumentParser(prog="arsenal.sh")
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "app", "trenchwork"))
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--only", default="", help="kinds by id, comma-separated")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--seconds", type=float, default=90, help="battle time of each run")
    ap.add_argument("--keep", default="", help="keep scripts and summaries in this folder")
    args = ap.parse_args(sys.argv[2:])
    only = {int(x) for x in args.only.split(",") if x.strip()}
    specs = [s for s in KINDS if not only or s["kind"] in only]
    seeds = [int(s) for s in args.seeds.split(",") if s.strip()]
    work = args.keep or tempfile.mkdtemp(prefix="arsenal_")
    os.makedirs(work, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, min(args.jobs, 4))) as pool:
        futures = {(s["kind"], seed): pool.submit(run, args.game, s, seed, args.seconds, work)
                   for s in specs for seed in seeds}
        results = {k: f.result() for k, f in futures.items()}
    header = ("kind", "side", "runs", "won", "cut") + FIELDS + ("special",)
    rows = []
    for s in specs:
        total = dict.fromkeys(FIELDS, 0)
        special, won, cut, side, bomb_enemy, bomb_own = 0, 0, 0, "user", 0, 0
        for seed in seeds:
            b = results[(s["kind"], seed)]
            if not b:
                continue
            won += b["result"] == "victory"
            cut += b["cut"]
            for unit, side in s.get("rows", [(s["kind"], "user")]):
                e = entry(b, unit, side)
                if e:
                    for f in FIELDS:
                        total[f] += e[f]
            name = s.get("special")
            if name == "bomb":
                # The spy's time bomb comes from the enemy's pool (its blasts hit both sides).
                for e in (entry(b, 349, "user"), entry(b, 349, "enemy")):
                    if e:
                        special += e["deployed"]
                        mine = e["side"] == "user"
                        bomb_enemy += e["damage_dealt"] if mine else e["damage_to_own_side"]
                        bomb_own += e["damage_to_own_side"] if mine else e["damage_dealt"]
            elif name:
                special += b["specials"].get(name, 0)
        label = "%d%s" % (s["kind"], " (" + s["note"] + ")" if s.get("note") else "")
        rows.append((label, side, str(len(seeds)), str(won), str(cut)) + tuple(str(total[f]) for f in FIELDS) +
                    ("%s %d" % (s["special"], special) +
                     (", its damage to the enemy %d, to the player %d" % (bomb_enemy, bomb_own)
                      if s.get("special") == "bomb" else "")
                     if s.get("special") else "",))
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    for r in [header] + rows:
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
    if not args.keep:
        print("(runs in %s)" % work, file=sys.stderr)


main()
PY

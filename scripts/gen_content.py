#!/usr/bin/env python3
"""Writes the game's configuration content: assets/config/config.json, the mission
lane files assets/streaming/missions/mission_NN.txt and assets/streaming/missionconfig.txt.

The output is committed; run this again after changing a table below:
    python3 scripts/gen_content.py [--out DIR]
(DIR defaults to the repository; a test compares a fresh run with the committed files).
Standard library only. The lane layouts use a fixed seed, so the output is stable.
"""
import json
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

COINS, COURAGE, RAGE, XP, FUEL, CASH = 148, 151, 152, 155, 257, 272
PRODUCTION_2X, SHIELD, ATTACK_2X, REINFORCEMENT, ARTILLERY_SUPPORT, MEDIC_KIT = 106, 107, 108, 649, 650, 651

# Campaign layout: one mission numbering for the three locations, eight missions a
# map page; twelve pages in the first location, four in D-Day, five in the Somme.
LOCATION_1_FIRST, LOCATION_1_LAST = 1, 96
DDAY_FIRST, DDAY_LAST = 97, 128
SOMME_FIRST, SOMME_LAST = 129, 168
MISSIONS_COUNT = SOMME_LAST
CUSTOM_MISSION = 692

# Lanes hold at most this many trenches; the stage template has at least as many.
MAX_TRENCHES_PER_LANE = 5
# Ground between two trenches: a trench is 2.2 long, so neighbouring stops lie 4.2
# apart. A squad stops at a trench's first waypoint and an enemy squad at its
# third, 1.2 further: riflemen (range 2.5) fight inside a trench, not across
# no-man's land, so a squad that walks into an enemy trench is not shot down on
# the way and the two fight it out, both in cover.
INNER_GAP = 2
# Ground before the first trench: a short approach for the player, the long one
# for the enemy. Walking troops hold a line GUARD_DISTANCE past their front trench,
# which from the first trench lies behind the player's start.
APPROACH = 3
GUARD_DISTANCE = -4.5


# The opponent's courage at a battle's start is 120 % of (the courage resource's
# initial count + 400): 850 makes it the courage maximum, 1500.
OPPONENT_COURAGE_BONUS = 850
# The opponent's wait before it sends the same unit again ("C" "pt"; the player's
# buttons wait "C" "ptn"): long for the units that kill from beyond a trench's reach,
# so that a late opponent does not line the field with them.
OPPONENT_PREPARE_TIMES = {58: 45, 707: 60, 74: 45, 410: 45, 552: 60}


def pairs(*kv):
    """A pair list from (id, amount) tuples."""
    return [{str(k): v} for k, v in kv]


def cost(resource, amount):
    return {str(resource): amount}


def item(item_id, name, **sections):
    return {"id": item_id, "name": name, "data": {k: v for k, v in sections.items() if v is not None}}


def group(items=None, subgroups=None):
    return {"items": items or [], "subgroups": [{name: g} for name, g in (subgroups or [])]}


def marked(text):
    return text.replace(" ", "%")


# ---------------------------------------------------------------- resources

def resources():
    def res(i, name, sprite, inc, mx, pr=0, pdt=0):
        return item(i, name.upper().replace(" ", "_"),
                    C={"n": marked(name), "spn": sprite, "inc": inc, "mx": mx, "pr": pr, "pdt": pdt})
    return [
        res(COINS, "Coins", "coin_icon", 500, 9999999),
        # Courage refills 5 points every 0.5 s up to 1500; the player's battle starts at
        # 400. Only the opponent reads the initial count: it starts with 120 % of it
        # + 400, a full purse, so that its costliest vehicles are within its means.
        res(COURAGE, "Courage", "courage_resource_thumb", OPPONENT_COURAGE_BONUS, 1500, 5, 0.5),
        # Rage comes from kills only.
        res(RAGE, "Rage", "rage_points_resource_thumb", 2, 40),
        res(XP, "Experience", "xp_icon", 0, 99999999),
        # Fuel: one unit every ten minutes up to a full tank of 20.
        res(FUEL, "Fuel", "fuel_icon", 20, 20, 1, 600),
        res(CASH, "Cash", "cash_icon", 10, 999999),
    ]


# ---------------------------------------------------------------- boosters

def boosters():
    def pack(i, name, desc, sprite, price, rank, seconds, event):
        return item(i, name.upper().replace(" ", "_"),
                    C={"n": marked(name), "dsc": marked(desc), "c": cost(CASH, price), "ur": rank,
                       "spn": sprite, "pt": seconds},
                    AN={"aen": event})
    packs = [
        pack(PRODUCTION_2X, "2x Production", "Courage refills twice as fast for a while", "booster_production_icon",
             4, 3, 30, "booster_production"),
        pack(SHIELD, "Shield", "Your soldiers take no damage for a while", "booster_shield_icon", 4, 5, 20,
             "booster_shield"),
        pack(ATTACK_2X, "2x Attack", "Your soldiers deal twice the damage for a while", "booster_attack_icon", 5, 7,
             20, "booster_attack"),
        pack(REINFORCEMENT, "Reinforcement", "Four free squads charge down the middle lane", "booster_reinforcement_icon",
             6, 1, 1, "booster_reinforcement"),
        pack(ARTILLERY_SUPPORT, "Artillery Support", "A barrage falls on the closest enemy line",
             "booster_artillery_icon", 6, 1, 1, "booster_artillery"),
        pack(MEDIC_KIT, "Medic Kit", "Heals your soldiers for eight seconds", "booster_medic_icon", 5, 1, 8,
             "booster_medic"),
    ]

    def levels(base_id, prefix):
        out = []
        for n in range(1, 11):
            out.append(item(base_id + n, "%s_%d" % (prefix, n), C={"c": cost(COINS, 150 * n * n)}))
        return out
    return packs, levels(1100, "ATTACK_LEVEL"), levels(1120, "PRODUCTION_LEVEL"), levels(1140, "SHIELD_LEVEL")


# ---------------------------------------------------------------- units

def unit(i, name, desc, *, c=None, hc=None, hr=None, gr=None, h=0, hmx=0, iv=0, iau=0, ist=0.0, gd=0.0,
         mrl=10, pt=4.0, ptn=4.0, ur=1, dak=1, iag=1, bc=1, dd=0, drffu=0, et=0.5,
         af=None, ar=0.0, armx=0.0, asnd=None, asv=1.0, atv=None, aaf=None, ip=0, lp=None, ato=0, hp=0, hpmx=0,
         hs=1.0, ht=0.2, ct=0.0, itr=0, ita=0, rh=0, sar=0.0, sars=0.0, iab=0, iabu=1, aen=None,
         iw=1, s=0.0, at=0, wat=0, si=None, npc=None, aair=None, sprite=None, sounds=None):
    code = name.lower().replace(" ", "_")
    snd = sounds or {}
    C = {"n": marked(name), "dsc": marked(desc)}
    if c:
        C["c"] = c
    if hc:
        C["hc"] = hc
    if hr:
        C["hr"] = hr
    if gr:
        C["gr"] = gr
    # Walking troops hold a line just past the next trench (trench stops lie 4.2
    # apart), so that a squad sent out of the front trench takes the next one and
    # the front moves on; from the first trench the enemy's line lies behind the
    # player's start (see APPROACH), so an undefended side is flanked.
    if gd == 0.0 and iw == 1 and s > 0:
        gd = GUARD_DISTANCE
    C.update({"h": h, "hmx": hmx, "iv": iv, "iau": iau, "ist": ist, "gd": gd,
              "ds": snd.get("drop", "deploy_1"), "ws": snd.get("walk", "walk"),
              "dds": snd.get("dead", "death_%d" % (1 + i % 3)),
              "mrl": mrl, "pt": pt, "ptn": ptn, "ur": ur, "dak": dak, "iag": iag, "bc": bc, "dd": dd,
              "drffu": drffu, "et": et})
    A = {"ar": ar, "armx": armx, "as": "rifle_shot" if asnd is None else asnd, "asv": asv, "ip": ip, "ato": ato, "hp": hp,
         "hpmx": hpmx, "hs": hs, "ht": ht, "ct": ct, "itr": itr, "ita": ita, "rh": rh, "sar": sar, "sars": sars}
    if af:
        A["af"] = af
    if atv:
        A["atv"] = atv
    if aaf:
        A["aaf"] = aaf
    if lp:
        A["lp"] = {str(lp): 1}
    sections = {"C": C, "A": A, "AB": {"iab": iab, "iabu": iabu}, "W": {"iw": iw, "s": s, "at": at, "wat": wat},
                "R": {"psn": sprite or code, "ss": 1, "th": "thumb_" + code, "rp": 1, "invos": 1}}
    if aen:
        sections["AN"] = {"aen": aen}
    if si:
        sections["SI"] = si
    if npc:
        sections["NPC"] = npc
    if aair:
        sections["AAIR"] = aair
    return item(i, code.upper(), **sections)


def area(reach):
    """The splash radius of a weapon that hits everything in its range at once: the
    damage falls off with the distance from the attacker (clamp01(1 - d / radius)),
    so the radius lies beyond the range and a target at the longest reach still
    takes a third of a hit."""
    return round(1.5 * reach, 2)


VEHICLES = (259, 263, 295, 695, 552)
ANTI_VEHICLE = pairs(*[(v, 1) for v in VEHICLES])


def npc(rank, prbl=0.5, limit=-1, pt=8.0):
    # The opponent's upgrade of a unit grows with the player's wins in the first location.
    return {"pt": pt, "l": limit, "prbl": prbl, "ur": rank,
            "uu": pairs((2001, 10), (2002, 20), (2003, 30), (2004, 45), (2005, 60))}


def infantry():
    g = lambda rage: pairs((RAGE, rage))
    return [
        unit(56, "Rifleman", "The backbone of the army. Cheap and steady.", c=cost(COURAGE, 100), gr=g(1),
             h=45, hmx=90, hp=6, hpmx=12, ar=2.5, armx=3.5, hs=1.2, s=0.5, bc=4, ur=1, ist=2, ptn=4,
             af="muzzle_flash", npc=npc(1, 1.0)),
        unit(57, "Officer", "Leads a squad and calls in artillery.", c=cost(COURAGE, 180), gr=g(2),
             h=60, hmx=120, hp=7, hpmx=14, ar=2.5, armx=3.5, hs=1.2, s=0.5, bc=3, ur=1, ist=2, ptn=6,
             af="muzzle_flash", npc=npc(2, 0.5)),
        unit(709, "Officer Granader", "An officer who throws grenades at the enemy trench.", gr=g(2),
             h=40, hmx=80, hp=18, hpmx=36, ar=4, armx=5, hs=2.0, sar=area(5), s=0.5, ur=2, ist=2, asnd="grenade"),
        unit(59, "MG", "Heavy machine gun. Holds a trench against waves of infantry.", c=cost(COURAGE, 250),
             hc=cost(COINS, 250), hr=pairs((XP, 10)), gr=g(2), h=35, hmx=70, hp=4, hpmx=8, ar=6, armx=7,
             hs=0.25, ita=1, s=0.4, bc=2, ur=2, ist=2, ptn=8, asnd="mg_burst", af="muzzle_flash",
             npc=npc(2, 0.6)),
        unit(58, "Sniper", "Picks off soldiers from far away.", c=cost(COURAGE, 200), hc=cost(COINS, 400),
             hr=pairs((XP, 15)), gr=g(2), h=25, hmx=50, hp=14, hpmx=28, ar=10, armx=12, hs=4.5, s=0.45,
             ur=3, ist=2, ptn=10, asnd="sniper_shot", npc=npc(3, 0.3, 2)),
        unit(60, "Flamethrower", "Burns everything in a trench at close range.", c=cost(COURAGE, 220),
             hc=cost(COINS, 600), hr=pairs((XP, 20)), gr=g(2), h=45, hmx=90, hp=10, hpmx=20, ar=2.5,
             armx=3, hs=0.5, sar=area(3), s=0.45, bc=2, ur=4, ist=2, ptn=10, asnd="flamethrower", af="flame_fx",
             npc=npc(4, 0.4)),
        unit(705, "Assault Guy", "Fires while he runs.", c=cost(COURAGE, 160), hc=cost(COINS, 700),
             hr=pairs((XP, 20)), gr=g(1), h=35, hmx=70, hp=7, hpmx=14, ar=4, armx=5, hs=0.6, rh=1, s=0.6,
             bc=3, ur=5, ist=2, ptn=6, npc=npc(5, 0.6)),
        unit(252, "Bazooka Guy", "Knocks out vehicles.", c=cost(COURAGE, 260), hc=cost(COINS, 900),
             hr=pairs((XP, 25)), gr=g(2), h=35, hmx=70, hp=45, hpmx=90, ar=6, armx=7, hs=3.0, ip=1, lp=2401,
             sar=1.0, aaf=ANTI_VEHICLE, s=0.45, bc=2, ur=6, ist=2, ptn=12, asnd="tank_shot",
             npc=npc(6, 0.3)),
        # No health: nothing targets it and no blast sets it off; its end moves no morale.
        unit(251, "Mine", "Drag it onto the ground; it explodes under the first enemy that walks over it.",
             c=cost(RAGE, 3), gr=g(1), h=0, hmx=0, hp=60, hpmx=120, itr=1, ar=0.5, armx=0.5, sar=1.2, dd=1,
             drffu=1, si={"r": 8}, iw=0, iabu=0, iag=0, ur=6, ptn=6, mrl=0, ht=0, asnd="explosion",
             af="explosion_fx"),
        unit(696, "SMG Trooper", "Short range, a storm of bullets.", c=cost(COURAGE, 200), hc=cost(COINS, 1000),
             hr=pairs((XP, 25)), gr=g(1), h=35, hmx=70, hp=5, hpmx=10, ar=4, armx=5, hs=0.3, s=0.55, bc=3,
             ur=7, ist=2, ptn=7, asnd="mg_burst", npc=npc(7, 0.5)),
        unit(74, "Artillery Controller", "Spots targets for the guns far behind the line.", c=cost(COURAGE, 300),
             hc=cost(COINS, 1100), hr=pairs((XP, 30)), gr=g(2), h=30, hmx=60, hp=20, hpmx=40, ar=9, armx=10,
             hs=4.0, sar=area(10), s=0.45, ur=8, ist=2, ptn=14, asnd="explosion", npc=npc(8, 0.2, 2)),
        unit(697, "Trench Shotgun", "Clears a trench in a few blasts.", c=cost(COURAGE, 230), hc=cost(COINS, 1200),
             hr=pairs((XP, 30)), gr=g(2), h=40, hmx=80, hp=18, hpmx=36, ar=2.5, armx=3, hs=1.5, s=0.5, bc=2,
             ur=9, ist=2, ptn=9, asnd="rifle_shot", npc=npc(9, 0.4)),
        unit(255, "Stromtrooper", "Elite assault infantry in heavy gear.", c=cost(COURAGE, 350),
             hc=cost(COINS, 2000), hr=pairs((XP, 40)), gr=g(3), h=60, hmx=120, hp=10, hpmx=20, ar=4, armx=5,
             hs=0.8, s=0.55, bc=3, ur=12, ist=2, ptn=12, npc=npc(12, 0.4)),
        unit(410, "Mortar Infantry", "Lobs shells over the trenches.", c=cost(COURAGE, 300), hc=cost(COINS, 2500),
             hr=pairs((XP, 45)), gr=g(2), h=30, hmx=60, hp=16, hpmx=32, ar=10, armx=11, hs=5.0, ip=1, lp=2403,
             sar=1.2, s=0.4, ur=14, ist=2, ptn=14, asnd="mortar", npc=npc(14, 0.3, 2)),
        # Runs past the trenches firing on the move (standing at a guard line in the
        # open, out of reach of the enemy's trench, it was shot down without a kill).
        unit(408, "Commando", "Runs past trenches and strikes deep.", c=cost(COURAGE, 400), hc=cost(COINS, 2800),
             hr=pairs((XP, 50)), gr=g(3), h=70, hmx=140, hp=14, hpmx=28, ar=5, armx=6, hs=0.6, at=1, rh=1, s=0.6,
             bc=2, ur=16, ist=2, ptn=14, npc=npc(16, 0.3)),
        unit(549, "Double Flamethrower", "Two tanks of fuel, twice the fire.", c=cost(COURAGE, 380),
             hc=cost(COINS, 3000), hr=pairs((XP, 55)), gr=g(3), h=90, hmx=180, hp=18, hpmx=36, ar=3,
             armx=3.5, hs=0.4, sar=area(3.5), s=0.4, ur=18, ist=2, ptn=16, asnd="flamethrower", af="flame_fx",
             npc=npc(18, 0.2)),
        unit(707, "Ghillie Man", "A hidden marksman with a very long rifle.", c=cost(COURAGE, 320),
             hc=cost(COINS, 3500), hr=pairs((XP, 60)), gr=g(3), h=35, hmx=70, hp=30, hpmx=60, ar=13, armx=15,
             hs=5.0, s=0.4, ur=20, ist=2, ptn=16, asnd="sniper_shot", npc=npc(20, 0.2, 1)),
        unit(264, "Granade Infantry", "Throws the squad's grenade.", h=20, hmx=20, hp=40, hpmx=80, ar=6, armx=6,
             hs=0.5, sar=area(6), iw=0, ur=1, asnd="grenade"),
    ]


def vehicles():
    g = lambda rage: pairs((RAGE, rage))
    snd = {"drop": "deploy_2", "walk": "tank_move", "dead": "explosion"}
    return [
        unit(259, "Jeep", "Fast, light and armed with a machine gun.", c=cost(COURAGE, 300), hc=cost(COINS, 1500),
             hr=pairs((XP, 30)), gr=g(3), h=120, hmx=240, hp=6, hpmx=12, ar=6, armx=7, hs=0.3, iv=1, at=1,
             s=0.9, ur=8, ptn=14, et=0, dak=0, sounds=snd, asnd="mg_burst", npc=npc(10, 0.2, 1)),
        unit(695, "Armored Car", "Armour plates and a turret gun.", c=cost(COURAGE, 450), hc=cost(COINS, 3000),
             hr=pairs((XP, 45)), gr=g(4), h=220, hmx=440, hp=10, hpmx=20, ar=6, armx=7, hs=0.4, iv=1, at=1,
             s=0.7, ur=20, ptn=18, et=0, dak=0, sounds=snd, asnd="mg_burst", npc=npc(20, 0.15, 1)),
        unit(263, "M4 Sherman", "A medium tank that shells trenches.", c=cost(COURAGE, 700), hc=cost(COINS, 6000),
             hr=pairs((XP, 70)), gr=g(6), h=450, hmx=900, hp=24, hpmx=48, ar=8, armx=9, hs=4.0, ip=1, lp=2404,
             sar=0.8, iv=1, wat=1, s=0.35, ur=35, ptn=24, et=0, dak=0, sounds=snd, asnd="tank_shot",
             npc=npc(30, 0.1, 1)),
        unit(295, "Mark V", "A heavy tank that rolls over every trench.", c=cost(COURAGE, 650), hc=cost(COINS, 7000),
             hr=pairs((XP, 80)), gr=g(6), h=550, hmx=1100, hp=30, hpmx=60, ar=6, armx=7, hs=1.5, iv=1, wat=1,
             s=0.25, ur=50, ptn=26, et=0, dak=0, sounds=snd, asnd="tank_shot"),
        unit(552, "Katyusha", "Rocket artillery that saturates a whole trench.", c=cost(COURAGE, 800),
             hc=cost(COINS, 8000), hr=pairs((XP, 90)), gr=g(6), h=200, hmx=400, hp=40, hpmx=80, ar=14, armx=15,
             hs=7.0, ip=1, lp=2405, sar=1.0, iv=1, s=0.3, ur=60, ptn=30, et=0, dak=0, sounds=snd,
             asnd="explosion"),
    ]


def buildings():
    g = lambda rage: pairs((RAGE, rage))
    return [
        unit(75, "Bunker", "Concrete and a machine gun slit.", h=400, hmx=600, hp=8, hpmx=12, ar=6, armx=6, hs=0.5,
             iw=0, iab=1, gr=g(5), mrl=0, asnd="mg_burst"),
        unit(90, "Sniper Tower", "A sniper nest high above the field.", h=250, hmx=400, hp=40, hpmx=60, ar=12,
             armx=12, hs=3.5, iw=0, iab=1, gr=g(4), mrl=0, asnd="sniper_shot"),
        unit(115, "MG Tower", "A machine gun on stilts.", h=300, hmx=450, hp=5, hpmx=8, ar=7, armx=7, hs=0.25,
             iw=0, iab=1, gr=g(4), mrl=0, asnd="mg_burst"),
        unit(297, "Pillbox", "A small fort that guards the start of a lane.", c=cost(RAGE, 10), h=500, hmx=800,
             hp=6, hpmx=10, ar=12, armx=13, hs=0.3, iw=0, iab=1, gr=g(5), ur=10, mrl=0, ptn=30, asnd="mg_burst"),
        unit(211, "Generator", "Produces a courage box every 15 seconds.", c=cost(RAGE, 6), h=150, hmx=300,
             iw=0, si={"t": 15}, gr=g(3), ur=13, mrl=0, ptn=30),
        unit(643, "Wire", "Barbed wire that cuts whoever crosses it.", h=200, hmx=200, hp=2, hpmx=2, itr=1,
             sar=0.5, hs=1.0, iw=0, iag=0, mrl=0, asnd=""),
        unit(153, "Money Bonus Item", "Tap it for courage.", h=0, hmx=0, iw=0, iabu=0, iag=0, mrl=0, dak=1),
        unit(73, "Artillery", "A field gun far behind the enemy line.", h=150, hmx=300, hp=50, hpmx=80, ar=15,
             armx=15, hs=6.0, sar=area(15), iw=0, gr=g(4), mrl=0, asnd="explosion"),
        # No health: its own blast cannot kill it, so its end moves no morale.
        unit(349, "Time Bomb", "Goes off a few seconds after it is planted.", h=0, hmx=0, hp=100, hpmx=100,
             sar=2.0, iw=0, iabu=0, iag=0, si={"t": 5}, mrl=0, asnd="explosion", af="explosion_fx"),
    ]


def specials():
    # Drag-and-drop items attack as air strikes: after "AAIR" "wt" seconds, "mwc" waves
    # of splash within "ar" of the drop point, each "hs" apart; with "hitTime" 0 they
    # leave after the last wave.
    # Strikes, clouds and aircraft have no health: they are no targets, and their
    # end is no soldier lost.
    strike = dict(h=0, hmx=0, dd=1, iw=0, iabu=0, iag=0, mrl=0, ht=0)
    return [
        # Thrown by the grenade routine; no deck list carries it.
        unit(195, "Granade", "A hand grenade.", h=0, hmx=0, hp=40, hpmx=80, sar=1.0, iw=0, iabu=0, iag=0, ur=1,
             mrl=0, asnd="grenade", af="explosion_fx"),
        unit(644, "Mortar", "Drag mortar shells onto the enemy.", c=cost(RAGE, 4), hp=35, hpmx=70, drffu=1,
             si={"r": 9}, ur=1, ptn=8, asnd="mortar", af="explosion_fx",
             aair={"hs": 0.6, "mwc": 3, "wt": "0.5", "ar": 1.0, "sar": 1.6, "hp": 35}, **strike),
        unit(646, "Anti Tank", "A creeping barrage of anti-tank shells.", c=cost(RAGE, 9), hp=80, hpmx=160,
             aaf=ANTI_VEHICLE, ur=11, ptn=20, asnd="tank_shot", af="explosion_fx",
             aair={"hs": 0.5, "mwc": 5, "wt": "0.5", "ar": 0.5, "sar": 1.4, "hp": 80}, **strike),
        unit(647, "Gas Air", "Planes spread gas over the spot you choose.", c=cost(RAGE, 10), hp=12, hpmx=24,
             ur=15, ptn=30, asnd="aircraft",
             aair={"hs": 0.8, "mwc": 4, "wt": "1.5", "ar": 1.5, "sar": 2.0, "hp": 12}, **strike),
        unit(648, "Artillery Air", "The support barrage of the artillery booster.", hp=50, hpmx=100,
             asnd="explosion", af="explosion_fx",
             aair={"hs": 0.5, "mwc": 5, "wt": "0.8", "ar": 1.5, "sar": 1.8, "hp": 50}, **strike),
        # A paratrooper lands and fights where he is dropped for 20 s.
        unit(250, "Paratrooper", "Drops where you choose and fights there.", c=cost(RAGE, 6), hc=cost(COINS, 1500),
             hr=pairs((XP, 30)), gr=pairs((RAGE, 2)), h=35, hmx=70, hp=7, hpmx=14, ar=5, armx=6, hs=1.0, ht=20,
             dd=1, iw=0, ur=10, ist=2, ptn=15, sounds={"drop": "deploy_2"},
             aair={"hs": 1, "mwc": 0, "wt": "1", "ar": 0, "sar": 0, "hp": 0}),
        # The spy walks straight to her mark (no guard line, no stop in a trench), plants a time bomb
        # and never attacks.
        unit(348, "Spy Girl", "Walks to the spot you choose and plants a time bomb.", c=cost(RAGE, 8), h=30,
             hmx=60, dd=1, s=0.6, iabu=0, ur=15, ist=5, ptn=30, ht=0, rh=1, at=1,
             aair={"hs": 1, "mwc": 0, "wt": "120", "ar": 0, "sar": 0, "hp": 0}),
        # A gas cloud drifts down its lane and chokes soldiers without masks.
        # Released just ahead of its side's front, it drifts (faster than it spreads,
        # so it leaves its own soldiers behind) until it lies over the enemy.
        unit(66, "Gas", "A cloud of gas that drifts toward the enemy.", c=cost(RAGE, 8), h=0, hmx=0, hp=4, hpmx=8,
             ar=5, armx=6, hs=0.5, ht=14, sars=0.6, iw=1, s=1.0, at=1, rh=1, iabu=0, iag=0, ur=7, mrl=0, ptn=20,
             asnd="gas_hiss"),
        unit(68, "Mask", "Gas masks for all your soldiers.", c=cost(RAGE, 4), h=0, hmx=0, iw=0, iabu=0,
             si={"d": 15}, ur=7, mrl=0, ptn=20),
        unit(76, "User Artillery", "An officer on the field calls in a barrage.", c=cost(RAGE, 10), h=0, hmx=0,
             hp=45, hpmx=90, hs=0.4, ar=3, armx=3, sar=1.2, atv="0.5:1.5:5", iw=0, iabu=0, iag=0,
             si={"ri": pairs((57, 1))}, ur=9, mrl=0, ptn=25, asnd="explosion", af="explosion_fx"),
        unit(141, "Fighter Jet", "Strafes the enemy line from the air.", c=cost(RAGE, 12), h=0, hmx=0, hp=20,
             hpmx=40, atv="0.5:1:8", iau=1, iw=0, iabu=0, iag=0, s=4, ur=12, mrl=0, ptn=25, asnd="aircraft",
             aair={"hs": 0.25, "mwc": 0, "wt": "0", "ar": 0, "sar": 0.9, "hp": 1}),
        unit(411, "Bomber", "A heavy bomber that carpets the enemy line.", c=cost(RAGE, 18), h=0, hmx=0, hp=50,
             hpmx=100, atv="1:2:6", ip=1, lp=2406, iau=1, iw=0, iabu=0, iag=0, s=3, ur=22, mrl=0, ptn=35,
             asnd="aircraft", aair={"hs": 0.4, "mwc": 0, "wt": "0", "ar": 0, "sar": 1.4, "hp": 1}),
    ]


def boss_units():
    out = []
    # Health a battle's strikes and squads can wear down once the boss is in reach.
    for i, name, h, hp, ar in ((226, "Boss Grunt", 900, 20, 8), (248, "Mad Marko", 1200, 25, 9),
                               (553, "Mega Man", 1600, 30, 9), (551, "Whiskey Jack", 2100, 40, 10),
                               (628, "Thunder Hunter", 2800, 55, 11)):
        # A boss rolls in from behind the enemy line, takes the enemy's front trench
        # and shells every soldier in its reach.
        out.append(unit(i, name, "A boss. Bring everything you have.", h=h, hmx=h * 2, hp=hp, hpmx=hp * 2, ar=ar,
                        armx=ar + 1, hs=2.0, sar=area(ar + 1), iw=1, s=0.3, iab=1, gr=pairs((RAGE, 10)), mrl=30,
                        dak=0, et=0, asnd="tank_shot"))
    return out


def projectiles():
    def proj(i, name, prefab, height, speed, sound, align=1):
        return item(i, name, C={"pn": prefab, "hgt": height, "s": speed, "et": 0.1, "awd": align, "as": sound})
    return [
        proj(2401, "BAZOOKA_ROCKET", "ProjectileRocket", 0.2, 8, "tank_shot"),
        proj(2402, "ANTI_TANK_SHELL", "ProjectileShell", 0.1, 12, "tank_shot"),
        proj(2403, "MORTAR_SHELL", "ProjectileMortar", 3.0, 5, "mortar", 0),
        proj(2404, "TANK_SHELL", "ProjectileShell", 0.3, 10, "tank_shot"),
        proj(2405, "KATYUSHA_ROCKET", "ProjectileRocket", 2.0, 7, "explosion"),
        proj(2406, "AIR_BOMB", "ProjectileBomb", 0.0, 6, "whistle", 0),
    ]


# ---------------------------------------------------------------- levels

def player_levels():
    # Rank n needs 60 x (n - 1)^1.7 experience: rank 2 at 60, rank 10 at ~2500, rank 30 at ~18400.
    return [item(2200 + n, "RANK_%d" % n, C={"rxp": int(round(60 * (n - 1) ** 1.7))}) for n in range(1, 31)]


def unit_levels():
    # Ten upgrade levels; the rank needed is the configured one x 1.8, rounded up.
    return [item(2000 + n, "LEVEL_%d" % n,
                 C={"c": cost(COINS, 60 * n * n + 40 * n), "r": pairs((XP, 5 * n)), "ur": n})
            for n in range(1, 11)]


def boss_levels():
    # Five playable boss levels; the sixth record marks a boss as completed.
    return [item(2100 + n, "BOSSLEVEL_%d" % n, C={"c": cost(FUEL, 2), "ur": 2 * n}) for n in range(1, 7)]


# ---------------------------------------------------------------- missions

def location_of(m):
    if m <= LOCATION_1_LAST:
        return "LOCATION_1"
    if m <= DDAY_LAST:
        return "DDAY"
    return "SOMME"


def difficulty_of(m):
    if m <= 0:
        return "EASY"
    if m <= LOCATION_1_LAST:
        t = m / LOCATION_1_LAST
        return "EASY" if t <= 0.15 else "MEDIUM" if t <= 0.55 else "HARD" if t <= 0.9 else "NIGHTMARE"
    if m <= DDAY_LAST:
        t = (m - DDAY_FIRST) / (DDAY_LAST - DDAY_FIRST)
        return "MEDIUM" if t <= 0.3 else "HARD" if t <= 0.8 else "NIGHTMARE"
    t = (m - SOMME_FIRST) / (SOMME_LAST - SOMME_FIRST)
    return "HARD" if t <= 0.5 else "NIGHTMARE"


def trenches_of(m, rng):
    """Trenches across the field: two in the first missions, up to five late in the campaign."""
    if m <= 2:
        return 2
    if m <= 20:
        return 3 + (1 if rng.random() < 0.2 else 0)
    if m <= 60:
        return 4 + rng.choice((-1, 0, 0, 0))
    return 4 + rng.choice((0, 1, 1))


def lane_lines(trenches, rng, length=26):
    """The three lanes of a mission ("C" and an art digit for a trench, "-" for ground).

    The trench line runs across the whole field: every lane has its trenches at the
    same places (the fronts and guard lines count trenches for the whole stage);
    only the trench art differs from lane to lane. The trenches lie near the
    player's side: a short approach for the player, a long one for the enemy."""
    inner = [INNER_GAP] * (trenches - 1)
    outer = length - int(math.ceil(2.2 * trenches)) - sum(inner)
    gaps = [APPROACH] + inner + [outer - APPROACH]
    lines = []
    for _ in range(3):
        parts = []
        for i in range(trenches):
            parts.append("-" * gaps[i])
            parts.append("C" + str(rng.randint(1, 3)))
        parts.append("-" * gaps[-1])
        lines.append("".join(parts))
    return lines


def mission_rewards(m):
    coins = 25 + 3 * m
    xp = 10 + m // 2
    rewards = [(COINS, coins), (XP, xp)]
    if m % 5 == 0:
        rewards.append((FUEL, 2))
    if m % 10 == 0:
        rewards.append((CASH, 2))
    replay = [(COINS, 8 + m // 3), (XP, 3 + m // 5)]
    gifts = []
    if m == 3:
        gifts.append((REINFORCEMENT, 1))
    elif m % 4 == 0:
        gifts.append(((PRODUCTION_2X, SHIELD, ATTACK_2X)[(m // 4) % 3], 1))
    if m % 16 == 0:
        gifts.append((ARTILLERY_SUPPORT, 1))
    return rewards, replay, gifts


def mission_item(record_id, name, m, trenches=3):
    dff = difficulty_of(m)
    wait_min = {"EASY": 6, "MEDIUM": 5, "HARD": 4, "NIGHTMARE": 3}[dff]
    C = {"dff": dff, "wt": "%d:%d" % (wait_min, wait_min + 4), "mwc": 3 + m // 20, "pn": "StageItemBase"}
    rewards, replay, gifts = mission_rewards(max(m, 1))
    if m > 0:
        C["r"] = pairs(*rewards)
        C["sr"] = pairs(*replay)
        if gifts:
            C["g"] = pairs(*gifts)
    T = {}
    # Enemy garrisons in the enemy's own trenches (the last ones). In mission 1 the
    # opponent acts seldom, so its garrison of eight is what the player fights
    # through, squad after squad; from mission 2 the opponent deploys as often as the
    # player can, and two men in its trench are enough (the garrison is drawn from
    # every unit up to the mission's number, so it soon brings units the player has
    # not met yet, vehicles among them).
    last = trenches - 1
    if m >= 1:
        T["t%dsc" % last] = 8 if m < 2 else 2
        T["t%du" % last] = pairs((56, 2), (59, 1)) if m < 60 else pairs((56, 2), (59, 1), (252, 1))
    # Every tenth mission asks to hold a trench for a while.
    if m > 0 and m % 10 == 0:
        T["hot"] = "2:%d,3:%d" % (20 + m // 10, 30 + m // 8)
    return item(record_id, name, C=C, T=T or None)


def missions_and_lanes():
    rng = random.Random(0x7E4C)
    campaign, lanes = [], {}
    for m in range(0, MISSIONS_COUNT + 1):
        name = "CAMPAIGN_%02d" % m if m <= 9 else "CAMPAIGN_%d" % m
        count = 3 if m == 0 else trenches_of(m, rng)
        campaign.append(mission_item(5000 + m, name, m, count))
        # The file lists lanes from the last to the first.
        lanes[m] = list(reversed(lane_lines(count, rng)))
    custom = mission_item(5000 + CUSTOM_MISSION, "CUSTOM_CAMPAIGN", 0)
    custom["data"]["C"]["dff"] = "MEDIUM"
    boss_missions = []
    for n, (boss, dff) in enumerate(((226, "MEDIUM"), (248, "MEDIUM"), (553, "HARD"), (551, "HARD"),
                                     (628, "NIGHTMARE"))):
        boss_missions.append(item(5801 + n, "BOSS_MISSION_%d" % boss,
                                  C={"dff": dff, "wt": "4:8", "mwc": 4, "pn": "StageItemBossBase"}))
    by_location = {"LOCATION_1": [], "DDAY": [], "SOMME": []}
    for rec in campaign[1:]:
        by_location[location_of(rec["id"] - 5000)].append(rec)
    missions = group([campaign[0], custom], [
        ("MISSIONS_LOCATION_1", group(by_location["LOCATION_1"])),
        ("MISSIONS_DDAY", group(by_location["DDAY"])),
        ("MISSIONS_SOMME", group(by_location["SOMME"])),
        ("MISSIONS_BOSSES", group(boss_missions)),
    ])
    return missions, lanes


def locations():
    def loc(i, name, thumb, first, last, event, field, rank, price, lt):
        return item(i, name.upper().replace(" ", "_"),
                    # The missions map cuts the 9-character "Location " off the name.
                    C={"n": marked("Location " + name), "th": thumb, "sm": first, "em": last, "evtn": event,
                       "sf": field, "ur": rank, "c": price, "lt": lt})
    return [
        loc(445, "Western Front", "location_western_front", LOCATION_1_FIRST, LOCATION_1_LAST, "location_1",
            "campaign_wins", 1, cost(COINS, 0), "LOCATION_1"),
        loc(448, "Gallipoli", "location_gallipoli", DDAY_FIRST, DDAY_LAST, "dday", "dday_wins", 12,
            cost(CASH, 50), "COLDWAR"),
        loc(449, "The Somme", "location_somme", SOMME_FIRST, SOMME_LAST, "somme", "somme_wins", 18,
            cost(CASH, 80), "INTENSE_WW"),
    ]


def tutorials():
    return [
        item(112, "TUTORIAL_INTRO", C={"tm": 1, "evtn": "TUTORIAL_INTRO"}),
        item(117, "TUTORIAL_DRAG_N_DROP", C={"tm": 2, "evtn": "TUTORIAL_DRAG_N_DROP"}),
        item(118, "TUTORIAL_SWIPE", C={"tm": 3, "evtn": "TUTORIAL_SWIPE"}),
        item(664, "TUTORIAL_BOOSTER", C={"tm": 5, "evtn": "TUTORIAL_BOOSTER"}),
    ]


BOSSES = ((3101, "Boss Grunt", 226, 5801), (3102, "Mad Marko", 248, 5802), (3103, "Mega Man", 553, 5803),
          (3104, "Whiskey Jack", 551, 5804), (3105, "Thunder Hunter", 628, 5805))


def bosses():
    out = []
    for n, (i, name, linked_unit, linked_mission) in enumerate(BOSSES):
        first_rank = 3 + 4 * n
        unlocks = pairs(*[(2100 + lvl, first_rank + 2 * (lvl - 1)) for lvl in range(1, 7)])
        out.append(item(i, name.upper().replace(" ", "_"),
                        C={"n": marked(name), "lu": {str(linked_unit): 1}, "lm": {str(linked_mission): 1},
                           "lvlu": unlocks, "r": pairs((COINS, 150 + 100 * n), (XP, 40 + 20 * n), (CASH, 1 + n))},
                        R={"psn": name.lower().replace(" ", "_"), "th": "thumb_" + name.lower().replace(" ", "_"),
                           "ss": 1, "rp": 0, "invos": 1}))
    return out


def dialogues():
    lines = {
        56: "Fix bayonets!,Forward lads!,Keep your head down!",
        57: "Follow me!,Hold the line!,Artillery on my mark!",
        59: "Feed the belt!,Suppressing fire!",
        58: "Target down.,One shot%one kill.",
        60: "Burn them out!,Clear that trench!",
        705: "On the move!,Covering fire!",
        252: "Tank ahead!,Rocket away!",
        255: "Storm the line!,No retreat!",
        408: "In and out%quiet.,Behind their lines!",
    }
    return [item(i, "DIALOGUE_%d" % i, C={"dsc": marked(t)}) for i, t in lines.items()]


# ---------------------------------------------------------------- shop, crates, rewards

def shop_item(i, name, desc, sprite, price, *, text_id=None, prefab="ShopItem", disc=-1, best=0, hot=0,
              offer=0, rewards=None, gifts=None, linked=None, event=None):
    C = {"n": marked(name), "dsc": marked(desc), "spn": sprite, "pn": prefab, "id": text_id or str(i),
         "disc": disc, "ibd": best, "ihd": hot, "ot": offer, "c": price}
    if rewards:
        C["r"] = pairs(*rewards)
    if gifts:
        C["g"] = pairs(*gifts)
    if linked:
        C["lri"] = pairs(*linked)
    return item(i, name.upper().replace(" ", "_"), C=C, AN={"aen": event or "shop_" + str(i)})


def shop():
    items = [
        # Crates.
        shop_item(293, "Supply Crate", "Coins and a random surprise", "crate_small", cost(COINS, 400),
                  linked=[(291, 1)]),
        shop_item(283, "Army Crate", "Coins, a booster and two surprises", "crate_medium", cost(CASH, 10),
                  linked=[(292, 1)], best=1),
        shop_item(534, "General's Crate", "Coins, boosters and surprises", "crate_big",
                  cost(CASH, 30), linked=[(535, 1)], hot=1),
        # Coins and fuel for cash.
        shop_item(2601, "Pouch of Coins", "1000 coins", "coins_small", cost(CASH, 5), rewards=[(COINS, 1000)]),
        shop_item(2602, "Bag of Coins", "5000 coins", "coins_medium", cost(CASH, 20), rewards=[(COINS, 5000)],
                  disc=20),
        shop_item(2603, "Chest of Coins", "15000 coins", "coins_big", cost(CASH, 50), rewards=[(COINS, 15000)],
                  disc=40, best=1),
        shop_item(2604, "Jerrycan", "Fill the fuel tank", "fuel_can", cost(CASH, 4), rewards=[(FUEL, 20)]),
        # Boosters for coins.
        shop_item(2611, "2x Production", "One 2x production booster", "booster_production_icon",
                  cost(COINS, 600), rewards=[(PRODUCTION_2X, 1)]),
        shop_item(2612, "Shield", "One shield booster", "booster_shield_icon", cost(COINS, 600),
                  rewards=[(SHIELD, 1)]),
        shop_item(2613, "2x Attack", "One 2x attack booster", "booster_attack_icon", cost(COINS, 700),
                  rewards=[(ATTACK_2X, 1)]),
        shop_item(2614, "Reinforcement", "One reinforcement booster", "booster_reinforcement_icon",
                  cost(COINS, 800), rewards=[(REINFORCEMENT, 1)]),
        shop_item(2615, "Artillery Support", "One artillery support booster", "booster_artillery_icon",
                  cost(COINS, 800), rewards=[(ARTILLERY_SUPPORT, 1)]),
        shop_item(2616, "Medic Kit", "One medic kit booster", "booster_medic_icon", cost(COINS, 700),
                  rewards=[(MEDIC_KIT, 1)]),
        # Booster combos.
        shop_item(2621, "Assault Combo", "Three of each attack booster", "combo_assault", cost(CASH, 12),
                  prefab="ShopItemBoosterCombo", rewards=[(ATTACK_2X, 3), (SHIELD, 3), (PRODUCTION_2X, 3)], disc=25),
        shop_item(2622, "Support Combo", "Three of each support booster", "combo_support", cost(CASH, 12),
                  prefab="ShopItemBoosterCombo", rewards=[(REINFORCEMENT, 3), (ARTILLERY_SUPPORT, 3), (MEDIC_KIT, 3)],
                  disc=25),
        # Unlock products (bonus set).
        shop_item(2631, "No Pop-up Ads", "Removes the pop-up ads", "no_ads", cost(CASH, 40), prefab="ShopItemBonus",
                  linked=[(306, 1)]),
        shop_item(2632, "Truck Skins", "Paint your truck in three colours", "truck_skins", cost(CASH, 15),
                  prefab="ShopItemBonus", linked=[(307, 1)]),
        shop_item(2633, "Pillbox", "Unlocks the pillbox", "thumb_pillbox", cost(CASH, 20), prefab="ShopItemBonus",
                  linked=[(310, 1)]),
        shop_item(2634, "Mark V", "Hires the Mark V heavy tank", "thumb_mark_v", cost(CASH, 45),
                  prefab="ShopItemBonus", linked=[(311, 1)]),
        shop_item(2635, "Spy Girl", "Unlocks the spy", "thumb_spy_girl", cost(CASH, 25), prefab="ShopItemBonus",
                  linked=[(347, 1)]),
        shop_item(2636, "Commando", "Unlocks and hires the commando", "thumb_commando", cost(CASH, 25),
                  prefab="ShopItemBonus", linked=[(406, 1)]),
        shop_item(2637, "Mortar Infantry", "Unlocks and hires the mortar infantry", "thumb_mortar_infantry",
                  cost(CASH, 20), prefab="ShopItemBonus", linked=[(407, 1)]),
        # Location unlocks.
        shop_item(690, "Gallipoli", "Unlock the Gallipoli campaign", "location_gallipoli", cost(CASH, 50),
                  linked=[(691, 1)]),
        shop_item(700, "The Somme", "Unlock the Somme campaign", "location_somme", cost(CASH, 80),
                  linked=[(699, 1)]),
        shop_item(351, "Gallipoli Pack", "The Gallipoli campaign and 5000 coins", "pack_gallipoli", cost(CASH, 60),
                  prefab="ColdwarPackItem", rewards=[(COINS, 5000)], linked=[(345, 1)], best=1),
        shop_item(404, "Somme Pack", "The Somme campaign and 8000 coins", "pack_somme", cost(CASH, 90),
                  prefab="IntenseWWPackItem", rewards=[(COINS, 8000)], linked=[(402, 1)], best=1),
    ]
    # Rotating deals, one a day.
    for n, (name, rewards, price) in enumerate((("Daily Deal: Coins", [(COINS, 3000)], cost(CASH, 8)),
                                                ("Daily Deal: Boosters", [(ATTACK_2X, 2), (SHIELD, 2)],
                                                 cost(CASH, 6)),
                                                ("Daily Deal: Fuel", [(FUEL, 20), (COINS, 500)], cost(CASH, 4)))):
        items.append(shop_item(2701 + n, name, "Today only", "deal_%d" % (n + 1), price, prefab="ShopItemDeal",
                               offer=86400, disc=50, hot=1, rewards=rewards))
    # Map pages that open on a timer (or at once for cash) when the player reaches them.
    for page in (3, 5, 7, 9):
        items.append(shop_item(2750 + page, "Map %d" % page, "Opens the next map now", "map_lock", cost(CASH, 3),
                               text_id=str(page), prefab="ShopItemMap", offer=1800 + 600 * page))
    return items


def crates():
    def crate(i, name, grnt, nri, rnd, sprite):
        return item(i, name, C={"grnt": pairs(*grnt), "nri": nri, "rnd": pairs(*rnd), "spn": sprite})
    return [
        crate(291, "SUPPLY_CRATE", [(COINS, 150)], 1, [(XP, 30), (FUEL, 6), (CASH, 2), (COINS, 300)], "crate_small"),
        crate(292, "ARMY_CRATE", [(COINS, 400), (ATTACK_2X, 1)], 2,
              [(XP, 80), (FUEL, 10), (CASH, 6), (REINFORCEMENT, 2), (MEDIC_KIT, 2)], "crate_medium"),
        crate(535, "GENERALS_CRATE", [(COINS, 1500), (ATTACK_2X, 3)], 3,
              [(XP, 200), (FUEL, 20), (CASH, 15), (REINFORCEMENT, 4), (ARTILLERY_SUPPORT, 4), (MEDIC_KIT, 4)],
              "crate_big"),
    ]


def daily_rewards():
    days = [
        ([(COINS, 100)], [], []),
        ([(FUEL, 6)], [], []),
        ([(COINS, 250)], [], []),
        ([(COINS, 150)], [(PRODUCTION_2X, 1)], []),
        ([(CASH, 5)], [], []),
        ([(COINS, 500)], [(REINFORCEMENT, 1)], []),
        # The seventh day also unlocks the bomber (linked reward 545).
        ([(CASH, 10)], [(ATTACK_2X, 2)], [(545, 1)]),
    ]
    out = []
    for n, (rewards, gifts, linked) in enumerate(days):
        C = {"n": marked("Day %d" % (n + 1)), "t": 86400, "r": pairs(*rewards)}
        if gifts:
            C["g"] = pairs(*gifts)
        if linked:
            C["lri"] = pairs(*linked)
        out.append(item(601 + n, "DAY_%d" % (n + 1), C=C))
    return out


def market():
    def lst(i, name, ids, thumb=""):
        return item(i, name.upper().replace(" ", "_"),
                    C={"il": pairs(*[(x, p) for p, x in enumerate(ids)]), "n": marked(name), "th": thumb})
    # The ground list is also the opponent's roster, deployed at its end of a lane:
    # the gas cloud drifts down the lane and the pillbox guards it, so both are
    # ground units; the strikes and aircraft land where the player drops them and
    # stay in the air list.
    ground = [56, 57, 59, 58, 60, 705, 252, 251, 66, 696, 74, 697, 297, 255, 410, 408, 549, 707, 259, 695, 263, 295,
              552]
    air = [644, 68, 76, 141, 250, 211, 646, 348, 647, 411]
    npc = [56, 57, 59, 58, 60, 705, 252, 696, 697, 255, 408, 707, 259, 695, 263]
    return [
        lst(159, "Ground Units", ground),
        lst(645, "Air Units", air),
        lst(260, "Trucks", [259, 695, 263, 295]),
        lst(265, "Enemy Units", npc),
        lst(544, "Seven Days", [601, 602, 603, 604, 605, 606, 607]),
        lst(223, "Bosses", [b[0] for b in BOSSES]),
        lst(451, "Boosters", [PRODUCTION_2X, SHIELD, ATTACK_2X, REINFORCEMENT, ARTILLERY_SUPPORT, MEDIC_KIT]),
        lst(350, "Maps", [2753, 2755, 2757, 2759, 351, 404]),
        lst(308, "Deals", [2701, 2702, 2703]),
        lst(286, "Supplies", [293, 283, 534, 2601, 2602, 2603, 2604], "shop_tab_supplies"),
        lst(658, "Boosters", [2611, 2612, 2613, 2614, 2615, 2616], "shop_tab_boosters"),
        lst(694, "Booster Combos", [2621, 2622]),
        lst(701, "Bonus", [2631, 2632, 2633, 2634, 2635, 2636, 2637], "shop_tab_bonus"),
        # The main menu's other-games button offers these in turn.
        lst(703, "Other Games", [702, 2801, 2802]),
    ]


def other_games():
    return [
        # 702 is the game the K key promotes in a battle.
        item(702, "TRENCHWORK_TACTICS", C={"n": marked("Trenchwork Tactics"), "dsc": marked("Plan the push^turn by turn"),
                                           "gpl": "", "th": "promo_tactics_1,promo_tactics_2"}),
        item(2801, "TRENCHWORK_SKIES", C={"n": marked("Trenchwork Skies"), "dsc": marked("Dogfights over the front"),
                                          "gpl": "", "th": "promo_skies_1,promo_skies_2"}),
        item(2802, "TRENCHWORK_NAVAL", C={"n": marked("Trenchwork Naval"), "dsc": marked("Battleships and convoys"),
                                          "gpl": "", "th": "promo_naval_1"}),
    ]


def achievements():
    return [
        item(2901, "FIRST_BLOOD", C={"n": marked("First Victory"), "lri": pairs((COINS, 100))}),
        item(2902, "WESTERN_FRONT", C={"n": marked("Western Front Veteran"), "lri": pairs((CASH, 10))}),
        item(2903, "GALLIPOLI", C={"n": marked("Gallipoli Veteran"), "lri": pairs((CASH, 15))}),
        item(2904, "SOMME", C={"n": marked("Somme Veteran"), "lri": pairs((CASH, 20))}),
    ]


def notifications():
    return [
        item(2951, "FUEL_FULL", C={"itfi": 0, "iln": 0, "t": 12000, "dy": -1, "n": marked("Fuel tank full"),
                                   "dsc": marked("Your trucks are fuelled. Back to the front!")},
             AN={"aen": "notification_fuel"}),
        item(2952, "COME_BACK", C={"itfi": 0, "iln": 1, "t": -1, "dy": 2, "n": marked("The front needs you"),
                                   "dsc": marked("Your soldiers are waiting for orders.")},
             AN={"aen": "notification_lapse"}),
        item(2953, "DAILY_REWARD", C={"itfi": 1, "iln": 0, "t": 86400, "dy": 1, "n": marked("Daily reward"),
                                      "dsc": marked("A new daily reward is ready \\u2013 claim it!")},
             AN={"aen": "notification_daily"}),
    ]


def game_configs():
    def const(name, value):
        return item(0, name, C={"v": value})
    # Only the opponent is held to these (the player's deployments are not counted).
    max_counts = [(58, 1), (707, 1), (74, 1), (646, 2), (263, 1), (295, 1), (552, 1), (259, 1), (695, 1),
                  (410, 1), (297, 1), (66, 1), (211, 2)]
    return [
        const("MONEY_RESOURCE_BONUS_THRESHOLD_L", 30),
        const("MISSION_COST", 2),
        const("COURAGE_REWARD_AD_REWARD", 750),
        const("MISSIONS_COUNT", MISSIONS_COUNT),
        const("SHARE_APP_REWARD", 50),
        const("RATE_APP_REWARD", 100),
        const("OTHER_GAMES_OPEN_REWARD", 50),
        const("GET_REWARD_BY_AD_MULTIPLYER", 2),
        item(0, "MAX_UNITS_COUNTS", C={"uc": pairs(*max_counts)}),
    ]


def opponent_prepare_times(units):
    for u in units:
        if u["id"] in OPPONENT_PREPARE_TIMES:
            u["data"]["C"]["pt"] = OPPONENT_PREPARE_TIMES[u["id"]]
    return units


def config():
    packs, attack_levels, production_levels, shield_levels = boosters()
    missions, lanes = missions_and_lanes()
    root = group([], [
        ("RESOURCE_ITEMS", group(resources())),
        ("BOOSTER_PACKS", group(packs)),
        ("BOOSTER_2X_ATTACK_LEVELS", group(attack_levels)),
        ("BOOSTER_2X_PRODUCTION_LEVELS", group(production_levels)),
        ("BOOSTER_SHIELD_LEVELS", group(shield_levels)),
        ("SCENE_ITEMS", group(opponent_prepare_times(infantry()), [
            ("SCENE_ITEMS_VEHICLES", group(opponent_prepare_times(vehicles()))),
            ("SCENE_ITEMS_BUILDINGS", group(buildings())),
            ("SCENE_ITEMS_SPECIALS", group(specials())),
            ("SCENE_ITEMS_BOSSES", group(boss_units())),
        ])),
        ("PLAYER_LEVEL", group(player_levels())),
        ("UNIT_LEVEL", group(unit_levels())),
        ("BOSS_LEVEL", group(boss_levels())),
        ("MISSIONS", missions),
        ("TUTORIALS", group(tutorials())),
        ("MARKET", group(market())),
        ("DAILY_REWARDS", group(daily_rewards())),
        ("LOCAL_NOTIFICATION", group(notifications())),
        ("DIALOGUES", group(dialogues())),
        ("BOSSES", group(bosses())),
        ("LOCATIONS", group(locations())),
        ("PROJECTILES", group(projectiles())),
        ("SHOP", group(shop())),
        ("CRATES", group(crates())),
        ("OTHER_GAMES", group(other_games())),
        ("ACHIEVEMENTS", group(achievements())),
        ("GAME_CONFIGS", group(game_configs())),
    ])
    return {"groups": [{"ROOT": root}]}, lanes


def main():
    out = ROOT
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        out = sys.argv[2]
    elif len(sys.argv) != 1:
        sys.exit("usage: gen_content.py [--out DIR]")
    cfg, lanes = config()
    config_path = os.path.join(out, "assets", "config", "config.json")
    os.makedirs(os.path.dirname(config_path), exist_ok=True)
    with open(config_path, "w", encoding="utf-8") as f:
        json.dump(cfg, f, indent=1, ensure_ascii=False)
        f.write("\n")
    missions_dir = os.path.join(out, "assets", "streaming", "missions")
    os.makedirs(missions_dir, exist_ok=True)
    index = ["# Lane layouts of the campaign: mission, then trenches per lane (lane 0, 1, 2)."]
    for m, lines in sorted(lanes.items()):
        with open(os.path.join(missions_dir, "mission_%02d.txt" % m), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
        index.append("%d:%d,%d,%d" % (m, lines[2].count("C"), lines[1].count("C"), lines[0].count("C")))
    with open(os.path.join(out, "assets", "streaming", "missionconfig.txt"), "w", encoding="utf-8",
              newline="\n") as f:
        f.write("\n".join(index) + "\n")
    print("wrote %s and %d mission files" % (config_path, len(lanes)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Checks the project's own includes against the floors of the code.

The rules are the Folders table of docs/ARCHITECTURE.md: its first column names
a folder (its floor), its last column ("may include") the floors that folder may
include, comma-separated; words in parentheses are notes and are not read.
"libraries only" allows no floor, "everything" every floor. A folder may always
include itself. Every `#include "engine/..."`, `"platform/..."` or `"game/..."`
line of engine/, platform/ and game/ is checked; each one that crosses a floor
the table does not allow is printed, and the exit code is 1.

The table itself must keep the role folders in one order: engine/, platform/,
game/<role>/ (the sub-folders of battle/, ui/ and screens/ share their folder's
role) and the runner game/. When its rules let two roles include each other,
directly or around a circle, the circle is printed and the exit code is 1.

Usage: check_includes.py [--root DIR] [--graph]
  --graph prints the include graph between floors (with counts) instead.
"""
import argparse
import collections
import fnmatch
import os
import re
import sys

SOURCE_TOPS = ("engine", "platform", "game")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inl")
# Folders whose sub-folders are floors of their own.
SPLIT_FOLDERS = ("battle", "ui", "screens")

# Includes the table does not allow but the code still has, each to be removed:
# (from floor pattern, to floor pattern, why it is still there). None today.
TEMPORARY_EXCEPTIONS = []

INCLUDE = re.compile(r'^\s*#\s*include\s*"((?:engine|platform|game)/[^"]+)"')


def floor_of(path):
    """The floor of a source path relative to the root (engine/core/X.h -> engine)."""
    parts = path.replace(os.sep, "/").split("/")
    if parts[0] in ("engine", "platform"):
        return parts[0]
    if parts[0] != "game":
        return None
    if len(parts) == 2:
        return "game"  # the runner's own files directly in game/
    if parts[1] in SPLIT_FOLDERS and len(parts) > 3:
        return parts[1] + "/" + parts[2]
    return parts[1]


def folder_cell_to_floors(cell):
    """`game/battle/director/` -> battle/director; `game/screens/<family>/` -> screens/*."""
    floors = []
    for token in re.findall(r"`([^`]+)`", cell):
        token = token.strip().rstrip("/")
        token = re.sub(r"<[^>]+>", "*", token)
        if token in ("engine", "platform"):
            floors.append(token)
        elif token == "game":
            floors.append("game")
        elif token.startswith("game/"):
            floors.append(token[len("game/"):])
        else:
            raise ValueError("folder %r is not under engine/, platform/ or game/" % token)
    return floors


def rule_cell_to_patterns(cell, known):
    text = re.sub(r"\([^)]*\)", "", cell).strip()
    if text == "libraries only":
        return []
    if text == "everything":
        return ["*"]
    patterns = []
    for item in text.split(","):
        item = item.strip().strip("`").strip()
        if not item:
            continue
        if not any(fnmatch.fnmatchcase(k, item) or fnmatch.fnmatchcase(item, k) for k in known):
            raise ValueError("may-include entry %r names no floor" % item)
        patterns.append(item)
    return patterns


def read_rules(architecture):
    """{floor pattern: [allowed floor patterns]} from the Folders table."""
    with open(architecture, encoding="utf-8") as f:
        lines = f.read().splitlines()
    try:
        start = lines.index("## Folders")
    except ValueError:
        raise ValueError("%s has no '## Folders' section" % architecture)
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if not line.startswith("|") or set(line) <= set("|-: "):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if cells[0] == "folder":
            continue
        rows.append((cells[0], cells[-1]))
    if not rows:
        raise ValueError("%s: the Folders table has no rows" % architecture)
    keyed = [(folder_cell_to_floors(folder), rule) for folder, rule in rows]
    known = {floor for floors, _ in keyed for floor in floors}
    rules = {}
    for floors, rule in keyed:
        patterns = rule_cell_to_patterns(rule, known)
        for floor in floors:
            rules[floor] = patterns
    return rules


def rule_for(floor, rules):
    if floor in rules:
        return rules[floor]
    for pattern, allowed in rules.items():
        if fnmatch.fnmatchcase(floor, pattern):
            return allowed
    return None


def allowed(src, dst, rules):
    if src == dst:
        return True
    patterns = rule_for(src, rules)
    if patterns is None:
        return False
    if any(p == "*" or fnmatch.fnmatchcase(dst, p) for p in patterns):
        return True
    return any(fnmatch.fnmatchcase(src, a) and fnmatch.fnmatchcase(dst, b) for a, b, _ in TEMPORARY_EXCEPTIONS)


def role_of(floor):
    """battle/director -> battle; screens/* -> screens; engine, data, game stay."""
    return floor.split("/")[0]


def role_cycle(rules):
    """A circle between role folders that the rules allow, as a list of
    (role, role, from floor, to floor) steps, or None."""
    floors = sorted(rules)
    edges = collections.defaultdict(dict)  # role -> {role: (from floor, to floor)}
    for src in floors:
        for pattern in rules[src]:
            for dst in floors:
                if pattern == "*" or fnmatch.fnmatchcase(dst, pattern) or fnmatch.fnmatchcase(pattern, dst):
                    a, b = role_of(src), role_of(dst)
                    if a != b:
                        edges[a].setdefault(b, (src, dst))
    state = {}  # role -> 1 on the path, 2 done
    path = []

    def visit(role):
        state[role] = 1
        path.append(role)
        for nxt in sorted(edges[role]):
            if state.get(nxt) == 1:
                circle = path[path.index(nxt):] + [nxt]
                return [(a, b) + edges[a][b] for a, b in zip(circle, circle[1:])]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[role] = 2
        return None

    for role in sorted({role_of(f) for f in floors}):
        if role not in state:
            found = visit(role)
            if found:
                return found
    return None


def scan(root):
    """Yields (path, line number, target, source floor, target floor)."""
    for top in SOURCE_TOPS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            yield rel, number, m.group(1), floor_of(rel), floor_of(m.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--graph", action="store_true")
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    if args.graph:
        graph = collections.defaultdict(collections.Counter)
        for _, _, _, src, dst in scan(root):
            if src != dst:
                graph[src][dst] += 1
        for src in sorted(graph):
            print("%s: %s" % (src, ", ".join("%s (%d)" % kv for kv in sorted(graph[src].items()))))
        return 0

    architecture = os.path.join(root, "docs", "ARCHITECTURE.md")
    try:
        rules = read_rules(architecture)
    except (OSError, ValueError) as e:
        print("check_includes: %s" % e, file=sys.stderr)
        return 1

    circle = role_cycle(rules)
    if circle:
        print("check_includes: the Folders table of docs/ARCHITECTURE.md lets role folders include each other:")
        for a, b, src, dst in circle:
            print("  %s -> %s (%s may include %s)" % (a, b, src, dst))
        return 1

    problems = 0
    checked = 0
    for rel, number, target, src, dst in scan(root):
        checked += 1
        if rule_for(src, rules) is None:
            print("%s:%d: the folder's floor %r has no row in docs/ARCHITECTURE.md's Folders table" % (rel, number, src))
            problems += 1
        elif not allowed(src, dst, rules):
            print('%s:%d: #include "%s": %s may not include %s (docs/ARCHITECTURE.md, Folders)' %
                  (rel, number, target, src, dst))
            problems += 1
    if problems:
        print("check_includes: %d include(s) cross a floor" % problems)
        return 1
    print("check_includes: %d includes keep to the floors" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())

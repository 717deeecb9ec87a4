#!/usr/bin/env python3
"""Writes a compile database for clang-tidy beside the build's own one.

The build precompiles headers with GCC (`-include .../cmake_pch.hxx`, with a
GCC `.gch` beside it), which clang cannot read. In the copy each such flag
force-includes a copy of the header's text kept in BUILD_DIR/tidy (with no
`.gch` beside it), and the precompiling steps themselves are left out.

Usage: tidy_compile_db.py BUILD_DIR  -> BUILD_DIR/tidy/compile_commands.json
"""
import json
import os
import re
import sys


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    folder = os.path.join(build, "tidy")
    os.makedirs(folder, exist_ok=True)
    copies = {}

    def copy_of(match):
        header = match.group(1)
        if header not in copies:
            name = re.sub(r"[^A-Za-z0-9]+", "_", os.path.relpath(header, build)) + ".h"
            copies[header] = os.path.join(folder, name)
            with open(header, encoding="utf-8") as f, open(copies[header], "w", encoding="utf-8") as g:
                g.write(f.read())
        return "-include " + copies[header]

    out = []
    for entry in entries:
        if entry["file"].endswith("cmake_pch.hxx.cxx"):
            continue
        command = re.sub(r"-include (\S*cmake_pch\.hxx)(?=\s)", copy_of, entry["command"])
        command = command.replace(" -Winvalid-pch", "")
        out.append(dict(entry, command=command))
    path = os.path.join(folder, "compile_commands.json")
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        json.dump(out, f, indent=1)
    os.replace(path + ".tmp", path)
    return 0


if __name__ == "__main__":
    sys.exit(main())

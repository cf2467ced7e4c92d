#!/usr/bin/env python3
"""Checks that the game's #include "..." lines point down the layer order, never up.

Reads every .h/.cpp under src/ and fails, listing each include that reaches a higher layer
(file:line, from layer, to layer). Folders of one layer may include each other. The programs and
the tests (app/, tests/, bench/, fuzz/) sit on top and may include any layer, but nothing in src/
may include them. Usage: scripts/check-layers.py [--list]  (--list prints the table and exits).
"""
import os
import re
import sys

# Bottom to top. A folder is a path under src/; the longest matching folder decides a file's layer.
LAYERS = [
    # The engine: nodes, refs, templates, sequences, clocks, widgets, stores, outside clients.
    ("platform", ["platform"]),
    # Animation and controls every screen object uses (the battle map shakes, windows fade); they need
    # only the engine, so the world can use them without reaching the window manager above it.
    ("ui-kit", ["ui/tween", "ui/controls"]),
    # The root and its registry, big numbers, level formulas, the clock, and the narrow interfaces
    # (with defaults) through which lower code reaches the side content and the windows above it.
    ("core", ["core"]),
    # The preference store, the save keys, the statistics.
    ("persistence", ["persistence"]),
    # Ads, sound, game service, localisation: every subsystem plays sounds and shows texts, and the
    # services need only the clock and the store; a service that pays out takes the payer's callback.
    ("services", ["services"]),
    # The one game world: a hit pays gold, gold buys levels that buffs modify, runes sit on units.
    ("world", ["battle", "magic", "economy", "runes"]),
    # Side content watches the world (stages, statistics) and steers it (dungeon stages, the tutorial).
    ("content", ["content"]),
    # The window manager and the menus, which show and act on everything below.
    ("ui", ["ui"]),
    # The wiring: builds the game and its managers, the main scene, type registration, the save.
    ("game", ["game"]),
    # What touches the outside: renderers and audio back ends.
    ("backends", ["backends"]),
]

# Include that may point up, each with its reason. Keep it empty.
EXCEPTIONS = {
    # ("src/some/File.cpp", "other/Header.h"): "why",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TOP_DIRS = ["app", "tests", "bench", "fuzz"]


def layer_of(path):
    """The (index, name) of the layer owning a path under src/, or None."""
    best = None
    for index, (name, folders) in enumerate(LAYERS):
        for folder in folders:
            if path == folder or path.startswith(folder + "/"):
                if best is None or len(folder) > best[2]:
                    best = (index, name, len(folder))
    return None if best is None else best[:2]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src = os.path.join(root, "src")
    if "--list" in sys.argv[1:]:
        for index, (name, folders) in enumerate(LAYERS):
            print(f"{index} {name}: {' '.join(folders)}")
        return 0
    problems = []
    files = 0
    for folder, dirs, names in os.walk(src):
        dirs.sort()  # the same order on every machine
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            files += 1
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            own = layer_of(rel)
            if own is None:
                problems.append(f"src/{rel}: folder is in no layer (add it to LAYERS in {sys.argv[0]})")
                continue
            with open(path, encoding="utf-8", errors="replace") as file:
                for number, line in enumerate(file, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    if os.path.exists(os.path.join(folder, target)) and "/" not in target:
                        continue  # a neighbour in the same folder
                    if target.split("/")[0] in TOP_DIRS or target.startswith("sim/"):
                        problems.append(f"src/{rel}:{number}: {own[1]} includes the programs or tests: {target}")
                        continue
                    other = layer_of(target)
                    if other is None:
                        problems.append(f"src/{rel}:{number}: include \"{target}\" names no known folder")
                    elif other[0] > own[0] and (f"src/{rel}", target) not in EXCEPTIONS:
                        problems.append(f"src/{rel}:{number}: {own[1]} -> {other[1]} ({target})")
    if problems:
        print("\n".join(problems))
        print(f"check-layers: {len(problems)} include(s) against the layer order "
              f"(lower layers never include higher ones; see LAYERS in scripts/check-layers.py)")
        return 1
    print(f"check-layers: {files} files, every include points down the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())

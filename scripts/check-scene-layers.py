#!/usr/bin/env python3
"""Holds the scene runtime's units to their order.

The units of src/scene stand in the order of src/scene/LAYERS, lowest first. A file of a
unit may include the headers of its own unit and of the units below it; an include of a
unit above is an error.

    scripts/check-scene-layers.py [SCENE_FOLDER]
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(scene/([a-z_]+)/[^"]+)"')


def read_order(path):
    with open(path, encoding="utf-8") as layers:
        lines = (line.strip() for line in layers)
        return [line for line in lines if line and not line.startswith("#")]


def unit_includes(scene_folder, unit):
    """Every scene include of the unit's files: (file inside the folder, line, header, unit)."""
    for folder, _, names in os.walk(os.path.join(scene_folder, unit)):
        for name in sorted(names):
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, scene_folder).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if match:
                        yield relative, number, match.group(1), match.group(2)


def check(scene_folder, order):
    """The errors of the folder against the order, as lines; none when it keeps it."""
    rank = {unit: place for place, unit in enumerate(order)}
    errors = []
    if len(rank) != len(order):
        errors.append("LAYERS names a unit twice")
    folders = {entry.name for entry in os.scandir(scene_folder) if entry.is_dir()}
    errors += [f"unit {unit}/ is not in LAYERS" for unit in sorted(folders - rank.keys())]
    errors += [f"LAYERS names {unit}, which has no folder" for unit in order
               if unit not in folders]
    for unit in order:
        if unit not in folders:
            continue
        for relative, number, header, target in unit_includes(scene_folder, unit):
            if target not in rank:
                errors.append(f"{relative}:{number}: includes {header} of no unit in LAYERS")
            elif rank[target] > rank[unit]:
                errors.append(f"{relative}:{number}: {unit} includes {header}, "
                              f"which stands above it")
    return errors


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    scene_folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src",
                                                                        "scene")
    errors = check(scene_folder, read_order(os.path.join(scene_folder, "LAYERS")))
    for error in errors:
        print(error, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that no source folder includes a folder above it.

Each folder of src/ stands on a floor; a file may include its own folder and any folder on a
lower floor, never one on its own floor or above. A folder missing from the table fails too, so
a new folder is given its floor when it is made.
"""
import os
import re
import sys

FLOORS = [
    ["common"],  # seams to the outside world and small helpers
    ["engine", "settings"],  # the data engine over SQLite; the settings file
    ["catalogue", "import", "browse", "maintenance", "backup"],  # the catalogue's rules and windows
    ["reports"],  # page engine and report compositions over the browse view
    ["commands"],  # commands that change what the main window shows
    ["app"],  # the catalogue program
]
RANK = {folder: i for i, floor in enumerate(FLOORS) for folder in floor}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def main(src):
    problems = []
    folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    for folder in folders:
        if folder not in RANK:
            problems.append(f"{folder}/: not given a floor in {os.path.basename(__file__)}")
    for folder in folders:
        for dirpath, _, names in os.walk(os.path.join(src, folder)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp", ".in")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or m.group(1) == folder or m.group(1) not in folders:
                            continue
                        target = m.group(1)
                        if folder in RANK and target in RANK and RANK[target] >= RANK[folder]:
                            rel = os.path.relpath(path, src)
                            problems.append(f"{rel}:{number}: {folder}/ includes {target}/, which is not below it")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")))

#!/usr/bin/python3
"""Checks every #include in src/ against the table of allowed dependencies
between its folders (src/layers.txt). Exits 1 and names each include that
breaks the table, 0 when all keep to it.

    scripts/check_layers.py [SOURCE_DIR]
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inc"}


def read_table(path, name):
    """The folders in table order, and for each the folders it may reach."""
    order, reach, problems = [], {}, []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        match = re.fullmatch(r"([a-z]+):(.*)", line)
        if not match:
            problems.append(f"{name}:{number}: not a 'folder: folders...' line")
            continue
        folder, uses = match.group(1), match.group(2).split()
        if folder in reach:
            problems.append(f"{name}:{number}: {folder} is listed twice")
            continue
        allowed = set()
        for used in uses:
            # Only folders listed above may be used, so the layers have no cycle.
            if used not in reach:
                problems.append(f"{name}:{number}: {folder} uses {used}, which is not listed above it")
                continue
            allowed |= {used} | reach[used]
        order.append(folder)
        reach[folder] = allowed
    return order, reach, problems


def check(root):
    src = root / "src"
    order, reach, problems = read_table(src / "layers.txt", "src/layers.txt")
    folders = sorted(p.name for p in src.iterdir() if p.is_dir())
    for folder in folders:
        files = sorted(p for p in (src / folder).rglob("*") if p.suffix in SOURCE_SUFFIXES)
        if files and folder not in reach:
            problems.append(f"src/{folder}: missing from src/layers.txt")
            continue
        for path in files:
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match or "/" not in match.group(2):
                    continue
                target = match.group(2).split("/", 1)[0]
                if match.group(1) == "<" and target not in folders:
                    continue  # a system or library header
                where = f"{path.relative_to(root)}:{number}"
                if target not in folders:
                    problems.append(f'{where}: "{match.group(2)}" is not in a folder of src/')
                elif target != folder and target not in reach[folder]:
                    allowed = " ".join(f for f in order if f in reach[folder]) or "nothing"
                    problems.append(f"{where}: {folder} may not include {match.group(2)} "
                                    f"({folder} may use: {allowed})")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent).resolve()
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problem(s) with src/layers.txt")
        return 1
    print("every include in src/ keeps to src/layers.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main())

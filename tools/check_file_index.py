#!/usr/bin/env python3
"""Checks the index at the top of the long source files against their
section comments, so neither drifts from the other.

A long .cpp file opens (after its description, if any) with

    // Index of this file:
    //   first section
    //   second section

and marks each section with `// ---- first section ----`. A file with an
index must list exactly its section comments, in order. Standard library only.

    python3 tools/check_file_index.py                exit 1 if an index is out of step
    python3 tools/check_file_index.py --write FILE   write FILE's index from its sections
"""

import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_FOLDERS = ("app", "bench", "engine", "game", "packages")
INDEX_HEADING = "// Index of this file:"
INDEX_ENTRY = re.compile(r"^//   (\S.*)$")
SECTION = re.compile(r"^// ---- (.+?) -{4,}$")


def index_at(lines):
    """Where the index heading is among the comments that open the file, or None."""
    for at, line in enumerate(lines):
        if line == INDEX_HEADING:
            return at
        if line and not line.startswith("//"):
            return None
    return None


def entries_after(lines, at):
    entries = []
    for line in lines[at + 1:]:
        entry = INDEX_ENTRY.match(line)
        if not entry:
            break
        entries.append(entry.group(1))
    return entries


def sections_of(lines):
    return [m.group(1) for m in map(SECTION.match, lines) if m]


def trouble(index, sections):
    if not index:
        return "its index lists no section"
    if index != sections:
        return "its index lists %s but its sections are %s" % (index, sections)
    return None


def source_files():
    for folder in SOURCE_FOLDERS:
        for parent, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(names):
                if name.endswith(".cpp"):
                    yield os.path.join(parent, name)


def write_index(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    index = ["//   " + name for name in sections_of(lines)]
    at = index_at(lines)
    if at is None:
        lines[0:0] = [INDEX_HEADING] + index + [""]
    else:
        lines[at + 1:at + 1 + len(entries_after(lines, at))] = index
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def check():
    indexed = 0
    problems = 0
    for path in source_files():
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        at = index_at(lines)
        if at is None:
            continue
        indexed += 1
        problem = trouble(entries_after(lines, at), sections_of(lines))
        if problem:
            print("%s: %s" % (os.path.relpath(path, ROOT), problem))
            problems += 1
    print("%d indexed files, %d out of step" % (indexed, problems))
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--write", nargs="+", metavar="FILE", help="write these files' indexes")
    args = parser.parse_args()
    for path in args.write or []:
        write_index(path)
    return check()


if __name__ == "__main__":
    sys.exit(main())

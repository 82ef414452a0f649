#!/usr/bin/env python3
"""Parses every .cpp of the tree on its own, with the flags its build gives it.

The sanitizer build compiles its files in batches, where one file's includes
serve the next: a file that forgot an include still builds there. This pass
runs `-fsyntax-only` over each file alone, from the compile commands of a
build folder configured file by file (the `includes` preset), and fails on
the first error or warning of any file, and on a tracked .cpp that no target
compiles (the browser build's own files in web/ aside).

usage: tools/check_includes.py BUILD_FOLDER [JOBS]
"""

import concurrent.futures
import json
import os
import pathlib
import shlex
import subprocess
import sys

SOURCE = pathlib.Path(__file__).resolve().parent.parent


def syntax_only(args):
    """The compile command with its object output turned into a parse alone."""
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg == "-o":
            skip = True
        elif arg == "-c":
            out.append("-fsyntax-only")
        else:
            out.append(arg)
    return out


def precompiled_headers(commands):
    """The precompiled headers the commands read: they are built first."""
    found = set()
    for args in commands.values():
        for i, arg in enumerate(args[:-2]):
            if arg == "-include-pch":
                found.add(args[i + 2])
    return sorted(found)


# Compiled only by the browser build (`./dev web`), with emscripten's headers.
BROWSER_ONLY = "web/"


def tracked_sources():
    listed = subprocess.run(["git", "ls-files", "--", "*.cpp"], cwd=SOURCE, check=True,
                            capture_output=True, text=True).stdout.split()
    return {str(SOURCE / name) for name in listed if not name.startswith(BROWSER_ONLY)}


def load_commands(build):
    entries = json.loads((build / "compile_commands.json").read_text())
    commands = {}
    for entry in entries:
        path = str(pathlib.Path(entry["directory"], entry["file"]).resolve())
        # CMake's own translation units (the precompiled header's) live in the build folder.
        if path.startswith(str(SOURCE) + os.sep) and not path.startswith(str(build) + os.sep):
            commands[path] = (entry["directory"], shlex.split(entry["command"]))
    return commands


def parse(item):
    path, (directory, args) = item
    run = subprocess.run(syntax_only(args), cwd=directory, capture_output=True, text=True)
    return path, run.returncode, run.stdout + run.stderr


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[-1])
    build = pathlib.Path(sys.argv[1]).resolve()
    jobs = int(sys.argv[2]) if len(sys.argv) == 3 else os.cpu_count() or 2
    commands = load_commands(build)
    unbuilt = sorted(tracked_sources() - commands.keys())
    if unbuilt:
        print("compiled by no target:")
        for path in unbuilt:
            print("  " + os.path.relpath(path, SOURCE))
        return 1
    pchs = [os.path.relpath(p, build) for p in precompiled_headers({k: v[1] for k, v in commands.items()})]
    if pchs:
        subprocess.run(["cmake", "--build", str(build), "-j", str(jobs), "--target", *pchs], check=True)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for path, code, output in pool.map(parse, sorted(commands.items())):
            if code != 0:
                failed += 1
                print(f"{os.path.relpath(path, SOURCE)} does not compile on its own:\n{output}")
    print(f"{len(commands) - failed} of {len(commands)} files compile on their own")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the examples the README shows and compares what they print.

Usage: tests/usage/readme-examples.py README OSTAVEL_CALC

An example is a fenced block right after the line "<!-- checked example -->";
other blocks are left alone. In it, a line "$ COMMAND" is run by bash
(a command goes on while its line ends with '|' or '\\'), and the lines up to
the next command are what it must print on standard output, byte for byte,
TABs as TABs; it must exit 0 and print nothing on standard error. The
commands run in an empty folder where build/release/cli/ostavel-calc is the
program under test, under LC_ALL=C.UTF-8.
"""
import os
import pathlib
import subprocess
import sys
import tempfile

MARKER = "<!-- checked example -->"


def examples(text):
    """(line number, [(command, expected output)]) of each marked block."""
    lines = text.split("\n")
    found = []
    for k, line in enumerate(lines):
        if line.strip() != MARKER:
            continue
        if k + 1 >= len(lines) or not lines[k + 1].startswith("```"):
            raise SystemExit(f"README line {k + 1}: {MARKER} is not followed by a fenced block")
        body = []
        for inner in lines[k + 2:]:
            if inner.startswith("```"):
                break
            body.append(inner)
        else:
            raise SystemExit(f"README line {k + 2}: the block is not closed")
        cases = []
        i = 0
        while i < len(body):
            if not body[i].startswith("$ "):
                raise SystemExit(f"README line {k + 3 + i}: output before any command: {body[i]!r}")
            command = body[i][2:]
            while command.rstrip().endswith(("|", "\\")) and i + 1 < len(body):
                i += 1
                command += "\n" + body[i]
            i += 1
            output = []
            while i < len(body) and not body[i].startswith("$ "):
                output.append(body[i] + "\n")
                i += 1
            cases.append((command, "".join(output)))
        found.append((k + 1, cases))
    return found


def main(argv):
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    if len(argv) != 3:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    readme, program = pathlib.Path(argv[1]), pathlib.Path(argv[2]).resolve()
    blocks = examples(readme.read_text(encoding="utf-8"))
    if not blocks:
        print(f"{readme}: no block marked {MARKER}")
        return 1
    failures = 0
    count = 0
    with tempfile.TemporaryDirectory() as work:
        place = pathlib.Path(work, "build", "release", "cli")
        place.mkdir(parents=True)
        (place / "ostavel-calc").symlink_to(program)
        environment = dict(os.environ, LC_ALL="C.UTF-8")
        for line, cases in blocks:
            for command, expected in cases:
                count += 1
                run = subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=work,
                                     env=environment, capture_output=True)
                out = run.stdout.decode("utf-8", "replace")
                err = run.stderr.decode("utf-8", "replace")
                if run.returncode != 0 or out != expected or err:
                    failures += 1
                    print(f"README block at line {line}: $ {command}")
                    print(f"  exit code {run.returncode}; standard error: {err!r}")
                    print(f"  printed:  {out!r}")
                    print(f"  README:   {expected!r}")
    print(f"{readme}: {count} command(s) in {len(blocks)} block(s), {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

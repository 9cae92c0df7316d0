#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The command-line calculator's batch mode timed as a user would run it,
beside the bare chain of 50000 double additions from ostavel_bench.

Worst cases: 50000 days, monatlich, rates from 0,5 to 90 percent, all in one
process run; their time per case is compared with the chain. Short cases:
30 to 720 days, every interval, in one process run; reported as cases a
second. Each run is repeated and the least CPU time (user and system) taken,
as a busy machine only ever adds to it. The cases are drawn from a fixed
seed, so every run times the same ones.
"""
import argparse
import json
import pathlib
import random
import resource
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
REPEATS = 7
WORST_CASES = 3000
SHORT_CASES = 200000
INTERVALS = ["monatlich", "vierteljährlich", "halbjährlich", "jährlich"]


def decimal(value):
    return f"{value:.2f}".replace(".", ",")


def cases(seed, count, days, intervals):
    rng = random.Random(seed)
    lines = []
    for _ in range(count):
        amount = decimal(rng.uniform(1, 100000))
        rate = decimal(rng.uniform(0.5, 90))
        lines.append(f"{amount}\t{days(rng)}\t{rate}\t{intervals(rng)}\n")
    return "".join(lines)


def cpu_seconds(command, stdin_path):
    """The least CPU time of REPEATS runs, and the last run's output."""
    best = None
    for _ in range(REPEATS):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        with open(stdin_path, "rb") as stdin:
            run = subprocess.run(command, stdin=stdin, capture_output=True, check=True)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        spent = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        best = spent if best is None else min(best, spent)
    return best, run.stdout


def chain_seconds(bench):
    """The least CPU time of the chain of 50000 additions, in seconds."""
    run = subprocess.run(
        [bench, "--benchmark_filter=BM_DoubleAdditionChain", f"--benchmark_repetitions={REPEATS}",
         "--benchmark_format=json"], capture_output=True, check=True, text=True)
    runs = [b for b in json.loads(run.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return min(b["cpu_time"] * scale[b["time_unit"]] for b in runs)


def main():
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", metavar="BUILD_DIR", nargs="?", type=pathlib.Path,
                        default=ROOT / "build" / "default",
                        help="a build of the default preset (default: build/default)")
    build = parser.parse_args().build
    calc = [str(build / "cli" / "ostavel-calc"), "--separator=,", "--batch"]
    bench = str(build / "bench" / "ostavel_bench")
    with tempfile.TemporaryDirectory() as folder:
        worst = pathlib.Path(folder) / "worst.tsv"
        short = pathlib.Path(folder) / "short.tsv"
        worst.write_text(cases(16, WORST_CASES, lambda rng: 50000, lambda rng: INTERVALS[0]),
                         encoding="utf-8")
        short.write_text(cases(17, SHORT_CASES, lambda rng: rng.randint(30, 720),
                               lambda rng: rng.choice(INTERVALS)), encoding="utf-8")
        worst_time, worst_out = cpu_seconds(calc, worst)
        short_time, short_out = cpu_seconds(calc, short)
    for name, out, count in (("worst", worst_out, WORST_CASES), ("short", short_out, SHORT_CASES)):
        answered = sum(1 for line in out.splitlines() if line.startswith(b"ok\t"))
        if answered != count:
            sys.exit(f"{name} cases: {answered} of {count} answered ok")
    chain = chain_seconds(bench)
    per_worst = worst_time / WORST_CASES
    print(f"bare chain of 50000 additions:   {chain * 1e6:8.2f} us")
    print(f"worst case (50000 days, monthly): {per_worst * 1e6:8.2f} us a case, "
          f"{per_worst / chain:.2f}x the chain ({WORST_CASES} in one run)")
    print(f"short cases (30 to 720 days):     {SHORT_CASES / short_time:10.0f} a second "
          f"({SHORT_CASES} in one run)")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""How long `ostavel` takes from exec to a visible window, and how much memory
it holds by then, beside a bare Qt window (bench_bare_window: a caption and
an edit box in a window of the same size).

    bench/start-timing.py [--runs N] [--program PATH] [--raw] [--realtime] [BUILD_DIR]
    bench/start-timing.py -h | --help

BUILD_DIR (default build/default) holds app/ostavel and
bench/bench_bare_window; --program times another build of the program. Both
run N times each (default 41), in pairs, the order flipped from one pair to
the next, in one Xvfb without a window manager, on the xcb platform, with the
same environment and fonts and without an accessibility bus.

A run is visible when the X server has drawn the program's first picture
into its mapped window (the DAMAGE extension's first report after the map);
the time is from just before exec to that moment. The memory is the peak
resident set at that moment (VmHWM); then the program is killed, so that
neither its painting after that nor its way out counts, and its CPU time
(user and system, all threads) is read. The time of the map alone is
printed too.

Prints, for each, the median and the quartiles, and the program's ratio to
the bare window: the ratio of the medians and the median of the ratios
within each pair, with their quartiles. --raw also prints every run.

On a busy machine the wall times spread widely: each program waits for a
CPU as long as it computes. --realtime runs the X server and both programs
on the real-time FIFO policy (root or CAP_SYS_NICE), ahead of every
ordinary process, so that the figures are those of an idle machine; the
kernel still leaves ordinary processes 5 % of the time. Measures only;
asserts nothing."""
import argparse
import os
import pathlib
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
BOUND = 60  # seconds for anything to come up


def start_server():
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-noreset", "-nolisten", "tcp", "-screen", "0",
         "1024x768x24"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    deadline = time.monotonic() + BOUND
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read], [], [], max(0, deadline - time.monotonic()))
        if not ready:
            server.kill()
            sys.exit("start-timing: Xvfb did not come up")
        chunk = os.read(read, 16)
        if not chunk:
            sys.exit("start-timing: Xvfb ended")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def one_run(program, name, screen, env):
    """Seconds from exec to the map and to the first picture of a window, the
    peak resident set in KiB and the seconds spent on a CPU by then."""
    from Xlib import X
    from Xlib.ext import damage

    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen.sync()
    while screen.pending_events():
        screen.next_event()
    started = time.monotonic()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    mapped = {}  # window: seconds
    shown = None
    deadline = started + BOUND
    while shown is None:
        if time.monotonic() > deadline:
            process.kill()
            sys.exit(f"start-timing: {name} showed no window within {BOUND} s")
        ready, _, _ = select.select([screen.fileno()], [], [], 0.5)
        if not ready and not screen.pending_events():
            if process.poll() is not None:
                sys.exit(f"start-timing: {name} ended without a window")
            continue
        while screen.pending_events() and shown is None:
            event = screen.next_event()
            now = time.monotonic()
            if event.type == X.CreateNotify:
                # Watched from its creation on, long before anything is drawn.
                event.window.damage_create(damage.DamageReportNonEmpty)
            elif event.type == X.MapNotify:
                mapped.setdefault(event.window.id, now)
            elif event.type == screen.extension_event.DamageNotify:
                if event.drawable.id in mapped:
                    shown = now
                    window = event.drawable.id
    peak = peak_kib(process.pid)
    # Killed at once: the CPU time of all its threads, those that have ended
    # too, up to this moment and not a step of a way out.
    process.send_signal(signal.SIGKILL)
    _, _, usage = os.wait4(process.pid, 0)
    process.returncode = -signal.SIGKILL
    cpu = usage.ru_utime + usage.ru_stime
    root.change_attributes(event_mask=0)
    screen.sync()
    return {"map": mapped[window] - started, "visible": shown - started, "memory": peak, "cpu": cpu}


def quartiles(values):
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, q2, q3


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n")[0],
        usage="bench/start-timing.py [--runs N] [--program PATH] [--raw] [--realtime] [BUILD_DIR]")
    parser.add_argument("build", nargs="?", default=str(ROOT / "build" / "default"),
                        metavar="BUILD_DIR")
    parser.add_argument("--runs", type=int, default=41, metavar="N")
    parser.add_argument("--program", metavar="PATH")
    parser.add_argument("--raw", action="store_true", help="print every run")
    parser.add_argument("--realtime", action="store_true",
                        help="run the X server and the programs ahead of other load")
    args = parser.parse_args()
    if args.runs < 2:
        sys.exit("start-timing: --runs needs at least 2")
    build = pathlib.Path(args.build)
    programs = {"ostavel": pathlib.Path(args.program) if args.program else build / "app" / "ostavel",
                "bare": build / "bench" / "bench_bare_window"}
    for name, path in programs.items():
        if not os.access(path, os.X_OK):
            sys.exit(f"start-timing: no {name} at {path}; build it first")
    if not shutil.which("Xvfb"):
        sys.exit("start-timing: Xvfb is missing (package xvfb)")
    try:
        from Xlib import display
    except ImportError:
        sys.exit("start-timing: python3-xlib is missing")

    if args.realtime:
        # Inherited by the X server and every program started from here.
        try:
            os.sched_setscheduler(0, os.SCHED_FIFO, os.sched_param(5))
        except PermissionError:
            sys.exit("start-timing: --realtime needs root or CAP_SYS_NICE")

    with tempfile.TemporaryDirectory() as work:
        server, name = start_server()
        try:
            env = {key: value for key, value in os.environ.items()
                   if not key.startswith(("QT_", "DBUS_", "WAYLAND", "XDG_", "LC_", "LANG"))}
            env.update(DISPLAY=name, QT_QPA_PLATFORM="xcb", LC_ALL="de_DE.UTF-8",
                       XDG_RUNTIME_DIR=work, DBUS_SESSION_BUS_ADDRESS="disabled:")
            screen = display.Display(name)
            if not screen.has_extension("DAMAGE"):
                sys.exit("start-timing: the X server has no DAMAGE extension")
            screen.damage_query_version()
            # A window gone before it could be watched is no error here.
            screen.set_error_handler(lambda *_: None)
            runs = {key: [] for key in programs}
            # One unmeasured run each, so that both start from warm caches.
            for key, path in programs.items():
                one_run(str(path), key, screen, env)
            order = list(programs)
            for _ in range(args.runs):
                for key in order:
                    runs[key].append(one_run(str(programs[key]), key, screen, env))
                order.reverse()
        finally:
            server.terminate()
            server.wait()

    if args.raw:
        for i, (o, b) in enumerate(zip(runs["ostavel"], runs["bare"])):
            print(f"run {i + 1:3}  ostavel {o['visible'] * 1000:7.1f} ms {o['cpu'] * 1000:6.1f} ms"
                  f" {o['memory']:6d} KiB   bare {b['visible'] * 1000:7.1f} ms"
                  f" {b['cpu'] * 1000:6.1f} ms {b['memory']:6d} KiB")
    for key in programs:
        visible = quartiles([r["visible"] * 1000 for r in runs[key]])
        mapped = statistics.median(r["map"] * 1000 for r in runs[key])
        cpu = quartiles([r["cpu"] * 1000 for r in runs[key]])
        memory = quartiles([r["memory"] / 1024 for r in runs[key]])
        print(f"{key:8} exec to visible {visible[1]:6.1f} ms [{visible[0]:.1f}-{visible[2]:.1f}]"
              f" (mapped {mapped:.1f}, on a CPU {cpu[1]:.1f} [{cpu[0]:.1f}-{cpu[2]:.1f}])"
              f"   peak RSS {memory[1]:5.2f} MiB"
              f" [{memory[0]:.2f}-{memory[2]:.2f}]")
    print(f"(medians of {args.runs}, quartiles in brackets"
          f"{', real-time policy' if args.realtime else ''})")
    for what, unit in (("visible", "time  "), ("cpu", "cpu   "), ("memory", "memory")):
        medians = [statistics.median(r[what] for r in runs[key]) for key in programs]
        pairs = quartiles([o[what] / b[what] for o, b in zip(runs["ostavel"], runs["bare"])])
        print(f"ratio {unit} {medians[0] / medians[1]:.3f}x of the medians,"
              f" {pairs[1]:.3f}x [{pairs[0]:.3f}-{pairs[2]:.3f}] within pairs")


main()

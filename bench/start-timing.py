#!/usr/bin/python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""How long `ostavel` takes from exec to a visible window, and how much memory
it takes at most, beside a bare Qt window (bench_bare_window: a caption and
an edit box in a window of the same size).

    bench/start-timing.py [--runs N] [--program PATH] [BUILD_DIR]
    bench/start-timing.py -h | --help

BUILD_DIR (default build/default) holds app/ostavel and
bench/bench_bare_window; --program times another build of the program. Both
run alternately, N times each (default 25), in one Xvfb without a window
manager, on the xcb platform, without an accessibility bus. A run ends when
the X server maps the program's window (its own event, read here); the time
is from just before exec to that moment, and the memory is the process's
peak resident set, read when it has been ended. Prints the medians and the
program's ratio to the bare window, time and memory. Measures only; asserts
nothing."""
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


def start_server(work):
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


def one_run(program, name, screen, env):
    """Seconds from exec to the map of a window, and the peak RSS in KiB."""
    from Xlib import X

    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen.sync()
    while screen.pending_events():
        screen.next_event()
    started = time.monotonic()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    mapped = None
    deadline = started + BOUND
    while mapped is None:
        if time.monotonic() > deadline:
            process.kill()
            sys.exit(f"start-timing: {name} showed no window within {BOUND} s")
        ready, _, _ = select.select([screen.fileno()], [], [], 0.5)
        if not ready and not screen.pending_events():
            if process.poll() is not None:
                sys.exit(f"start-timing: {name} ended without a window")
            continue
        while screen.pending_events():
            event = screen.next_event()
            if event.type == X.MapNotify:
                mapped = time.monotonic()
                break
    process.send_signal(signal.SIGTERM)
    _, _, usage = os.wait4(process.pid, 0)
    root.change_attributes(event_mask=0)
    screen.sync()
    return mapped - started, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n")[0],
        usage="bench/start-timing.py [--runs N] [--program PATH] [BUILD_DIR]")
    parser.add_argument("build", nargs="?", default=str(ROOT / "build" / "default"),
                        metavar="BUILD_DIR")
    parser.add_argument("--runs", type=int, default=25, metavar="N")
    parser.add_argument("--program", metavar="PATH")
    args = parser.parse_args()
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

    with tempfile.TemporaryDirectory() as work:
        server, name = start_server(work)
        try:
            env = {key: value for key, value in os.environ.items()
                   if not key.startswith(("QT_", "DBUS_", "WAYLAND", "XDG_"))}
            env.update(DISPLAY=name, QT_QPA_PLATFORM="xcb", LC_ALL="de_DE.UTF-8",
                       XDG_RUNTIME_DIR=work, DBUS_SESSION_BUS_ADDRESS="disabled:")
            screen = display.Display(name)
            runs = {key: [] for key in programs}
            # One unmeasured run each, so that both start from warm caches.
            for key, path in programs.items():
                one_run(str(path), key, screen, env)
            for _ in range(args.runs):
                for key, path in programs.items():
                    runs[key].append(one_run(str(path), key, screen, env))
        finally:
            server.terminate()
            server.wait()

    medians = {key: (statistics.median(t for t, _ in r), statistics.median(m for _, m in r))
               for key, r in runs.items()}
    for key in programs:
        seconds, kib = medians[key]
        print(f"{key:8} exec to visible {seconds * 1000:7.1f} ms   peak RSS {kib / 1024:6.1f} MiB"
              f"   (median of {args.runs})")
    (t_o, m_o), (t_b, m_b) = medians["ostavel"], medians["bare"]
    print(f"ratio    time {t_o / t_b:.2f}x   memory {m_o / m_b:.2f}x")


main()

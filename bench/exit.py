#!/usr/bin/python3
"""How long Horaveld takes to end after F3 (WM_CLOSE), under Xvfb with and
without a window manager and under weston, in a few states of a run: fresh,
after Copy times (the clipboard is the program's), with twelve clocks.

F3 -> exit is the time from the key (X11) or SIGTERM, which closes the
window the same way (Wayland), to the process's end; the table shows the
median and the largest of the rounds.

Run through bench/exit.sh, which builds the Release tree first.
"""
import argparse
import os
import signal
import statistics
import struct
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from compositor import Compositor  # noqa: E402
from xserver import XServer  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import idle  # noqa: E402  (the twelve clocks of the idle benchmark)


def twelve_clocks(path):
    db = sqlite3.connect(path)
    db.execute(idle.SCHEMA)
    db.execute("INSERT INTO profile VALUES ('ClockData', 'Count', ?)", (struct.pack("<H", len(idle.PLACES)),))
    for i, (tz, desc, lat, lon) in enumerate(idle.PLACES):
        db.execute("INSERT INTO profile VALUES ('ClockData', ?, ?)", ("WTDPanel%02d" % i,
                                                                      idle.clock_record(tz, desc, lat, lon)))
    db.commit()
    db.close()


def xdotool(env, *args):
    subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, timeout=30)


def main_window(env):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Horaveld$"], env=env,
                         capture_output=True, text=True, timeout=30).stdout.split()
    return out[0] if out else None


def one_run(program, env, profile, state):
    """Milliseconds from F3 (or SIGTERM) to the end of the process."""
    if os.path.exists(profile):
        os.remove(profile)
    if state == "twelve clocks":
        twelve_clocks(profile)
    p = subprocess.Popen([program, "--profile", profile], env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    x11 = "DISPLAY" in env and env.get("QT_QPA_PLATFORM") == "xcb"
    try:
        if x11:
            deadline = time.monotonic() + 30
            while not main_window(env) and time.monotonic() < deadline:
                time.sleep(0.1)
            window = main_window(env)
            xdotool(env, "windowactivate", "--sync", window)
            xdotool(env, "windowfocus", "--sync", window)
        time.sleep(2)
        if x11 and state == "after Copy times":
            xdotool(env, "key", "ctrl+c")
            time.sleep(0.5)
        start = time.monotonic()
        if x11:
            xdotool(env, "key", "F3")
        else:
            p.send_signal(signal.SIGTERM)
        p.wait(timeout=60)
        return (time.monotonic() - start) * 1000
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    desktops = [("Xvfb", lambda: XServer()), ("Xvfb + openbox", lambda: XServer(window_manager=True)),
                ("weston", Compositor)]
    states = ["fresh", "after Copy times", "twelve clocks"]
    print("%-16s %-18s %10s %10s" % ("desktop", "state", "median ms", "max ms"))
    with tempfile.TemporaryDirectory(prefix="horaveld-exit-") as directory:
        profile = os.path.join(directory, "horaveld.ini")
        for name, desktop in desktops:
            with desktop() as d:
                for state in states:
                    if name == "weston" and state == "after Copy times":
                        continue  # no keys to press there
                    times = [one_run(args.program, d.env, profile, state) for _ in range(args.rounds)]
                    print("%-16s %-18s %10.0f %10.0f" % (name, state, statistics.median(times), max(times)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""HORAVELD_SIMULATED_TIME as the program takes it: a value it cannot read
ends it before it shows anything; one it can read is the time of --print and
of the window, which holds the clock on SIGUSR1 and reports what it shows.

Usage: SimulatedTimeTest.py PATH-TO-HORAVELD
"""
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

HORAVELD = sys.argv[1]
START = 1767225600  # 2026-01-01T00:00:00Z
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(value, *args):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HORAVELD_SIMULATED_TIME=value)
    return subprocess.run([HORAVELD, *args], env=env, capture_output=True, text=True, timeout=60)


def refused(work):
    profile = os.path.join(work, "refused.ini")
    for value in ("2026-01-01T00:00:00Z", "2026-01-01T00:00:00Z,0", "2026-01-01T00:00:00Z, 60", "now,60"):
        for args in (["--print"], ["--snapshot", os.path.join(work, "refused.png")], []):
            done = run(value, "--profile", profile, *args)
            what = "%r with %s" % (value, args or "the window")
            check(done.returncode == 2, "%s: exit code %d, not 2" % (what, done.returncode))
            check("cannot read HORAVELD_SIMULATED_TIME='%s'" % value in done.stderr, "%s: stderr %r" % (what, done.stderr))
            check(done.stdout == "", "%s: printed %r" % (what, done.stdout))
    check(not os.path.exists(profile), "a refused run wrote its profile")
    check(not os.path.exists(os.path.join(work, "refused.png")), "a refused run drew its picture")


def printed(work):
    done = run("2026-01-01T00:00:00Z,1", "--print", "--profile", os.path.join(work, "print.ini"))
    check(done.returncode == 0, "--print: exit code %d" % done.returncode)
    first = done.stdout.split("\n")[0].split("\t")
    check(len(first) > 2 and first[2] in ("00:00:00", "00:00:01"), "--print shows %r, not the simulated time" % first)
    check("simulated time 2026-01-01T00:00:00Z,1" in done.stderr, "no notice on stderr: %r" % done.stderr)
    done = run("", "--print", "--profile", os.path.join(work, "print.ini"))
    check(done.returncode == 0 and "simulated" not in done.stderr, "an empty value: %r" % done.stderr)


def held_window(work):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HORAVELD_SIMULATED_TIME="%d,3600" % START)
    window = subprocess.Popen([HORAVELD, "--profile", os.path.join(work, "window.ini")], env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        # The handler is in place once the window has started.
        time.sleep(3)
        window.send_signal(signal.SIGUSR1)
        report = b""
        deadline = time.monotonic() + 30
        while not report.endswith(b"\n\n") and time.monotonic() < deadline:
            if select.select([window.stdout], [], [], 1)[0]:
                chunk = os.read(window.stdout.fileno(), 4096)
                if not chunk:
                    break
                report += chunk
        lines = report.decode().split("\n")
        check(lines[0].startswith("at\t"), "no report on SIGUSR1: %r" % report)
        if lines[0].startswith("at\t"):
            at, ticks = map(int, lines[0].split("\t")[1:])
            check(ticks >= 1, "%d ticks before the hold" % ticks)
            check(START < at < START + 60 * 3600, "held at %d, more than a real minute after %d" % (at, START))
            utc = time.strftime("%H:%M:%S", time.gmtime(at))
            check(len(lines) == 5 and lines[1].split("\t")[2] == utc, "report %r, the UTC clock not at %s" % (lines, utc))
        window.send_signal(signal.SIGUSR2)
        window.send_signal(signal.SIGTERM)
        check(window.wait(60) == 0, "the window ended with %r" % window.returncode)
    finally:
        if window.poll() is None:
            window.kill()
            window.wait()


with tempfile.TemporaryDirectory() as work:
    refused(work)
    printed(work)
    held_window(work)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)

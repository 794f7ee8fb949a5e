#!/usr/bin/env python3
"""A window whose display goes away (the X server or the Wayland compositor
is killed, as when it crashes or a session ends without a signal) ends as a
session end does: it keeps the settings, says so in one line on stderr and
exits with 1, cleanly under the sanitizers.

Usage: DisplayEndTest.py PATH-TO-HORAVELD
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from compositor import Compositor  # noqa: E402
from profiles import saved_position  # noqa: E402
from xserver import XServer  # noqa: E402

HORAVELD = sys.argv[1]
SCREEN_CY = 768
failures = []


def expect(name, actual, expected):
    if actual != expected:
        failures.append("%s:\n  expected %r\n  got      %r" % (name, expected, actual))


def xdotool(env, *args):
    return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True, timeout=30)


def wait_for(what, test, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = test()
        if value:
            return value
        time.sleep(0.1)
    raise RuntimeError("timed out waiting for " + what)


def main_window(env):
    found = xdotool(env, "search", "--onlyvisible", "--name", "^Horaveld$").stdout.split()
    return found[0] if found else None


def geometry(env, window):
    out = xdotool(env, "getwindowgeometry", "--shell", window).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")) if values else None


def check_end(name, code, errors, profile, place):
    expect(name + ": exit code", code, 1)
    lines = errors.splitlines()
    expect(name + ": lines on stderr", len(lines), 1)
    if lines and not lines[0].startswith("horaveld: lost the display"):
        failures.append("%s: the line on stderr: %r" % (name, lines[0]))
    if "Sanitizer" in errors or "runtime error" in errors:
        failures.append("%s: a sanitizer report:\n%s" % (name, errors))
    expect(name + ": saved position (left, bottom, width, height)", saved_position(profile), place)


def end_of(program):
    try:
        code = program.wait(timeout=60)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    return code, program.stderr.read().decode(errors="replace")


def case_x_server_killed_under_a_moved_window(directory):
    profile = os.path.join(directory, "x11.ini")
    with XServer(screen="1024x%dx24" % SCREEN_CY) as x:
        program = subprocess.Popen([HORAVELD, "--profile", profile], env=x.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            window = wait_for("the window", lambda: main_window(x.env))
            # No window manager: the move is the window's own, as the desktop
            # would report one.
            xdotool(x.env, "windowmove", window, "123", "234")
            wait_for("the move", lambda: geometry(x.env, window) == (123, 234, 250, 175))
            time.sleep(0.3)  # the program hears of it
        finally:
            x.stop_server()
        code, errors = end_of(program)
    check_end("X11", code, errors, profile, (123, SCREEN_CY - (234 + 175), 250, 175))


def case_compositor_killed(directory):
    profile = os.path.join(directory, "wayland.ini")
    with Compositor() as w:
        program = subprocess.Popen([HORAVELD, "--profile", profile], env=w.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        time.sleep(4)  # shown meanwhile; nothing tells it without more on stderr
        w.stop()
        code, errors = end_of(program)
    # Wayland tells no place: the window keeps the centred one it was given.
    check_end("Wayland", code, errors, profile, ((1280 - 250) // 2, (1024 - 175) // 2, 250, 175))


def main():
    with tempfile.TemporaryDirectory(prefix="horaveld-display-end-") as directory:
        case_x_server_killed_under_a_moved_window(directory)
        case_compositor_killed(directory)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

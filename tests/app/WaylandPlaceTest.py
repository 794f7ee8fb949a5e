#!/usr/bin/env python3
"""A Wayland compositor tells a program no window places (Qt reports every
window at the screen's corner there): the place saved from X11 survives a
run under weston, so the window opens there again on X11.

Usage: WaylandPlaceTest.py PATH-TO-HORAVELD
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from compositor import Compositor  # noqa: E402
from profiles import saved_position, write_position  # noqa: E402

HORAVELD = sys.argv[1]
failures = []


def expect(name, actual, expected):
    if actual != expected:
        failures.append("%s:\n  expected %r\n  got      %r" % (name, expected, actual))


def run_until_shown_then_terminate(profile, env):
    """Runs the window until the compositor has configured it, then ends it
    with SIGTERM (which saves as Exit does). Returns the exit code."""
    program = subprocess.Popen([HORAVELD, "--profile", profile], env=dict(env, WAYLAND_DEBUG="client"),
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
    try:
        deadline = time.monotonic() + 60
        for line in program.stderr:
            if "xdg_surface" in line and "ack_configure" in line:
                break
            if time.monotonic() > deadline:
                raise RuntimeError("the window was not shown")
        time.sleep(1)  # the program hears of the place the compositor gave
        program.send_signal(signal.SIGTERM)
        program.stderr.read()
        return program.wait(timeout=60)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def case_place_from_x11_is_kept(directory):
    profile = os.path.join(directory, "horaveld.ini")
    place = (300, 400, 260, 180)
    write_position(profile, place)
    with Compositor() as w:
        code = run_until_shown_then_terminate(profile, w.env)
    expect("exit code", code, 0)
    expect("saved position (left, bottom, width, height)", saved_position(profile), place)


def main():
    with tempfile.TemporaryDirectory(prefix="horaveld-wayland-place-") as directory:
        case_place_from_x11_is_kept(directory)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""On a small screen (800x600 at scale 2, so 400x300 for the program) every
window opens wholly on it, the frame the window manager puts around it
included, and no larger: the clocks from a saved place half off the screen,
each dialog, the help window and a message box. The message box is a dialog
of one size that the window manager neither maximises nor resizes.

Usage: SmallScreenTest.py PATH-TO-HORAVELD
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import profiles  # noqa: E402
import screen_program  # noqa: E402
import xvfb_screen  # noqa: E402

HORAVELD = sys.argv[1]
SCREEN_CX, SCREEN_CY = 800, 600
failures = []


def prop(x, window, name):
    return subprocess.run(["xprop", "-id", window.wid, name], env=x.env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL).stdout.decode(errors="replace")


def frame_extents(x, window):
    """(left, right, top, bottom) of the window manager's frame."""
    out = prop(x, window, "_NET_FRAME_EXTENTS")
    if "=" not in out:
        return (0, 0, 0, 0)
    return tuple(int(v) for v in out.split("=", 1)[1].split(","))


def frame_of(x, window):
    """(left, top, right, bottom) of the window with its frame, where it is now."""
    window = x.placed(window)
    left, right, top, bottom = frame_extents(x, window)
    return window.x - left, window.y - top, window.x + window.width + right, window.y + window.height + bottom


def expect_wholly_on_screen(x, window, what):
    """Waits for the window manager to frame the window and the program to
    put it on the screen."""
    deadline = time.monotonic() + 5
    while True:
        frame = frame_of(x, window)
        if frame[0] >= 0 and frame[1] >= 0 and frame[2] <= SCREEN_CX and frame[3] <= SCREEN_CY:
            return
        if time.monotonic() > deadline:
            break
        time.sleep(0.05)
    failures.append(f"{what}: its frame {frame} reaches off the {SCREEN_CX}x{SCREEN_CY} screen ({x.placed(window)})")


def expect_a_fixed_dialog(x, window, what):
    hints = prop(x, window, "WM_NORMAL_HINTS")
    minimum = [line for line in hints.splitlines() if "minimum size" in line]
    maximum = [line for line in hints.splitlines() if "maximum size" in line]
    if not minimum or not maximum or minimum[0].split(":")[1] != maximum[0].split(":")[1]:
        failures.append(f"{what}: smallest and largest size differ: {hints!r}")
    kind = prop(x, window, "_NET_WM_WINDOW_TYPE")
    if "=" not in kind or not kind.split("=", 1)[1].strip().startswith("_NET_WM_WINDOW_TYPE_DIALOG"):
        failures.append(f"{what}: not a dialog: {kind!r}")
    actions = prop(x, window, "_NET_WM_ALLOWED_ACTIONS")
    for action in ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"):
        if action in actions:
            failures.append(f"{what}: the window manager allows {action}")


def opened(x, what, open_it):
    before = x.shown()
    open_it()
    try:
        window = x.wait_new_window(before)
    except AssertionError as e:
        failures.append(f"{what}: {e}")
        return None
    expect_wholly_on_screen(x, window, what)
    # Keys typed before the focus arrives would go to the window beneath.
    x.wait_focus(window)
    return window


def close(x, window):
    x.key("Escape")
    x.wait_gone(window)


def run_through(x, program):
    expect_wholly_on_screen(x, program.main, "the clocks from a place half off the screen")
    for what, keys in (("program settings", ("p",)), ("product information", ("h", "Down", "Return")),
                       ("help", ("h", "g"))):
        window = opened(x, what, lambda: program.menu(*keys))
        if window:
            close(x, window)
    box = opened(x, "delete confirmation", lambda: program.menu("d"))
    if box:
        expect_a_fixed_dialog(x, box, "delete confirmation")
        close(x, box)
    notebook = opened(x, "clock properties", lambda: program.menu("c"))
    if not notebook:
        return
    zone = opened(x, "zone dialog", lambda: x.key("Tab", "Tab", "space"))
    if zone:
        close(x, zone)
    x.key("alt+a")
    font = opened(x, "font dialog", lambda: x.key("space"))
    if font:
        close(x, font)
    colour = opened(x, "colour dialog", lambda: x.key("Tab", "space"))
    if colour:
        close(x, colour)
    close(x, notebook)


def main():
    missing = xvfb_screen.missing_tools() + [t for t in ("openbox", "xprop") if not shutil.which(t)]
    if missing:
        print("missing tools (scripts/deps.sh installs them):", " ".join(missing))
        return 1
    with xvfb_screen.XServer("openbox", screen=f"{SCREEN_CX}x{SCREEN_CY}x24") as x, \
            tempfile.TemporaryDirectory() as workdir:
        # Half of it left of the screen, its top near the top edge.
        profiles.write_position(os.path.join(workdir, "horaveld.ini"), (-120, 150, 250, 140))
        program = screen_program.Program(HORAVELD, x, workdir, QT_SCALE_FACTOR="2")
        try:
            run_through(x, program)
        finally:
            program.stop()
            for f in failures:
                print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

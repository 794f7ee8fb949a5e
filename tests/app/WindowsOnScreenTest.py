#!/usr/bin/env python3
"""Every window of the program reaches the screen of a real X server: each
dialog, message box and the help window, opened twice with the keyboard as a
user would, shows its own pixels where it lies on the screen (read from the
root window, not from the window); and each takes the keyboard, so Escape
closes it and not the window beneath.

Usage: WindowsOnScreenTest.py PATH-TO-HORAVELD [WINDOW-MANAGER]
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import screen_program  # noqa: E402
import xvfb_screen  # noqa: E402

HORAVELD = sys.argv[1]
WINDOW_MANAGER = sys.argv[2] if len(sys.argv) > 2 else None
failures = []


def shows_itself(pixels):
    """A window drawn on the screen: mostly not black, and more than one colour."""
    if not pixels:
        return False
    black = sum(1 for p in pixels if p == (0, 0, 0))
    return black < len(pixels) // 2 and len(set(pixels)) >= 3


def expect_on_screen(x, window, what):
    """Waits for the window's own pixels on the screen."""
    deadline = time.monotonic() + 3
    while True:
        window = x.placed(window)
        screen = x.grab()
        if shows_itself(screen.area(window)):
            return True
        if time.monotonic() > deadline:
            break
        time.sleep(0.05)
    path = os.path.join(tempfile.gettempdir(), f"screen-{os.getpid()}-{len(failures)}.ppm")
    screen.save_ppm(path)
    failures.append(f"{what}: {window} is not on the screen (see {path})")
    return False


def open_window(x, what, open_it, title=None):
    """The window that open_it brings up, once it is on the screen."""
    before = x.shown()
    open_it()
    try:
        window = x.wait_new_window(before)
    except AssertionError as e:
        failures.append(f"{what}: {e}")
        return None
    if title and window.name != title:
        failures.append(f"{what}: titled {window.name!r}, not {title!r}")
    expect_on_screen(x, window, what)
    # Keys typed before the focus arrives would go to the window beneath.
    if not x.wait_focus(window):
        failures.append(f"{what}: {window} did not take the keyboard focus")
    return window


def close_with_escape(x, window, what, beneath=None):
    """Escape closes the window with the keyboard, and only that one."""
    x.key("Escape")
    if not x.wait_gone(window):
        failures.append(f"{what}: Escape did not close {window}")
        return False
    if beneath and not x.viewable(beneath):
        failures.append(f"{what}: Escape closed {beneath} instead")
        return False
    return True


def open_twice(x, what, open_it, title=None, beneath=None, open_again=None):
    """Opens and closes the window twice; open_again, if given, opens it the
    second time (the focus is back on what opened it)."""
    for attempt, opener in (("first", open_it), ("second", open_again or open_it)):
        window = open_window(x, f"{what}, {attempt} opening", opener, title)
        if not window or not close_with_escape(x, window, f"{what}, {attempt} opening", beneath):
            return False
    return True


def main():
    missing = xvfb_screen.missing_tools()
    if WINDOW_MANAGER and not shutil.which(WINDOW_MANAGER):
        missing.append(WINDOW_MANAGER)
    if missing:
        print("missing tools (scripts/deps.sh installs them):", " ".join(missing))
        return 1
    with xvfb_screen.XServer(WINDOW_MANAGER) as x, tempfile.TemporaryDirectory() as workdir:
        program = screen_program.Program(HORAVELD, x, workdir)
        try:
            run_through(x, program)
        finally:
            program.stop()
            for f in failures:
                print("FAIL:", f)
    return 1 if failures else 0


def run_through(x, program):
    expect_on_screen(x, program.main, "the clocks")
    open_twice(x, "program settings", lambda: program.menu("p"), "Horaveld - Settings")
    open_twice(x, "product information", lambda: program.menu("h", "Down", "Return"),
               "Product Information")
    open_twice(x, "help", lambda: program.menu("h", "g"))
    open_twice(x, "delete confirmation", lambda: program.menu("d"))

    notebook = open_window(x, "clock properties", lambda: program.menu("c"))
    if not notebook:
        return
    # Description has the focus; Tab goes to the zone, then to "...".
    open_twice(x, "zone dialog", lambda: x.key("Tab", "Tab", "space"), "Select Timezone", notebook,
               lambda: x.key("space"))
    x.key("alt+a")
    # The page's first tab stop is "Font...", the next one "Background...".
    open_twice(x, "font dialog", lambda: x.key("space"), "Font", notebook)
    open_twice(x, "colour dialog", lambda: x.key("Tab", "space"), "Background colour", notebook,
               lambda: x.key("space"))
    close_with_escape(x, notebook, "clock properties")

    open_twice(x, "add clock", lambda: program.menu("a"), "Clock 3 - Properties")


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The frame cases that only a real desktop shows: under Xvfb and openbox a
window manager frames a window anew each time its decorations change and
reports places of its own meanwhile; under weston a compositor places every
new window itself and tells no places.

Usage: FramesOnDesktopsTest.py PATH-TO-TEST_PLATFORM_WIN x11|wayland
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from compositor import Compositor  # noqa: E402
from xserver import XServer  # noqa: E402

CASES = {
    "x11": (lambda: XServer(window_manager=True),
            ["Frames.DragsAfterTheTitleBarCameAndWentStartWhereTheFrameIs"]),
    "wayland": (Compositor,
                ["Frames.TheTitleBarComesAndGoesOnTheSameWindowWhereTheDesktopTellsNoPlaces"]),
}


def main():
    desktop, cases = CASES[sys.argv[2]]
    with desktop() as d:
        run = subprocess.run([sys.argv[1], "--gtest_filter=" + ":".join(cases)], env=d.env, timeout=120)
    return run.returncode


if __name__ == "__main__":
    sys.exit(main())

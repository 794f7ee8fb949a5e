#!/usr/bin/env python3
"""The frame cases that only a window manager shows, run under Xvfb and
openbox: a window manager frames a window anew each time its decorations
change, and reports places of its own meanwhile.

Usage: FramesUnderWindowManagerTest.py PATH-TO-TEST_PLATFORM_WIN
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from xserver import XServer  # noqa: E402

CASES = ["Frames.DragsAfterTheTitleBarCameAndWentStartWhereTheFrameIs"]


def main():
    with XServer(window_manager=True) as x:
        run = subprocess.run([sys.argv[1], "--gtest_filter=" + ":".join(CASES)], env=x.env, timeout=120)
    return run.returncode


if __name__ == "__main__":
    sys.exit(main())

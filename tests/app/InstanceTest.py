#!/usr/bin/env python3
"""Two starts of the program on one settings file: the second ends at once
(exit code 0) and leaves the window to the first; starts on other files, and
--print beside a window, run as usual; a window killed outright does not keep
the next start out.

Usage: InstanceTest.py PATH-TO-HORAVELD
"""
import os
import subprocess
import sys
import tempfile
import time

from WindowProcess import terminate, wait_until_ready

HORAVELD = sys.argv[1]
failures = []


def expect(name, actual, expected):
    if actual != expected:
        failures.append("%s:\n  expected %r\n  got      %r" % (name, expected, actual))


def environment(runtime):
    return dict(os.environ, QT_QPA_PLATFORM="offscreen", LANG="C.UTF-8", TZ="UTC0", XDG_RUNTIME_DIR=runtime)


def start_window(path, env):
    """A window on the file, once it catches SIGTERM: it claims the file
    right after."""
    window = subprocess.Popen([HORAVELD, "--profile", path], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_until_ready(window)
    time.sleep(0.5)
    return window


def still_running(process, seconds):
    try:
        process.wait(timeout=seconds)
        return False
    except subprocess.TimeoutExpired:
        return True


def case_second_start_on_one_file(directory, env):
    path = os.path.join(directory, "one.ini")
    first = start_window(path, env)
    try:
        second = subprocess.Popen([HORAVELD, "--profile", os.path.join(directory, ".", "one.ini")], env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            errors = second.communicate(timeout=10)[1]
        except subprocess.TimeoutExpired:
            second.kill()
            errors = second.communicate()[1]
        expect("one file: the second start ends with exit code 0", second.returncode, 0)
        expect("one file: the second start says why", b"brought to the front" in errors, True)
        expect("one file: the first window runs on", first.poll(), None)
        printed = subprocess.run([HORAVELD, "--print", "--profile", path], env=env, capture_output=True, timeout=30)
        expect("one file: --print beside the window", (printed.returncode, len(printed.stdout.splitlines())), (0, 2))
    finally:
        expect("one file: the first window ends at SIGTERM", terminate(first), 0)


def case_starts_on_two_files(directory, env):
    first = start_window(os.path.join(directory, "a.ini"), env)
    second = start_window(os.path.join(directory, "b.ini"), env)
    expect("two files: both run", (first.poll(), still_running(second, 1)), (None, True))
    expect("two files: the first ends at SIGTERM", terminate(first), 0)
    expect("two files: the second ends at SIGTERM", terminate(second), 0)


def case_killed_window(directory, env):
    path = os.path.join(directory, "killed.ini")
    first = start_window(path, env)
    first.kill()
    first.wait()
    again = start_window(path, env)
    expect("killed window: the next start runs", still_running(again, 1), True)
    expect("killed window: it ends at SIGTERM", terminate(again), 0)


def main():
    with tempfile.TemporaryDirectory() as directory:
        runtime = os.path.join(directory, "run")
        os.mkdir(runtime, 0o700)
        env = environment(runtime)
        for case in (case_second_start_on_one_file, case_starts_on_two_files, case_killed_window):
            case(directory, env)
        expect("the windows took their lock files and sockets with them", os.listdir(runtime), [])
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

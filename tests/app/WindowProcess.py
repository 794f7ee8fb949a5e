"""A window of the program as a process of its own: when it is ready for
SIGTERM, and ending it with SIGTERM."""
import signal
import subprocess
import time


def catches(pid, signo):
    """Whether the process has a handler for the signal (SigCgt of /proc): the
    program is ready for the signal once it catches it."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("SigCgt:"):
                    return int(line.split()[1], 16) & (1 << (signo - 1)) != 0
    except FileNotFoundError:
        pass
    return False


def wait_until_ready(window, within=60):
    deadline = time.monotonic() + within
    while not catches(window.pid, signal.SIGTERM) and window.poll() is None and time.monotonic() < deadline:
        time.sleep(0.05)


def terminate(window, within=60, settle=0):
    """Ends a window with SIGTERM once it catches it (or after `within`
    seconds) and `settle` seconds more; its exit code."""
    wait_until_ready(window, within)
    time.sleep(settle)
    window.send_signal(signal.SIGTERM)
    try:
        return window.wait(timeout=60)
    except subprocess.TimeoutExpired:
        window.kill()
        return "still running"

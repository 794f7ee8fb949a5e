"""A Wayland compositor of a test's own: weston without a screen, on a
runtime directory and socket of its own (tests run side by side).

    with Compositor() as w:
        subprocess.run([...], env=w.env)
"""
import os
import shutil
import subprocess
import tempfile
import time


class Compositor:
    def __init__(self, width=1280, height=1024):
        self.width = width
        self.height = height
        self.process = None
        self.runtime = None
        self.env = None

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="horaveld-wayland-")
        os.chmod(self.runtime, 0o700)
        socket = "wayland-test"
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        self.process = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=" + socket,
                                         "--width=%d" % self.width, "--height=%d" % self.height,
                                         "--idle-time=0", "--shell=desktop-shell.so"],
                                        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        path = os.path.join(self.runtime, socket)
        while not os.path.exists(path) and time.monotonic() < deadline and self.process.poll() is None:
            time.sleep(0.05)
        if not os.path.exists(path):
            self.__exit__()
            raise RuntimeError("weston did not start")
        # Qt's Wayland plugin leaves its connection's objects to the process
        # end; ASan's leak report of them at exit says nothing of the program.
        self.env = dict(env, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland",
                        ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"])),
                        DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/horaveld-test-bus")
        return self

    def stop(self):
        """Ends the compositor, as a crash or a logout would."""
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def __exit__(self, *exc):
        self.stop()
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)
        return False

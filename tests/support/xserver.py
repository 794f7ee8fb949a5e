"""An X server of a test's own: Xvfb on the display number it picks itself
(tests run side by side), optionally with a window manager.

    with XServer(window_manager=True) as x:
        subprocess.run([...], env=x.env)
"""
import os
import shutil
import subprocess
import tempfile
import time


class XServer:
    def __init__(self, window_manager=False, screen="1280x1024x24"):
        self.window_manager = window_manager
        self.screen = screen
        self.server = None
        self.manager = None
        self.display = None
        self.env = None

    def __enter__(self):
        ready_r, ready_w = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(ready_w), "-screen", "0", self.screen,
                                        "-nolisten", "tcp"], pass_fds=(ready_w,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(ready_w)
        with os.fdopen(ready_r) as ready:
            number = ready.readline().strip()
        if not number:
            self.stop_server()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        # No session bus: nothing is started to find one, and nothing it
        # leaves behind shows up as a leak.
        self.env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb",
                        DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/horaveld-test-bus")
        self.env.pop("WAYLAND_DISPLAY", None)
        if self.window_manager:
            try:
                self.start_window_manager()
            except Exception:
                self.__exit__()
                raise
        return self

    def start_window_manager(self):
        scratch = tempfile.mkdtemp(prefix="horaveld-wm-")
        started = os.path.join(scratch, "started")
        self.manager = subprocess.Popen(["openbox", "--startup", "touch " + started], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while not os.path.exists(started) and time.monotonic() < deadline and self.manager.poll() is None:
            time.sleep(0.05)
        ok = os.path.exists(started)
        shutil.rmtree(scratch, ignore_errors=True)
        if not ok:
            raise RuntimeError("the window manager did not start")

    def stop_server(self):
        """Ends the X server, as a crashed display server or a logout would."""
        if self.server and self.server.poll() is None:
            self.server.kill()
            self.server.wait()

    def __exit__(self, *exc):
        if self.manager and self.manager.poll() is None:
            self.manager.kill()
            self.manager.wait()
        self.stop_server()
        return False

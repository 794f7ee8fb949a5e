"""A real X server of a test's own and what its screen shows.

XServer is xserver's X server of the test's own; windows() lists the named
windows as xwininfo sees them, and grab() reads the screen's pixels from the
root window with `xwd -root`, which reads it colormap by colormap as screen
grabs do, not what a window says it drew.
"""
import re
import shutil
import struct
import subprocess
import time

import xserver

TOOLS = ("Xvfb", "xwd", "xwininfo", "xdotool")


def missing_tools():
    return [t for t in TOOLS if not shutil.which(t)]


class Window:
    def __init__(self, wid, name, x, y, width, height):
        self.wid, self.name = wid, name
        self.x, self.y, self.width, self.height = x, y, width, height

    def __repr__(self):
        return f"{self.name!r} {self.width}x{self.height}+{self.x}+{self.y}"


class Screen:
    """The root window's pixels, read from an xwd dump of a TrueColor screen
    (ValueError for anything else). xwd writes 32 bits a pixel as the server
    does, or 24 where it put the screen together from its windows."""

    def __init__(self, data):
        fields = struct.unpack(">25I", data[:100])
        header_size, self.width, self.height = fields[0], fields[4], fields[5]
        byte_order, bits_per_pixel, self.bytes_per_line = fields[7], fields[11], fields[12]
        if bits_per_pixel not in (24, 32):
            raise ValueError(f"xwd: {bits_per_pixel} bits per pixel")
        self.step = bits_per_pixel // 8
        self.order = "little" if byte_order == 0 else "big"
        self.masks = fields[14:17]
        self.data = data[header_size + fields[19] * 12:]

    def pixel_row(self, y, x0, x1):
        """The (red, green, blue) pixels of row y from x0 up to x1."""
        start = y * self.bytes_per_line
        row = self.data[start + x0 * self.step:start + x1 * self.step]
        out = []
        for i in range(0, len(row), self.step):
            v = int.from_bytes(row[i:i + self.step], self.order)
            out.append(tuple((v & m) >> ((m & -m).bit_length() - 1) for m in self.masks))
        return out

    def area(self, window):
        """The pixels of the window's rectangle that lie on the screen."""
        x0, x1 = max(window.x, 0), min(window.x + window.width, self.width)
        out = []
        for y in range(max(window.y, 0), min(window.y + window.height, self.height)):
            out.extend(self.pixel_row(y, x0, x1))
        return out

    def save_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (self.width, self.height))
            for y in range(self.height):
                f.write(bytes(c for p in self.pixel_row(y, 0, self.width) for c in p))


class XServer(xserver.XServer):
    """An X server of the test's own (xserver.XServer) and what its screen
    shows; window_manager names one ("openbox") or is None; screen is
    Xvfb's WIDTHxHEIGHTxDEPTH."""

    def __init__(self, window_manager=None, screen="1280x1024x24"):
        super().__init__(window_manager=bool(window_manager), screen=screen)

    def with_env(self, **extra):
        return dict(self.env, **extra)

    def run(self, *args):
        return subprocess.run(list(args), env=self.env, check=True, stdout=subprocess.PIPE).stdout

    def windows(self):
        """The viewable windows with a name, topmost first, in root coordinates."""
        for _ in range(100):
            # A window that goes while xwininfo walks the tree fails the walk.
            done = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL)
            if done.returncode == 0:
                break
            time.sleep(0.05)
        if done.returncode:
            raise RuntimeError("xwininfo: " + subprocess.run(["xwininfo", "-root", "-tree"], env=self.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE).stderr.decode(errors="replace"))
        out = done.stdout.decode(errors="replace")
        found = []
        pattern = re.compile(r'^\s+(0x[0-9a-f]+) "(.*?)": .*? (\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$')
        for line in out.splitlines():
            m = pattern.match(line)
            if m:
                wid, name, w, h, x, y = m.groups()
                found.append(Window(wid, name, int(x), int(y), int(w), int(h)))
        return found

    def viewable(self, window):
        try:
            out = subprocess.run(["xwininfo", "-id", window.wid], env=self.env, check=True,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode(errors="replace")
        except subprocess.CalledProcessError:
            return False  # destroyed
        return "IsViewable" in out

    def placed(self, window):
        """The window where it is now (as it was, once it has gone)."""
        return next((w for w in self.windows() if w.wid == window.wid), window)

    def shown(self):
        """The windows on the screen now."""
        return [w for w in self.windows() if self.viewable(w)]

    def wait_new_window(self, before, timeout=10.0):
        """The topmost viewable window with a name that is not among before."""
        known = {w.wid for w in before}
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for w in self.windows():
                if w.wid not in known and w.name and w.width > 1 and self.viewable(w):
                    return w
            time.sleep(0.05)
        raise AssertionError(f"no new window came: {self.windows()}")

    def wait_gone(self, window, timeout=5.0):
        """Whether the window has left the screen in time."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.viewable(window):
                return True
            time.sleep(0.05)
        return False

    def wait_focus(self, window, timeout=10.0):
        """Whether the keyboard's focus has come to the window in time."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            done = subprocess.run(["xdotool", "getwindowfocus"], env=self.env, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL)
            if done.returncode == 0 and done.stdout.strip() == str(int(window.wid, 16)).encode():
                return True
            time.sleep(0.05)
        return False

    def grab(self):
        return Screen(self.run("xwd", "-root", "-silent"))

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "30", *keys)

    def right_click(self, window, x, y):
        """A click of button 3 at x, y inside the window."""
        self.run("xdotool", "mousemove", str(window.x + x), str(window.y + y), "click", "3")

    def park_pointer(self):
        # Without a window manager the keyboard would follow the pointer.
        self.run("xdotool", "mousemove", "0", "0")

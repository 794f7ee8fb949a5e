#!/usr/bin/python3
"""Kills Horaveld in the middle of saving its settings and checks what is left.

The real window runs under its own Xvfb on a profile of twelve clocks. Each
trial starts the program and renames one clock through its properties
notebook (pointer and keys sent with xdotool), which saves the settings at
once; then, on alternate trials:

  kill:  SIGKILL at a random moment of that save, from the first write of
         its journal to half as long again as the median save measured;
  term:  once that save is done, the window is moved (which only the save at
         the exit keeps), then SIGTERM, which saves and ends the program,
         and SIGKILL after a random delay up to half as long again as the
         median exit measured.

After each trial `horaveld --print` must show the twelve clocks of the old
or of the new profile, exactly, the window's place must be the old or the
new one, and SQLite must find the file sound. The first trials (--measure)
only time a save and an exit, so that the random moments span them.

Run through scripts/kill-during-save, which installs and builds what this
needs.
"""
import argparse
import os
import random
import shutil
import signal
import sqlite3
import statistics
import struct
import subprocess
import sys
import tempfile
import time

CLOCKS = 12
PER_COLUMN = 6
WINDOW = (520, 420)  # the frame's size; columns of six, so each panel is large
SCREEN = (1280, 1024)
AT = "1700000000"    # --print at a fixed instant, so that only the changes differ
ZONES = ["UTC0", "Europe/Paris", "America/New_York", "Asia/Tokyo", "Australia/Sydney",
         "Pacific/Honolulu", "America/Los_Angeles", "Europe/Moscow", "Asia/Kolkata",
         "America/Sao_Paulo", "Africa/Johannesburg", "Asia/Shanghai"]
LINES = 0x000000F0


def fail(text):
    sys.exit("kill-during-save: " + text)


class NotRun(Exception):
    """The trial could not be set up (the window did not answer in time);
    it says nothing about the profile, so the trial is run again."""


def clock_record(tz, desc):
    utf16 = lambda text, units: text.encode("utf-16-le").ljust(units * 2, b"\0")
    record = struct.pack("<HHI64s32shBBhBB256s128s128sB3s", 628, 0, LINES, tz.encode(), b"univ",
                         0, 0, 0, 0, 0, 0, utf16(desc, 128), utf16("%H:%M:%S", 64),
                         utf16("%Y-%m-%d", 64), 0, b"")
    assert len(record) == 628
    return record


def write_twelve_clocks(path):
    items = [("Preferences", "PerColumn", struct.pack("<H", PER_COLUMN)),
             ("ClockData", "Count", struct.pack("<H", CLOCKS)),
             ("Position", "Left", struct.pack("<i", 100)),
             ("Position", "Bottom", struct.pack("<i", 100)),
             ("Position", "Width", struct.pack("<i", WINDOW[0])),
             ("Position", "Height", struct.pack("<i", WINDOW[1]))]
    items += [("ClockData", "WTDPanel%02d" % i, clock_record(tz, "Clock %d" % (i + 1)))
              for i, tz in enumerate(ZONES)]
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE profile (app TEXT NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL, "
               "PRIMARY KEY (app, key))")
    db.executemany("INSERT INTO profile VALUES (?, ?, ?)", items)
    db.commit()
    db.close()


class Journal:
    """Tells when SQLite's journal appears beside the profile and goes again.
    A save lasts about a millisecond, so the file is watched in a busy loop
    rather than through notifications that arrive later than that."""

    def __init__(self, profile):
        self.path = profile + "-journal"
        self.before = None

    def identity(self):
        try:
            st = os.stat(self.path)
            return (st.st_ino, st.st_mtime_ns, st.st_size)
        except FileNotFoundError:
            return None

    def note(self):
        """Remembers the journal an earlier kill may have left, so that a
        save can be told by a journal that is new or written again."""
        self.before = self.identity()

    def wait_for_start(self, timeout):
        """The moment a save has begun to write its journal, or None."""
        deadline = time.monotonic() + timeout
        while True:
            now = time.monotonic()
            seen = self.identity()
            if seen is not None and seen != self.before:
                return now
            if now > deadline:
                return None

    def wait_for_end(self, timeout):
        """The moment the journal has gone (the save committed), or None."""
        deadline = time.monotonic() + timeout
        while True:
            now = time.monotonic()
            if not os.path.exists(self.path):
                return now
            if now > deadline:
                return None

    def state(self):
        """'hot': an interrupted save that a reader must undo; 'cold': a
        journal killed before its first sync, whose header is still zero,
        which SQLite ignores and the next save takes away; None: none."""
        try:
            with open(self.path, "rb") as journal:
                first = journal.read(1)
        except FileNotFoundError:
            return None
        return "hot" if first not in (b"", b"\0") else "cold"


def start_xvfb():
    ready_r, ready_w = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(ready_w), "-screen", "0", "%dx%dx24" % SCREEN,
                               "-nolisten", "tcp"], pass_fds=(ready_w,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(ready_w)
    with os.fdopen(ready_r) as ready:
        number = ready.readline().strip()
    if not number:
        fail("Xvfb did not start")
    return server, ":" + number


class Xdo:
    def __init__(self, display):
        self.env = dict(os.environ, DISPLAY=display)

    def __call__(self, *args, timeout=10):
        try:
            done = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        return done.stdout.split() if done.returncode == 0 else None

    def window(self, name, timeout=10):
        """The first visible window whose name matches, waiting for it."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self("search", "--onlyvisible", "--name", name)
            if found:
                return found[0]
            time.sleep(0.02)
        return None


def panel_centre(clock, width, height):
    """Window coordinates (top left origin) of the middle of a clock: columns
    from the left, clocks from the bottom of their column up."""
    column, row = divmod(clock, PER_COLUMN)
    columns = (CLOCKS + PER_COLUMN - 1) // PER_COLUMN
    return (int((column + 0.5) * width / columns), int(height - (row + 0.5) * height / PER_COLUMN))


def print_clocks(program, profile):
    done = subprocess.run([program, "--print", "--at", AT, "--profile", profile],
                          capture_output=True, text=True, timeout=60,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return done.returncode, done.stdout.splitlines(), done.stderr.strip()


def renamed(lines, clock, desc):
    fields = lines[clock].split("\t")
    fields[1] = desc
    return lines[:clock] + ["\t".join(fields)] + lines[clock + 1:]


def saved_place(profile):
    """Left, Bottom, Width and Height of the Position items."""
    db = sqlite3.connect("file:%s?mode=ro" % profile, uri=True)
    rows = dict(db.execute("SELECT key, value FROM profile WHERE app = 'Position'").fetchall())
    db.close()
    return tuple(struct.unpack("<i", rows[key])[0] if key in rows else None
                 for key in ("Left", "Bottom", "Width", "Height"))


def integrity(profile):
    try:
        db = sqlite3.connect("file:%s?mode=ro" % profile, uri=True)
        result = db.execute("PRAGMA integrity_check").fetchone()[0]
        db.close()
        return result
    except sqlite3.Error as error:
        return str(error)


class Run:
    def __init__(self, args, display, profile):
        self.args = args
        self.xdo = Xdo(display)
        self.env = dict(os.environ, DISPLAY=display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.profile = profile
        self.journal = Journal(profile)
        self.program = None
        self.pending = []

    def start(self):
        self.program = subprocess.Popen([self.args.program, "--profile", self.profile], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        main = self.xdo.window("^Horaveld$", timeout=20)
        if not main:
            self.stop()
            raise NotRun("the window did not appear")
        return main

    def stop(self):
        if self.program and self.program.poll() is None:
            self.program.kill()
        if self.program:
            self.program.wait()
            self.program.stderr.close()
        for process in self.pending:
            process.wait()
        self.pending = []

    def open_notebook(self, main, size, clock):
        x, y = panel_centre(clock, *size)
        for attempt in range(5):
            self.xdo("mousemove", "--window", main, str(x), str(y), "click", "3")
            # "~Clock properties..." of the pop-up menu, once it is up.
            time.sleep(0.1 * (attempt + 1))
            self.xdo("key", "c")
            notebook = self.xdo.window("^Clock %d - Properties$" % (clock + 1), timeout=2)
            if notebook:
                return notebook
            self.xdo("key", "Escape")
        return None

    def rename(self, notebook, desc):
        """Types the description and presses Enter, once the notebook has
        the keyboard: keys sent while it is still being set up are lost."""
        self.xdo("windowfocus", "--sync", notebook)
        deadline = time.monotonic() + 3
        while self.xdo("getwindowfocus") != [notebook] and time.monotonic() < deadline:
            time.sleep(0.02)
        time.sleep(0.15)
        self.xdo("key", "--clearmodifiers", "ctrl+a", "BackSpace")
        self.xdo("type", "--delay", "0", desc)
        # Not waited for: the save may be over before xdotool has ended.
        return subprocess.Popen(["xdotool", "key", "Return"], env=self.xdo.env)

    def rename_and_wait_for_save(self, notebook, desc):
        """The moment the save of the renamed clock began, or None; the
        xdotool that pressed Enter is left to the caller to reap, after the
        moments that matter."""
        for _ in range(3):
            self.journal.note()
            enter = self.rename(notebook, desc)
            began = self.journal.wait_for_start(timeout=3)
            self.pending.append(enter)
            if began is not None:
                return began
            if notebook not in (self.xdo("search", "--onlyvisible", "--name", "Properties$") or []):
                return None
        return None

    def trial(self, number, mode, spans):
        """One trial: 'old', 'new', or a text saying what went wrong."""
        for attempt in range(3):
            # Each attempt another text: a save that changes nothing writes
            # nothing, and an attempt that was not seen may have saved.
            desc = "Trial %d" % number + ("" if attempt == 0 else ".%d" % attempt)
            try:
                return self.attempt(number, desc, mode, spans)
            except NotRun as why:
                self.stats["trials run again"] += 1
                reason = str(why)
        return "not run three times over: " + reason

    def attempt(self, number, desc, mode, spans):
        before = print_clocks(self.args.program, self.profile)
        if before[0] != 0 or len(before[1]) != CLOCKS:
            return "before the trial the profile did not print its twelve clocks"
        clock = number % CLOCKS
        old_clocks, new_clocks = before[1], renamed(before[1], clock, desc)
        old_place = saved_place(self.profile)

        main = self.start()
        # Asked before the save: xdotool takes longer than a save does.
        start_place = self.place(main)
        notebook = self.open_notebook(main, start_place[2:], clock)
        if not notebook:
            self.stop()
            raise NotRun("the clock properties notebook did not open")
        began = self.rename_and_wait_for_save(notebook, desc)
        if began is None:
            self.stop()
            raise NotRun("the save of the change was not seen")
        if mode == "kill":
            self.sleep_until(began + random.uniform(0, 1.5 * statistics.median(spans["save"])))
            self.kill()
            place = start_place
            expected = {"old": (old_clocks, old_place), "new": (new_clocks, place)}
        else:
            # The change is saved; the window then moves, which only the
            # save at the exit keeps.
            ended = self.journal.wait_for_end(timeout=10)
            if ended is None:
                self.stop()
                return "the save of the change did not end"
            place = self.move(main)
            self.journal.note()
            signalled = time.monotonic()
            self.program.send_signal(signal.SIGTERM)
            if mode == "measure":
                code = self.program.wait(timeout=30)
                spans["save"].append(ended - began)
                spans["exit"].append(time.monotonic() - signalled)
                self.stop()
                if code != 0:
                    return "after SIGTERM the program exited with %d" % code
            else:
                self.sleep_until(signalled + random.uniform(0, 1.5 * statistics.median(spans["exit"])))
                self.kill()
            expected = {"old": (new_clocks, old_place), "new": (new_clocks, place)}
        left = self.journal.state()
        if left:
            self.stats[left + " journal left"] += 1

        code, lines, err = print_clocks(self.args.program, self.profile)
        if code != 0 or "horaveld:" in err:
            return "--print failed (%d): %s" % (code, err)
        if self.journal.state() == "hot":
            return "the reader left the interrupted save beside the profile"
        check = integrity(self.profile)
        if check != "ok":
            return "integrity_check: " + check
        found = (lines, saved_place(self.profile))
        for outcome, state in expected.items():
            if found == state:
                return outcome
        return ("neither old nor new: window at %s (old %s, new %s), %d clocks:\n  %s"
                % (found[1], old_place, place, len(lines), "\n  ".join(lines)))

    def kill(self):
        self.stats["exited before the kill"] += self.program.poll() is not None
        self.stop()

    def place(self, window):
        """Where the frame is, as the profile keeps it: left, bottom (from
        the screen's bottom edge), width and height."""
        geometry = self.xdo("getwindowgeometry", "--shell", window)
        values = dict(item.split("=") for item in geometry or [])
        x, y, cx, cy = (int(values.get(name, -1)) for name in ("X", "Y", "WIDTH", "HEIGHT"))
        return (x, SCREEN[1] - y - cy, cx, cy)

    def move(self, window):
        """Moves the frame to a random new place; the place it then has."""
        x, bottom, cx, cy = self.place(window)
        while True:
            new_x, new_y = random.randrange(SCREEN[0] - cx), random.randrange(SCREEN[1] - cy)
            if (new_x, new_y) != (x, SCREEN[1] - bottom - cy):
                break
        self.xdo("windowmove", "--sync", window, str(new_x), str(new_y))
        time.sleep(0.1)  # for the program to hear of it
        return self.place(window)

    @staticmethod
    def sleep_until(when):
        """Waits in a busy loop, which is late by microseconds, not by the
        scheduler's tick."""
        while time.monotonic() < when:
            pass


def new_stats():
    return {"exited before the kill": 0, "hot journal left": 0, "cold journal left": 0, "trials run again": 0}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("program", help="the horaveld to try")
    parser.add_argument("--trials", type=int, default=100, help="kill trials (default 100)")
    parser.add_argument("--measure", type=int, default=5, help="trials that only measure (default 5)")
    parser.add_argument("--seed", type=int, help="of the random moments, to repeat a run")
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder and say where")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 32)
    random.seed(seed)

    folder = tempfile.mkdtemp(prefix="kill-during-save-")
    profile = os.path.join(folder, "horaveld.ini")
    write_twelve_clocks(profile)
    server, display = start_xvfb()
    run = Run(args, display, profile)
    run.stats = new_stats()
    tally = {"old": 0, "new": 0}
    failures = []
    spans = {"save": [], "exit": []}
    try:
        for i in range(args.measure):
            outcome = run.trial(i, "measure", spans)
            if outcome != "new":
                fail("measuring trial %d: %s" % (i + 1, outcome))
        run.stats = new_stats()  # of the kill trials alone
        modes = {"kill": [0, 0], "term": [0, 0]}
        for i in range(args.trials):
            mode = "kill" if i % 2 == 0 else "term"
            outcome = run.trial(args.measure + i, mode, spans)
            modes[mode][0] += 1
            if outcome in tally:
                tally[outcome] += 1
                modes[mode][1] += outcome == "new"
            else:
                failures.append("trial %d (%s): %s" % (i + 1, mode, outcome))
                print("kill-during-save: " + failures[-1], file=sys.stderr)
    finally:
        run.stop()
        server.terminate()
        server.wait()
        if not args.keep and not failures:
            shutil.rmtree(folder, ignore_errors=True)

    readable = tally["old"] + tally["new"]
    print("save %.1f ms, exit after SIGTERM %.1f ms (medians of %d measuring trials); seed %d"
          % (1000 * statistics.median(spans["save"]), 1000 * statistics.median(spans["exit"]),
             args.measure, seed))
    print("SIGKILL during the save: %d trials, %d new; SIGTERM then SIGKILL: %d trials, %d new"
          % (modes["kill"][0], modes["kill"][1], modes["term"][0], modes["term"][1]))
    print("left beside the profile: %d interrupted saves, undone by the reader; %d journals from before "
          "their first sync, which SQLite ignores" % (run.stats["hot journal left"], run.stats["cold journal left"]))
    print("program ended before its kill: %d; trials run again as the window did not answer in time: %d"
          % (run.stats["exited before the kill"], run.stats["trials run again"]))
    if args.keep or failures:
        print("scratch folder: " + folder)
    print("%d of %d readable: %d old, %d new" % (readable, args.trials, tally["old"], tally["new"]))
    return 0 if readable == args.trials and not failures else 1


if __name__ == "__main__":
    sys.exit(main())

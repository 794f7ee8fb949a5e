#!/usr/bin/python3
"""A simulated year of ticks: twelve clocks in one window under Xvfb, built
with AddressSanitizer, LeakSanitizer and UBSan, on HORAVELD_SIMULATED_TIME.

Along the run: the window's RSS (it must stay flat), and at sample instants
around every daylight-saving change and local midnight of the year (and
between them) what the running window shows. SIGUSR1 holds the simulated
clock; the window then writes what its panels hold at that instant, and once
it has painted, its pixels are read back from the X server; SIGUSR2 lets the
clock run on from there. After the run, each sample is checked against
`horaveld --print --at T` (the texts, line for line), `horaveld --snapshot
--at T` of the window's size (the pixels on the screen, pixel for pixel) and
Python's zoneinfo (time, zone name and date of each clock). Ends with the
sanitizers' reports, if any.

Run through bench/year.sh, which installs and builds what this needs.
"""
import argparse
import collections
import concurrent.futures
import datetime
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib
import zoneinfo

from Xlib import X, display as xdisplay

from idle import COORDS, DATE_CUSTOM, LINES, SCHEMA, TIME_CUSTOM, read_text, rss_mb, start_xvfb, ucs2

TIME_FORMAT, DATE_FORMAT = "%H:%M %Z", "%a %d %b %Y"
# ASan keeps the stack of every allocation and free. Its fast unwinder
# follows frame pointers, which Qt and the system libraries do not keep, so
# deep stacks come out as ever new garbage and its store of stacks grows
# without end; the slow unwinder is true but makes a tick ten times as slow.
# Two frames (the allocating function and its caller) stay true. A
# quarantine of 16 MB instead of 256 MB fills within the first simulated
# days, so that what follows shows the program's own memory.
WINDOW_ASAN_OPTIONS = "malloc_context_size=2:quarantine_size_mb=16"
SIZE = (900, 520)

# Zone rule, description, latitude and longitude (degrees, minutes; the sign
# on the degrees), and the IANA zone that tells independently what it shows.
PLACES = [
    ("UTC0", "UTC", (51, 28), (0, 0), "UTC"),
    ("CET-1CEST,M3.5.0,M10.5.0/3", "Berlin", (52, 31), (13, 24), "Europe/Berlin"),
    ("America/New_York", "New York", (40, 43), (-74, 0), "America/New_York"),
    ("Australia/Sydney", "Sydney", (-33, 52), (151, 13), "Australia/Sydney"),
    ("America/Santiago", "Santiago", (-33, 27), (-70, 40), "America/Santiago"),
    ("Asia/Kolkata", "Kolkata", (22, 32), (88, 22), "Asia/Kolkata"),
    ("Australia/Adelaide", "Adelaide", (-34, 55), (138, 36), "Australia/Adelaide"),
    ("Europe/Oslo", "Tromsø", (69, 39), (18, 57), "Europe/Oslo"),
    ("Asia/Kathmandu", "Kathmandu", (27, 43), (85, 19), "Asia/Kathmandu"),
    ("America/St_Johns", "St. John's", (47, 34), (-52, 43), "America/St_Johns"),
    ("Pacific/Chatham", "Chatham", (-43, 57), (-176, 33), "Pacific/Chatham"),
    ("Antarctica/McMurdo", "McMurdo", (-77, 51), (166, 40), "Antarctica/McMurdo"),
]


def clock_record(tz, desc, lat, lon):
    flags = LINES | COORDS | TIME_CUSTOM | DATE_CUSTOM
    packed = struct.pack("<HHI64s32shBBhBB256s128s128sB3s", 628, 0, flags, tz.encode(), b"univ",
                         lat[0], lat[1], 0, lon[0], lon[1], 0, ucs2(desc, 128),
                         ucs2(TIME_FORMAT, 64), ucs2(DATE_FORMAT, 64), 55, b"")
    assert len(packed) == 628
    return packed


def write_profile(path):
    items = [("Preferences", "PerColumn", struct.pack("<H", 4)),
             ("ClockData", "Count", struct.pack("<H", len(PLACES))),
             ("Position", "Left", struct.pack("<i", 20)),
             ("Position", "Bottom", struct.pack("<i", 20)),
             ("Position", "Width", struct.pack("<i", SIZE[0])),
             ("Position", "Height", struct.pack("<i", SIZE[1]))]
    for i, (tz, desc, lat, lon, _) in enumerate(PLACES):
        items.append(("ClockData", "WTDPanel%02d" % i, clock_record(tz, desc, lat, lon)))
    sql = [SCHEMA] + ["INSERT INTO profile VALUES('%s','%s',X'%s');" % (a, k, v.hex()) for a, k, v in items]
    subprocess.run(["sqlite3", path, "".join(sql)], check=True)


def iso(t):
    return datetime.datetime.fromtimestamp(t, datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def transitions(zone, start, end):
    """The instants in [start, end) at which the zone's offset changes, to
    the second: an hourly scan, then a bisection."""
    tz = zoneinfo.ZoneInfo(zone)

    def offset(t):
        return datetime.datetime.fromtimestamp(t, tz).utcoffset()

    found = []
    for t in range(start, end, 3600):
        if offset(t) != offset(min(t + 3600, end)):
            lo, hi = t, min(t + 3600, end)
            while hi - lo > 1:
                mid = (lo + hi) // 2
                lo, hi = (mid, hi) if offset(mid) == offset(lo) else (lo, mid)
            found.append(hi)
    return found


def local_midnights(zone, start, end):
    tz = zoneinfo.ZoneInfo(zone)
    day = datetime.datetime.fromtimestamp(start, tz).date()
    while True:
        day += datetime.timedelta(days=1)
        t = int(datetime.datetime(day.year, day.month, day.day, tzinfo=tz).timestamp())
        if t >= end:
            return
        yield t


def sample_plan(start, end):
    """Simulated instants to look at, each with why: both sides of every
    change of offset, just after local midnights (every zone in turn, one
    a day) and every 29 hours between, so that any hour of the day comes."""
    plan = {}
    zones = sorted({p[4] for p in PLACES})
    for zone in zones:
        for t in transitions(zone, start, end):
            plan.setdefault(t - 20 * 60, "before the change of %s at %s" % (zone, iso(t)))
            plan.setdefault(t + 10 * 60, "after the change of %s at %s" % (zone, iso(t)))
    for i, zone in enumerate(p[4] for p in PLACES):
        for n, t in enumerate(local_midnights(zone, start, end)):
            if n % len(PLACES) == i:
                plan.setdefault(t + 5 * 60, "after midnight in %s" % zone)
    for t in range(start + 3600, end, 29 * 3600):
        plan.setdefault(t, "between")
    return sorted((t, why) for t, why in plan.items() if start + 600 < t < end)


def start_session_bus():
    """A session bus as a desktop has one: without it Qt's D-Bus client
    leaves a failed connection's buffer behind, which LeakSanitizer reports."""
    daemon = subprocess.run(["dbus-daemon", "--session", "--fork", "--nopidfile", "--print-address=1",
                             "--print-pid=1"], capture_output=True, text=True, check=True).stdout.split()
    return daemon[0], int(daemon[1])


def coverage(instants, start, end):
    """Where the samples actually fell: how many changes of offset have one
    within the hour before and one within the hour after, and how many local
    midnights one within the half hour after."""
    instants = sorted(instants)

    def any_in(lo, hi):
        return any(lo <= t < hi for t in instants)

    changes = [(z, t) for z in sorted({p[4] for p in PLACES}) for t in transitions(z, start, end)]
    both = sum(1 for _, t in changes if any_in(t - 3600, t) and any_in(t, t + 3600))
    midnights = {z: [m for m in local_midnights(z, start, end) if any_in(m, m + 1800)] for z in {p[4] for p in PLACES}}
    return ("changes of offset with a sample in the hour before and the hour after: %d of %d; "
            "local midnights with a sample in the half hour after: %d (%s)"
            % (both, len(changes), sum(len(m) for m in midnights.values()),
               ", ".join("%s %d" % (z, len(m)) for z, m in sorted(midnights.items()))))


def wait_until_delivered(pid, signo, timeout=5.0):
    """Waits while the signal is pending. Pending signals are delivered
    lowest number first, so a SIGUSR1 sent while SIGUSR2 still waits would
    hold before the release and the clock would run on."""
    bit = 1 << (signo - 1)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        status = read_text("/proc/%d/status" % pid)
        pending = [int(line.split()[1], 16) for line in status.splitlines() if line.startswith(("SigPnd", "ShdPnd"))]
        if not any(p & bit for p in pending):
            return
        time.sleep(0.001)


def find_window(conn, pid, timeout=30.0):
    atom = conn.intern_atom("_NET_WM_PID")
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for child in conn.screen().root.query_tree().children:
            try:
                prop = child.get_full_property(atom, X.AnyPropertyType)
                attrs = child.get_attributes()
            except Exception:
                continue
            if prop and prop.value and prop.value[0] == pid and attrs.map_state == X.IsViewable:
                geometry = child.get_geometry()
                if geometry.width > 100:
                    return child
        time.sleep(0.1)
    return None


def capture(window):
    """The window's pixels as the X server holds them: (width, height, RGB
    bytes), read again until three reads 50 ms apart agree. The window
    paints before it reports; this lets the X server catch up."""
    geometry = window.get_geometry()
    previous, same = None, 0
    for _ in range(40):
        data = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF).data
        same = same + 1 if data == previous else 0
        if same == 2:
            break
        previous = data
        time.sleep(0.05)
    rgb = bytearray(len(previous) // 4 * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = previous[2::4], previous[1::4], previous[0::4]
    return geometry.width, geometry.height, bytes(rgb)


def read_png(path):
    """(width, height, RGB bytes) of an 8-bit RGB or RGBA PNG without
    interlacing, which is what Qt writes."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and not interlace, (depth, colour, interlace)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    out, prev = bytearray(), bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b, c = prev[x], prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        out += line
        prev = line
    if channels == 4:
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = out[0::4], out[1::4], out[2::4]
        out = rgb
    return width, height, bytes(out)


def pixels_differing(a, b):
    if a[:2] != b[:2]:
        return -1
    return sum(1 for i in range(0, len(a[2]), 3) if a[2][i:i + 3] != b[2][i:i + 3])


def expected_fields(t):
    """Per clock: the time and date texts that zoneinfo gives at t."""
    fields = []
    for _, _, _, _, zone in PLACES:
        local = datetime.datetime.fromtimestamp(t, zoneinfo.ZoneInfo(zone))
        fields.append((local.strftime(TIME_FORMAT), local.strftime(DATE_FORMAT)))
    return fields


CheckedRun = collections.namedtuple("CheckedRun", "binary work check_profile sanitizer_logs")


class Run:
    def __init__(self, binary, work, dsp, bus, start, speed):
        self.binary, self.work = binary, work
        self.profile = os.path.join(work, "year.ini")
        write_profile(self.profile)
        self.check_profile = os.path.join(work, "check.ini")
        shutil.copy(self.profile, self.check_profile)
        self.sanitizer_logs = os.path.join(work, "sanitizer")
        env = dict(os.environ, DISPLAY=dsp, QT_QPA_PLATFORM="xcb", DBUS_SESSION_BUS_ADDRESS=bus,
                   HORAVELD_SIMULATED_TIME="%s,%d" % (iso(start), speed),
                   ASAN_OPTIONS="detect_leaks=1:%s:log_path=%s.window" % (WINDOW_ASAN_OPTIONS, self.sanitizer_logs),
                   UBSAN_OPTIONS="print_stacktrace=1:log_path=%s.window" % self.sanitizer_logs)
        env.pop("WAYLAND_DISPLAY", None)
        self.stderr = open(os.path.join(work, "window.stderr"), "w")
        self.proc = subprocess.Popen([binary, "--profile", self.profile], env=env, cwd=work,
                                     stdout=subprocess.PIPE, stderr=self.stderr)
        self.out = self.proc.stdout.fileno()
        self.buffer = b""

    def read_report(self, timeout=10.0):
        """One report: (instant, ticks so far, [lines])."""
        deadline = time.monotonic() + timeout
        while b"\n\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.out], [], [], left)[0]:
                raise RuntimeError("no report from the window")
            chunk = os.read(self.out, 65536)
            if not chunk:
                raise RuntimeError("the window ended")
            self.buffer += chunk
        block, self.buffer = self.buffer.split(b"\n\n", 1)
        lines = block.decode().split("\n")
        head = lines[0].split("\t")
        assert head[0] == "at" and len(head) == 3, lines[0]
        return int(head[1]), int(head[2]), lines[1:]


def check_sample(run, sample):
    """What was wrong with one sample, as lines of text; none when right.
    run: the binary, work folder, profile and sanitizer log names of Run."""
    t, why, lines, shown = sample
    problems = []
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
               ASAN_OPTIONS="detect_leaks=1:log_path=%s.check" % run.sanitizer_logs,
               UBSAN_OPTIONS="print_stacktrace=1:log_path=%s.check" % run.sanitizer_logs)
    env.pop("HORAVELD_SIMULATED_TIME", None)
    printed = subprocess.run([run.binary, "--print", "--at", str(t), "--profile", run.check_profile], env=env,
                             capture_output=True, text=True, cwd=run.work).stdout.rstrip("\n").split("\n")
    if printed != lines:
        for clock, (a, b) in enumerate(zip(lines + [""] * 12, printed + [""] * 12)):
            if a != b:
                problems.append("  clock %d: window %r, --print --at %r" % (clock + 1, a, b))
    for clock, (time_text, date_text) in enumerate(expected_fields(t)):
        fields = lines[clock].split("\t") if clock < len(lines) else ["", "", "", ""]
        if fields[2:4] != [time_text, date_text]:
            problems.append("  clock %d: window %r %r, zoneinfo %r %r" % (
                clock + 1, fields[2], fields[3], time_text, date_text))
    picture = os.path.join(run.work, "snap-%d.png" % t)
    subprocess.run([run.binary, "--snapshot", picture, "--at", str(t), "--profile", run.check_profile,
                    "--size", "%dx%d" % shown[:2]], env=env, capture_output=True, cwd=run.work)
    differing = pixels_differing(shown, read_png(picture)) if os.path.exists(picture) else -2
    if differing:
        problems.append("  screen: %s pixels differ from --snapshot --at %d" % (
            "all" if differing < 0 else differing, t))
        with open(os.path.join(run.work, "shown-%d.ppm" % t), "wb") as f:
            f.write(b"P6 %d %d 255\n" % shown[:2] + shown[2])
    else:
        os.unlink(picture)
    return t, why, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("horaveld")
    parser.add_argument("--start", default="2026-01-01T00:00:00Z")
    parser.add_argument("--days", type=float, default=365)
    parser.add_argument("--speed", type=int, default=43200, help="simulated seconds per real second")
    parser.add_argument("--rss-every", type=float, default=15.0, help="real seconds between RSS samples")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()

    start = int(datetime.datetime.fromisoformat(args.start.replace("Z", "+00:00")).timestamp())
    end = start + int(args.days * 86400)
    plan = sample_plan(start, end)
    work = tempfile.mkdtemp(prefix="horaveld-year-")
    server, dsp = start_xvfb()
    bus, bus_pid = start_session_bus()
    conn = xdisplay.Display(dsp)
    run = Run(os.path.abspath(args.horaveld), work, dsp, bus, start, args.speed)
    real_start = time.monotonic()
    print("horaveld %s: %d clocks from %s to %s at %d simulated seconds a real second; %d samples"
          % (args.horaveld, len(PLACES), iso(start), iso(end), args.speed, len(plan)), flush=True)
    samples, missed, rss = [], 0, []
    try:
        window = find_window(conn, run.proc.pid)
        if window is None:
            raise RuntimeError("the window did not appear")
        # The simulated clock started with the program; a first hold tells
        # where it is, and from each release on it runs at the known speed.
        os.kill(run.proc.pid, signal.SIGUSR1)
        held, first_ticks, _ = run.read_report()
        first_held = held
        rss.append((held, rss_mb(run.proc.pid)))
        print("RSS at start (%s): %.1f MB" % (iso(held), rss[-1][1]), flush=True)
        os.kill(run.proc.pid, signal.SIGUSR2)
        released, next_rss = time.monotonic(), time.monotonic() + args.rss_every
        wait_until_delivered(run.proc.pid, signal.SIGUSR2)
        targets = [p for p in plan if p[0] > held] + [(end, "end")]
        for target, why in targets:
            while True:
                now = held + (time.monotonic() - released) * args.speed
                wake = released + (target - held) / args.speed
                if now >= target or time.monotonic() >= wake:
                    break
                if time.monotonic() >= next_rss:
                    rss.append((int(now), rss_mb(run.proc.pid)))
                    print("RSS at %s: %.1f MB" % (iso(int(now)), rss[-1][1]), flush=True)
                    next_rss += args.rss_every
                time.sleep(min(0.05, max(0.0, wake - time.monotonic())))
            if held + (time.monotonic() - released) * args.speed > target + 1800:
                missed += 1
            os.kill(run.proc.pid, signal.SIGUSR1)
            held, ticks, lines = run.read_report()
            if why == "end":
                rss.append((held, rss_mb(run.proc.pid)))
                print("RSS at end (%s): %.1f MB" % (iso(held), rss[-1][1]), flush=True)
                break
            samples.append((held, why, lines, capture(window)))
            os.kill(run.proc.pid, signal.SIGUSR2)
            released = time.monotonic()
            wait_until_delivered(run.proc.pid, signal.SIGUSR2)
        real_seconds = time.monotonic() - real_start
        run.proc.send_signal(signal.SIGTERM)
        code = run.proc.wait(120)
        print("simulated %.1f days in %.0f real seconds; the window ended with exit code %d"
              % ((held - start) / 86400, real_seconds, code), flush=True)
        # A clock without seconds changes once a minute; sunrises, sunsets and
        # the holds add ticks of their own.
        minutes = held // 60 - first_held // 60
        print("ticks from the first hold to the end: %d over %d simulated minutes (%d holds)"
              % (ticks - first_ticks, minutes, len(samples) + 1), flush=True)
    finally:
        if run.proc.poll() is None:
            run.proc.kill()
            run.proc.wait()
        conn.close()
        os.kill(bus_pid, signal.SIGTERM)
        server.terminate()
        server.wait()

    print("checking %d samples (%d came more than 30 simulated minutes late)" % (len(samples), missed), flush=True)
    wrong = 0
    # Processes, not threads: the pixels are compared in Python.
    checked = CheckedRun(run.binary, run.work, run.check_profile, run.sanitizer_logs)
    with concurrent.futures.ProcessPoolExecutor(max_workers=6) as pool:
        for t, why, problems in pool.map(check_sample, [checked] * len(samples), samples):
            if problems:
                wrong += 1
                print("WRONG at %s (%d, %s):\n%s" % (iso(t), t, why, "\n".join(problems)), flush=True)
    print("%d of %d samples right (texts as --print --at, zoneinfo's times and dates, screen as --snapshot --at)"
          % (len(samples) - wrong, len(samples)))
    print(coverage([t for t, _, _, _ in samples], start, end))
    rss_values = [r for _, r in rss]
    settled = [r for t, r in rss if t >= start + 7 * 86400] or rss_values[-1:]
    print("RSS: start %.1f MB, end %.1f MB; from the eighth simulated day on lowest %.1f, highest %.1f "
          "(%d samples)" % (rss_values[0], rss_values[-1], min(settled), max(settled), len(settled)))
    reports = sorted(f for f in os.listdir(work) if f.startswith("sanitizer."))
    for name in reports:
        print("sanitizer report %s:\n%s" % (name, read_text(os.path.join(work, name))[:4000]))
    print("sanitizer reports: %d" % len(reports))
    stderr = read_text(os.path.join(work, "window.stderr")).strip()
    print("the window's stderr: %s" % (stderr or "(empty)"))
    if args.keep or wrong:
        print("work folder kept: %s" % work)
    else:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if wrong or reports or code else 0


if __name__ == "__main__":
    sys.exit(main())

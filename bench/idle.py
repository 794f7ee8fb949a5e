#!/usr/bin/python3
"""Idle cost of Horaveld beside other desktop clocks, all under one Xvfb.

For each program and round: exec -> mapped and exec -> first painted frame
(X Damage on the mapped window), RSS 10 s after the start, then over an idle
minute the scheduler run time of every thread (/proc/PID/task/*/schedstat),
the context switches of every thread and the X server's run time. Rounds are
interleaved (every program once per round) and the table shows medians.

Run through bench/idle.sh, which installs and builds what this needs.
"""
import argparse
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay
from Xlib.ext import damage

SCHEMA = ("CREATE TABLE IF NOT EXISTS profile (app TEXT NOT NULL, key TEXT NOT NULL, "
          "value BLOB NOT NULL, PRIMARY KEY (app, key));")
LINES, COORDS = 0x000000F0, 0x00001000
TIME_CUSTOM, DATE_CUSTOM = 0x00040000, 0x04000000

# Twelve places, each with coordinates so every clock draws its sun or moon.
PLACES = [
    ("UTC0", "UTC", (51, 28), (0, 0)),
    ("Europe/Paris", "Paris", (48, 52), (2, 21)),
    ("America/New_York", "New York", (40, 43), (-74, 0)),
    ("Asia/Tokyo", "Tokyo", (35, 41), (139, 41)),
    ("Australia/Sydney", "Sydney", (-33, 52), (151, 13)),
    ("Pacific/Honolulu", "Honolulu", (21, 18), (-157, 51)),
    ("America/Los_Angeles", "Los Angeles", (34, 3), (-118, 15)),
    ("Europe/Moscow", "Moscow", (55, 45), (37, 35)),
    ("Asia/Kolkata", "Kolkata", (22, 32), (88, 22)),
    ("America/Sao_Paulo", "São Paulo", (-23, 32), (-46, 37)),
    ("Africa/Johannesburg", "Johannesburg", (-26, 15), (28, 0)),
    ("Asia/Shanghai", "Shanghai", (31, 14), (121, 28)),
]


def ucs2(text, units):
    return text.encode("utf-16-le").ljust(units * 2, b"\0")


def clock_record(tz, desc, lat, lon, seconds=True):
    flags = LINES | COORDS | TIME_CUSTOM | DATE_CUSTOM
    packed = struct.pack("<HHI64s32shBBhBB256s128s128sB3s", 628, 0, flags, tz.encode(), b"univ",
                         lat[0], lat[1], 0, lon[0], lon[1], 0, ucs2(desc, 128),
                         ucs2("%H:%M:%S" if seconds else "%H:%M", 64), ucs2("%a %d %b %Y", 64), 55, b"")
    assert len(packed) == 628
    return packed


def write_profile(path, count, size, seconds=True):
    # Twelve clocks in three columns of four; two in one column, as the
    # default window shows them.
    per_column = 4 if count > 4 else 0
    items = [("Preferences", "PerColumn", struct.pack("<H", per_column)),
             ("ClockData", "Count", struct.pack("<H", count)),
             ("Position", "Left", struct.pack("<i", 40)),
             ("Position", "Bottom", struct.pack("<i", 40)),
             ("Position", "Width", struct.pack("<i", size[0])),
             ("Position", "Height", struct.pack("<i", size[1]))]
    for i, (tz, desc, lat, lon) in enumerate(PLACES[:count]):
        items.append(("ClockData", "WTDPanel%02d" % i, clock_record(tz, desc, lat, lon, seconds)))
    sql = [SCHEMA] + ["INSERT INTO profile VALUES('%s','%s',X'%s');" % (a, k, v.hex()) for a, k, v in items]
    subprocess.run(["sqlite3", path, "".join(sql)], check=True)


def write_tzlist(path, count):
    with open(path, "w") as f:
        for tz, desc, _, _ in PLACES[:count]:
            f.write('%s "%s"\n' % ("UTC" if tz == "UTC0" else tz, desc))


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1200x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            sys.exit("idle: Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def task_ids(pid):
    try:
        return os.listdir("/proc/%d/task" % pid)
    except FileNotFoundError:
        return []


def read_text(path):
    try:
        with open(path) as f:
            return f.read()
    except (FileNotFoundError, ProcessLookupError):
        return ""


def threads(pid):
    """Per thread: (name, run time in ns, context switches)."""
    result = {}
    for tid in task_ids(pid):
        base = "/proc/%d/task/%s/" % (pid, tid)
        sched = read_text(base + "schedstat").split()
        status = read_text(base + "status")
        switches = sum(int(line.split()[1]) for line in status.splitlines()
                       if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
        if sched:
            result[tid] = (read_text(base + "comm").strip(), int(sched[0]), switches)
    return result


def run_time_ns(pid):
    return sum(t[1] for t in threads(pid).values())


def rss_mb(pid):
    for line in read_text("/proc/%d/status" % pid).splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024.0
    return float("nan")


def window_pid(conn, window):
    atom = conn.intern_atom("_NET_WM_PID")
    try:
        prop = window.get_full_property(atom, X.AnyPropertyType)
    except Exception:
        return None
    return prop.value[0] if prop and len(prop.value) else None


def has_content(window):
    """Whether the window shows more than one colour: a real frame, not the
    server's background fill at the map."""
    geometry = window.get_geometry()
    data = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF).data
    # Compared in one go: a pixel loop in Python takes longer on a large
    # window than the frame it waits for, and the next event is read late.
    return data != data[:4] * (len(data) // 4)


def wait_for_map_and_paint(conn, pid, started, timeout=10.0):
    """Seconds from exec to the first top-level map of the process and to the
    first drawn frame in that window; None where it did not happen in time.
    Damage is tracked from each top-level window's creation on, so a frame
    drawn as the window maps is not missed."""
    mapped = painted = None
    window = None
    trackers = {}
    deadline = started + timeout
    while time.monotonic() < deadline and painted is None:
        while conn.pending_events() and painted is None:
            event = conn.next_event()
            now = time.monotonic()
            if event.type == X.CreateNotify and not event.override:
                trackers[event.window.id] = event.window.damage_create(damage.DamageReportNonEmpty)
                conn.flush()
            elif event.type == X.MapNotify and window is None and not event.override:
                if window_pid(conn, event.window) in (None, pid):
                    window = event.window
                    mapped = now - started
                    if window.id not in trackers:
                        trackers[window.id] = window.damage_create(damage.DamageReportNonEmpty)
                    # Drawn before this event was read: painted with the map.
                    if has_content(window):
                        painted = mapped
            elif event.type == conn.extension_event.DamageNotify:
                tracker = trackers.get(event.drawable.id)
                if tracker is not None:
                    conn.damage_subtract(tracker)
                if window is not None and event.drawable.id == window.id and has_content(window):
                    painted = now - started
        time.sleep(0.0005)
    return mapped, painted


def measure(run, dsp, server, idle_seconds, settle_seconds):
    conn = xdisplay.Display(dsp)
    conn.damage_query_version()
    conn.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    conn.sync()
    env = dict(os.environ, DISPLAY=dsp, **run.get("env", {}))
    env.pop("WAYLAND_DISPLAY", None)
    started = time.monotonic()
    proc = subprocess.Popen(run["argv"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            cwd=run.get("cwd"))
    mapped, painted = wait_for_map_and_paint(conn, proc.pid, started)
    conn.close()
    time.sleep(max(0.0, started + settle_seconds - time.monotonic()))
    rss = rss_mb(proc.pid)
    before, server_before = threads(proc.pid), run_time_ns(server.pid)
    t0 = time.monotonic()
    time.sleep(idle_seconds)
    after, server_after = threads(proc.pid), run_time_ns(server.pid)
    elapsed = time.monotonic() - t0
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    per_minute = 60.0 / elapsed
    cpu = sum(after[t][1] - before.get(t, (None, 0, 0))[1] for t in after) / 1e6 * per_minute
    switches = {}
    for tid, (name, _, count) in after.items():
        switches[name] = switches.get(name, 0) + (count - before.get(tid, (None, 0, 0))[2]) / elapsed
    return {
        "mapped": mapped * 1000 if mapped is not None else float("nan"),
        "painted": painted * 1000 if painted is not None else float("nan"),
        "rss": rss,
        "cpu": cpu,
        "switches": sum(switches.values()),
        "by_thread": switches,
        "threads": len(after),
        "xcpu": (server_after - server_before) / 1e6 * per_minute,
    }


def horaveld_runs(binary, label, work):
    found = []
    for count, size, seconds in ((2, (250, 175), True), (12, (750, 480), True), (12, (750, 480), False)):
        suffix = "" if seconds else " without seconds"
        profile = os.path.join(work, "%s%d%s.ini" % (label.replace(" ", "-"), count, "" if seconds else "m"))
        write_profile(profile, count, size, seconds)
        found.append({"name": "%s, %d clocks%s" % (label, count, suffix), "argv": [binary, "--profile", profile],
                      "env": {"QT_QPA_PLATFORM": "xcb"}, "profile": profile})
    return found


def programs(horaveld, baseline, work):
    found = horaveld_runs(horaveld, "Horaveld", work)
    if baseline:
        found += horaveld_runs(baseline, "Horaveld (baseline)", work)
    if shutil.which("gworldclock"):
        tzlist = os.path.join(work, "tzlist")
        write_tzlist(tzlist, 12)
        found.append({"name": "gworldclock, 12 zones", "argv": ["gworldclock", "-f", tzlist],
                      "env": {"HOME": work}})
    if shutil.which("xclock"):
        found.append({"name": "xclock -digital -update 1", "argv": ["xclock", "-digital", "-update", "1"]})
    return found


def fresh_copy(run, work):
    # Horaveld saves at SIGTERM: every round starts from the same profile.
    if "profile" in run:
        pristine = run["profile"] + ".orig"
        if not os.path.exists(pristine):
            shutil.copy(run["profile"], pristine)
        shutil.copy(pristine, run["profile"])


def table(results, order):
    rows = ["| program | CPU ms per idle minute | context switches/s | by thread | threads "
            "| X server CPU ms/min | RSS MB | exec → mapped | exec → painted |",
            "|---|---|---|---|---|---|---|---|---|"]
    for name in order:
        runs = results[name]
        med = {k: statistics.median(r[k] for r in runs)
               for k in ("cpu", "switches", "threads", "xcpu", "rss", "mapped", "painted")}
        names = sorted({n for r in runs for n in r["by_thread"]})
        by_thread = ", ".join("%s %.1f" % (n, statistics.median(r["by_thread"].get(n, 0) for r in runs))
                              for n in names if statistics.median(r["by_thread"].get(n, 0) for r in runs) >= 0.05)
        rows.append("| %s | %.0f | %.2f | %s | %d | %.0f | %.1f | %.0f ms | %.0f ms |" % (
            name, med["cpu"], med["switches"], by_thread or "–", med["threads"], med["xcpu"], med["rss"],
            med["mapped"], med["painted"]))
    return "\n".join(rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("horaveld")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=60.0, help="idle seconds measured per run")
    parser.add_argument("--settle", type=float, default=10.0, help="seconds from the start to the measurement")
    parser.add_argument("--baseline", help="another horaveld binary to measure in the same run")
    parser.add_argument("--only", help="measure only the programs whose name contains this text")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="horaveld-idle-")
    server, dsp = start_xvfb()
    try:
        runs = [s for s in programs(os.path.abspath(args.horaveld),
                                           args.baseline and os.path.abspath(args.baseline), work)
                 if not args.only or args.only in s["name"]]
        results = {s["name"]: [] for s in runs}
        for round_number in range(args.rounds):
            for run in runs:
                fresh_copy(run, work)
                print("round %d/%d: %s" % (round_number + 1, args.rounds, run["name"]), file=sys.stderr)
                results[run["name"]].append(measure(run, dsp, server, args.seconds, args.settle))
        print("Measured %s, %d rounds of %.0f idle seconds, medians; Xvfb 1920x1200, no window manager.\n"
              % (time.strftime("%Y-%m-%d"), args.rounds, args.seconds))
        print(table(results, [s["name"] for s in runs]))
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

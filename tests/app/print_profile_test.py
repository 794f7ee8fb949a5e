#!/usr/bin/env python3
"""Profiles written with the sqlite3 shell and records packed by hand, read
back by `horaveld --print --profile FILE`; and a window ended with SIGTERM
that keeps its settings.

Usage: print_profile_test.py PATH-TO-HORAVELD
"""
import hashlib
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time

HORAVELD = sys.argv[1]
AT = "2024-07-01T12:00:00Z"
SCHEMA = ("CREATE TABLE IF NOT EXISTS profile (app TEXT NOT NULL, key TEXT NOT NULL, "
          "value BLOB NOT NULL, PRIMARY KEY (app, key));")

TIME_CUSTOM, DATE_CUSTOM, LINES = 0x00040000, 0x04000000, 0xF0
failures = []


def ucs2(text, units):
    return text.encode("utf-16-le").ljust(units * 2, b"\0")


def record(tz, desc, time_format="%H:%M", date_format="%Y-%m-%d", locale="univ",
           flags=TIME_CUSTOM | DATE_CUSTOM | LINES):
    """A 628-byte clock record, little-endian, laid out field by field."""
    packed = struct.pack("<HHI64s32shBBhBB256s128s128sB3s", 628, 0, flags, tz.encode(),
                         locale.encode(), 0, 0, 0, 0, 0, 0, ucs2(desc, 128),
                         ucs2(time_format, 64), ucs2(date_format, 64), 0, b"")
    assert len(packed) == 628
    return packed


def look(face, background, foreground, border, separator):
    packed = struct.pack("<32sIIII", face.encode(), background, foreground, border, separator)
    assert len(packed) == 48
    return packed


def write_profile(path, items):
    """items: (application, key, bytes); written in one sqlite3 shell run."""
    sql = [SCHEMA]
    for app, key, value in items:
        sql.append("INSERT INTO profile VALUES('%s','%s',X'%s');" % (app, key, value.hex()))
    subprocess.run(["sqlite3", path, "".join(sql)], check=True)


def clocks(records):
    items = [("ClockData", "Count", struct.pack("<H", len(records)))]
    for i, value in enumerate(records):
        items.append(("ClockData", "WTDPanel%02d" % i, value))
    return items


def environment():
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LANG="C.UTF-8", TZ="JST-9")
    env.pop("LC_ALL", None)
    env.pop("LC_TIME", None)
    return env


def run_print(path):
    result = subprocess.run([HORAVELD, "--print", "--profile", path, "--at", AT],
                            capture_output=True, env=environment(), timeout=60)
    if result.returncode != 0:
        failures.append("%s: exit code %d: %s" % (path, result.returncode, result.stderr.decode()))
    return [line.split("\t") for line in result.stdout.decode("utf-8").splitlines()]


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def expect(name, actual, expected):
    if actual != expected:
        failures.append("%s:\n  expected %r\n  got      %r" % (name, expected, actual))


def case_saved_clocks(directory):
    path = os.path.join(directory, "saved.ini")
    write_profile(path, clocks([
        record("UTC0", "Greenwich"),
        record("CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600", "Paris"),
        record("JST-9", "Tōkyō", time_format="%H:%M:%S", date_format="%d.%m.%Y"),
    ]) + [("ClockData", "WTDLook00", look("WarpSans", 0xFFFFFF, 0, 0x404040, 0xA0A0A0)),
          ("Preferences", "Flags", struct.pack("<H", 1))])
    before = digest(path)
    lines = run_print(path)
    expect("saved clocks", [line[:4] for line in lines], [
        ["1", "Greenwich", "12:00", "2024-07-01"],
        ["2", "Paris", "14:00", "2024-07-01"],
        ["3", "Tōkyō", "21:00:00", "01.07.2024"],
    ])
    expect("saved clocks: columns", [len(line) for line in lines], [7, 7, 7])
    expect("saved clocks: the profile is not written", digest(path), before)


def case_record_of_another_format(directory):
    # The first record is of another program's format: no question, every
    # unreadable clock is a local clock, the readable one stays.
    path = os.path.join(directory, "old.ini")
    write_profile(path, clocks([b"\x58\x02" + bytes(598), record("UTC0", "Greenwich"),
                                record("UTC0", "Short")[:627]]))
    before = digest(path)
    lines = run_print(path)
    expect("another format: clocks", [line[:3] for line in lines], [
        ["1", "(Local Time)", "21:00:00"],
        ["2", "Greenwich", "12:00"],
        ["3", "(Local Time)", "21:00:00"],
    ])
    expect("another format: the date of a local clock", all(line[3] for line in lines), True)
    expect("another format: the profile is not written", digest(path), before)


def case_count_above_twelve(directory):
    path = os.path.join(directory, "fifteen.ini")
    write_profile(path, clocks([record("UTC0", "Clock %d" % i) for i in range(15)]))
    lines = run_print(path)
    expect("Count 15", [line[1] for line in lines], ["Clock %d" % i for i in range(12)])


def case_no_profile(directory):
    path = os.path.join(directory, "missing.ini")
    lines = run_print(path)
    expect("no profile", [line[:3] for line in lines], [
        ["1", "(Coordinated Universal Time)", "12:00:00"],
        ["2", "(Local Time)", "21:00:00"],
    ])
    expect("no profile: nothing is created", os.path.exists(path), False)


def case_not_a_profile(directory):
    path = os.path.join(directory, "text.ini")
    with open(path, "w") as f:
        f.write("[ClockData]\nCount=3\n")
    before = digest(path)
    expect("not a profile", [line[1] for line in run_print(path)],
           ["(Coordinated Universal Time)", "(Local Time)"])
    expect("not a profile: left alone", digest(path), before)


def catches(pid, signo):
    """Whether the process has a handler for the signal (SigCgt of /proc)."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("SigCgt:"):
                    return int(line.split()[1], 16) & (1 << (signo - 1)) != 0
    except FileNotFoundError:
        pass
    return False


def case_terminated_window_saves(directory):
    path = os.path.join(directory, "window.ini")
    write_profile(path, clocks([record("UTC0", "Greenwich"), record("JST-9", "Tokyo")]))
    window = subprocess.Popen([HORAVELD, "--profile", path], env=environment(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The program is ready for the signal once it catches it.
    deadline = time.monotonic() + 60
    while not catches(window.pid, signal.SIGTERM) and window.poll() is None and time.monotonic() < deadline:
        time.sleep(0.05)
    window.send_signal(signal.SIGTERM)
    try:
        code = window.wait(timeout=60)
    except subprocess.TimeoutExpired:
        window.kill()
        code = "still running"
    expect("SIGTERM: exit code", code, 0)
    saved = subprocess.run(["sqlite3", path, "SELECT app, key, length(value) FROM profile ORDER BY rowid;"],
                           capture_output=True, check=True).stdout.decode().split()
    expect("SIGTERM: the settings are saved", saved[:9], [
        "ClockData|Count|2", "ClockData|WTDPanel00|628", "ClockData|WTDPanel01|628",
        "Position|Left|4", "Position|Bottom|4", "Position|Width|4", "Position|Height|4",
        "Preferences|Flags|2", "Preferences|DescWidth|1",
    ])
    expect("SIGTERM: the clocks are the saved ones", [line[1] for line in run_print(path)], ["Greenwich", "Tokyo"])


def main():
    with tempfile.TemporaryDirectory() as directory:
        for case in (case_saved_clocks, case_record_of_another_format, case_count_above_twelve,
                     case_no_profile, case_not_a_profile, case_terminated_window_saves):
            case(directory)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

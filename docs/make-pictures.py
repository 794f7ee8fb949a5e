#!/usr/bin/env python3
"""Writes docs/clocks-large.png and docs/clocks-compact.png, the pictures of
the README: a profile with six clocks (some with coordinates, some on a dark
background) rendered off screen by `horaveld --snapshot`, once tall enough for
the large view and once low enough for the compact one.

Usage: docs/make-pictures.py [PATH-TO-HORAVELD]   (default build/release/bin/horaveld)
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
HORAVELD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "release", "bin", "horaveld")
# An evening in Europe: day in Paris and New York, night in Tokyo and Sydney.
AT = "2024-03-20T17:30:00Z"
SCHEMA = ("CREATE TABLE IF NOT EXISTS profile (app TEXT NOT NULL, key TEXT NOT NULL, "
          "value BLOB NOT NULL, PRIMARY KEY (app, key));")

LINES, COORDS = 0x000000F0, 0x00001000
TIME_CUSTOM, DATE_CUSTOM = 0x00040000, 0x04000000
NO_COLOUR = 0xFF000000
DESC_WIDTH = 45  # percent of a compact panel for its description


def ucs2(text, units):
    return text.encode("utf-16-le").ljust(units * 2, b"\0")


def record(tz, desc, coords=None, time_format="%H:%M:%S", date_format="%a %d %b %Y"):
    """The 628-byte clock record; coords: ((degrees, minutes) north, (degrees, minutes) east)."""
    flags = LINES | TIME_CUSTOM | DATE_CUSTOM
    lat = lon = (0, 0)
    if coords:
        flags |= COORDS
        lat, lon = coords
    packed = struct.pack("<HHI64s32shBBhBB256s128s128sB3s", 628, 0, flags, tz.encode(), b"univ",
                         lat[0], lat[1], 0, lon[0], lon[1], 0, ucs2(desc, 128),
                         ucs2(time_format, 64), ucs2(date_format, 64), DESC_WIDTH, b"")
    assert len(packed) == 628
    return packed


def look(background=NO_COLOUR, foreground=NO_COLOUR, border=NO_COLOUR, separator=NO_COLOUR, face=""):
    """The 48-byte appearance record: face name, background, foreground, border, separator."""
    packed = struct.pack("<32sIIII", face.encode(), background, foreground, border, separator)
    assert len(packed) == 48
    return packed


LIGHT = look(0xFAF8F2, 0x202020, 0xC8C4B8, 0xB0533C)
DARK = look(0x1C2330, 0xE6ECF2, 0x3A4456, 0x4A90D9)
NIGHT = look(0x10161F, 0xF2D680, 0x3A4456, 0xF2D680)

CLOCKS = [
    (record("UTC0", "UTC"), LIGHT),
    (record("Europe/Paris", "Paris", ((48, 52), (2, 21))), LIGHT),
    (record("America/New_York", "New York", ((40, 43), (-74, 0)), time_format="%H:%M"), LIGHT),
    (record("Asia/Tokyo", "Tōkyō", ((35, 41), (139, 41))), DARK),
    (record("Australia/Sydney", "Sydney", ((-33, 52), (151, 13))), NIGHT),
    (record("Pacific/Honolulu", "Honolulu"), DARK),
]


def write_profile(path):
    items = [("Preferences", "DescWidth", struct.pack("<B", DESC_WIDTH)),
             ("Preferences", "PerColumn", struct.pack("<H", 3)),
             ("ClockData", "Count", struct.pack("<H", len(CLOCKS)))]
    for i, (panel, appearance) in enumerate(CLOCKS):
        items.append(("ClockData", "WTDPanel%02d" % i, panel))
        items.append(("ClockData", "WTDLook%02d" % i, appearance))
    sql = [SCHEMA] + ["INSERT INTO profile VALUES('%s','%s',X'%s');" % (a, k, v.hex()) for a, k, v in items]
    subprocess.run(["sqlite3", path, "".join(sql)], check=True)


def snapshot(profile, size, picture):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LANG="C.UTF-8")
    subprocess.run([HORAVELD, "--profile", profile, "--snapshot", picture, "--at", AT, "--size", size],
                   check=True, env=env, timeout=60)
    print("wrote", picture)


def main():
    with tempfile.TemporaryDirectory() as directory:
        profile = os.path.join(directory, "horaveld.ini")
        write_profile(profile)
        # Two columns of three: 150-pixel panels are large, 30-pixel ones compact.
        snapshot(profile, "640x450", os.path.join(HERE, "clocks-large.png"))
        snapshot(profile, "640x90", os.path.join(HERE, "clocks-compact.png"))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""`horaveld --find-place TEXT` as a script or a user in a terminal runs it:
the lines it prints, in the language of the locale, and its exit codes.

Usage: FindPlaceTest.py PATH-TO-HORAVELD
"""
import os
import subprocess
import sys

HORAVELD = sys.argv[1]
failures = []

# name, locale, text, exit code, fields the first line holds (by position:
# 0 name, 1 state, 2 country, 3 zone, 4 latitude, 5 longitude, 6 population)
CASES = [
    ("a whole name", "en_US.UTF-8", "Tokyo", 0, {0: "Tokyo", 2: "Japan", 3: "Asia/Tokyo"}),
    ("a name with its zone and coordinates", "en_US.UTF-8", "Seattle", 0,
     {0: "Seattle", 1: "Washington", 3: "America/Los_Angeles", 4: "47.60621", 5: "-122.33207"}),
    ("without accents", "en_US.UTF-8", "sao paulo", 0, {0: "São Paulo", 2: "Brazil", 3: "America/Sao_Paulo"}),
    ("a prefix across a blank", "en_US.UTF-8", "new y", 0, {0: "New York", 3: "America/New_York"}),
    ("a name of its own language", "en_US.UTF-8", "Kathmandu", 0, {0: "Kathmandu", 3: "Asia/Kathmandu"}),
    ("a name with an apostrophe", "en_US.UTF-8", "N'Djamena", 0, {0: "N'Djamena", 3: "Africa/Ndjamena"}),
    ("the German name under German", "de_DE.UTF-8", "München", 0,
     {0: "München", 1: "Bayern", 2: "Deutschland", 3: "Europe/Berlin"}),
    ("the English name under German, shown in German", "de_DE.UTF-8", "Munich", 0,
     {0: "München", 3: "Europe/Berlin"}),
    ("a name in a script of its own", "ja_JP.UTF-8", "東京", 0, {0: "東京都", 3: "Asia/Tokyo"}),
    ("a text that finds nothing", "en_US.UTF-8", "Qzxqzxq", 1, None),
    ("a zone rule", "en_US.UTF-8", "JST-9", 1, None),
    ("one letter", "en_US.UTF-8", "S", 1, None),
]


def find(locale, *args):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"}
    env["LANG"] = locale
    return subprocess.run([HORAVELD, *args], env=env, capture_output=True, timeout=60)


def check_case(name, locale, text, code, first):
    done = find(locale, "--find-place", text)
    if done.returncode != code:
        failures.append("%s: exit code %d, not %d" % (name, done.returncode, code))
        return
    lines = done.stdout.decode("utf-8").splitlines()
    if first is None:
        if lines:
            failures.append("%s: printed %r" % (name, lines))
        return
    fields = [line.split("\t") for line in lines]
    if not 1 <= len(lines) <= 10 or any(len(f) != 7 for f in fields):
        failures.append("%s: not 1 to 10 lines of 7 fields: %r" % (name, lines))
        return
    for index, expected in first.items():
        if fields[0][index] != expected:
            failures.append("%s: field %d is %r, not %r" % (name, index, fields[0][index], expected))
    populations = [int(f[6]) for f in fields]
    zones = [f[3] for f in fields]
    if len(set(map(tuple, fields))) != len(fields):
        failures.append("%s: a place printed twice: %r" % (name, lines))
    if any("/" not in z for z in zones):
        failures.append("%s: a line without a zone: %r" % (name, lines))
    if any(p <= 0 for p in populations):
        failures.append("%s: a population not above 0: %r" % (name, populations))


def usage_error():
    done = find("en_US.UTF-8", "--find-place")
    if done.returncode != 2 or done.stdout or b"--find-place" not in done.stderr:
        failures.append("--find-place without a text: exit %d, out %r, err %r" %
                        (done.returncode, done.stdout, done.stderr))


def main():
    for case in CASES:
        check_case(*case)
    usage_error()
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

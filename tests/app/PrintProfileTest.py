#!/usr/bin/env python3
"""Profiles written with the sqlite3 shell and records packed by hand, read
back by `horaveld --print --profile FILE`; and a window ended with SIGTERM
that keeps its settings.

Usage: PrintProfileTest.py PATH-TO-HORAVELD
"""
import hashlib
import os
import shutil
import struct
import sqlite3
import subprocess
import sys
import tempfile

from WindowProcess import terminate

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


def print_clocks(path, program=HORAVELD, user=None, env=None):
    """Runs --print; the exit code, the lines split into fields, and stderr."""
    command = [program, "--print", "--at", AT] + (["--profile", path] if path else [])
    result = subprocess.run(command, capture_output=True, env=env or environment(), timeout=60,
                            preexec_fn=user)
    return (result.returncode, [line.split("\t") for line in result.stdout.decode("utf-8").splitlines()],
            result.stderr.decode())


def run_print(path):
    code, lines, errors = print_clocks(path)
    if code != 0:
        failures.append("%s: exit code %d: %s" % (path, code, errors))
    return lines


NOBODY = 65534


def without_write_access(paths):
    """Takes write access to the paths away, as for an installation of
    another user: the modes lose their write bits, and root runs the program
    as nobody. Returns the preexec function for the program."""
    for path in paths:
        mode = os.stat(path).st_mode & 0o7777
        os.chmod(path, (mode & ~0o222) | (0o555 if os.path.isdir(path) else 0o444))
    if os.geteuid() != 0:
        return None

    def become_nobody():
        os.setgid(NOBODY)
        os.setuid(NOBODY)
    return become_nobody


def give_back_write_access(paths):
    for path in paths:
        os.chmod(path, 0o755 if os.path.isdir(path) else 0o644)


def interrupt_save(path):
    """Leaves the profile as a save stopped half-way does: its journal beside it
    and part of the unfinished save already in the file."""
    subprocess.run([sys.executable, "-c", """
import os, sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA cache_size = 1")
db.execute("BEGIN")
db.execute("UPDATE profile SET value = zeroblob(length(value))")
db.execute("INSERT INTO profile VALUES ('Interrupted', 'Padding', zeroblob(100000))")
os._exit(0)
""", path], check=True)
    assert os.path.getsize(path + "-journal") > 0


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


def case_unusable_profiles(directory):
    foreign = os.path.join(directory, "foreign.db")
    subprocess.run(["sqlite3", foreign, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"], check=True)
    text = os.path.join(directory, "text.ini")
    for name, path, reason in [
            ("text", text, "it is not a Horaveld settings file"),
            ("foreign database", foreign, "it is not a Horaveld settings file"),
            ("missing folder", os.path.join(directory, "no-such-folder", "p.ini"), "the folder does not exist")]:
        code, lines, errors = print_clocks(path)
        expect("unusable %s: exit code" % name, code, 0)
        expect("unusable %s: default clocks" % name, [line[1] for line in lines],
               ["(Coordinated Universal Time)", "(Local Time)"])
        expect("unusable %s: one line on stderr" % name, errors,
               "horaveld: The settings file %s cannot be used: %s. The default clocks are shown.\n"
               % (path, reason))


def case_interrupted_save(directory):
    for name, writable in [("may write", True), ("may not write", False)]:
        folder = os.path.join(directory, "interrupted-" + name.replace(" ", "-"))
        os.mkdir(folder)
        path = os.path.join(folder, "horaveld.ini")
        write_profile(path, clocks([record("UTC0", "Greenwich"), record("JST-9", "Tokyo")]))
        interrupt_save(path)
        user, locked = None, []
        if not writable:
            locked = [directory, folder, path, path + "-journal"]
            user = without_write_access(locked)
        before = digest(path)
        code, lines, errors = print_clocks(path, user=user)
        give_back_write_access(locked)
        if writable:
            expect("interrupted save: exit code", (code, errors), (0, ""))
            expect("interrupted save: the saved clocks", [line[1] for line in lines], ["Greenwich", "Tokyo"])
            expect("interrupted save: undone", sorted(os.listdir(folder)), ["horaveld.ini"])
        else:
            expect("interrupted save, read-only: exit code", code, 1)
            expect("interrupted save, read-only: no clocks", lines, [])
            expect("interrupted save, read-only: why", errors,
                   "horaveld: The settings file %s cannot be used: a save was interrupted, "
                   "and the file cannot be written to undo it.\n" % path)
            expect("interrupted save, read-only: left alone", digest(path), before)


def case_write_ahead_log(directory):
    folder = os.path.join(directory, "wal")
    os.mkdir(folder)
    path = os.path.join(folder, "horaveld.ini")
    write_profile(path, clocks([record("UTC0", "Greenwich")]))
    subprocess.run(["sqlite3", path, "PRAGMA journal_mode = WAL;"], check=True, capture_output=True)
    expect("write-ahead log: the clocks", [line[1] for line in run_print(path)], ["Greenwich"])
    expect("write-ahead log: nothing left beside", sorted(os.listdir(folder)), ["horaveld.ini"])


def case_busy_profile(directory):
    """A file another program keeps locked is told as busy, after a few
    seconds of trying, and no clocks are printed in place of the saved ones."""
    path = os.path.join(directory, "busy.ini")
    write_profile(path, clocks([record("UTC0", "Greenwich")]))
    holder = sqlite3.connect(path, isolation_level=None)
    holder.execute("BEGIN EXCLUSIVE")
    try:
        code, lines, errors = print_clocks(path)
    finally:
        holder.close()
    expect("busy: exit code and no clocks", (code, lines), (1, []))
    expect("busy: why", errors,
           "horaveld: The settings file %s cannot be used: it is in use by another program.\n" % path)
    expect("busy: the clocks once it is let go", [line[1] for line in run_print(path)], ["Greenwich"])


def install_program(directory, name):
    """The program in a folder of its own, as an installation has it."""
    program_dir = os.path.join(directory, name)
    os.mkdir(program_dir)
    program = os.path.join(program_dir, "horaveld")
    try:
        os.link(HORAVELD, program)
    except OSError:
        shutil.copy2(HORAVELD, program)
    return program_dir, program


def case_installation_of_another_user(directory):
    """A horaveld.ini beside the program that the user cannot write gives the
    first settings of the user's own file, which is read once it exists."""
    program_dir, program = install_program(directory, "installed")
    beside = os.path.join(program_dir, "horaveld.ini")
    write_profile(beside, clocks([record("UTC0", "Installed")]))
    config = os.path.join(directory, "user-config")
    os.mkdir(config)
    if os.geteuid() == 0:
        os.chown(config, NOBODY, NOBODY)
    env = dict(environment(), XDG_CONFIG_HOME=config, HOME=config)
    locked = [directory, program_dir, beside]
    user = without_write_access(locked)
    before = digest(beside)
    own = os.path.join(config, "horaveld", "horaveld.ini")
    try:
        code, lines, errors = print_clocks(None, program=program, user=user, env=env)
        expect("installation: read beside the program", (code, [line[1] for line in lines], errors),
               (0, ["Installed"], ""))
        help_text = subprocess.run([program, "--help"], capture_output=True, env=env, preexec_fn=user,
                                   timeout=60).stdout.decode()
        expect("installation: --help names both files",
               "Settings file: %s, first read from %s\n" % (own, beside) in help_text, True)
        window = subprocess.Popen([program], env=env, preexec_fn=user,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        expect("installation: the window ends at SIGTERM", terminate(window), 0)
        expect("installation: the file beside the program is left alone", digest(beside), before)
        code, lines, errors = print_clocks(own)
        expect("installation: saved in the user's own file", [line[1] for line in lines], ["Installed"])
        if not os.path.exists(own):
            return
        subprocess.run(["sqlite3", own, "UPDATE profile SET value = X'%s' WHERE key = 'WTDPanel00';"
                        % record("UTC0", "Own").hex()], check=True)
        code, lines, errors = print_clocks(None, program=program, user=user, env=env)
        expect("installation: the user's own file is read once it exists", [line[1] for line in lines], ["Own"])
    finally:
        give_back_write_access(locked)


def case_first_start_of_an_installed_program(directory):
    """Before the first save the user's settings folder does not exist yet:
    that is a first start, not a problem to tell."""
    program_dir, program = install_program(directory, "first-start")
    config = os.path.join(directory, "new-user-config")
    os.mkdir(config)
    if os.geteuid() == 0:
        os.chown(config, NOBODY, NOBODY)
    env = dict(environment(), XDG_CONFIG_HOME=config, HOME=config)
    locked = [directory, program_dir]
    user = without_write_access(locked)
    try:
        code, lines, errors = print_clocks(None, program=program, user=user, env=env)
        expect("first start: default clocks, nothing on stderr", (code, [line[1] for line in lines], errors),
               (0, ["(Coordinated Universal Time)", "(Local Time)"], ""))
        expect("first start: nothing is created", os.listdir(config), [])
    finally:
        give_back_write_access(locked)


def case_program_in_a_folder_it_may_write(directory):
    """As root runs /usr/bin/horaveld, or a user ./run: the settings go to the
    user's own folder, and nothing is made beside the program."""
    program_dir, program = install_program(directory, "writable-program-folder")
    config = os.path.join(directory, "writer-config")
    env = dict(environment(), XDG_CONFIG_HOME=config, HOME=config)
    own = os.path.join(config, "horaveld", "horaveld.ini")
    window = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    expect("writable program folder: the window ends at SIGTERM", terminate(window), 0)
    expect("writable program folder: nothing beside the program", os.listdir(program_dir), ["horaveld"])
    expect("writable program folder: saved in the user's own file", os.path.exists(own), True)


def case_terminated_at_a_start_box(directory):
    """SIGTERM while a box of the start waits for an answer ends the box and
    the program as SIGTERM does later: nothing to keep yet, exit code 0."""
    other_format = os.path.join(directory, "other-format.ini")
    write_profile(other_format, clocks([record("UTC0", "Greenwich")[:600]]))
    for name, path in [("the file cannot be used", os.path.join(directory, "no-folder", "p.ini")),
                       ("the reset prompt", other_format)]:
        before = digest(path) if os.path.exists(path) else None
        window = subprocess.Popen([HORAVELD, "--profile", path], env=environment(),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The box is open within moments of the handler.
        expect("start box, %s: SIGTERM ends it" % name, terminate(window, within=5, settle=0.5), 0)
        expect("start box, %s: the file is left as it was" % name,
               digest(path) if os.path.exists(path) else None, before)


def case_terminated_window_saves(directory):
    path = os.path.join(directory, "window.ini")
    write_profile(path, clocks([record("UTC0", "Greenwich"), record("JST-9", "Tokyo")]))
    window = subprocess.Popen([HORAVELD, "--profile", path], env=environment(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    expect("SIGTERM: exit code", terminate(window), 0)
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
                     case_no_profile, case_not_a_profile, case_terminated_window_saves,
                     case_unusable_profiles, case_interrupted_save, case_write_ahead_log, case_busy_profile,
                     case_installation_of_another_user, case_first_start_of_an_installed_program,
                     case_program_in_a_folder_it_may_write, case_terminated_at_a_start_box):
            case(directory)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

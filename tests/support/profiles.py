"""The window's place in a settings profile, written and read as the
program keeps it: application Position, keys Left, Bottom, Width and
Height, each a signed 32-bit little-endian number."""
import sqlite3
import struct

SCHEMA = ("CREATE TABLE IF NOT EXISTS profile (app TEXT NOT NULL, key TEXT NOT NULL, "
          "value BLOB NOT NULL, PRIMARY KEY (app, key));")
KEYS = ("Left", "Bottom", "Width", "Height")


def write_position(path, place):
    db = sqlite3.connect(path)
    db.execute(SCHEMA)
    for key, value in zip(KEYS, place):
        db.execute("INSERT OR REPLACE INTO profile VALUES ('Position', ?, ?)", (key, struct.pack("<i", value)))
    db.commit()
    db.close()


def saved_position(path):
    """(left, bottom, width, height), None for each item that is missing."""
    db = sqlite3.connect(path)
    rows = dict(db.execute("SELECT key, value FROM profile WHERE app = 'Position'"))
    db.close()
    return tuple(struct.unpack("<i", rows[k])[0] if k in rows else None for k in KEYS)

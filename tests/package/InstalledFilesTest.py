#!/usr/bin/env python3
"""The files that `cmake --install` puts into a fresh prefix, which are the
files of the Debian package, checked with the tools a distribution checks
them with. A check whose tool is not installed is skipped.

Usage: InstalledFilesTest.py BUILD-DIR PROJECT-VERSION CHECK
Exit status 77 when CHECK was skipped.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

BUILD_DIR, VERSION = sys.argv[1], sys.argv[2]
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
METAINFO_DIR = "share/metainfo"
COPYRIGHT = "share/doc/horaveld/copyright"
LICENSE = "GPL-3.0-or-later"


def installed_tree():
    """A fresh prefix holding what the build installs; removed at exit."""
    prefix = tempfile.mkdtemp(prefix="horaveld-install-")
    subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    return prefix


def require_tool(case, name):
    if shutil.which(name) is None:
        case.skipTest("%s is not installed" % name)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep:
                entry[key] = value
    return entry


def program_options(program):
    """The long options that `--help` lists, without the ones in its prose."""
    usage = run([program, "--help"], check=True).stdout
    return sorted(set(re.findall(r"^\s+(?:-\w, )?(--[a-z][a-z-]*)", usage, re.M)))


def manual_option_tags(roff):
    """The tag lines (the line after each .TP) of the OPTIONS section, with
    roff's escaped hyphens as plain ones."""
    section = re.search(r"^\.SH OPTIONS\n(.*?)^\.SH ", roff, re.M | re.S)
    lines = section.group(1).splitlines() if section else []
    return [lines[i + 1].replace("\\-", "-") for i, line in enumerate(lines[:-1]) if line == ".TP"]


class InstalledFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = installed_tree()
        cls.program = os.path.join(cls.prefix, "bin/horaveld")
        cls.desktop = os.path.join(cls.prefix, "share/applications/horaveld.desktop")
        cls.manpage = os.path.join(cls.prefix, "share/man/man1/horaveld.1.gz")
        metainfo = os.listdir(os.path.join(cls.prefix, METAINFO_DIR))
        cls.metainfo = [os.path.join(cls.prefix, METAINFO_DIR, name) for name in metainfo]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix)

    def manpage_text(self):
        return run(["zcat", self.manpage], check=True).stdout

    def test_carries_every_file(self):
        files = {
            "program": "bin/horaveld",
            "zone database": "share/horaveld/ZONEINFO.EN",
            "help": "share/horaveld/horaveld.html",
            "desktop entry": "share/applications/horaveld.desktop",
            "manual page": "share/man/man1/horaveld.1.gz",
            "scalable icon": "share/icons/hicolor/scalable/apps/horaveld.svg",
            "copyright": COPYRIGHT,
        }
        for size in ICON_SIZES:
            files["%d pixel icon" % size] = "share/icons/hicolor/%dx%d/apps/horaveld.png" % (size, size)
        for what, path in files.items():
            with self.subTest(what):
                self.assertTrue(os.path.isfile(os.path.join(self.prefix, path)), path)
        self.assertEqual(len(self.metainfo), 1, "one AppStream file")

    def test_entries_name_files_the_package_carries(self):
        entry = desktop_entry(self.desktop)
        self.assertTrue(os.path.isfile(os.path.join(self.prefix, "bin", entry["Exec"].split()[0])))
        self.assertTrue(os.path.isfile(os.path.join(
            self.prefix, "share/icons/hicolor/scalable/apps", entry["Icon"] + ".svg")))
        component = ET.parse(self.metainfo[0]).getroot()
        self.assertEqual(os.path.basename(self.metainfo[0]), component.findtext("id") + ".metainfo.xml")
        launchable = component.findtext("launchable[@type='desktop-id']")
        self.assertTrue(os.path.isfile(os.path.join(self.prefix, "share/applications", launchable)))
        self.assertEqual(component.findtext("provides/binary"), "horaveld")

    def test_desktop_entry_validates(self):
        require_tool(self, "desktop-file-validate")
        result = run(["desktop-file-validate", self.desktop])
        # Hints and warnings leave the exit status 0, so any output fails too.
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_metainfo_validates(self):
        require_tool(self, "appstreamcli")
        result = run(["appstreamcli", "validate", "--no-net", "--no-color", self.metainfo[0]])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_manual_page_has_no_warnings(self):
        require_tool(self, "man")
        env = dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")
        result = run(["man", "--warnings=w", "-E", "UTF-8", "-l", "-Tutf8", "-Z", self.manpage],
                     env=env)
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_manual_page_names_every_option(self):
        options = program_options(self.program)
        self.assertIn("--print", options)
        tags = " ".join(manual_option_tags(self.manpage_text()))
        for option in options:
            with self.subTest(option):
                self.assertRegex(tags, r"(?<![\w-])%s(?![\w-])" % re.escape(option))

    def test_licence_is_named(self):
        with self.subTest("copyright file"):
            with open(os.path.join(self.prefix, COPYRIGHT), encoding="utf-8") as f:
                paragraphs = [dict(re.findall(r"^([A-Za-z-]+):[ \t]*(.*)$", p, re.M))
                              for p in f.read().split("\n\n")]
            self.assertEqual(paragraphs[0].get("Format"),
                             "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
            files = {p["Files"]: p.get("License") for p in paragraphs if "Files" in p}
            self.assertEqual(files.get("*"), "GPL-3+")
            texts = {p["License"] for p in paragraphs if "Files" not in p and "License" in p}
            self.assertLessEqual(set(files.values()), texts, "each licence written out")
        with self.subTest("AppStream file"):
            component = ET.parse(self.metainfo[0]).getroot()
            self.assertEqual(component.findtext("project_license"), LICENSE)
            self.assertTrue(component.findtext("metadata_license"))
        with self.subTest("--version"):
            self.assertIn("License " + LICENSE, run([self.program, "--version"], check=True).stdout)

    def test_versions_agree(self):
        shown = run([self.program, "--version"], check=True).stdout.splitlines()[0].split()[-1]
        manual = re.search(r'^\.TH \S+ \S+ "[^"]*" "Horaveld ([^"]+)"', self.manpage_text(), re.M)
        releases = ET.parse(self.metainfo[0]).getroot().findall("releases/release")
        versions = {
            "--version": shown,
            "manual page": manual.group(1) if manual else None,
            "newest release in the AppStream file": releases[0].get("version") if releases else None,
        }
        for what, version in versions.items():
            with self.subTest(what):
                self.assertEqual(version, VERSION)


def main():
    check = sys.argv[3]
    result = unittest.TextTestRunner(verbosity=2).run(unittest.TestSuite([InstalledFiles(check)]))
    if not result.wasSuccessful():
        return 1
    return 77 if result.skipped else 0


if __name__ == "__main__":
    sys.exit(main())

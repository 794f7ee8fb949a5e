#!/usr/bin/env python3
"""No two files of the program stand on each other: the `#include "…"` lines
of the program's own sources, read as "this file uses that one", form no
circle. A file is its header and the source files of the same name; a
source file without a header of its own (main.cpp) is a file by itself.

Usage: IncludeGraphTest.py SOURCE-DIR
"""
import os
import re
import sys
import unittest

PROGRAM_DIRS = ("app", "panel", "timefmt", "dialogs", "record", "resources")

# Includes known to close a circle and left for later: (file, file it
# includes, why). Each is left out of the graph; one that no longer exists
# fails, so that the list only shrinks.
ALLOWED_INCLUDES = [
    # The tray icon's menu is the window's, greyed by UpdateMenuItems before
    # it opens.
    ("app/AtHand", "app/HoraveldWindow", "UpdateMenuItems"),
    # The settings notebook shows or hides the title bar at once.
    ("dialogs/ProgramSettings", "app/HoraveldWindow", "SetTitleBarVisible"),
    # A held clock's report is printed by the window, through the printing
    # that itself opens a window like it off screen.
    ("app/HoraveldWindow", "app/PrintClocks", "PrintClockReport"),
    # The pages and the zone dialog take the notebook's copy of the clock.
    ("dialogs/AppearancePage", "dialogs/ClockProperties", "the type ClockPropsCopy"),
    ("dialogs/ClockSetupPage", "dialogs/ClockProperties", "the type ClockPropsCopy"),
    ("dialogs/ZoneDialog", "dialogs/ClockProperties", "the type ClockPropsCopy"),
    # The parsers fill the rule's own types.
    ("record/ZoneRuleParse", "record/ZoneRule", "the types ZoneRule and ZoneChange"),
    # The panel's interface names its separator colour and what it tells its
    # owner about a typed time.
    ("panel/PaintHelpers", "panel/DisplayPanel", "PP_SEPARATORCOLOR"),
    ("panel/PanelEntry", "panel/DisplayPanel", "WTDN_TRAVELTO and WTDTRAVELTO"),
]

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.MULTILINE)


def read_tree(root):
    """The program's sources and headers under root, as {path: text} with
    root-relative paths."""
    files = {}
    for top in PROGRAM_DIRS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8") as f:
                        files[os.path.relpath(path, root).replace(os.sep, "/")] = f.read()
    return files


def uses(files):
    """{file: {used file: (path, line) of the first include saying so}},
    files named by their path without extension. Includes of anything
    outside files (the platform, the library) are left out."""
    graph = {os.path.splitext(path)[0]: {} for path in files}
    for path, text in sorted(files.items()):
        user = os.path.splitext(path)[0]
        for match in INCLUDE.finditer(text):
            included = match.group(1)
            beside = os.path.join(os.path.dirname(path), included).replace(os.sep, "/")
            target = included if included in files else beside if beside in files else None
            used = target and os.path.splitext(target)[0]
            if used and used != user and used not in graph[user]:
                graph[user][used] = (path, text.count("\n", 0, match.start(1)) + 1)
    return graph


def strongly_connected(graph):
    """The groups of more than one file that reach each other (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for used in sorted(graph[node]):
            if used not in index:
                visit(used)
                low[node] = min(low[node], low[used])
            elif used in on_stack:
                low[node] = min(low[node], index[used])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def shortest_circle(graph, group, start):
    """The shortest way from start round to itself, inside its group, as the
    list of files it passes."""
    members = set(group)
    came_from, frontier = {start: None}, [start]
    while frontier:
        following = []
        for node in frontier:
            for used in sorted(graph[node]):
                if used == start:
                    circle = [node]
                    while came_from[circle[-1]] is not None:
                        circle.append(came_from[circle[-1]])
                    return list(reversed(circle)) + [start]
                if used in members and used not in came_from:
                    came_from[used] = node
                    following.append(used)
        frontier = following
    raise AssertionError("a strongly connected group without a circle")


def without_allowed(graph, allowed):
    """The graph without the allowed includes, and those of them it lacks."""
    graph = {user: dict(used) for user, used in graph.items()}
    missing = []
    for user, used, _ in allowed:
        if used in graph.get(user, {}):
            del graph[user][used]
        else:
            missing.append("%s -> %s" % (user, used))
    return graph, missing


def circles(graph):
    """The shortest circle through each file that lies on one, each as a
    text naming its files and the includes that close it."""
    found, seen = [], set()
    for group in strongly_connected(graph):
        for start in group:
            circle = shortest_circle(graph, group, start)
            steps = frozenset(zip(circle, circle[1:]))
            if steps in seen:
                continue
            seen.add(steps)
            found.append(" -> ".join(circle) + "\n" + "\n".join(
                "  %s:%d includes %s" % (graph[a][b] + (b,)) for a, b in zip(circle, circle[1:])))
    return found


class CircleFinding(unittest.TestCase):
    """The finder on small trees, so that a clean result on the real one
    means something."""

    CASES = [
        ("two files using each other",
         {"a/A.cpp": '#include "a/A.h"\n#include "a/B.h"\n', "a/A.h": "",
          "a/B.cpp": '#include "a/B.h"\n#include "a/A.h"\n', "a/B.h": ""},
         [["a/A", "a/B"]]),
        ("three files round, one of them through its header",
         {"a/A.cpp": '#include "b/B.h"\n', "a/A.h": "",
          "b/B.h": '#include "c/C.h"\n',
          "c/C.cpp": '  #  include "a/A.h"\n', "c/C.h": ""},
         [["a/A", "b/B", "c/C"]]),
        ("an include beside the file, without its folder",
         {"a/A.cpp": '#include "B.h"\n', "a/A.h": "",
          "a/B.cpp": '#include "a/A.h"\n', "a/B.h": ""},
         [["a/A", "a/B"]]),
        ("two circles apart",
         {"a/A.cpp": '#include "a/B.h"\n', "a/A.h": "", "a/B.cpp": '#include "a/A.h"\n', "a/B.h": "",
          "c/C.cpp": '#include "c/D.h"\n', "c/C.h": "", "c/D.cpp": '#include "c/C.h"\n', "c/D.h": ""},
         [["a/A", "a/B"], ["c/C", "c/D"]]),
        ("layers, a file and its own header, and a source without one",
         {"a/A.cpp": '#include "a/A.h"\n#include "a/B.h"\n#include "platform/X.h"\n', "a/A.h": '#include "a/C.h"\n',
          "a/B.cpp": '#include "a/B.h"\n#include "a/C.h"\n', "a/B.h": "", "a/C.h": "",
          "a/main.cpp": '#include "a/A.h"\n#include <a/B.h>\n',
          "a/D.cpp": '// #include "a/main.h"\n#include "a/A.h"\n'},
         []),
    ]

    def test_circles_of_small_trees(self):
        for name, files, expected in self.CASES:
            with self.subTest(name):
                self.assertEqual(strongly_connected(uses(files)), expected)

    TWO_ROUND = {"a/A.cpp": '#include "a/A.h"\n#include "a/B.h"\n', "a/A.h": "", "a/B.h": '\n#include "a/A.h"\n'}

    def test_report_names_the_circle_and_its_includes(self):
        self.assertEqual(circles(uses(self.TWO_ROUND)),
                         ["a/A -> a/B -> a/A\n  a/A.cpp:2 includes a/B\n  a/B.h:2 includes a/A"])

    def test_an_allowed_include_opens_its_circle_and_a_stale_one_is_named(self):
        graph, missing = without_allowed(uses(self.TWO_ROUND), [("a/B", "a/A", ""), ("a/A", "a/C", "")])
        self.assertEqual(circles(graph), [])
        self.assertEqual(missing, ["a/A -> a/C"])


class ProgramFiles(unittest.TestCase):
    ROOT = None

    def test_no_file_stands_on_one_that_stands_on_it(self):
        files = read_tree(self.ROOT)
        self.assertTrue(any(path.startswith("app/") for path in files), "no program sources under " + self.ROOT)
        graph, missing = without_allowed(uses(files), ALLOWED_INCLUDES)
        self.assertFalse(missing, "allowed includes that are gone; take them from the list")
        found = circles(graph)
        self.assertFalse(found, "files that use each other, round:\n" + "\n".join(found))


if __name__ == "__main__":
    ProgramFiles.ROOT = sys.argv.pop(1)
    unittest.main(verbosity=2)

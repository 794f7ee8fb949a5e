"""scripts/accessibility-tree as a developer runs it: over a real AT-SPI bus,
the clock properties and the program settings read with their dialog roles,
labelled fields and spin button values, and a spin button tells its new
value."""
import os
import re
import subprocess
import sys
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "accessibility-tree")
PROGRAM = sys.argv.pop(1)


def tree(dialog, *more):
    done = subprocess.run([SCRIPT, "--program", PROGRAM, "--open", dialog, *more], capture_output=True, text=True,
                          timeout=90)
    if done.returncode != 0:
        raise AssertionError(done.stderr)
    return done.stdout


class AccessibilityTree(unittest.TestCase):
    def test_clock_properties(self):
        out = tree("properties")
        self.assertRegex(out, r"(?m)^  dialog '.* - Properties'$")
        self.assertRegex(out, r"(?m)^ +text 'Description' text='[^']*' labelled by='Description:'")
        self.assertRegex(out, r"(?m)^ +text 'Timezone' text='[^']*' labelled by='Timezone:'")
        self.assertRegex(out, r"(?m)^ +panel 'Time format'$")

    def test_program_settings(self):
        out = tree("settings", "--spin", "Use compact view below", "60")
        self.assertIn("  dialog 'Horaveld - Settings'\n", out)
        self.assertRegex(out, re.escape("spin button 'Use compact view below' text='50' value=50 in [0, 500] step 1 "
                                        "labelled by='Use compact view below:'"))
        self.assertIn("announced: object:property-change:accessible-value 'Use compact view below' 60\n", out)


if __name__ == "__main__":
    unittest.main()

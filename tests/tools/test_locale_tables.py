#!/usr/bin/env python3
"""The committed plural rules and number symbols are what the CLDR tool makes of Debian's
CLDR data (skipped where unicode-cldr-core is not installed), and the tool turns CLDR's rule
syntax into the right conditions or refuses it."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "cldr" / "make_locale_tables.py"
sys.path.insert(0, str(TOOL.parent))

import make_locale_tables as tables  # noqa: E402


class LocaleTablesTest(unittest.TestCase):
    def test_committed_tables_are_rebuilt_from_cldr(self):
        if not (tables.CLDR / "supplemental" / "plurals.xml").exists():
            self.skipTest("unicode-cldr-core is not installed")
        with tempfile.TemporaryDirectory() as tmp:
            out = pathlib.Path(tmp) / "locale_tables.cpp"
            subprocess.run([sys.executable, str(TOOL), str(tables.CLDR), str(out)], check=True,
                           capture_output=True)
            self.assertEqual(out.read_text(encoding="utf-8"), tables.OUT.read_text(encoding="utf-8"))

    def test_rules_become_conditions_on_whole_numbers(self):
        cases = [  # CLDR rule, values of n it holds for, values it does not
            ("i = 1 and v = 0 @integer 1", [1], [0, 2, 11]),
            ("n % 10 = 2..4 and n % 100 != 12..14", [2, 3, 4, 22, 104], [12, 13, 5, 1]),
            ("n % 100 = 3..10", [3, 10, 103], [2, 11, 100]),
            ("i = 0,1", [0, 1], [2]),
            ("e = 0 and i != 0 and i % 1000000 = 0 and v = 0 or e != 0..5", [1000000], [0, 1, 100]),
            ("", [0, 5], []),
        ]
        for rule, holds, fails in cases:
            with self.subTest(rule=rule):
                expr = tables.condition(rule)
                for n in holds + fails:
                    python = (expr.replace("&&", " and ").replace("||", " or ").replace("!(", " not (")
                              .replace("true", "True").replace("in(", "within("))
                    value = eval(python, {"within": lambda v, a, b: a <= v <= b},
                                 {"n": n, "v": 0, "e": 0, "w": 0, "f": 0, "t": 0, "c": 0})
                    self.assertEqual(bool(value), n in holds, f"n = {n}: {expr}")

    def test_refused_rules(self):
        for rule in ["x = 1", "n = one", "n ~ 1", "n % = 3"]:
            with self.subTest(rule=rule):
                with self.assertRaises(tables.CldrError):
                    tables.condition(rule)


if __name__ == "__main__":
    unittest.main()

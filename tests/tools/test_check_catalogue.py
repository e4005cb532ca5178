#!/usr/bin/env python3
"""The catalogue checker accepts the shipped default record and catches broken copies."""

import copy
import json
import pathlib
import subprocess
import sys
import tempfile
import unicodedata
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECKER = ROOT / "tools" / "check_catalogue"
RECORD = ROOT / "assets" / "default_record.json"
BUILDER = ROOT / "tools" / "catalogue" / "build.py"


def run_checker(*args, cwd=None):
    proc = subprocess.run([sys.executable, str(CHECKER), *map(str, args)],
                          capture_output=True, text=True, encoding="utf-8", cwd=cwd)
    return proc.returncode, proc.stdout


def failed_figures(output):
    return [line[5:].split(":")[0] for line in output.splitlines() if line.startswith("FAIL ")]


def players(data):
    return {k: v for k, v in data.items() if k.isdigit()}


def pairs(data):
    by_url = {}
    for k, r in players(data).items():
        by_url.setdefault(r["URL"], []).append(k)
    return [sorted(v, key=int) for v in by_url.values() if len(v) == 2]


def first_key(data, test):
    return next(k for k, r in sorted(players(data).items(), key=lambda kv: int(kv[0])) if test(r))


# Each mutation breaks one rule; the checker must name the figure it breaks.
def lengthen_surname(d):
    k = first_key(d, lambda r: r["SURNAME"] == "MESSI")
    d[k]["SURNAME"] = "MESSIS"


def unknown_flag(d):
    d["10"]["ISO"] = "XX"


def decompose_accent(d):
    k = first_key(d, lambda r: "É" in r["SURNAME"])
    d[k]["SURNAME"] = unicodedata.normalize("NFD", d[k]["SURNAME"])


def empty_first_name(d):
    k = first_key(d, lambda r: r["NAME"] and r["URL"] not in {d[a]["URL"] for a, _ in pairs(d)})
    d[k]["NAME"] = ""


def break_pair(d):
    _, b = pairs(d)[0]
    d[b]["URL"] = d[b]["URL"] + "_(footballer)"


def pair_flag_differs(d):
    a, b = next(p for p in pairs(d) if d[p[0]]["NAME"] == d[p[1]]["NAME"])
    d[b]["ISO"] = "BR" if d[a]["ISO"] != "BR" else "AR"


def pair_in_one_level(d):
    a, b = pairs(d)[0]
    c = next(str(n) for n in range(int(a) // 10 * 10, int(a) // 10 * 10 + 10) if str(n) != a)
    d[b], d[c] = d[c], d[b]
    d[b]["LVL"], d[c]["LVL"] = int(b) // 10, int(c) // 10


def wrong_level(d):
    d["105"]["LVL"] = 1


def guessed(d):
    d["339"]["INDOVINATO"] = "true"


def boolean_flag(d):
    d["200"]["VIAFALSE"] = False


def missing_player(d):
    del d["99"]


def non_ascii_url(d):
    k = first_key(d, lambda r: "%C3%A9" in r["URL"])
    d[k]["URL"] = d[k]["URL"].replace("%C3%A9", "é", 1)


def parentheses_dropped(d):
    k = first_key(d, lambda r: "(" in r["URL"] and r["URL"] not in {d[a]["URL"] for a, _ in pairs(d)})
    d[k]["URL"] = d[k]["URL"].split("_(")[0] + "_footballer"


def doubled_space(d):
    k = first_key(d, lambda r: r["SURNAME"].count(" ") == 1 and len(r["SURNAME"]) in (7, 8))
    d[k]["SURNAME"] = d[k]["SURNAME"].replace(" ", "  ")


def coins_changed(d):
    d["coins"] = 0


MUTATIONS = [
    (lengthen_surname, "surnames of length 5"),
    (unknown_flag, "flag codes outside the list"),
    (decompose_accent, "surnames and first names in NFC"),
    (decompose_accent, "surnames with a character outside the set"),
    (empty_first_name, "empty first names"),
    (break_pair, "people at two keys"),
    (break_pair, "distinct people"),
    (pair_flag_differs, "pairs identical in every content field"),
    (pair_in_one_level, "pairs within one level"),
    (wrong_level, "records whose LVL is the key's level"),
    (guessed, "records with progress at its defaults"),
    (boolean_flag, "records with progress at its defaults"),
    (missing_player, "members"),
    (missing_player, "levels 1-33 holding indices 0-9"),
    (non_ascii_url, "addresses with non-ASCII characters"),
    (parentheses_dropped, "addresses with parentheses"),
    (doubled_space, "surnames with a leading, trailing or doubled space"),
    (coins_changed, "coins"),
]


class CheckCatalogueTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = json.loads(RECORD.read_text(encoding="utf-8"))
        cls.tmp = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def write(self, name, text):
        path = pathlib.Path(self.tmp.name) / name
        path.write_text(text, encoding="utf-8")
        return path

    def test_shipped_record_meets_every_figure(self):
        rc, out = run_checker(RECORD)
        self.assertEqual(rc, 0, out)
        self.assertEqual(failed_figures(out), [])
        self.assertIn("surnames of length 16: expected 2, actual 2", out)

    def test_default_file_is_found_from_any_directory(self):
        rc, out = run_checker(cwd=self.tmp.name)
        self.assertEqual(rc, 0, out)

    def test_each_mutation_fails_its_figure(self):
        for i, (mutate, figure) in enumerate(MUTATIONS):
            with self.subTest(mutation=mutate.__name__, figure=figure):
                data = copy.deepcopy(self.data)
                mutate(data)
                path = self.write(f"mutated{i}.json", json.dumps(data, ensure_ascii=False))
                rc, out = run_checker(path)
                self.assertEqual(rc, 1, out)
                self.assertIn(figure, failed_figures(out), out)

    def test_unchanged_copy_passes(self):
        # Proves the mutations above fail because of the change, not the rewrite.
        path = self.write("copy.json", json.dumps(self.data, ensure_ascii=False))
        self.assertEqual(run_checker(path)[0], 0)

    def test_file_that_does_not_parse(self):
        path = self.write("broken.json", RECORD.read_text(encoding="utf-8")[:-20])
        rc, out = run_checker(path)
        self.assertEqual(rc, 2, out)
        rc, _ = run_checker(pathlib.Path(self.tmp.name) / "absent.json")
        self.assertEqual(rc, 2)

    def test_repeated_member_is_refused(self):
        text = json.dumps(self.data, ensure_ascii=False)
        text = text[:-1] + ', "coins": 100}'
        rc, out = run_checker(self.write("repeated.json", text))
        self.assertEqual(rc, 1, out)
        self.assertIn("coins", out)

    def test_top_level_array_fails(self):
        rc, out = run_checker(self.write("array.json", "[1, 2]"))
        self.assertEqual(rc, 1, out)
        self.assertIn("top level is one object", failed_figures(out))

    def test_builder_reproduces_the_shipped_record(self):
        out = pathlib.Path(self.tmp.name) / "rebuilt.json"
        subprocess.run([sys.executable, str(BUILDER), str(out)], check=True, capture_output=True)
        self.assertEqual(out.read_bytes(), RECORD.read_bytes())


if __name__ == "__main__":
    unittest.main()

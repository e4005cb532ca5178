#!/usr/bin/env python3
"""The committed catalogue rows are in the planner's fame order: better known
players first, a repeated player's copies near his place, never far ahead."""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CATALOGUE = ROOT / "tools" / "catalogue"
sys.path.insert(0, str(CATALOGUE))

import common  # noqa: E402
import plan  # noqa: E402


def pool_tiers():
    tiers = {}
    for line in (CATALOGUE / "pool.txt").read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        tier, name, surname, _, title = line.split("|")
        tiers[common.nfc(title or (f"{name} {surname}" if name else surname))] = int(tier)
    return tiers


def row_titles(text):
    return [line.split("\t")[5] for line in text.splitlines()
            if line.strip() and not line.startswith("#")]


def fame_breaks(titles, tiers):
    """Players placed more than a level after someone less known who is not
    a repeat: (position, title, tier, the less known title, its tier)."""
    breaks, seen, worst = [], set(), []
    for pos, title in enumerate(titles):
        if title in seen:
            continue
        seen.add(title)
        for earlier_pos, earlier in worst:
            if earlier_pos < pos - 10 and tiers[earlier] > tiers[title]:
                breaks.append((pos, title, tiers[title], earlier, tiers[earlier]))
                break
        worst.append((pos, title))
    return breaks


class CataloguePlanTest(unittest.TestCase):
    def test_committed_rows_are_what_a_reorder_writes(self):
        # A tier changed in the pool, or rows moved by hand, shows up here.
        with tempfile.TemporaryDirectory() as tmp:
            for name in ("plan.py", "common.py", "pool.txt", "rows.tsv"):
                shutil.copy(CATALOGUE / name, tmp)
            subprocess.run([sys.executable, str(pathlib.Path(tmp) / "plan.py"), "--reorder"],
                           check=True, capture_output=True)
            self.assertEqual((pathlib.Path(tmp) / "rows.tsv").read_text(encoding="utf-8"),
                             (CATALOGUE / "rows.tsv").read_text(encoding="utf-8"))

    def test_no_player_sits_a_level_after_a_less_known_one(self):
        titles = row_titles((CATALOGUE / "rows.tsv").read_text(encoding="utf-8"))
        self.assertEqual(fame_breaks(titles, pool_tiers()), [])

    def test_the_check_catches_a_copy_moved_far_ahead(self):
        # The order this check replaced: a lesser player's copy pulled far forward.
        stars = [f"star{i}" for i in range(30)]
        known = [f"known{i}" for i in range(30)]
        tiers = {**{t: 1 for t in stars}, **{t: 2 for t in known}, "keen": 5}
        self.assertTrue(fame_breaks(stars + ["keen"] + known, tiers))
        self.assertEqual(fame_breaks(stars + known + ["keen"], tiers), [])

    def test_second_sightings_come_later_while_there_is_room(self):
        cases = [  # rank, people, gap
            (0, 312, plan.SECOND_LATER + 0.5),
            (230, 312, plan.SECOND_LATER + 0.5),
            (231, 312, 40.5),   # 80 left: halfway to the end
            (280, 312, 15.5),
            (290, 312, 10.5),   # never closer than a level
            (301, 312, 10.5),
            (302, 312, -10.5),  # no level left after him: one level before
            (311, 312, -10.5),
        ]
        for rank, count, gap in cases:
            with self.subTest(rank=rank):
                self.assertEqual(plan.second_gap(rank, count), gap)
                if gap > 0:
                    self.assertLess(rank + gap, count)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Pick the catalogue rows from pool.txt so that every published figure holds.

Writes rows.tsv (level, index, surname, first name, flag, article title), the
table that build.py turns into the default record. Run it only to re-plan; the
committed rows.tsv is the curated source; after a change in the pool,
--reorder lays its people out again without choosing anew.

Usage: plan.py [SEED]             choose the people anew and lay them out
       plan.py --reorder [SEED]   keep the people of rows.tsv, lay them out
                                  again by the pool's tiers (after a tier
                                  changes); every figure stays as it is
"""

import math
import pathlib
import random
import sys

import common

HERE = pathlib.Path(__file__).resolve().parent

LENGTHS = {3: 2, 4: 31, 5: 62, 6: 79, 7: 56, 8: 46, 9: 25, 10: 16, 11: 7, 12: 2, 14: 2, 16: 2}
TARGET = {"accent": 49, "spaced": 15, "spaces": 16, "hyphen": 2, "pure": 267,
          "mononym": 41, "percent": 80, "paren": 22}
PEOPLE, PAIRS = 312, 18
STEPS = 3000000
TIERS = {1: 40, 2: 95, 3: 75, 4: 62, 5: 33, 6: 25}
# Fame ranks between the two sightings of a repeated player.
SECOND_LATER = 80


def load_pool():
    people, seen = [], set()
    for line in (HERE / "pool.txt").read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        tier, name, surname, flag, title = line.split("|")
        title = title or (f"{name} {surname}" if name else surname)
        row = {"tier": int(tier), "NAME": common.upper(name), "SURNAME": common.upper(surname),
               "ISO": flag, "title": common.nfc(title), "URL": common.article_url(title)}
        s = row["SURNAME"]
        if (not common.surname_ok(s) or not common.name_ok(row["NAME"])
                or len(s) not in LENGTHS or flag not in common.FLAGS or len(row["URL"]) > 79):
            print("skipped:", line, file=sys.stderr)
            continue
        if row["URL"] in seen:
            sys.exit(f"article twice in the pool: {row['URL']}")
        seen.add(row["URL"])
        row["f"] = features(row)
        people.append(row)
    return people


def features(row):
    s = row["SURNAME"]
    acc = any(c in common.SURNAME_ACCENTS for c in s)
    f = {"len%d" % len(s): 1, "accent": int(acc), "spaced": int(" " in s),
         "spaces": s.count(" "), "hyphen": int("-" in s),
         "pure": int(all(c in common.AZ for c in s)), "mononym": int(row["NAME"] == ""),
         "percent": int("%" in row["URL"]), "paren": int("(" in row["URL"]),
         "flag" + row["ISO"]: 1, "tier%d" % row["tier"]: 1}
    return f


def targets():
    t = {"len%d" % k: v for k, v in LENGTHS.items()}
    t.update(TARGET)
    return t


def cost(tot, want, people, mult):
    dev = sum(abs(tot.get(k, 0) - v) for k, v in want.items())
    dev += sum(1 for fl in common.FLAGS if tot.get("flag" + fl, 0) == 0)
    return dev


def solve(people, seed):
    rng = random.Random(seed)
    want = targets()
    n = len(people)
    order = sorted(range(n), key=lambda i: people[i]["tier"])
    # The household names always stay in, and only once; tier 2 always stays in.
    forced = {i for i in range(n) if people[i]["tier"] == 1}
    kept = {i for i in range(n) if people[i]["tier"] <= 2}
    mult = [0] * n
    for i in order[:PEOPLE]:
        mult[i] = 1
    for i in order[len(forced):len(forced) + PAIRS]:
        mult[i] = 2
    tot = {}

    def add(i, k):
        for key, v in people[i]["f"].items():
            tot[key] = tot.get(key, 0) + k * v

    for i in range(n):
        add(i, mult[i])
    # Soft aim: most rows well known, a tail of players for keen followers.
    fame = lambda: sum(abs(tot.get("tier%d" % t, 0) - v) for t, v in TIERS.items())
    lam, weight = 0.3, 3.0
    cur = weight * cost(tot, want, people, mult) + lam * fame()
    for step in range(STEPS):
        temp = max(0.03, 3.0 * (1 - step / (0.85 * STEPS)))
        if step % 1000 == 0:
            inside = [i for i in range(n) if mult[i]]
        if rng.random() < 0.7:
            a = rng.choice(inside)
            b = rng.randrange(n)
            if not mult[a] or mult[b] or a in kept:
                continue
            ma = mult[a]
            add(a, -ma); add(b, ma); mult[a], mult[b] = 0, ma
            undo = lambda: (add(b, -ma), add(a, ma), mult.__setitem__(a, ma), mult.__setitem__(b, 0))
        else:
            a, b = rng.choice(inside), rng.choice(inside)
            if not mult[a] or not mult[b] or mult[a] == mult[b] or a in forced or b in forced:
                continue
            ma, mb = mult[a], mult[b]
            add(a, mb - ma); add(b, ma - mb); mult[a], mult[b] = mb, ma
            undo = lambda: (add(a, ma - mb), add(b, mb - ma), mult.__setitem__(a, ma), mult.__setitem__(b, mb))
        new = weight * cost(tot, want, people, mult) + lam * fame()
        if new <= cur or rng.random() < math.exp((cur - new) / temp):
            cur = new
        else:
            undo()
        if step % 20000 == 0:
            print(step, round(cur, 2), cost(tot, want, people, mult), file=sys.stderr)
    dev = cost(tot, want, people, mult)
    # At least one pair must keep its first name so that one copy can drop it.
    if not any(mult[i] == 2 and people[i]["NAME"] for i in range(n)):
        dev += 1
    return mult, dev


def chosen_in_rows(people):
    """How often each person of the pool is in the committed rows.tsv, and
    the one whose second copy shows no first name."""
    by_title = {p["title"]: i for i, p in enumerate(people)}
    mult, blank = [0] * len(people), None
    for line in (HERE / "rows.tsv").read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        _, _, _, name, _, title = line.split("\t")
        if common.nfc(title) not in by_title:
            sys.exit(f"{title}: in rows.tsv but not in the pool")
        i = by_title[common.nfc(title)]
        mult[i] += 1
        if not name and people[i]["NAME"]:
            blank = i
    return mult, blank


def layout(people, mult, seed, blank=None):
    # Mix the countries within a tier so that a level is not one nation's squad.
    rng = random.Random(seed)
    # Tier 1 keeps the pool's own order, the best known first.
    mix = {i: (i if people[i]["tier"] == 1 else rng.random()) for i in range(len(people))}
    chosen = sorted((i for i in range(len(people)) if mult[i]), key=lambda i: (people[i]["tier"], mix[i]))
    entries = []
    for rank, i in enumerate(chosen):
        entries.append((rank, i, people[i]["NAME"]))
    pairs = [i for i in chosen if mult[i] == 2]
    if blank is None:
        blank = next(i for i in pairs if people[i]["NAME"])
    for rank, i in enumerate(chosen):
        if mult[i] == 2:
            entries.append((rank + second_gap(rank, len(chosen)), i,
                            "" if i == blank else people[i]["NAME"]))
    entries.sort(key=lambda e: e[0])
    rows = []
    for pos, (_, i, name) in enumerate(entries):
        p = people[i]
        rows.append((pos // 10 + 1, pos % 10, p["SURNAME"], name, p["ISO"], p["title"]))
    levels = {}
    for level, _, _, _, _, title in rows:
        if level in levels.setdefault(title, set()):
            sys.exit(f"{title}: both sightings in level {level}")
        levels[title].add(level)
    return rows


def second_gap(rank, count):
    """How far after its first sighting, in fame ranks, a repeated player
    comes again: SECOND_LATER places while there is room, else halfway to
    the end, and never closer than a level. A player too near the end for
    that comes a level before his place instead, so no repeat ever jumps far
    ahead of its fame. The half rank keeps the copy between two players."""
    room = count - 1 - rank
    if room > SECOND_LATER:
        return SECOND_LATER + 0.5
    if room >= 10:
        return max(10, room // 2) + 0.5
    return -10.5


def main():
    args = sys.argv[1:]
    reorder = "--reorder" in args
    args = [a for a in args if a != "--reorder"]
    # Seed 2 made the committed plan; the same seed keeps its mix of countries.
    seed = int(args[0]) if args else 2
    people = load_pool()
    if reorder:
        mult, blank = chosen_in_rows(people)
    else:
        mult, dev = solve(people, seed)
        if dev:
            sys.exit(f"no exact plan found (deviation {dev}); try another seed")
        blank = None
    rows = layout(people, mult, seed, blank)
    with open(HERE / "rows.tsv", "w", encoding="utf-8") as out:
        out.write("# level\tindex\tSURNAME\tNAME\tISO\tarticle title\n")
        for r in rows:
            out.write("\t".join(str(x) for x in r) + "\n")
    print(f"wrote {len(rows)} rows")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Write assets/default_record.json from rows.tsv: the default save record."""

import json
import pathlib
import sys

import common

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def read_rows(path):
    rows = []
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        level, index, surname, name, flag, title = line.split("\t")
        rows.append((int(level), int(index), common.nfc(surname), common.nfc(name), flag, title))
    return rows


def record(rows):
    out = {}
    for level, index, surname, name, flag, title in sorted(rows, key=lambda r: (r[0], r[1])):
        key = str(10 * level + index)
        if key in out:
            sys.exit(f"key {key} twice in the table")
        out[key] = {
            "SURNAME": surname,
            "NAME": name,
            "LVL": level,
            "ISO": flag,
            "URL": common.article_url(title),
            "INDOVINATO": "false",
            "VIAFALSE": "false",
            "singole_comprate": 0,
        }
    out["coins"] = 100
    out["locale"] = ""
    out["ads"] = "yes"
    return out


def main():
    target = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "assets" / "default_record.json"
    data = record(read_rows(HERE / "rows.tsv"))
    text = json.dumps(data, ensure_ascii=False, indent=1) + "\n"
    target.write_text(text, encoding="utf-8")
    print(f"wrote {target.name}: {len(data)} members")


if __name__ == "__main__":
    main()

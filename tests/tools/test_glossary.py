#!/usr/bin/env python3
"""docs/glossary.md explains every data name the formats fix: each control of every layout,
each layout setting, each game setting and each member of the save record is named there."""

import json
import pathlib
import re
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]


def glossary_names():
    text = (ROOT / "docs" / "glossary.md").read_text(encoding="utf-8")
    exact, patterns = set(), []
    for token in re.findall(r"`([^`]+)`", text):
        if re.search(r"<[a-z]>", token):
            # A family: <n> stands for a number.
            parts = re.split(r"<[a-z]>", token)
            patterns.append(re.compile(r"\d+".join(re.escape(p) for p in parts) + "$"))
        elif token.endswith("…"):
            patterns.append(re.compile(re.escape(token[:-1]) + r"\w*$"))
        else:
            exact.add(token)
    return exact, patterns


def layout_names():
    controls, settings = set(), set()

    def walk(node):
        if isinstance(node, dict):
            if isinstance(node.get("name"), str):
                controls.add(node["name"])
            for key, value in node.items():
                if key != "settings":
                    walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    for path in sorted((ROOT / "assets" / "layouts").glob("*.json")):
        layout = json.loads(path.read_text(encoding="utf-8"))
        walk(layout.get("root", layout))
        settings.update(layout.get("settings", {}))
    return controls, settings


def setting_names():
    settings = json.loads((ROOT / "assets" / "settings.json").read_text(encoding="utf-8"))
    names = set()

    def walk(node, prefix, depth):
        for key, value in node.items():
            # Tables keyed by language or script are one name; other objects are groups.
            if isinstance(value, dict) and depth < 2 and key not in ("by_language", "fallback"):
                walk(value, prefix + key + ".", depth + 1)
            else:
                names.add(prefix + key)

    walk(settings, "", 0)
    return names


def record_names():
    record = json.loads((ROOT / "assets" / "default_record.json").read_text(encoding="utf-8"))
    names = {k for k in record if not k.isdigit()}
    for key, player in record.items():
        if key.isdigit():
            names.update(player)
    return names


class GlossaryTest(unittest.TestCase):
    def test_every_data_name_is_explained(self):
        exact, patterns = glossary_names()
        controls, layout_settings = layout_names()
        wanted = {
            "control": {c for c in controls if not c.isdigit()},
            "layout setting": layout_settings,
            "game setting": setting_names(),
            "record member": record_names(),
        }
        for kind, names in wanted.items():
            missing = sorted(n for n in names
                             if n not in exact and not any(p.match(n) for p in patterns))
            self.assertEqual(missing, [], f"a {kind} the glossary does not explain")
        # The level and portrait buttons are named by their numbers.
        numbers = sorted(int(c) for c in controls if c.isdigit())
        self.assertEqual((numbers[0], numbers[-1]), (0, 33))
        self.assertTrue({"0", "9", "1", "33"} <= exact)


if __name__ == "__main__":
    unittest.main()

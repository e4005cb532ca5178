#!/usr/bin/env python3
"""Cuts the web build's font faces to the characters the game can show.

Usage: subset_fonts.py ASSETS OUT_DIR... : every .ttf already copied into an OUT_DIR is
replaced by its subset. The characters are those of every translation table, layout and
setting, of the catalogue (names, countries), of the game's own string literals, and of
printable ASCII, Latin-1 and Latin Extended-A (typed text, digits, the letter tiles).
Shaping stays: every layout feature and the glyphs it reaches are kept, with the legacy
kern table, so Arabic joins, Indic clusters and kerning come out as from the full face.
The desktop keeps the full faces.
"""

import json
import os
import pathlib
import re
import sys

from fontTools.subset import Options, Subsetter
from fontTools.ttLib import TTFont

# The game's sources whose string literals can reach the screen.
SOURCE_DIRS = ("app", "game", "modes", "shell", "puzzle", "progress", "platform/ui")


def strings_of(value, out):
    if isinstance(value, str):
        out.append(value)
    elif isinstance(value, dict):
        for k, v in value.items():
            out.append(k)
            strings_of(v, out)
    elif isinstance(value, list):
        for v in value:
            strings_of(v, out)


def shown_characters(assets, repo):
    texts = []
    for path in sorted(assets.rglob("*.json")):
        strings_of(json.loads(path.read_text(encoding="utf-8")), texts)
    for d in SOURCE_DIRS:
        for path in sorted((repo / d).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                texts += re.findall(r'"((?:[^"\\\n]|\\.)*)"', path.read_text(encoding="utf-8"))
    chars = set("".join(texts))
    chars.update(chr(c) for c in range(0x20, 0x7F))
    chars.update(chr(c) for c in range(0xA0, 0x180))
    return {ord(c) for c in chars if ord(c) >= 0x20}


def subset(path, unicodes):
    options = Options()
    options.layout_features = ["*"]
    options.legacy_kern = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = True
    font = TTFont(path, recalcTimestamp=False)
    sub = Subsetter(options)
    sub.populate(unicodes=unicodes)
    sub.subset(font)
    font.save(path)


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: subset_fonts.py ASSETS OUT_DIR...")
    assets = pathlib.Path(sys.argv[1])
    repo = pathlib.Path(__file__).resolve().parents[2]
    unicodes = shown_characters(assets, repo)
    for out in sys.argv[2:]:
        for name in sorted(os.listdir(out)) if os.path.isdir(out) else []:
            if name.endswith(".ttf"):
                subset(os.path.join(out, name), unicodes)


if __name__ == "__main__":
    main()

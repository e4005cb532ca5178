#!/usr/bin/env python3
"""Checks that a font face has a glyph for every character of some texts.

    font_covers.py [--json] FONT TEXTFILE...

Reads each TEXTFILE as UTF-8 (with --json, only the string values of a JSON
document, not its keys). Whitespace, control and format characters (such as
ZWJ or direction marks) and variation selectors are skipped: a shaper draws
nothing for them. Exits 0 when the face's cmap has every other character,
1 and a list of the missing ones otherwise, 2 on bad usage or unreadable input.
"""

import json
import os
import sys
import unicodedata

try:
    from fontTools.ttLib import TTFont
except ImportError:
    # fontTools is Debian's package; a pyenv or venv python3 may lack it.
    system = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(system) and os.path.exists(system):
        os.execv(system, [system] + sys.argv)
    raise


def drawn(ch):
    if ch.isspace():
        return False
    if unicodedata.category(ch) in ("Cc", "Cf"):
        return False
    return not (0xFE00 <= ord(ch) <= 0xFE0F)


def json_strings(node):
    if isinstance(node, str):
        yield node
    elif isinstance(node, dict):
        for value in node.values():
            yield from json_strings(value)
    elif isinstance(node, list):
        for value in node:
            yield from json_strings(value)


def missing_characters(cmap, texts):
    """Maps each character absent from cmap to the sources it occurs in."""
    missing = {}
    for source, text in texts:
        for ch in text:
            if drawn(ch) and ord(ch) not in cmap:
                missing.setdefault(ch, [])
                if source not in missing[ch]:
                    missing[ch].append(source)
    return missing


def main(argv):
    args = argv[1:]
    as_json = False
    if args and args[0] == "--json":
        as_json = True
        args = args[1:]
    if len(args) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    font_path, files = args[0], args[1:]
    try:
        with TTFont(font_path, lazy=True) as font:
            cmap = font.getBestCmap() or {}
    except Exception as exc:  # fontTools raises several kinds for bad files
        print("font_covers: cannot read font %s: %s" % (font_path, exc), file=sys.stderr)
        return 2
    texts = []
    for path in files:
        try:
            with open(path, encoding="utf-8") as fh:
                data = fh.read()
            if as_json:
                texts.extend((path, s) for s in json_strings(json.loads(data)))
            else:
                texts.append((path, data))
        except (OSError, UnicodeDecodeError, ValueError) as exc:
            print("font_covers: cannot read %s: %s" % (path, exc), file=sys.stderr)
            return 2
    missing = missing_characters(cmap, texts)
    if not missing:
        return 0
    print("%s lacks %d character(s):" % (font_path, len(missing)))
    for ch in sorted(missing):
        name = unicodedata.name(ch, "?")
        print("  U+%04X %s %s  in %s" % (ord(ch), ch, name, ", ".join(missing[ch])))
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

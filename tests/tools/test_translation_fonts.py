#!/usr/bin/env python3
"""Checks the translation tables against each other and against the faces that draw them.

Every offered language has a table with every key of en.json and the same {placeholders};
every character of its texts, and the digits, is in the face the font table gives its code.
Languages that a region code or the system language can fall back to are drawn in the shared
face then, so their texts must be in that face too. Each language button of the menu is
captioned in a face that has its caption: the face of the font table for its code.
"""

import importlib.util
import json
import os
import re
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TRANSLATIONS = os.path.join(ROOT, "assets", "translations")

spec = importlib.util.spec_from_file_location("font_covers", os.path.join(ROOT, "tools", "fonts", "font_covers.py"))
font_covers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(font_covers)  # re-executes under the system python when fontTools is missing
from fontTools.ttLib import TTFont  # noqa: E402  (after font_covers made it importable)

PLACEHOLDER = re.compile(r"\{[a-z_]+\}")
DIGITS = "0123456789"


def read_json(*parts):
    with open(os.path.join(ROOT, *parts), encoding="utf-8") as fh:
        return json.load(fh)


def font_table():
    """The rows and the last row of the game's font table, from assets/settings.json."""
    fonts = read_json("assets", "settings.json")["fonts"]
    rows = {code: (face, int(size)) for code, (face, size) in fonts["by_language"].items()}
    face, size = fonts["other_languages"]
    return rows, (face, int(size))


ROWS, OTHER = font_table()
LANGUAGES = read_json("assets", "translations", "languages.json")
OFFERED = LANGUAGES["offered"]
OWN_FACE = set(LANGUAGES.get("own_face", []))
EN = read_json("assets", "translations", "en.json")
_cmaps = {}


def cmap(face):
    if face not in _cmaps:
        with TTFont(os.path.join(ROOT, face), lazy=True) as font:
            _cmaps[face] = font.getBestCmap() or {}
    return _cmaps[face]


def drawn_texts(table):
    """The texts as the game shows them: placeholders are replaced by numbers."""
    return [(key, PLACEHOLDER.sub("", text)) for key, text in table.items()] + [("digits", DIGITS)]


PLURAL_FORM = re.compile(r"^(.*)\.(zero|one|two|few|many|other)$")


def texts_by_key(table):
    """The texts of a table by key, the forms of a plural text under their common key."""
    out = {}
    for key, text in table.items():
        m = PLURAL_FORM.match(key)
        out.setdefault(m.group(1) if m else key, []).append(text)
    return out


def describe(missing):
    return ", ".join("U+%04X %s (%s)" % (ord(ch), ch, ", ".join(where)) for ch, where in sorted(missing.items()))


class FontTable(unittest.TestCase):
    def test_the_table_was_read(self):
        self.assertEqual(set(ROWS), {"zh", "ja", "hi", "ar", "bn", "ru"})
        self.assertEqual(OTHER, ("assets/fonts/BebasNeue-Regular.ttf", 60))


class Tables(unittest.TestCase):
    def test_english_is_offered_and_every_offered_code_has_a_table(self):
        self.assertIn("en", OFFERED)
        for code in OFFERED:
            self.assertTrue(os.path.exists(os.path.join(TRANSLATIONS, code + ".json")), code)

    def test_own_face_languages_have_a_row_of_their_own(self):
        for code in OWN_FACE:
            self.assertIn(code, ROWS, code)
            self.assertIn(code, OFFERED, code)

    def test_every_table_has_every_english_key_with_its_placeholders(self):
        # A text written per plural form counts as one key here; its forms are checked
        # against the language's plural categories by the unit test of the tables.
        english = texts_by_key(EN)
        for code in OFFERED:
            table = read_json("assets", "translations", code + ".json")
            with self.subTest(code=code):
                for key, text in table.items():
                    self.assertIsInstance(text, str, key)
                    self.assertNotEqual(text.strip(), "", "%s: %s is empty" % (code, key))
                own = texts_by_key(table)
                missing = sorted(set(english) - set(own))
                self.assertEqual(missing, [], "%s.json lacks keys" % code)
                stale = sorted(set(own) - set(english))
                self.assertEqual(stale, [], "%s.json has keys that en.json no longer has" % code)
                for key, texts in own.items():
                    if len(texts) > 1 or len(english[key]) > 1:
                        continue
                    self.assertEqual(sorted(PLACEHOLDER.findall(texts[0])), sorted(PLACEHOLDER.findall(english[key][0])),
                                     "%s: %s" % (code, key))


class Coverage(unittest.TestCase):
    def test_every_character_is_in_the_face_of_its_language(self):
        for code in OFFERED:
            face = ROWS.get(code, OTHER)[0]
            table = read_json("assets", "translations", code + ".json")
            with self.subTest(code=code, face=face):
                missing = font_covers.missing_characters(cmap(face), drawn_texts(table))
                self.assertEqual(missing, {}, "%s lacks %s" % (face, describe(missing)))

    def test_languages_reached_by_fallback_are_in_the_shared_face(self):
        for code in OFFERED:
            if code in OWN_FACE:
                continue
            table = read_json("assets", "translations", code + ".json")
            with self.subTest(code=code):
                missing = font_covers.missing_characters(cmap(OTHER[0]), drawn_texts(table))
                self.assertEqual(missing, {}, "%s lacks %s" % (OTHER[0], describe(missing)))

    def test_the_checker_finds_a_missing_character(self):
        # A Chinese text in the shared face is exactly the fault the tests above look for.
        missing = font_covers.missing_characters(cmap(OTHER[0]), [("sample", "设置 OK")])
        self.assertEqual(sorted(missing), ["置", "设"])


# The faces the text renderer falls back to, per script, for what a control's face lacks.
ARABIC_AND_LAST_RESORT = "assets/fonts/arial.ttf"
FALLBACK_BY_SCRIPT = [
    ((0x0900, 0x097F), ["assets/fonts/Mangal_Regular.ttf"]),
    ((0x0980, 0x09FF), ["assets/fonts/HindSiliguri-Regular.ttf"]),
]
EAST_ASIAN = [(0x1100, 0x11FF), (0x2E80, 0x2FFF), (0x3000, 0x4DBF), (0x4E00, 0x9FFF), (0xA960, 0xA97F),
              (0xAC00, 0xD7FF), (0xF900, 0xFAFF), (0xFE30, 0xFE4F), (0xFF00, 0xFFEF), (0x20000, 0x3FFFF)]
EAST_ASIAN_FACES = ["assets/fonts/ZCOOLKuaiLe-Regular.ttf", "assets/fonts/KosugiMaru-Regular.ttf"]


def fallback_chain(ch):
    cp = ord(ch)
    for (low, high), faces in FALLBACK_BY_SCRIPT:
        if low <= cp <= high:
            return faces + [ARABIC_AND_LAST_RESORT]
    if any(low <= cp <= high for low, high in EAST_ASIAN):
        return EAST_ASIAN_FACES + [ARABIC_AND_LAST_RESORT]
    return [ARABIC_AND_LAST_RESORT]


def layout_faces():
    """Every face file that a layout or the theme names for a control."""
    faces = set()

    def walk(node):
        if isinstance(node, dict):
            font = node.get("font")
            if isinstance(font, list) and font and isinstance(font[0], str):
                faces.add(font[0])
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    for name in sorted(os.listdir(os.path.join(ROOT, "assets", "layouts"))):
        if name.endswith(".json"):
            walk(read_json("assets", "layouts", name))
    return faces


def undrawable(face, texts):
    """The characters that neither the face nor the fallback faces of their script have."""
    lacking = font_covers.missing_characters(cmap(face), texts)
    return {ch: where for ch, where in lacking.items()
            if not any(ord(ch) in cmap(f) for f in fallback_chain(ch))}


class FixedFaces(unittest.TestCase):
    """Labels with a face of their own in the layout show every language's texts: what the
    face lacks comes from the fallback face of its script."""

    def test_the_layouts_name_the_display_faces(self):
        self.assertIn(OTHER[0], layout_faces())
        self.assertIn("assets/fonts/OpenSans-Regular.ttf", layout_faces())

    def test_every_language_is_drawable_in_every_layout_face(self):
        for face in sorted(layout_faces()):
            for code in OFFERED:
                table = read_json("assets", "translations", code + ".json")
                with self.subTest(face=face, code=code):
                    missing = undrawable(face, drawn_texts(table))
                    self.assertEqual(missing, {}, "%s and its fallbacks lack %s" % (face, describe(missing)))

    def test_a_character_in_no_fallback_face_is_found(self):
        # A Tamil letter: neither the display face nor any fallback has it.
        self.assertEqual(sorted(undrawable(OTHER[0], [("sample", "设置 \u0b95")])), ["\u0b95"])


class LanguageButtons(unittest.TestCase):
    def buttons(self):
        layout = read_json("assets", "layouts", "MainMenu.json")
        found = []

        def walk(node):
            if node.get("name") == "LanguageGrid":
                found.extend(node.get("children", []))
            for child in node.get("children", []):
                walk(child)

        walk(layout["root"])
        return found

    def test_one_button_per_offered_code(self):
        self.assertEqual(sorted(b["name"] for b in self.buttons()), sorted(OFFERED))

    def test_each_caption_is_in_its_own_face(self):
        for button in self.buttons():
            code = button["name"]
            with self.subTest(code=code):
                self.assertIs(button.get("translate"), False)
                face, size = button["font"]
                self.assertEqual((face, size), ROWS.get(code, OTHER))
                missing = font_covers.missing_characters(cmap(face), [(code, button["text"])])
                self.assertEqual(missing, {}, describe(missing))

    def test_menu_and_splash_open_the_same_terms_page(self):
        menu = read_json("assets", "layouts", "MainMenu.json")["settings"]
        splash = read_json("assets", "layouts", "Splash.json")["settings"]
        self.assertEqual(menu["terms_url"], splash["terms_url"])


if __name__ == "__main__":
    unittest.main(verbosity=1)

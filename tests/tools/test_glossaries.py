#!/usr/bin/env python3
"""Each language follows its glossary (docs/translation-glossary/<code>.md): the texts that
name a term of the game use one of the glossary's words for it, and no text uses a word the
glossary says to avoid."""

import json
import pathlib
import re
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
GLOSSARIES = ROOT / "docs" / "translation-glossary"
TRANSLATIONS = ROOT / "assets" / "translations"
TERMS = ["coin", "hint", "level", "daily", "streak", "pass", "guess"]
# The texts that name each term, in every language (a plural text: each of its forms).
NAMED_BY = {
    "coin": ["transfer.coins_spent", "menu.reset_text"],
    "hint": ["transfer.hints_added"],
    "level": ["levels.title", "level.title", "player.back", "stats.levels"],
    "daily": ["stats.dailies", "transfer.dailies_added", "say.share_line"],
    "streak": ["daily.streak", "stats.streak", "stats.best"],
    "pass": ["modes.pass"],
    "guess": ["stats.guessed", "menu.info"],
}
PLURAL_FORM = re.compile(r"^(.*)\.(zero|one|two|few|many|other)$")


def split(cell):
    return [w.strip() for w in cell.split(",") if w.strip()]


def glossary(code):
    """term: (words, words to avoid), from the glossary's table."""
    out = {}
    for line in (GLOSSARIES / f"{code}.md").read_text(encoding="utf-8").splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 4 and cells[0] in TERMS:
            out[cells[0]] = (split(cells[1]), split(cells[2]))
    return out


def table(code):
    return json.loads((TRANSLATIONS / f"{code}.json").read_text(encoding="utf-8"))


def texts(words, key):
    if key in words:
        return [words[key]]
    return [v for k, v in words.items() if PLURAL_FORM.match(k) and PLURAL_FORM.match(k).group(1) == key]


class Glossaries(unittest.TestCase):
    def test_every_offered_language_has_a_glossary_of_every_term(self):
        offered = json.loads((TRANSLATIONS / "languages.json").read_text(encoding="utf-8"))["offered"]
        self.assertEqual(sorted(p.stem for p in GLOSSARIES.glob("*.md")), sorted(offered))
        for code in offered:
            with self.subTest(code=code):
                self.assertEqual(sorted(glossary(code)), sorted(TERMS))

    def test_the_texts_use_the_glossarys_words(self):
        for path in sorted(GLOSSARIES.glob("*.md")):
            code = path.stem
            words_of = table(code)
            for term, (words, avoid) in glossary(code).items():
                for key in NAMED_BY[term]:
                    found = texts(words_of, key)
                    self.assertTrue(found, f"{code}: no text {key}")
                    for text in found:
                        with self.subTest(code=code, term=term, key=key):
                            self.assertTrue(any(w.casefold() in text.casefold() for w in words),
                                            f"{text!r} uses none of {words}")
                for key, text in words_of.items():
                    for w in avoid:
                        with self.subTest(code=code, term=term, key=key, avoid=w):
                            self.assertNotIn(w.casefold(), text.casefold())


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The shipped terms page is what the terms tool makes of docs/terms.md, and
the tool renders its small Markdown right or refuses it."""

import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "terms" / "make_terms.py"
sys.path.insert(0, str(TOOL.parent))

import make_terms  # noqa: E402


class TermsTest(unittest.TestCase):
    def test_shipped_pages_are_rebuilt_from_their_sources(self):
        for source, shipped in make_terms.pages():
            with self.subTest(source=source.name), tempfile.TemporaryDirectory() as tmp:
                out = pathlib.Path(tmp) / shipped.name
                subprocess.run([sys.executable, str(TOOL), str(source), str(out)],
                               check=True, capture_output=True)
                self.assertEqual(out.read_bytes(), shipped.read_bytes())

    def test_every_offered_language_has_its_terms(self):
        offered = json.loads(make_terms.LANGUAGES.read_text(encoding="utf-8"))["offered"]
        have = {make_terms.language_of(source) for source, _ in make_terms.pages()}
        self.assertEqual(sorted(have), sorted(offered))
        # Each translation has the English page's shape: the same headings and items.
        def shape(source):
            return [kind for kind, _ in make_terms.blocks(source.read_text(encoding="utf-8"))]
        english = shape(make_terms.SOURCE)
        for source, _ in make_terms.pages():
            with self.subTest(source=source.name):
                self.assertEqual(shape(source), english)

    def test_rendering(self):
        cases = [  # source, what the body holds
            ("# T\n\nOne\ntwo.\n", "<h1>T</h1>\n<p>One two.</p>"),
            ("# T\n## Part\n- first\n  goes on\n- second\n\nAfter.\n",
             "<h1>T</h1>\n<h2>Part</h2>\n<ul>\n<li>first goes on</li>\n<li>second</li>\n</ul>\n"
             "<p>After.</p>"),
            ("# T\n- last item\n", "<h1>T</h1>\n<ul>\n<li>last item</li>\n</ul>"),
            ("# Q & A\n\nFish & chips.\n", "<h1>Q &amp; A</h1>\n<p>Fish &amp; chips.</p>"),
        ]
        for source, body in cases:
            with self.subTest(source=source):
                page = make_terms.page(source)
                self.assertIn(f"<main>\n{body}\n</main>", page)

    def test_refused_sources(self):
        cases = [
            "# T\n\n### Too deep\n",
            "# T\n\n* star item\n",
            "# T\n\n1. numbered\n",
            "# T\n\nA *stressed* word.\n",
            "# T\n\nA [link](x).\n",
            "# T\n\n<b>raw</b>\n",
            "# T\n\n  indented\n",
            "# T\n\nTrailing \n",
            "No title\n",
            "# One\n\n# Two\n",
        ]
        for source in cases:
            with self.subTest(source=source):
                with self.assertRaises(make_terms.TermsError):
                    make_terms.page(source)


if __name__ == "__main__":
    unittest.main()

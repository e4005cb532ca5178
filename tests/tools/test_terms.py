#!/usr/bin/env python3
"""The shipped terms page is what the terms tool makes of docs/terms.md, and
the tool renders its small Markdown right or refuses it."""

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
    def test_shipped_page_is_rebuilt_from_the_source(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = pathlib.Path(tmp) / "terms.html"
            subprocess.run([sys.executable, str(TOOL), str(ROOT / "docs" / "terms.md"), str(out)],
                           check=True, capture_output=True)
            self.assertEqual(out.read_bytes(), (ROOT / "assets" / "terms.html").read_bytes())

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

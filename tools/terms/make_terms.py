#!/usr/bin/env python3
"""Turns docs/terms.md into assets/terms.html, the terms page shipped with the game, and each
translation docs/terms.<code>.md into assets/terms.<code>.html, the page the game opens when
<code> is the language in use.

The terms use a small part of Markdown only: "# " and "## " headings,
paragraphs, and "- " list items whose further lines are indented by two
spaces. Anything else is refused rather than shown wrongly. The page is
self-contained (no scripts, no fonts, no addresses), so it opens the same from
the game's folder, from a web build, or offline.

Usage: make_terms.py [SOURCE OUT]   (no arguments: every page)
"""

import html
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
SOURCE = ROOT / "docs" / "terms.md"
OUT = ROOT / "assets" / "terms.html"
LANGUAGES = ROOT / "assets" / "translations" / "languages.json"

STYLE = """body{margin:0;background:#0b3d26;color:#1d2a22;font:17px/1.55 sans-serif}
main{max-width:40em;margin:0 auto;padding:1.2em 1.4em 2em;background:#ffffff}
h1{color:#0f5132;font-size:1.6em;line-height:1.2;margin:.3em 0 .6em}
h2{color:#0f5132;font-size:1.2em;margin:1.4em 0 .4em}
ul{padding-left:1.2em}li{margin:.35em 0}"""

# Inline or block syntax this page does not render; refused so that it is not
# shown as raw marks.
UNSUPPORTED = re.compile(r"^(#{3,}|\d+[.)]\s|[*+]\s|>|```|\|)|[*_`\[\]<]")


class TermsError(ValueError):
    pass


def blocks(text):
    """[kind, text] for each heading, paragraph and list item."""
    out, current = [], None
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip():
            current = None
            continue
        if line != line.rstrip():
            raise TermsError(f"line {number}: trailing spaces")
        if line.startswith(("# ", "## ")):
            level, _, words = line.partition(" ")
            out.append([f"h{len(level)}", words])
            current = None
        elif line.startswith("- "):
            words = line[2:]
            current = ["li", words]
            out.append(current)
        elif line.startswith("  ") and current and current[0] == "li":
            words = line.strip()
            current[1] += " " + words
        elif line.startswith(" "):
            raise TermsError(f"line {number}: indented line outside a list item")
        else:
            words = line
            if current and current[0] == "p":
                current[1] += " " + words
            else:
                current = ["p", words]
                out.append(current)
        if UNSUPPORTED.search(words):
            raise TermsError(f"line {number}: Markdown this page does not render: {line!r}")
    return out


# The page's own icon, inline: opened from a file or from the site, it asks for no other
# file (a browser would otherwise ask the server for a favicon that is not there).
FAVICON = ("data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 32 32'%3E"
           "%3Crect width='32' height='32' rx='7' fill='%230f5132'/%3E"
           "%3Ccircle cx='16' cy='16' r='10' fill='%23fff' stroke='%23f4c430' stroke-width='2'/%3E"
           "%3Ccircle cx='16' cy='16' r='3.5' fill='%23143020'/%3E%3C/svg%3E")


def page(text, lang="en", rtl=False):
    parts = blocks(text)
    titles = [words for kind, words in parts if kind == "h1"]
    if len(titles) != 1 or parts[0][0] != "h1":
        raise TermsError("the terms need exactly one '# ' title, first")
    body, in_list = [], False
    for kind, words in parts:
        if (kind == "li") != in_list:
            body.append("<ul>" if kind == "li" else "</ul>")
            in_list = kind == "li"
        body.append(f"<{kind}>{html.escape(words, quote=False)}</{kind}>")
    if in_list:
        body.append("</ul>")
    direction = ' dir="rtl"' if rtl else ""
    return (f"<!DOCTYPE html>\n<html lang=\"{lang}\"{direction}>\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            f"<title>{html.escape(titles[0], quote=False)}</title>\n"
            f"<link rel=\"icon\" href=\"{FAVICON}\">\n"
            f"<style>\n{STYLE}\n</style>\n</head>\n<body>\n<main>\n"
            + "\n".join(body) + "\n</main>\n</body>\n</html>\n")


def language_of(source):
    """"en" for terms.md, <code> for terms.<code>.md."""
    parts = source.name.split(".")
    return parts[1] if len(parts) == 3 else "en"


def pages():
    """(source, out) for English and every translation beside it."""
    out = [(SOURCE, OUT)]
    for source in sorted(SOURCE.parent.glob("terms.*.md")):
        out.append((source, OUT.parent / f"terms.{language_of(source)}.html"))
    return out


def build(source, out):
    lang = language_of(source)
    rtl = lang in json.loads(LANGUAGES.read_text(encoding="utf-8")).get("right_to_left", [])
    try:
        text = page(source.read_text(encoding="utf-8"), lang, rtl)
    except TermsError as err:
        sys.exit(f"{source}: {err}")
    out.write_text(text, encoding="utf-8")
    print(f"wrote {out.name}: {len(text.encode())} bytes")


def main(argv):
    if len(argv) > 2:
        build(pathlib.Path(argv[1]), pathlib.Path(argv[2]))
        return
    for source, out in pages():
        build(source, out)


if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/env python3
"""Writes platform/ui/locale_tables.cpp from Debian's CLDR data (unicode-cldr-core): for every
language the game offers, its cardinal plural rule as a C++ function of a whole number, and
the number symbols and percent pattern of its Latin-digit numbering system.

Usage: make_locale_tables.py [CLDR_COMMON_DIR] [OUT_FILE]
"""

import json
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parents[2]
CLDR = pathlib.Path("/usr/share/unicode/cldr/common")
OUT = ROOT / "platform" / "ui" / "locale_tables.cpp"
LANGUAGES = ROOT / "assets" / "translations" / "languages.json"

# The order categories are listed in, as CLDR does.
CATEGORIES = ["zero", "one", "two", "few", "many", "other"]
# Bidi marks in CLDR's symbols; the shaper orders a number's run without them, and the game's
# faces draw them as boxes.
BIDI_MARKS = re.compile("[\u200e\u200f\u061c]")


class CldrError(Exception):
    pass


def operand(name):
    # The game counts whole numbers: every fraction operand is 0 and i is n.
    if name in ("n", "i"):
        return "n"
    if name in ("v", "w", "f", "t", "c", "e"):
        return name
    raise CldrError(f"unknown plural operand {name!r}")


def relation(text):
    m = re.fullmatch(r"\s*([nivwftce])\s*(?:%\s*(\d+))?\s*(!=|=)\s*([\d.,\s]+?)\s*", text)
    if not m:
        raise CldrError(f"plural relation not understood: {text!r}")
    name, modulo, op, ranges = m.groups()
    value = operand(name)
    if modulo:
        value = f"{value} % {modulo}"
    tests = []
    for part in ranges.split(","):
        part = part.strip()
        if ".." in part:
            low, high = part.split("..")
            tests.append(f"in({value}, {int(low)}, {int(high)})")
        else:
            tests.append(f"{value} == {int(part)}")
    joined = " || ".join(tests)
    if op == "!=":
        return f"!({joined})"
    return f"({joined})" if len(tests) > 1 else joined


def condition(rule):
    rule = rule.split("@")[0].strip()
    if not rule:
        return "true"
    ors = []
    for alternative in rule.split(" or "):
        ands = [relation(r) for r in alternative.split(" and ")]
        ors.append(" && ".join(ands))
    if len(ors) == 1:
        return ors[0]
    # Parentheses only where && stands inside ||, as the compilers ask.
    return " || ".join(f"({o})" if " && " in o else o for o in ors)


def plural_rules(cldr, codes):
    tree = ET.parse(cldr / "supplemental" / "plurals.xml")
    found = {}
    for plurals in tree.iter("plurals"):
        if plurals.get("type") != "cardinal":
            continue
        for rules in plurals.iter("pluralRules"):
            for code in rules.get("locales").split():
                if code in codes:
                    found[code] = [(r.get("count"), r.text or "") for r in rules.iter("pluralRule")]
    missing = [c for c in codes if c not in found]
    if missing:
        raise CldrError(f"no plural rules for {missing}")
    return found


def number_symbols(cldr, code):
    """Decimal mark, group mark, group sizes and percent pattern of the Latin digits."""
    chain = [code, "root"]
    decimal = group = percent_sign = pattern = min_grouping = None
    for name in chain:
        numbers = ET.parse(cldr / "main" / f"{name}.xml").find("numbers")
        if numbers is None:
            continue
        m = numbers.find("minimumGroupingDigits")
        if m is not None and min_grouping is None:
            min_grouping = int(m.text)
        for symbols in numbers.findall("symbols"):
            if symbols.get("numberSystem") != "latn" or symbols.find("alias") is not None:
                continue
            decimal = decimal or getattr(symbols.find("decimal"), "text", None)
            group = group or getattr(symbols.find("group"), "text", None)
            percent_sign = percent_sign or getattr(symbols.find("percentSign"), "text", None)
        for formats in numbers.findall("percentFormats"):
            if formats.get("numberSystem") != "latn" or pattern:
                continue
            for length in formats.iter("percentFormatLength"):
                if length.get("type") is None:
                    p = length.find("percentFormat/pattern")
                    if p is not None:
                        pattern = p.text
    if None in (decimal, group, percent_sign, pattern):
        raise CldrError(f"{code}: number symbols incomplete")
    positive = pattern.split(";")[0]
    m = re.fullmatch(r"([^#0,.]*)([#0,.]+)([^#0,.]*)", positive)
    if not m:
        raise CldrError(f"{code}: percent pattern not understood: {pattern!r}")
    prefix, digits, suffix = m.groups()
    groups = digits.split(".")[0].split(",")
    primary = len(groups[-1]) if len(groups) > 1 else 0
    secondary = len(groups[-2]) if len(groups) > 2 else primary

    def shown(text):
        return BIDI_MARKS.sub("", text).replace("%", BIDI_MARKS.sub("", percent_sign))

    return {
        "decimal": BIDI_MARKS.sub("", decimal),
        "group": BIDI_MARKS.sub("", group),
        "primary": primary,
        "min_grouping": min_grouping or 1,
        "secondary": secondary,
        "percent_prefix": shown(prefix),
        "percent_suffix": shown(suffix),
    }


def c_literal(text):
    # Escapes end where a hex digit would follow, by splitting the literal.
    parts = []
    for ch in text:
        if ch in '"\\':
            parts.append(("plain", "\\" + ch))
        elif 0x20 <= ord(ch) < 0x7F:
            parts.append(("plain", ch))
        else:
            parts.append(("hex", "".join(f"\\x{b:02x}" for b in ch.encode("utf-8"))))
    out, last = "", None
    for kind, piece in parts:
        if last == "hex" and kind == "plain" and re.match(r"[0-9a-fA-F]", piece):
            out += '" "'
        out += piece
        last = kind
    return f'"{out}"'


def generate(cldr, codes, version):
    rules = plural_rules(cldr, codes)
    lines = [
        "// Made by tools/cldr/make_locale_tables.py from Debian's unicode-cldr-core, "
        f"CLDR {version}.",
        "// Do not edit: run the tool again.",
        "// clang-format off",
        "",
        '#include "platform/ui/locale_tables.h"',
        "",
        "namespace ui {",
        "",
        "namespace {",
        "",
        "constexpr bool in(long long v, long long low, long long high) {",
        "    return v >= low && v <= high;",
        "}",
        "",
    ]
    for code in codes:
        lines.append(f"// {code}: " + "; ".join(
            f"{c} {t.split('@')[0].strip() or '(rest)'}" for c, t in rules[code]))
        lines.append(f"Plural plural_{code}(long long n) {{")
        lines.append("    n = n < 0 ? -n : n;")
        used = sorted(set(re.findall(r"\b([vwftce])\b", " ".join(
            condition(t) for c, t in rules[code] if c != "other"))))
        if used:
            zeros = ", ".join(f"{u} = 0" for u in used)
            lines.append(f"    [[maybe_unused]] const long long {zeros};")
        for category, text in rules[code]:
            if category == "other":
                continue
            lines.append(f"    if ({condition(text)}) return Plural::{category.capitalize()};")
        lines.append("    return Plural::Other;")
        lines.append("}")
        lines.append("")
    lines.append("}  // namespace")
    lines.append("")
    lines.append("const std::vector<LocaleTable>& locale_tables() {")
    lines.append("    static const std::vector<LocaleTable> tables = {")
    for code in codes:
        s = number_symbols(cldr, code)
        cats = ", ".join(f"Plural::{c.capitalize()}" for c, _ in
                         sorted(rules[code], key=lambda r: CATEGORIES.index(r[0])))
        lines.append(
            f'        {{"{code}", plural_{code}, {{{cats}}}, {c_literal(s["decimal"])}, '
            f'{c_literal(s["group"])}, {s["primary"]}, {s["secondary"]}, {s["min_grouping"]}, '
            f'{c_literal(s["percent_prefix"])}, {c_literal(s["percent_suffix"])}}},')
    lines.append("    };")
    lines.append("    return tables;")
    lines.append("}")
    lines.append("")
    lines.append("}  // namespace ui")
    lines.append("// clang-format on")
    return "\n".join(lines) + "\n"


def cldr_version(cldr):
    dtd = (cldr / "dtd" / "ldmlSupplemental.dtd").read_text(encoding="utf-8")
    m = re.search(r'<!ATTLIST version cldrVersion CDATA #FIXED "([^"]+)"', dtd)
    if not m:
        raise CldrError("no CLDR version in dtd/ldmlSupplemental.dtd")
    return m.group(1)


def main(argv):
    cldr = pathlib.Path(argv[1]) if len(argv) > 1 else CLDR
    out = pathlib.Path(argv[2]) if len(argv) > 2 else OUT
    codes = json.loads(LANGUAGES.read_text(encoding="utf-8"))["offered"]
    text = generate(cldr, codes, cldr_version(cldr))
    out.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (CldrError, OSError, ET.ParseError) as e:
        print(f"make_locale_tables: {e}", file=sys.stderr)
        sys.exit(1)

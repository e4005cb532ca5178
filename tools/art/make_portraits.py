#!/usr/bin/env python3
"""Draws one portrait per catalogue key and packs them into assets/pg.zip.

Photographs of the players cannot be shipped, so every key gets a drawn bust:
a player in his national shirt with a shirt number. Every trait comes from a
hash of the key, so the pack is the same on every run and on every machine.

Usage: make_portraits.py [--record FILE] [--out ZIP] [--keep DIR]
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import pathlib
import subprocess
import sys
import tempfile

ART = pathlib.Path(__file__).resolve().parent
ROOT = ART.parent.parent
SIZE = 512
KEYS = range(10, 340)

CODES = ("AR AT BA BE BG BR CH CL CM CO CR CZ DE DK DZ EG EN ES FR GA GH GR HR "
         "HU IE IT JP KR LR MA MX NG NIR NL PE PL PT PY RO RS RU SCO SE SI SK "
         "SN UA UY WAL").split()

# Shirt colours per flag code: body, trim, number, and the body's pattern.
KITS = {
    "AR": ("#75aadb", "#ffffff", "#1b2a4a", "stripes"),
    "AT": ("#d7141a", "#ffffff", "#ffffff", "plain"),
    "BA": ("#1b3f94", "#f5d000", "#ffffff", "plain"),
    "BE": ("#c8102e", "#fdda24", "#fdda24", "plain"),
    "BG": ("#ffffff", "#00966e", "#00966e", "plain"),
    "BR": ("#ffdc02", "#009b3a", "#0b3d91", "plain"),
    "CH": ("#d52b1e", "#ffffff", "#ffffff", "plain"),
    "CL": ("#d52b1e", "#0039a6", "#ffffff", "plain"),
    "CM": ("#007a5e", "#fcd116", "#fcd116", "plain"),
    "CO": ("#fcd116", "#003893", "#003893", "plain"),
    "CR": ("#ce1126", "#002b7f", "#ffffff", "plain"),
    "CZ": ("#d7141a", "#11457e", "#ffffff", "plain"),
    "DE": ("#ffffff", "#1a1a1a", "#1a1a1a", "plain"),
    "DK": ("#c8102e", "#ffffff", "#ffffff", "plain"),
    "DZ": ("#ffffff", "#006233", "#006233", "plain"),
    "EG": ("#ce1126", "#1a1a1a", "#ffffff", "plain"),
    "EN": ("#ffffff", "#1d2a57", "#1d2a57", "plain"),
    "ES": ("#c60b1e", "#ffc400", "#ffc400", "plain"),
    "FR": ("#1f2f6b", "#e1000f", "#ffffff", "plain"),
    "GA": ("#fcd116", "#009e60", "#3a75c4", "plain"),
    "GH": ("#ffffff", "#006b3f", "#1a1a1a", "plain"),
    "GR": ("#0d5eaf", "#ffffff", "#ffffff", "plain"),
    "HR": ("#e8112d", "#ffffff", "#171796", "checks"),
    "HU": ("#ce2939", "#477050", "#ffffff", "plain"),
    "IE": ("#169b62", "#ff883e", "#ffffff", "plain"),
    "IT": ("#0066b3", "#ffffff", "#ffffff", "plain"),
    "JP": ("#1e3a8a", "#e60012", "#ffffff", "plain"),
    "KR": ("#cd2e3a", "#0047a0", "#ffffff", "plain"),
    "LR": ("#bf0a30", "#002868", "#ffffff", "plain"),
    "MA": ("#c1272d", "#006233", "#ffffff", "plain"),
    "MX": ("#006847", "#ce1126", "#ffffff", "plain"),
    "NG": ("#008751", "#ffffff", "#ffffff", "plain"),
    "NIR": ("#0b6e39", "#ffffff", "#ffffff", "plain"),
    "NL": ("#f36c21", "#21468b", "#21468b", "plain"),
    "PE": ("#ffffff", "#d91023", "#1a1a1a", "sash"),
    "PL": ("#ffffff", "#dc143c", "#dc143c", "plain"),
    "PT": ("#a5151f", "#046a38", "#f4c430", "plain"),
    "PY": ("#d52b1e", "#ffffff", "#0038a8", "stripes"),
    "RO": ("#fcd116", "#002b7f", "#002b7f", "plain"),
    "RS": ("#c6363c", "#0c4076", "#ffffff", "plain"),
    "RU": ("#d52b1e", "#0039a6", "#ffffff", "plain"),
    "SCO": ("#0b2a5b", "#ffffff", "#ffffff", "plain"),
    "SE": ("#fecc02", "#006aa7", "#006aa7", "plain"),
    "SI": ("#ffffff", "#00a651", "#005da4", "plain"),
    "SK": ("#0b4ea2", "#ee1c25", "#ffffff", "plain"),
    "SN": ("#ffffff", "#00853f", "#00853f", "plain"),
    "UA": ("#ffd500", "#005bbb", "#005bbb", "plain"),
    "UY": ("#7ab8e8", "#ffffff", "#0b1f3a", "plain"),
    "WAL": ("#c8102e", "#00b140", "#ffffff", "plain"),
}

SKINS = ["#f6d7c3", "#eec1a2", "#e0ac85", "#c98e66", "#b27650", "#8d5a3b",
         "#6e4429", "#563320"]
HAIRS = ["#1c1714", "#2e211a", "#4a3223", "#6b4a2f", "#8a5a32", "#a8672f",
         "#c9a25e", "#e0c58a", "#8e8c88"]
HAIR_STYLES = ["short", "short", "quiff", "side", "curly", "buzz", "long",
               "bald", "spiky"]
# Light centre and darker rim of the backdrop.
BACKDROPS = [("#dff3e8", "#7fbf9d"), ("#e1ecf7", "#86a9d1"),
             ("#f6ecd6", "#d2b072"), ("#ece3f4", "#a995c7"),
             ("#dff1f2", "#7bb9bd"), ("#f5e1e0", "#cf9a97"),
             ("#e8eddc", "#a3b577"), ("#e4e6ea", "#9aa3b2")]

# A stroke font of our own for the shirt numbers (10 x 16 cells), so the
# pack does not depend on which fonts a machine has.
DIGITS = {
    "0": "M0 3.5Q0 0 3.5 0H6.5Q10 0 10 3.5V12.5Q10 16 6.5 16H3.5Q0 16 0 12.5Z",
    "1": "M2 3.5L6 0V16",
    "2": "M0 3.5Q0 0 3.5 0H6.5Q10 0 10 3.5V5Q10 7.5 8 9L0 16H10",
    "3": "M0 0H10L4.5 6.5H6.5Q10 6.5 10 10V12.5Q10 16 6.5 16H3.5Q0 16 0 13",
    "4": "M7.5 16V0L0 11H10",
    "5": "M10 0H1L0 7H6.5Q10 7 10 10.5V12.5Q10 16 6.5 16H3.5Q0 16 0 13",
    "6": "M9 0H4Q0 0 0 4V12.5Q0 16 3.5 16H6.5Q10 16 10 12.5V10.5Q10 7 6.5 7H0",
    "7": "M0 0H10L3.5 16",
    "8": ("M3 0H7Q10 0 10 3V4.5Q10 7.5 7 7.5H3Q0 7.5 0 4.5V3Q0 0 3 0Z"
          "M3 7.5H7Q10 7.5 10 10.5V13Q10 16 7 16H3Q0 16 0 13V10.5Q0 7.5 3 7.5Z"),
    "9": "M1 16H6.5Q10 16 10 12.5V3.5Q10 0 6.5 0H3.5Q0 0 0 3.5V5.5Q0 9 3.5 9H10",
}


def trait(key, name, count):
    """A stable pick in range(count) for one trait of one key."""
    digest = hashlib.sha256(f"{key}:{name}".encode()).digest()
    return int.from_bytes(digest[:8], "big") % count


def shade(hex_colour, factor):
    """Darkens (factor < 1) or lightens (factor > 1) a #rrggbb colour."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if factor < 1:
        r, g, b = (int(c * factor) for c in (r, g, b))
    else:
        r, g, b = (int(c + (255 - c) * (factor - 1)) for c in (r, g, b))
    return "#%02x%02x%02x" % (r, g, b)


def luminance(hex_colour):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return 0.299 * r + 0.587 * g + 0.114 * b


def shirt_number(key):
    # Mostly the usual squad numbers, now and then a big one.
    if trait(key, "bignum", 8) == 0:
        return (7, 10, 11, 17, 19, 21, 23, 77, 99)[trait(key, "big", 9)]
    return 1 + trait(key, "num", 26)


def number_svg(number, colour, outline, cx, cy, height):
    text = str(number)
    scale = height / 16.0
    advance = 14.0
    width = advance * (len(text) - 1) + 10
    x0 = cx - width * scale / 2
    y0 = cy - height / 2
    glyphs = "".join(
        f'<path transform="translate({advance * i:.1f} 0)" d="{DIGITS[d]}"/>'
        for i, d in enumerate(text))
    group = (f'<g transform="translate({x0:.1f} {y0:.1f}) scale({scale:.3f})" '
             f'fill="none" stroke-linecap="round" stroke-linejoin="round"')
    return (f'{group} stroke="{outline}" stroke-width="3.6" opacity="0.35">'
            f'{glyphs}</g>'
            f'{group} stroke="{colour}" stroke-width="2.3">{glyphs}</g>')


SHIRT = "M28 360C32 300 78 272 138 262Q180 284 222 262C282 272 328 300 332 360Z"


def shirt_svg(key, code):
    body, trim, num_colour, pattern = KITS[code]
    parts = [f'<path d="{SHIRT}" fill="{body}"/>']
    clip = '<clipPath id="shirt"><path d="' + SHIRT + '"/></clipPath>'
    pat = []
    if pattern == "stripes":
        for x in range(46, 330, 56):
            pat.append(f'<rect x="{x}" y="250" width="28" height="120" fill="{trim}"/>')
    elif pattern == "checks":
        for row, y in enumerate(range(258, 360, 26)):
            for col, x in enumerate(range(24, 340, 26)):
                if (row + col) % 2 == 0:
                    pat.append(f'<rect x="{x}" y="{y}" width="26" height="26" fill="{trim}"/>')
    elif pattern == "sash":
        pat.append(f'<path d="M70 270L120 262L300 360H220Z" fill="{trim}"/>')
    # Sleeve seams in the trim colour, drawn on every kit.
    pat.append(f'<path d="M86 280C74 310 66 336 62 360M274 280C286 310 294 336 298 360" '
               f'fill="none" stroke="{trim}" stroke-width="7" stroke-linecap="round"/>')
    parts.append(f'<g clip-path="url(#shirt)">{"".join(pat)}'
                 f'<rect x="0" y="250" width="360" height="110" fill="url(#shirtShade)"/></g>')
    collar = trait(key, "collar", 3)
    if collar == 0:   # V-neck
        parts.append(f'<path d="M140 262L180 302L220 262" fill="none" stroke="{trim}" '
                     f'stroke-width="9" stroke-linejoin="round"/>')
    elif collar == 1:  # crew neck
        parts.append(f'<path d="M140 262Q180 292 220 262" fill="none" stroke="{trim}" '
                     f'stroke-width="9" stroke-linecap="round"/>')
    else:             # polo collar
        parts.append(f'<path d="M138 262L164 296L180 282L196 296L222 262" '
                     f'fill="{shade(trim, 0.92)}" stroke="{shade(trim, 0.75)}" '
                     f'stroke-width="2" stroke-linejoin="round"/>')
    outline = "#000000" if luminance(num_colour) > 140 else "#ffffff"
    if luminance(body) > 200 and luminance(num_colour) > 200:
        outline = "#000000"
    number = shirt_number(key)
    if pattern != "plain":
        # A number straight on stripes or checks cannot be read: give it a patch.
        width = 36 if number < 10 else 60
        parts.append(f'<rect x="{180 - width / 2:.0f}" y="306" width="{width}" height="52" '
                     f'rx="10" fill="#ffffff" opacity="0.95"/>')
        outline = "#000000"
    parts.append(number_svg(number, num_colour, outline, 180, 332, 38))
    return clip, "".join(parts)


def hair_svg(style, colour, key):
    dark = shade(colour, 0.75)
    if style == "bald":
        return ('', '<ellipse cx="162" cy="100" rx="24" ry="12" fill="#ffffff" '
                'opacity="0.22" transform="rotate(-18 162 100)"/>'
                f'<path d="M121 150Q120 130 126 118L130 150Z" fill="{colour}" opacity="0.5"/>'
                f'<path d="M239 150Q240 130 234 118L230 150Z" fill="{colour}" opacity="0.5"/>')
    if style == "buzz":
        return ('', f'<path d="M120 146C116 96 148 76 180 76C214 76 246 96 240 146'
                f'C236 122 222 106 180 104C140 106 124 122 120 146Z" fill="{colour}" '
                f'opacity="0.8"/>')
    if style == "short":
        return ('', f'<path d="M119 148C112 92 146 68 182 70C220 70 250 94 241 148'
                f'C238 124 228 110 206 102C186 110 152 108 134 116C124 126 121 136 119 148Z" '
                f'fill="{colour}"/>')
    if style == "quiff":
        return ('', f'<path d="M120 146C114 100 132 78 156 70C170 52 214 50 230 70'
                f'C248 86 246 118 240 146C236 124 226 110 210 104C188 112 152 110 134 116'
                f'C126 124 122 134 120 146Z" fill="{colour}"/>'
                f'<path d="M160 72C178 60 206 60 222 72" fill="none" stroke="{dark}" '
                f'stroke-width="4" stroke-linecap="round"/>')
    if style == "side":
        return ('', f'<path d="M119 150C110 96 144 68 184 70C222 70 250 96 241 150'
                f'C238 128 232 116 222 110C200 116 160 120 146 102C138 116 124 128 119 150Z" '
                f'fill="{colour}"/>'
                f'<path d="M146 102C150 92 158 84 168 78" fill="none" stroke="{dark}" '
                f'stroke-width="3.5" stroke-linecap="round"/>')
    if style == "spiky":
        return ('', f'<path d="M119 148C114 110 124 92 132 86L136 66L150 78L160 58L172 74'
                f'L186 56L196 74L210 60L216 80L230 72L230 92C242 104 244 124 241 148'
                f'C236 124 226 110 206 104C186 110 152 108 134 116C124 126 121 136 119 148Z" '
                f'fill="{colour}" stroke-linejoin="round"/>')
    if style == "curly":
        curls = []
        ring = [(124, 130), (122, 108), (132, 88), (148, 74), (168, 66), (190, 65),
                (211, 70), (228, 84), (238, 104), (238, 128), (150, 96), (176, 88),
                (202, 92), (164, 78), (192, 78)]
        for i, (x, y) in enumerate(ring):
            r = 17 + (trait(key, f"curl{i}", 5))
            curls.append(f'<circle cx="{x}" cy="{y}" r="{r}"/>')
        return ('', f'<g fill="{colour}">{"".join(curls)}</g>'
                f'<g fill="none" stroke="{dark}" stroke-width="2.5" opacity="0.6">'
                f'<path d="M140 86a10 10 0 0 1 14 -6M184 72a10 10 0 0 1 14 2'
                f'M214 84a10 10 0 0 1 10 10M160 100a9 9 0 0 1 14 -4"/></g>')
    # long: hair falls behind the head to the shoulders, with a band
    behind = (f'<path d="M116 150C104 84 146 62 182 62C224 62 258 88 244 150'
              f'L252 232Q238 252 214 246L212 180H148L146 246Q122 252 108 232Z" '
              f'fill="{colour}"/>')
    front = (f'<path d="M119 146C114 96 146 72 182 72C218 72 248 96 241 146'
             f'C232 122 214 112 182 112C150 112 128 122 119 146Z" fill="{colour}"/>'
             f'<path d="M121 128C150 104 212 104 239 128" fill="none" stroke="#ffffff" '
             f'stroke-width="6" stroke-linecap="round" opacity="0.9"/>')
    return behind, front


def facial_hair_svg(kind, colour, skin):
    if kind == "beard":
        return (f'<path d="M121 158C122 214 150 230 180 230C210 230 238 214 239 158'
                f'C232 186 216 196 198 196Q180 188 162 196C144 196 128 186 121 158Z" '
                f'fill="{colour}"/>')
    if kind == "stubble":
        return (f'<path d="M122 162C124 212 150 228 180 228C210 228 236 212 238 162'
                f'C232 188 216 200 198 198Q180 192 162 198C144 200 128 188 122 162Z" '
                f'fill="{colour}" opacity="0.28"/>')
    if kind == "moustache":
        return (f'<path d="M162 190Q172 180 180 185Q188 180 198 190Q188 188 180 191'
                f'Q172 188 162 190Z" fill="{colour}"/>')
    return ""


def portrait_svg(key, code):
    skin = SKINS[trait(key, "skin", len(SKINS))]
    skin_dark = shade(skin, 0.82)
    hair = HAIRS[trait(key, "hair", len(HAIRS))]
    # Grey hair is rare in a squad; most keys re-pick from the darker range.
    if hair == HAIRS[-1] and trait(key, "grey", 3) != 0:
        hair = HAIRS[trait(key, "hair2", 6)]
    style = HAIR_STYLES[trait(key, "style", len(HAIR_STYLES))]
    facial = ("none", "none", "none", "stubble", "stubble", "beard",
              "moustache")[trait(key, "facial", 7)]
    if facial == "beard" and style == "long":
        facial = "stubble"
    light, rim = BACKDROPS[trait(key, "backdrop", len(BACKDROPS))]
    smile = trait(key, "smile", 3)
    brow = shade(hair, 0.9) if hair not in HAIRS[6:8] else shade(hair, 0.7)

    clip, shirt = shirt_svg(key, code)
    behind, front = hair_svg(style, hair, key)

    bokeh = []
    for i in range(5):
        x = 20 + trait(key, f"bx{i}", 320)
        y = 20 + trait(key, f"by{i}", 180)
        r = 14 + trait(key, f"br{i}", 26)
        bokeh.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="0.16"/>')

    if smile == 0:
        mouth = ('<path d="M165 198Q180 208 195 198" fill="none" stroke="#7a3528" '
                 'stroke-width="4" stroke-linecap="round"/>')
    elif smile == 1:
        mouth = ('<path d="M163 196Q180 214 197 196Z" fill="#7a2a22" stroke="#7a2a22" '
                 'stroke-width="2" stroke-linejoin="round"/>'
                 '<path d="M166 197.5Q180 201 194 197.5L193 199.5Q180 203 167 199.5Z" '
                 'fill="#ffffff"/>')
    else:
        mouth = ('<path d="M168 200Q180 204 192 200" fill="none" stroke="#7a3528" '
                 'stroke-width="4" stroke-linecap="round"/>')

    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 360 360">
<defs>
<radialGradient id="bg" cx="0.5" cy="0.38" r="0.75">
<stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{rim}"/></radialGradient>
<linearGradient id="shirtShade" x1="0" y1="0" x2="1" y2="0">
<stop offset="0" stop-color="#000000" stop-opacity="0.28"/>
<stop offset="0.35" stop-color="#000000" stop-opacity="0"/>
<stop offset="0.65" stop-color="#000000" stop-opacity="0"/>
<stop offset="1" stop-color="#000000" stop-opacity="0.28"/></linearGradient>
<radialGradient id="face" cx="0.42" cy="0.38" r="0.7">
<stop offset="0" stop-color="{shade(skin, 1.08)}"/><stop offset="1" stop-color="{skin_dark}"/></radialGradient>
{clip}
</defs>
<rect width="360" height="360" fill="url(#bg)"/>
{"".join(bokeh)}
{behind}
<path d="M150 200H210V266Q180 290 150 266Z" fill="{skin_dark}"/>
<path d="M150 222Q180 246 210 222V200H150Z" fill="{shade(skin, 0.7)}" opacity="0.5"/>
{shirt}
<ellipse cx="120" cy="156" rx="11" ry="17" fill="{skin_dark}"/>
<ellipse cx="240" cy="156" rx="11" ry="17" fill="{skin_dark}"/>
<ellipse cx="180" cy="150" rx="60" ry="74" fill="url(#face)"/>
<circle cx="150" cy="182" r="10" fill="#e86a5a" opacity="0.12"/>
<circle cx="210" cy="182" r="10" fill="#e86a5a" opacity="0.12"/>
{facial_hair_svg(facial, hair, skin)}
<path d="M145 138Q157 130 169 136M191 136Q203 130 215 138" fill="none" stroke="{brow}" stroke-width="5" stroke-linecap="round"/>
<ellipse cx="157" cy="154" rx="6" ry="7" fill="#2a1d17"/>
<ellipse cx="203" cy="154" rx="6" ry="7" fill="#2a1d17"/>
<circle cx="159" cy="151.5" r="2" fill="#ffffff"/>
<circle cx="205" cy="151.5" r="2" fill="#ffffff"/>
<path d="M180 160Q174 176 178 181Q183 184 189 180" fill="none" stroke="{shade(skin, 0.68)}" stroke-width="3.2" stroke-linecap="round" stroke-linejoin="round"/>
{mouth}
{front}
</svg>
'''


def load_codes(record_path):
    """Flag code per key from the default record, or a cycle of all codes
    when the record is not there yet (development only)."""
    if record_path and record_path.exists():
        record = json.loads(record_path.read_text(encoding="utf-8"))
        codes = {}
        for key in KEYS:
            code = record[str(key)]["ISO"]
            if code not in KITS:
                sys.exit(f"key {key}: no kit colours for flag code {code!r}")
            codes[key] = code
        return codes, True
    return {key: CODES[(key - 10) % len(CODES)] for key in KEYS}, False


def render(key, code, folder):
    svg = folder / f"{key}.svg"
    png = folder / f"{key}.png"
    svg.write_text(portrait_svg(key, code), encoding="utf-8")
    subprocess.run(["rsvg-convert", "-w", str(SIZE), "-h", str(SIZE), str(svg),
                    "-o", str(png)], check=True)
    subprocess.run(["cwebp", "-quiet", "-q", "86", "-m", "6", "-sharp_yuv",
                    "-metadata", "none", str(png), "-o", str(folder / "webp" / f"{key}.webp")],
                   check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--record", type=pathlib.Path,
                        default=ROOT / "assets" / "default_record.json")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "assets" / "pg.zip")
    parser.add_argument("--keep", type=pathlib.Path,
                        help="also keep the portraits as loose files in this folder")
    parser.add_argument("--allow-fallback", action="store_true",
                        help="draw with cycled flag codes when the record is missing")
    args = parser.parse_args()

    codes, from_record = load_codes(args.record)
    if not from_record:
        if not args.allow_fallback:
            sys.exit(f"no default record at {args.record}; pass --allow-fallback to "
                     "draw with cycled flag codes")
        print("default record missing: drawing with cycled flag codes", file=sys.stderr)

    with tempfile.TemporaryDirectory() as tmp:
        folder = pathlib.Path(tmp)
        (folder / "webp").mkdir()
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            for job in [pool.submit(render, key, codes[key], folder) for key in KEYS]:
                job.result()
        if args.keep:
            args.keep.mkdir(parents=True, exist_ok=True)
            for key in KEYS:
                (args.keep / f"{key}.webp").write_bytes(
                    (folder / "webp" / f"{key}.webp").read_bytes())
        subprocess.run([str(ART / "make_pack.sh"), str(folder / "webp"), str(args.out)],
                       check=True)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws one portrait per catalogue key and packs them into assets/pg.zip.

Photographs of the players cannot be shipped, and a drawn face would invent a
likeness of a real person, so every portrait is the same neutral silhouette:
no face, no skin, no hair, no shirt number. Only what is known of the player
shows: the shirt in his national team's colours with the flag on the chest,
in front of his flag. The soft lights in the backdrop are placed from a hash
of the key, so two players of one country still get two pictures, and the
pack is the same on every run and on every machine.

Usage: make_portraits.py [--record FILE] [--out ZIP] [--keep DIR]
"""

import argparse
import base64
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
FLAGS = ROOT / "assets" / "pics" / "flags"

CODES = ("AR AT BA BE BG BR CH CL CM CO CR CZ DE DK DZ EG EN ES FR GA GH GR HR "
         "HU IE IT JP KR LR MA MX NG NIR NL PE PL PT PY RO RS RU SCO SE SI SK "
         "SN UA UY WAL").split()

# Shirt colours per flag code: body, trim, and the body's pattern.
KITS = {
    "AR": ("#75aadb", "#ffffff", "stripes"),
    "AT": ("#d7141a", "#ffffff", "plain"),
    "BA": ("#1b3f94", "#f5d000", "plain"),
    "BE": ("#c8102e", "#fdda24", "plain"),
    "BG": ("#ffffff", "#00966e", "plain"),
    "BR": ("#ffdc02", "#009b3a", "plain"),
    "CH": ("#d52b1e", "#ffffff", "plain"),
    "CL": ("#d52b1e", "#0039a6", "plain"),
    "CM": ("#007a5e", "#fcd116", "plain"),
    "CO": ("#fcd116", "#003893", "plain"),
    "CR": ("#ce1126", "#002b7f", "plain"),
    "CZ": ("#d7141a", "#11457e", "plain"),
    "DE": ("#ffffff", "#1a1a1a", "plain"),
    "DK": ("#c8102e", "#ffffff", "plain"),
    "DZ": ("#ffffff", "#006233", "plain"),
    "EG": ("#ce1126", "#1a1a1a", "plain"),
    "EN": ("#ffffff", "#1d2a57", "plain"),
    "ES": ("#c60b1e", "#ffc400", "plain"),
    "FR": ("#1f2f6b", "#e1000f", "plain"),
    "GA": ("#fcd116", "#009e60", "plain"),
    "GH": ("#ffffff", "#006b3f", "plain"),
    "GR": ("#0d5eaf", "#ffffff", "plain"),
    "HR": ("#e8112d", "#ffffff", "checks"),
    "HU": ("#ce2939", "#477050", "plain"),
    "IE": ("#169b62", "#ff883e", "plain"),
    "IT": ("#0066b3", "#ffffff", "plain"),
    "JP": ("#1e3a8a", "#e60012", "plain"),
    "KR": ("#cd2e3a", "#0047a0", "plain"),
    "LR": ("#bf0a30", "#002868", "plain"),
    "MA": ("#c1272d", "#006233", "plain"),
    "MX": ("#006847", "#ce1126", "plain"),
    "NG": ("#008751", "#ffffff", "plain"),
    "NIR": ("#0b6e39", "#ffffff", "plain"),
    "NL": ("#f36c21", "#21468b", "plain"),
    "PE": ("#ffffff", "#d91023", "sash"),
    "PL": ("#ffffff", "#dc143c", "plain"),
    "PT": ("#a5151f", "#046a38", "plain"),
    "PY": ("#d52b1e", "#ffffff", "stripes"),
    "RO": ("#fcd116", "#002b7f", "plain"),
    "RS": ("#c6363c", "#0c4076", "plain"),
    "RU": ("#d52b1e", "#0039a6", "plain"),
    "SCO": ("#0b2a5b", "#ffffff", "plain"),
    "SE": ("#fecc02", "#006aa7", "plain"),
    "SI": ("#ffffff", "#00a651", "plain"),
    "SK": ("#0b4ea2", "#ee1c25", "plain"),
    "SN": ("#ffffff", "#00853f", "plain"),
    "UA": ("#ffd500", "#005bbb", "plain"),
    "UY": ("#7ab8e8", "#ffffff", "plain"),
    "WAL": ("#c8102e", "#00b140", "plain"),
}


def trait(key, name, count):
    """A stable pick in range(count) for one placement of one key."""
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


SHIRT = "M22 360C26 298 76 268 136 258Q180 282 224 258C284 268 334 298 338 360Z"
HEAD = ("M180 66C220 66 246 95 246 137C246 164 240 185 228 201C215 219 198 228 180 228"
        "C162 228 145 219 132 201C120 185 114 164 114 137C114 95 140 66 180 66Z")
EARS = ("M118 134C107 132 104 143 106 156C108 169 115 177 122 175Z"
        "M242 134C253 132 256 143 254 156C252 169 245 177 238 175Z")
NECK = "M146 200C148 226 146 246 140 262Q180 288 220 262C214 246 212 226 214 200Z"
COLLAR = "M136 258Q180 296 224 258"
# x, y, width, height of the flag on the chest: in the middle, where the
# screens that lay their own flag or thumb over a bottom corner leave it free.
CREST = (157, 294, 46, 34)


def shirt_svg(code, flag_uri):
    body, trim, pattern = KITS[code]
    parts = [f'<path d="{SHIRT}" fill="{body}"/>']
    pat = []
    if pattern == "stripes":
        for x in range(44, 340, 56):
            pat.append(f'<rect x="{x}" y="250" width="28" height="120" fill="{trim}"/>')
    elif pattern == "checks":
        for row, y in enumerate(range(254, 360, 26)):
            for col, x in enumerate(range(18, 346, 26)):
                if (row + col) % 2 == 0:
                    pat.append(f'<rect x="{x}" y="{y}" width="26" height="26" fill="{trim}"/>')
    elif pattern == "sash":
        pat.append(f'<path d="M66 268L118 258L304 360H222Z" fill="{trim}"/>')
    # Sleeve seams in the trim colour, drawn on every kit.
    pat.append(f'<path d="M84 278C72 308 64 334 60 360M276 278C288 308 296 334 300 360" '
               f'fill="none" stroke="{trim}" stroke-width="7" stroke-linecap="round"/>')
    parts.append(f'<g clip-path="url(#shirt)">{"".join(pat)}'
                 f'<rect x="0" y="250" width="360" height="110" fill="url(#shirtShade)"/></g>')
    parts.append(f'<path d="{COLLAR}" fill="none" stroke="{shade(trim, 0.78)}" '
                 f'stroke-width="13" stroke-linecap="round"/>'
                 f'<path d="{COLLAR}" fill="none" stroke="{trim}" '
                 f'stroke-width="9" stroke-linecap="round"/>')
    # The flag where a crest would be.
    x, y, w, h = CREST
    parts.append(f'<rect x="{x - 3}" y="{y - 1}" width="{w + 6}" height="{h + 6}" rx="6" '
                 f'fill="#000000" opacity="0.25"/>'
                 f'<rect x="{x - 3}" y="{y - 3}" width="{w + 6}" height="{h + 6}" rx="6" fill="#ffffff"/>'
                 f'<image href="{flag_uri}" x="{x}" y="{y}" width="{w}" height="{h}" '
                 f'preserveAspectRatio="none" clip-path="url(#crest)"/>')
    return "".join(parts)


def portrait_svg(key, code, flag_uri):
    lights = []
    for i in range(6):
        x = 10 + trait(key, f"lx{i}", 340)
        y = 10 + trait(key, f"ly{i}", 200)
        r = 12 + trait(key, f"lr{i}", 30)
        lights.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" '
                      f'opacity="{0.06 + 0.02 * trait(key, f"lo{i}", 4):.2f}"/>')
    x, y, w, h = CREST
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 360 360">
<defs>
<filter id="backdrop" x="0" y="0" width="360" height="360" filterUnits="userSpaceOnUse">
<feGaussianBlur stdDeviation="8"/><feColorMatrix type="saturate" values="0.6"/></filter>
<filter id="shadow" x="0" y="0" width="360" height="360" filterUnits="userSpaceOnUse">
<feGaussianBlur stdDeviation="9"/></filter>
<radialGradient id="veil" cx="0.5" cy="0.34" r="0.8">
<stop offset="0" stop-color="#0c1526" stop-opacity="0.18"/>
<stop offset="0.6" stop-color="#0c1526" stop-opacity="0.45"/>
<stop offset="1" stop-color="#070c18" stop-opacity="0.80"/></radialGradient>
<linearGradient id="figure" x1="0.2" y1="0" x2="0.6" y2="1">
<stop offset="0" stop-color="#f4f6f9"/><stop offset="1" stop-color="#c3cad4"/></linearGradient>
<linearGradient id="neck" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#8f99a7"/><stop offset="1" stop-color="#b4bcc7"/></linearGradient>
<linearGradient id="shirtShade" x1="0" y1="0" x2="1" y2="0">
<stop offset="0" stop-color="#000000" stop-opacity="0.30"/>
<stop offset="0.35" stop-color="#000000" stop-opacity="0"/>
<stop offset="0.65" stop-color="#000000" stop-opacity="0"/>
<stop offset="1" stop-color="#000000" stop-opacity="0.30"/></linearGradient>
<clipPath id="shirt"><path d="{SHIRT}"/></clipPath>
<clipPath id="crest"><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="3"/></clipPath>
</defs>
<rect width="360" height="360" fill="#3a4456"/>
<image href="{flag_uri}" x="-80" y="-15" width="520" height="390" preserveAspectRatio="none" filter="url(#backdrop)"/>
<rect width="360" height="360" fill="url(#veil)"/>
{"".join(lights)}
<g filter="url(#shadow)" fill="#03060c" opacity="0.55" transform="translate(0 8)">
<path d="{HEAD}"/><path d="{EARS}"/><path d="{SHIRT}"/></g>
<path d="{NECK}" fill="url(#neck)"/>
<path d="{EARS}" fill="#b7bfca"/>
<path d="{HEAD}" fill="url(#figure)"/>
{shirt_svg(code, flag_uri)}
</svg>
'''


def flag_uris(codes, folder):
    """The committed flags as PNG data addresses, one per code in use."""
    uris = {}
    for code in sorted(set(codes)):
        png = folder / f"flag-{code}.png"
        subprocess.run(["dwebp", "-quiet", str(FLAGS / f"{code}.webp"), "-o", str(png)], check=True)
        uris[code] = "data:image/png;base64," + base64.b64encode(png.read_bytes()).decode("ascii")
    return uris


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


def render(key, code, flag_uri, folder):
    svg = folder / f"{key}.svg"
    png = folder / f"{key}.png"
    svg.write_text(portrait_svg(key, code, flag_uri), encoding="utf-8")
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
        uris = flag_uris(codes.values(), folder)
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            for job in [pool.submit(render, key, codes[key], uris[codes[key]], folder) for key in KEYS]:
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

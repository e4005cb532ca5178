#!/usr/bin/env python3
"""Builds the game's seven font faces from their installed sources.

Called by make_fonts.sh, which gathers the inputs. Every output is a plain
TrueType file; merged faces lose their TrueType hinting because each source
was hinted against its own fpgm/prep, which a merge cannot combine (the
merger keeps only the first font's programs and would break the others).
"""

import argparse
import glob
import os
import re
import sys
import tempfile

from fontTools.merge import Merger
from fontTools.misc.timeTools import epoch_diff
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.subset import Options as SubsetOptions
from fontTools.subset import Subsetter
from fontTools.ttLib import TTFont, newTable

# 2024-01-01T00:00:00Z: a fixed stamp keeps rebuilt files byte-identical.
FIXED_TIME = 1704067200 - epoch_diff

HINTING_TABLES = ("fpgm", "prep", "cvt ", "hdmx", "LTSH", "VDMX", "DSIG")


def strip_hinting(font):
    for tag in HINTING_TABLES:
        if tag in font:
            del font[tag]
    if "glyf" in font:
        glyf = font["glyf"]
        for name in font.getGlyphOrder():
            glyph = glyf[name]
            if hasattr(glyph, "program"):
                glyph.program.fromBytecode(b"")
    # Without instructions, ask for smoothing at every size.
    gasp = newTable("gasp")
    gasp.version = 1
    gasp.gaspRange = {0xFFFF: 0x000F}
    font["gasp"] = gasp


def prepared_copy(src, tmpdir, index):
    """Writes an unhinted TrueType copy of a .ttf or .woff2 source."""
    font = TTFont(src, recalcTimestamp=False)
    font.flavor = None
    strip_hinting(font)
    # The merger insists on identical 'post' formats; names are kept as 2.0.
    font["post"].formatType = 2.0
    if not hasattr(font["post"], "extraNames"):
        font["post"].extraNames = []
        font["post"].mapping = {}
    out = os.path.join(tmpdir, "in%03d.ttf" % index)
    font.save(out)
    return out


def prune(font):
    """Drops glyphs no character or layout rule reaches (merge duplicates)."""
    opts = SubsetOptions()
    opts.layout_features = ["*"]
    opts.layout_scripts = ["*"]
    opts.name_IDs = ["*"]
    opts.name_languages = ["*"]
    opts.name_legacy = True
    opts.notdef_outline = True
    opts.glyph_names = True
    opts.hinting = False
    opts.legacy_kern = True
    opts.prune_unicode_ranges = False
    opts.drop_tables = [t for t in opts.drop_tables if t not in ("gasp",)]
    sub = Subsetter(opts)
    sub.populate(unicodes=font.getBestCmap().keys())
    sub.subset(font)


def set_names(font, family, copyright_text, version, unique):
    name = font["name"]
    ps = re.sub(r"[^A-Za-z0-9-]", "", family.replace(" + ", "-"))[:63]
    wanted = {
        0: copyright_text,
        1: family,
        2: "Regular",
        3: unique,
        4: family,
        5: version,
        6: ps,
    }
    for rec in list(name.names):
        if rec.nameID in (16, 17, 18, 21, 22) or rec.nameID in wanted:
            name.removeNames(nameID=rec.nameID)
    for name_id, text in wanted.items():
        name.setName(text, name_id, 3, 1, 0x409)
        name.setName(text, name_id, 1, 0, 0)


def finish(font, out):
    font["head"].created = FIXED_TIME
    font["head"].modified = FIXED_TIME
    font.recalcTimestamp = False
    font.save(out, reorderTables=True)


def merge(sources, tmpdir):
    prepared = [prepared_copy(s, tmpdir, i) for i, s in enumerate(sources)]
    merged = Merger().merge(prepared)
    merged.recalcTimestamp = False
    return merged


def copyright_of(path):
    return TTFont(path, lazy=True)["name"].getDebugName(0) or ""


def copy_vertical_metrics(font, src):
    """Takes the line box of one source instead of the merge's union."""
    ref = TTFont(src, lazy=True)
    for attr in ("ascent", "descent", "lineGap"):
        setattr(font["hhea"], attr, getattr(ref["hhea"], attr))
    for attr in ("sTypoAscender", "sTypoDescender", "sTypoLineGap", "usWinAscent", "usWinDescent"):
        setattr(font["OS/2"], attr, getattr(ref["OS/2"], attr))


def build_noto_merge(out, sources, family, tmpdir, metrics_from=None):
    font = merge(sources, tmpdir)
    if metrics_from is not None:
        copy_vertical_metrics(font, metrics_from)
    notes = " / ".join(copyright_of(s) for s in sources)
    versions = " / ".join(
        "%s %s"
        % (
            TTFont(s, lazy=True)["name"].getDebugName(1),
            TTFont(s, lazy=True)["name"].getDebugName(5).split(";")[0],
        )
        for s in sources
    )
    set_names(
        font,
        family,
        notes,
        "Version 1.000; merged from " + versions,
        family + "; merged",
    )
    finish(font, out)


def build_fontsource(out, package_dir, prefix, script_subset, tmpdir):
    """Reassembles one face from all of its regular woff2 subsets."""
    files = sorted(glob.glob(os.path.join(package_dir, "files", prefix + "-*-400-normal.woff2")))
    if not files:
        sys.exit("no woff2 subsets found under " + package_dir)

    def order(path):
        subset = os.path.basename(path)[len(prefix) + 1 : -len("-400-normal.woff2")]
        if subset == script_subset:
            return (0, 0, subset)
        if subset.isdigit():
            return (1, int(subset), subset)
        return (2, 0, subset)

    files.sort(key=order)
    font = merge(files, tmpdir)
    prune(font)
    finish(font, out)
    return len(files)


def otf_to_ttf(font):
    """Converts cubic CFF outlines to quadratic glyf outlines."""
    order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyphs = {}
    for gname in order:
        tt_pen = TTGlyphPen(glyph_set)
        glyph_set[gname].draw(Cu2QuPen(tt_pen, 1.0, reverse_direction=True))
        glyphs[gname] = tt_pen.glyph()
    font["loca"] = newTable("loca")
    glyf = font["glyf"] = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = glyphs
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    glyf.compile(font)
    hmtx = font["hmtx"]
    for gname, glyph in glyf.glyphs.items():
        if hasattr(glyph, "xMin"):
            hmtx[gname] = (hmtx[gname][0], glyph.xMin)
    maxp = font["maxp"] = newTable("maxp")
    maxp.tableVersion = 0x00010000
    maxp.maxZones = 1
    for field in (
        "maxTwilightPoints",
        "maxStorage",
        "maxFunctionDefs",
        "maxInstructionDefs",
        "maxStackElements",
        "maxSizeOfInstructions",
    ):
        setattr(maxp, field, 0)
    maxp.maxComponentElements = max(
        len(getattr(g, "components", []) or []) for g in glyf.glyphs.values()
    )
    maxp.compile(font)
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = order
    font.sfntVersion = "\000\001\000\000"


def build_converted(out, src):
    font = TTFont(src, recalcTimestamp=False)
    if font.sfntVersion == "OTTO":
        otf_to_ttf(font)
    finish(font, out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--noto", required=True, help="directory of Noto Sans .ttf files")
    ap.add_argument("--bebas", required=True, help="Bebas Neue Regular .otf/.ttf")
    ap.add_argument("--fontsource", required=True, help="directory of unpacked npm packages")
    args = ap.parse_args()

    os.makedirs(args.out, exist_ok=True)
    noto = lambda n: os.path.join(args.noto, n)
    with tempfile.TemporaryDirectory() as tmp:
        build_noto_merge(
            os.path.join(args.out, "arial.ttf"),
            [noto("NotoSans-Regular.ttf"), noto("NotoSansArabic-Regular.ttf")],
            "Noto Sans + Noto Sans Arabic (merged)",
            tmp,
            # The letter tiles size themselves to the line box: the Arabic
            # face's deep descent would nearly double it. SDL_ttf still
            # grows a text surface for glyphs that reach outside the box.
            metrics_from=noto("NotoSans-Regular.ttf"),
        )
    with tempfile.TemporaryDirectory() as tmp:
        # Devanagari first, so its own space, dashes and digits win.
        build_noto_merge(
            os.path.join(args.out, "Mangal_Regular.ttf"),
            [noto("NotoSansDevanagari-Regular.ttf"), noto("NotoSans-Regular.ttf")],
            "Noto Sans Devanagari + Noto Sans (merged)",
            tmp,
        )
    build_converted(os.path.join(args.out, "BebasNeue-Regular.ttf"), args.bebas)
    for pkg, prefix, subset, out in (
        ("kosugi-maru", "kosugi-maru", "japanese", "KosugiMaru-Regular.ttf"),
        ("zcool-kuaile", "zcool-kuaile", "chinese-simplified", "ZCOOLKuaiLe-Regular.ttf"),
        ("hind-siliguri", "hind-siliguri", "bengali", "HindSiliguri-Regular.ttf"),
    ):
        with tempfile.TemporaryDirectory() as tmp:
            n = build_fontsource(
                os.path.join(args.out, out), os.path.join(args.fontsource, pkg), prefix, subset, tmp
            )
            print("%s: merged %d subsets" % (out, n))


if __name__ == "__main__":
    main()

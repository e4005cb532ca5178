#!/usr/bin/env python3
"""Checks the shipped faces under assets/fonts/ and tools/fonts/font_covers.py.

Shaping is checked with HarfBuzz itself (the library SDL_ttf shapes with),
so a face whose layout tables were lost in a merge fails here.
"""

import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile
import unittest

try:
    from fontTools.ttLib import TTFont
except ImportError:
    # fontTools is Debian's package; a pyenv or venv python3 may lack it.
    system = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(system) and os.path.exists(system):
        os.execv(system, [system] + sys.argv)
    raise

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONTS = os.path.join(ROOT, "assets", "fonts")
COVERS = os.path.join(ROOT, "tools", "fonts", "font_covers.py")

BASIC = (
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "abcdefghijklmnopqrstuvwxyz"
    "0123456789"
    ".,:;!?-'\"()/%+&"
)
ACCENTED_CAPITALS = "ÁÄÉÌÍÓÚÜĆČĘĚĞŠŽÈËİ"

# face file -> sample of the script it is chosen for
SCRIPT_SAMPLES = {
    "arial.ttf": "مرحبا بكم في اللعبة" + ACCENTED_CAPITALS,
    "Mangal_Regular.ttf": "नमस्ते खेल फ़ुटबॉल क्षत्रिय",
    "HindSiliguri-Regular.ttf": "স্বাগতম ফুটবল খেলা",
    "ZCOOLKuaiLe-Regular.ttf": "足球游戏开始设置语言",
    "KosugiMaru-Regular.ttf": "サッカー ゲーム 日本語 ひらがな",
    "OpenSans-Regular.ttf": "ФУТБОЛ Игра Настройки ёЁ",
    "BebasNeue-Regular.ttf": "PLAY LEVELS",
}


def cmap_of(name):
    with TTFont(os.path.join(FONTS, name), lazy=True) as font:
        return font.getBestCmap()


class HarfBuzz:
    """Just enough of HarfBuzz's C API to shape a string."""

    class GlyphInfo(ctypes.Structure):
        _fields_ = [(n, ctypes.c_uint32) for n in ("codepoint", "mask", "cluster", "var1", "var2")]

    def __init__(self):
        path = ctypes.util.find_library("harfbuzz")
        if path is None:
            raise RuntimeError("libharfbuzz not found (it comes with libsdl2-ttf-dev)")
        hb = self.lib = ctypes.CDLL(path)
        vp = ctypes.c_void_p
        hb.hb_blob_create_from_file.restype = vp
        hb.hb_blob_create_from_file.argtypes = [ctypes.c_char_p]
        hb.hb_face_create.restype = vp
        hb.hb_face_create.argtypes = [vp, ctypes.c_uint]
        hb.hb_font_create.restype = vp
        hb.hb_font_create.argtypes = [vp]
        hb.hb_buffer_create.restype = vp
        hb.hb_buffer_add_utf8.argtypes = [vp, ctypes.c_char_p, ctypes.c_int, ctypes.c_uint, ctypes.c_int]
        hb.hb_buffer_guess_segment_properties.argtypes = [vp]
        hb.hb_shape.argtypes = [vp, vp, vp, ctypes.c_uint]
        hb.hb_buffer_get_glyph_infos.restype = ctypes.POINTER(self.GlyphInfo)
        hb.hb_buffer_get_glyph_infos.argtypes = [vp, ctypes.POINTER(ctypes.c_uint)]
        for fn in ("hb_buffer_destroy", "hb_font_destroy", "hb_face_destroy", "hb_blob_destroy"):
            getattr(hb, fn).argtypes = [vp]

    def shape(self, font_path, text):
        hb = self.lib
        blob = hb.hb_blob_create_from_file(font_path.encode())
        face = hb.hb_face_create(blob, 0)
        font = hb.hb_font_create(face)
        buf = hb.hb_buffer_create()
        data = text.encode("utf-8")
        hb.hb_buffer_add_utf8(buf, data, len(data), 0, len(data))
        hb.hb_buffer_guess_segment_properties(buf)
        hb.hb_shape(font, buf, None, 0)
        n = ctypes.c_uint()
        infos = hb.hb_buffer_get_glyph_infos(buf, ctypes.byref(n))
        glyphs = [infos[i].codepoint for i in range(n.value)]
        hb.hb_buffer_destroy(buf)
        hb.hb_font_destroy(font)
        hb.hb_face_destroy(face)
        hb.hb_blob_destroy(blob)
        return glyphs


def nominal_glyph_ids(name, text):
    with TTFont(os.path.join(FONTS, name), lazy=True) as font:
        cmap = font.getBestCmap()
        return [font.getGlyphID(cmap[ord(c)]) for c in text]


class FaceCoverage(unittest.TestCase):
    def test_each_face_has_its_script_latin_digits_and_punctuation(self):
        for name, sample in SCRIPT_SAMPLES.items():
            with self.subTest(face=name):
                cmap = cmap_of(name)
                lacking = sorted({c for c in sample + BASIC if not c.isspace() and ord(c) not in cmap})
                self.assertEqual(lacking, [], "%s lacks %s" % (name, "".join(lacking)))

    def test_cjk_faces_are_whole_faces_not_single_subsets(self):
        # One woff2 subset holds a few hundred characters; a dropped subset
        # loses common characters at random.
        for name in ("ZCOOLKuaiLe-Regular.ttf", "KosugiMaru-Regular.ttf"):
            with self.subTest(face=name):
                self.assertGreater(len(cmap_of(name)), 6000)

    def test_board_font_line_box_stays_that_of_its_latin_face(self):
        # The tiles size themselves to the line box; the Arabic face's deep
        # descent would nearly double their height.
        with TTFont(os.path.join(FONTS, "arial.ttf"), lazy=True) as font:
            hhea = font["hhea"]
            box = (hhea.ascent - hhea.descent + hhea.lineGap) / font["head"].unitsPerEm
        self.assertLess(box, 1.45)


class Shaping(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.hb = HarfBuzz()

    def test_arabic_letters_join(self):
        word = "مرحبا"
        shaped = self.hb.shape(os.path.join(FONTS, "arial.ttf"), word)
        nominal = nominal_glyph_ids("arial.ttf", word)
        self.assertEqual(len(shaped), len(word))
        # Every letter of this word joins a neighbour, so none may keep its
        # isolated (nominal) form; output runs right to left.
        for got, isolated in zip(shaped, reversed(nominal)):
            self.assertNotEqual(got, isolated)

    def test_arabic_script_has_positional_forms(self):
        with TTFont(os.path.join(FONTS, "arial.ttf")) as font:
            self.assertIn("GSUB", font)
            gsub = font["GSUB"].table
        arab = [s for s in gsub.ScriptList.ScriptRecord if s.ScriptTag == "arab"]
        self.assertTrue(arab, "no 'arab' script in GSUB")
        indices = set(arab[0].Script.DefaultLangSys.FeatureIndex)
        tags = {gsub.FeatureList.FeatureRecord[i].FeatureTag for i in indices}
        for tag in ("init", "medi", "fina"):
            self.assertIn(tag, tags)

    def test_indic_conjuncts_form(self):
        cases = [
            ("Mangal_Regular.ttf", "क्ष", "\u094d"),
            ("Mangal_Regular.ttf", "नमस्ते", "\u094d"),
            ("HindSiliguri-Regular.ttf", "ক্ষ", "\u09cd"),
            ("HindSiliguri-Regular.ttf", "স্বাগতম", "\u09cd"),
        ]
        for name, word, virama in cases:
            with self.subTest(face=name, word=word):
                shaped = self.hb.shape(os.path.join(FONTS, name), word)
                self.assertLess(len(shaped), len(word))
                # A visible virama means the cluster fell apart.
                self.assertNotIn(nominal_glyph_ids(name, virama)[0], shaped)

    def test_samples_shape_without_missing_glyphs(self):
        for name, sample in SCRIPT_SAMPLES.items():
            with self.subTest(face=name):
                self.assertNotIn(0, self.hb.shape(os.path.join(FONTS, name), sample))


class FontCoversTool(unittest.TestCase):
    def run_tool(self, *args):
        return subprocess.run(
            [sys.executable, COVERS] + list(args), capture_output=True, text=True, encoding="utf-8"
        )

    def write(self, tmp, name, text):
        path = os.path.join(tmp, name)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
        return path

    def test_verdicts(self):
        bebas = os.path.join(FONTS, "BebasNeue-Regular.ttf")
        arial = os.path.join(FONTS, "arial.ttf")
        cases = [
            # face, text, expected exit, characters the report must name
            (bebas, "PLAY 10\tQUIZ!\n", 0, ""),
            (bebas, "PLAY 足球\n", 1, "足球"),
            (bebas, "PLAY مرحبا", 1, "مرحبا"),
            (arial, "مرحبا\u200f ÉŠ\u200d\n", 0, ""),
            (arial, "\u0915", 1, "\u0915"),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            for i, (face, text, code, named) in enumerate(cases):
                with self.subTest(text=text, face=os.path.basename(face)):
                    result = self.run_tool(face, self.write(tmp, "t%d.txt" % i, text))
                    self.assertEqual(result.returncode, code, result.stdout + result.stderr)
                    for ch in named:
                        self.assertIn(ch, result.stdout)
                    if code == 0:
                        self.assertEqual(result.stdout, "")

    def test_any_failing_file_fails_the_run(self):
        bebas = os.path.join(FONTS, "BebasNeue-Regular.ttf")
        with tempfile.TemporaryDirectory() as tmp:
            good = self.write(tmp, "good.txt", "PLAY")
            bad = self.write(tmp, "bad.txt", "サッカー")
            result = self.run_tool(bebas, good, bad)
            self.assertEqual(result.returncode, 1)
            self.assertIn("bad.txt", result.stdout)
            self.assertNotIn("good.txt", result.stdout)

    def test_json_mode_checks_values_not_keys(self):
        bebas = os.path.join(FONTS, "BebasNeue-Regular.ttf")
        with tempfile.TemporaryDirectory() as tmp:
            keys_only = self.write(tmp, "a.json", '{"足球": "PLAY", "list": ["QUIZ"]}')
            self.assertEqual(self.run_tool("--json", bebas, keys_only).returncode, 0)
            nested = self.write(tmp, "b.json", '{"menu": {"items": ["PLAY", "足球"]}}')
            result = self.run_tool("--json", bebas, nested)
            self.assertEqual(result.returncode, 1)
            self.assertIn("足", result.stdout)

    def test_unreadable_input_is_an_error_not_a_pass(self):
        bebas = os.path.join(FONTS, "BebasNeue-Regular.ttf")
        with tempfile.TemporaryDirectory() as tmp:
            latin1 = os.path.join(tmp, "latin1.txt")
            with open(latin1, "wb") as fh:
                fh.write("CAFÉ".encode("latin-1"))
            for args in (
                [bebas, os.path.join(tmp, "absent.txt")],
                [bebas, latin1],
                [self.write(tmp, "notafont.ttf", "x"), latin1],
                ["--json", bebas, self.write(tmp, "broken.json", "{")],
                [bebas],
            ):
                with self.subTest(args=[os.path.basename(a) for a in args]):
                    self.assertEqual(self.run_tool(*args).returncode, 2)


if __name__ == "__main__":
    unittest.main()

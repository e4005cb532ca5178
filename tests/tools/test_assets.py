#!/usr/bin/env python3
"""Decodes every shipped picture and sound and checks the game can use them:
the flags of the catalogue, the portrait pack, the icons and screen artwork,
and the six effects.

Usage: test_assets.py [--root DIR]   (DIR defaults to the repository root)
Exit status 0 when every check holds.
"""

import argparse
import hashlib
import io
import json
import os
import pathlib
import sys
import wave
import zipfile

try:
    from PIL import Image
except ImportError:
    # Debian's python3-pil lives with the system interpreter; a python3 from
    # elsewhere on PATH may not see it.
    system_python = "/usr/bin/python3"
    if os.path.exists(system_python) and os.path.realpath(sys.executable) != os.path.realpath(system_python):
        os.execv(system_python, [system_python] + sys.argv)
    sys.exit("test_assets: PIL not found (install python3-pil)")

FLAG_CODES = ("AR AT BA BE BG BR CH CL CM CO CR CZ DE DK DZ EG EN ES FR GA GH GR "
              "HR HU IE IT JP KR LR MA MX NG NIR NL PE PL PT PY RO RS RU SCO SE "
              "SI SK SN UA UY WAL").split()
KEYS = range(10, 340)
PORTRAIT_MAX_BYTES = 45 * 1024
EFFECTS = ("ButtonInterfacePressed", "InGameLetteraMessa", "InGameLetteraTolta",
           "InGameIndovinato", "Vento", "Countdown")

# name: (min side, max side, needs a transparent background)
PICTURES = {
    "sound_on": (96, 160, True),
    "sound_off": (96, 160, True),
    "thumb_up": (64, 128, True),
    "thumb_down": (64, 128, True),
    "check": (120, 200, True),
    "mark_solved": (96, 160, True),
    "mark_missed": (96, 160, True),
    "pause": (64, 128, True),
    "back": (64, 128, True),
    "coin": (64, 128, True),
    "lock": (64, 128, True),
    "logo": (300, 500, True),
    "offline": (400, 800, True),
    "splash": (600, 1000, True),
}


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, condition, what):
        if not condition:
            self.failures.append(what)
        return condition


def decode(data_or_path):
    """Fully decodes an image; returns it or the error text."""
    try:
        src = io.BytesIO(data_or_path) if isinstance(data_or_path, bytes) else data_or_path
        with Image.open(src) as im:
            im.load()
            copy = im.copy()
            copy.format = im.format
            return copy, None
    except Exception as err:  # any decoder complaint means a broken file
        return None, str(err)


def check_flags(root, c):
    folder = root / "assets" / "pics" / "flags"
    sizes = set()
    for code in FLAG_CODES:
        path = folder / f"{code}.webp"
        if not c.expect(path.is_file(), f"flag {code}: missing"):
            continue
        im, err = decode(path)
        if not c.expect(im is not None, f"flag {code}: does not decode ({err})"):
            continue
        c.expect(im.format == "WEBP", f"flag {code}: not WebP but {im.format}")
        sizes.add(im.size)
        w, h = im.size
        c.expect(w * 3 == h * 4, f"flag {code}: {w}x{h} is not 4:3")
    c.expect(len(sizes) == 1, f"flags: not one common size: {sorted(sizes)}")
    c.expect((folder / "LICENSE").is_file(), "flags: LICENSE missing")

    record_path = root / "assets" / "default_record.json"
    if record_path.is_file():
        record = json.loads(record_path.read_text(encoding="utf-8"))
        for key in KEYS:
            code = record.get(str(key), {}).get("ISO")
            c.expect(code in FLAG_CODES and (folder / f"{code}.webp").is_file(),
                     f"record key {key}: no flag for ISO {code!r}")


def check_pack(root, c):
    path = root / "assets" / "pg.zip"
    if not c.expect(path.is_file(), "pg.zip: missing"):
        return
    with zipfile.ZipFile(path) as pack:
        names = pack.namelist()
        c.expect(pack.testzip() is None, "pg.zip: a member fails its CRC")
        wanted = {f"{key}.webp" for key in KEYS}
        c.expect(not (wanted - set(names)),
                 f"pg.zip: missing at the root: {sorted(wanted - set(names))[:10]}")
        c.expect(not [n for n in names if "/" in n], "pg.zip: members below the root")
        seen = {}
        for key in KEYS:
            name = f"{key}.webp"
            if name not in names:
                continue
            info = pack.getinfo(name)
            c.expect(info.file_size <= PORTRAIT_MAX_BYTES,
                     f"portrait {key}: {info.file_size} bytes, over {PORTRAIT_MAX_BYTES}")
            data = pack.read(name)
            im, err = decode(data)
            if not c.expect(im is not None, f"portrait {key}: does not decode ({err})"):
                continue
            c.expect(im.format == "WEBP", f"portrait {key}: not WebP but {im.format}")
            c.expect(im.width == im.height and im.width >= 128,
                     f"portrait {key}: {im.width}x{im.height} is not a square of 128 or more")
            digest = hashlib.sha256(im.convert("RGB").tobytes()).hexdigest()
            c.expect(digest not in seen,
                     f"portrait {key}: same picture as key {seen.get(digest)}")
            seen[digest] = key


def alpha_share(im, below):
    alpha = im.convert("RGBA").getchannel("A")
    hist = alpha.histogram()
    return sum(hist[:below]) / (im.width * im.height)


def mean_colour(im):
    """Average RGB over the pixels that are mostly opaque."""
    rgba = im.convert("RGBA")
    total = [0, 0, 0]
    count = 0
    for r, g, b, a in rgba.getdata():
        if a >= 200:
            total[0] += r
            total[1] += g
            total[2] += b
            count += 1
    return tuple(v / max(count, 1) for v in total)


def check_pictures(root, c):
    pics = root / "assets" / "pics"
    loaded = {}
    for name, (lo, hi, transparent) in PICTURES.items():
        path = pics / f"{name}.webp"
        if not c.expect(path.is_file(), f"{name}.webp: missing"):
            continue
        im, err = decode(path)
        if not c.expect(im is not None, f"{name}.webp: does not decode ({err})"):
            continue
        loaded[name] = im
        c.expect(im.format == "WEBP", f"{name}.webp: not WebP but {im.format}")
        c.expect(lo <= im.width <= hi and lo <= im.height <= hi,
                 f"{name}.webp: {im.width}x{im.height} outside {lo}..{hi}")
        if transparent:
            c.expect(im.mode == "RGBA" and alpha_share(im, 16) > 0.05,
                     f"{name}.webp: background is not transparent")

    # The sound icons sit on a green button: their strokes must be light.
    for name in ("sound_on", "sound_off"):
        if name in loaded:
            r, g, b = mean_colour(loaded[name])
            c.expect(min(r, g, b) > 200, f"{name}.webp: strokes not light ({r:.0f},{g:.0f},{b:.0f})")
    if "sound_on" in loaded and "sound_off" in loaded:
        c.expect(loaded["sound_on"].tobytes() != loaded["sound_off"].tobytes(),
                 "sound_on and sound_off are the same picture")
    # Thumbs are told apart by colour as well as by shape.
    if "thumb_up" in loaded:
        r, g, b = mean_colour(loaded["thumb_up"])
        c.expect(g > r + 30, f"thumb_up.webp: not mainly green ({r:.0f},{g:.0f},{b:.0f})")
    if "thumb_down" in loaded:
        r, g, b = mean_colour(loaded["thumb_down"])
        c.expect(r > g + 30, f"thumb_down.webp: not mainly red ({r:.0f},{g:.0f},{b:.0f})")

    background = pics / "background.webp"
    if c.expect(background.is_file(), "background.webp: missing"):
        im, err = decode(background)
        if c.expect(im is not None, f"background.webp: does not decode ({err})"):
            c.expect(im.size == (1080, 1920), f"background.webp: {im.size}, not 1080x1920")
        c.expect(background.stat().st_size <= 100 * 1024,
                 f"background.webp: {background.stat().st_size} bytes, too big for a backdrop")

    icon = root / "assets" / "icon.png"
    if c.expect(icon.is_file(), "icon.png: missing"):
        im, err = decode(icon)
        if c.expect(im is not None, f"icon.png: does not decode ({err})"):
            c.expect(im.format == "PNG" and im.size == (256, 256),
                     f"icon.png: {im.format} {im.size}, not a 256x256 PNG")


def check_sounds(root, c):
    folder = root / "assets" / "sounds"
    frames_seen = {}
    for name in EFFECTS:
        path = folder / f"{name}.wav"
        if not c.expect(path.is_file(), f"{name}.wav: missing"):
            continue
        try:
            with wave.open(str(path), "rb") as w:
                channels, width, rate, count = (w.getnchannels(), w.getsampwidth(),
                                                w.getframerate(), w.getnframes())
                frames = w.readframes(count)
        except (wave.Error, EOFError) as err:
            c.expect(False, f"{name}.wav: not a PCM WAV file ({err})")
            continue
        c.expect(channels == 1, f"{name}.wav: {channels} channels, not mono")
        c.expect(width == 2, f"{name}.wav: {8 * width}-bit, not 16-bit")
        c.expect(rate in (22050, 44100), f"{name}.wav: {rate} Hz")
        if width != 2 or rate == 0:
            continue
        seconds = count / rate
        c.expect(0.05 <= seconds <= 1.2, f"{name}.wav: {seconds:.3f} s long")
        c.expect(len(frames) == count * 2 * channels, f"{name}.wav: data shorter than its header says")
        samples = memoryview(frames).cast("h")
        peak = max((abs(s) for s in samples), default=0)
        c.expect(peak >= 0.1 * 32767, f"{name}.wav: too quiet (peak {peak})")
        c.expect(peak < 32767, f"{name}.wav: clips (peak {peak})")
        digest = hashlib.sha256(frames).hexdigest()
        c.expect(digest not in frames_seen, f"{name}.wav: same sound as {frames_seen.get(digest)}")
        frames_seen[digest] = name


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent.parent)
    root = parser.parse_args().root
    c = Checks()
    for group in (check_flags, check_pack, check_pictures, check_sounds):
        group(root, c)
    for failure in c.failures:
        print("FAIL", failure)
    if c.failures:
        print(f"test_assets: {len(c.failures)} problems")
        return 1
    print("test_assets: every flag, portrait, picture and sound is usable")
    return 0


if __name__ == "__main__":
    sys.exit(main())

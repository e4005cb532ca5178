#!/usr/bin/env python3
"""The desktop's view of the game: the menu entry and the AppStream metadata pass the
desktop's own validators, name one another, and every desktop icon is the size its place
in the hicolor theme says, drawn from the game's own icon."""

import pathlib
import struct
import subprocess
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
APP_ID = "org.surnamequiz.SurnameQuiz"
LINUX = ROOT / "packaging" / "linux"
ICONS = ROOT / "packaging" / "icons"
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]


def entry(path):
    fields = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        if "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            fields[key] = value
    return fields


class DesktopEntryTest(unittest.TestCase):
    def test_validators_pass(self):
        for command in (["desktop-file-validate", str(LINUX / f"{APP_ID}.desktop")],
                        ["appstreamcli", "validate", "--no-net",
                         str(LINUX / f"{APP_ID}.metainfo.xml")]):
            with self.subTest(command=command[0]):
                run = subprocess.run(command, capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_entry_and_metadata_name_one_another(self):
        fields = entry(LINUX / f"{APP_ID}.desktop")
        self.assertEqual(fields["Exec"].split()[0], "surname-quiz")
        self.assertEqual(fields["Icon"], APP_ID)
        self.assertIn("Game", fields["Categories"].split(";"))
        meta = (LINUX / f"{APP_ID}.metainfo.xml").read_text(encoding="utf-8")
        self.assertIn(f"<id>{APP_ID}</id>", meta)
        self.assertIn(f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>', meta)
        self.assertIn("<binary>surname-quiz</binary>", meta)

    def test_icons_have_their_sizes(self):
        for size in SIZES:
            with self.subTest(size=size):
                data = (ICONS / f"{size}.png").read_bytes()[:24]
                self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", data[16:24]), (size, size))
        self.assertEqual((ICONS / "scalable.svg").read_bytes(),
                         (ROOT / "tools" / "art" / "svg" / "icon.svg").read_bytes())


if __name__ == "__main__":
    unittest.main()

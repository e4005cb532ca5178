"""Shared rules of the catalogue rows: derived fields and the allowed characters."""

import unicodedata
import urllib.parse

WIKI = "https://en.wikipedia.org/wiki/"
SURNAME_ACCENTS = set("ÁÄÉÌÍÓÚÜĆČĘĚĞŠŽ")
NAME_ACCENTS = set("ÁÈÉËÍÓİ")
AZ = set("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
FLAGS = ("AR AT BA BE BG BR CH CL CM CO CR CZ DE DK DZ EG EN ES FR GA GH GR HR HU IE IT "
         "JP KR LR MA MX NG NIR NL PE PL PT PY RO RS RU SCO SE SI SK SN UA UY WAL").split()


def nfc(text):
    return unicodedata.normalize("NFC", text)


def upper(text):
    # str.upper() keeps İ and turns ğ into Ğ, which is what the tiles show.
    return nfc(nfc(text).upper())


def article_url(title):
    # Wikipedia's own form: spaces as underscores, UTF-8 percent-escapes, (),- kept.
    path = nfc(title).replace(" ", "_")
    return WIKI + urllib.parse.quote(path, safe="()_,-.!~")


def surname_ok(surname):
    if not surname or surname != surname.strip() or "  " in surname:
        return False
    return all(c in AZ or c in " -" or c in SURNAME_ACCENTS for c in surname)


def name_ok(name):
    return len(name) <= 15 and all(c in AZ or c in " -" or c in NAME_ACCENTS for c in name)

#!/usr/bin/env python3
"""Prints the upstream copyright and a licence's full text from a Debian
machine-readable copyright file: dep5_licence.py COPYRIGHT_FILE LICENCE_ID"""

import sys


def paragraphs(text):
    block = []
    for line in text.splitlines():
        if line.strip() == "":
            if block:
                yield block
            block = []
        else:
            block.append(line)
    if block:
        yield block


def fields(block):
    """Splits a paragraph into (field, first line, continuation lines)."""
    out = []
    for line in block:
        if line[:1] in (" ", "\t") and out:
            out[-1][2].append(line[1:])
        else:
            key, _, value = line.partition(":")
            out.append((key, value.strip(), []))
    return out


def unfold(lines):
    return "\n".join("" if l.strip() == "." else l for l in lines)


def main():
    path, licence = sys.argv[1], sys.argv[2]
    text = open(path, encoding="utf-8").read()
    upstream, body, copyright_lines = None, None, []
    for block in paragraphs(text):
        f = fields(block)
        keys = {k: (v, rest) for k, v, rest in f}
        if "Upstream-Name" in keys and upstream is None:
            upstream = keys["Upstream-Name"][0]
        files = keys.get("Files")
        if files and files[0] == "*" and "Copyright" in keys:
            v, rest = keys["Copyright"]
            copyright_lines = [x.strip() for x in [v] + rest if x.strip()]
        if "Files" not in keys and keys.get("License", ("",))[0] == licence:
            body = unfold(keys["License"][1])
    if body is None:
        sys.exit("%s: no stand-alone %s paragraph" % (path, licence))
    print(upstream or "")
    for line in copyright_lines:
        print("Copyright " + line if not line.lower().startswith("copyright") else line)
    print("Licence: " + licence)
    print()
    print(body)


if __name__ == "__main__":
    main()

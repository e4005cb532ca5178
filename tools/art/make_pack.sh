#!/usr/bin/env bash
# Builds the portrait pack from a folder of images named by player key
# (10 to 339): DIR/<key>.webp, or .png/.jpg/.jpeg, which are turned into WebP.
# The zip holds <key>.webp at its root, in key order, with fixed timestamps
# and modes, so the same pictures always give the same bytes.
#
# Usage: make_pack.sh DIR [OUT]   (OUT defaults to assets/pg.zip)
set -euo pipefail

ART="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$ART/../.." && pwd)"
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $0 DIR [OUT]" >&2; exit 2; }
DIR="$1"
OUT="${2:-$ROOT/assets/pg.zip}"
[[ -d "$DIR" ]] || { echo "$DIR: not a folder" >&2; exit 2; }
case "$OUT" in /*) ;; *) OUT="$PWD/$OUT" ;; esac

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

missing=()
names=()
for key in $(seq 10 339); do
  src=""
  for ext in webp png jpg jpeg; do
    if [[ -f "$DIR/$key.$ext" ]]; then src="$DIR/$key.$ext"; break; fi
  done
  if [[ -z "$src" ]]; then missing+=("$key"); continue; fi
  if [[ "$src" == *.webp ]]; then
    cp "$src" "$tmp/$key.webp"
  else
    cwebp -quiet -q 86 -m 6 -metadata none "$src" -o "$tmp/$key.webp"
  fi
  names+=("$key.webp")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "missing portraits for ${#missing[@]} keys: ${missing[*]}" >&2
  exit 1
fi

chmod 644 "$tmp"/*.webp
TZ=UTC touch -t 202001010000 "$tmp"/*.webp
mkdir -p "$(dirname "$OUT")"
rm -f "$OUT.part"
# WebP is already compressed: store the files as they are.
(cd "$tmp" && TZ=UTC zip -q -X -0 -D "$OUT.part" "${names[@]}")
mv "$OUT.part" "$OUT"
echo "pack: ${#names[@]} portraits, $(stat -c %s "$OUT") bytes"

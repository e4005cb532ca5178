#!/usr/bin/env bash
# Rasterises the catalogue's flags from the flag-icons npm package (MIT).
# The package goes into tools/art/node_modules (git-ignored), pinned so the
# output does not drift between runs.
set -euo pipefail

ART="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$ART/../.." && pwd)"
OUT="$ROOT/assets/pics/flags"
VERSION="7.6.0"
PKG="$ART/node_modules/flag-icons"
W=160
H=120

installed=""
if [[ -f "$PKG/package.json" ]]; then
  installed="$(node -p "require('$PKG/package.json').version")"
fi
if [[ "$installed" != "$VERSION" ]]; then
  npm install --no-save --no-package-lock --no-audit --no-fund \
    --prefix "$ART" "flag-icons@$VERSION" >/dev/null
fi

# The home nations have no ISO 3166 code of their own; the package files
# them under gb-*.
src_name() {
  case "$1" in
    EN) echo gb-eng ;;
    SCO) echo gb-sct ;;
    WAL) echo gb-wls ;;
    NIR) echo gb-nir ;;
    *) echo "$1" | tr 'A-Z' 'a-z' ;;
  esac
}

CODES="AR AT BA BE BG BR CH CL CM CO CR CZ DE DK DZ EG EN ES FR GA GH GR HR HU
IE IT JP KR LR MA MX NG NIR NL PE PL PT PY RO RS RU SCO SE SI SK SN UA UY WAL"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$OUT"
for code in $CODES; do
  svg="$PKG/flags/4x3/$(src_name "$code").svg"
  [[ -f "$svg" ]] || { echo "no flag for $code in flag-icons" >&2; exit 1; }
  rsvg-convert -w "$W" -h "$H" -b white "$svg" -o "$tmp/$code.png"
  cwebp -quiet -lossless -z 9 -metadata none "$tmp/$code.png" -o "$OUT/$code.webp"
done
cp "$PKG/LICENSE" "$OUT/LICENSE"
echo "flags: $(echo $CODES | wc -w) written to assets/pics/flags"

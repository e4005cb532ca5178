#!/usr/bin/env bash
# Rasterises the game's drawn artwork (tools/art/svg) into assets/.
set -euo pipefail

ART="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$ART/../.." && pwd)"
SVG="$ART/svg"
PICS="$ROOT/assets/pics"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$PICS"

# name  width  height  encoding (lossless, or a lossy quality)
TABLE="
sound_on    128  128  lossless
sound_off   128  128  lossless
thumb_up     96   96  lossless
thumb_down   96   96  lossless
check       160  160  lossless
mark_solved 120  120  lossless
mark_missed 120  120  lossless
pause        96   96  lossless
back         96   96  lossless
coin         96   96  lossless
lock         96   96  lossless
logo        400  400  lossless
offline     600  600  lossless
splash      800  800  90
background 1080 1920  70
"

while read -r name w h enc; do
  [[ -n "$name" ]] || continue
  rsvg-convert -w "$w" -h "$h" "$SVG/$name.svg" -o "$tmp/$name.png"
  if [[ "$enc" == lossless ]]; then
    cwebp -quiet -lossless -z 9 -metadata none "$tmp/$name.png" -o "$PICS/$name.webp"
  else
    # Big gradients: lossy keeps these small; -sharp_yuv avoids
    # colour fringes on the white pitch lines.
    cwebp -quiet -q "$enc" -m 6 -sharp_yuv -metadata none "$tmp/$name.png" -o "$PICS/$name.webp"
  fi
done <<<"$TABLE"

rsvg-convert -w 256 -h 256 "$SVG/icon.svg" -o "$ROOT/assets/icon.png"
echo "artwork: written to assets/pics and assets/icon.png"

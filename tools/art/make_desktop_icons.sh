#!/usr/bin/env bash
# Renders the app icon (tools/art/svg/icon.svg) at the desktop's usual sizes into
# packaging/icons/, where `cmake --install` takes them into the hicolor theme.
set -euo pipefail

ART="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$ART/../.." && pwd)"
OUT="$ROOT/packaging/icons"
mkdir -p "$OUT"

for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" "$ART/svg/icon.svg" -o "$OUT/$size.png"
done
cp "$ART/svg/icon.svg" "$OUT/scalable.svg"
echo "desktop icons: written to packaging/icons"

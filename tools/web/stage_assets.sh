#!/usr/bin/env bash
# stage_assets.sh ASSETS STAGE SITE: copies ASSETS into STAGE/assets for the page's
# preloaded data, all but the big files the first frame does not need, which go to
# SITE/lazy/ to be fetched when first asked for, and the pages a new tab shows, to SITE
# (platform/web/web_platform.cpp lists both).
set -euo pipefail
assets=$1 stage=$2 site=$3
lazy=(pg.zip fonts/KosugiMaru-Regular.ttf fonts/ZCOOLKuaiLe-Regular.ttf)
rm -rf "$stage/assets" "$site/lazy"
mkdir -p "$stage" "$site/lazy"
cp -r "$assets" "$stage/assets"
for f in "${lazy[@]}"; do
  mv "$stage/assets/$f" "$site/lazy/"
done
# The game's own pages, which a new tab shows from the site.
cp "$assets/terms.html" "$site/terms.html"
touch "$stage/stamp"

#!/usr/bin/env bash
# finish_site.sh REPO SITE: puts the page, manifest, icons and service worker beside the
# linked game in SITE, names the service worker's cache after this build, and writes
# brotli and gzip copies of what is worth compressing, for a server that sends them as they
# are.
set -euo pipefail
repo=$1 site=$2
web="$repo/platform/web/site"
cp "$web/index.html" "$web/manifest.webmanifest" "$site/"
# The page shows the icon's drawing itself; the manifest's PNGs are packed losslessly again
# by zopflipng (192: 30,330 to 26,631 bytes; 512: 112,507 to 100,044).
cp "$repo/tools/art/svg/icon.svg" "$site/"
for size in 192 512; do
  if [[ ! -f "$site/icon-$size.png" || "$repo/assets/icon.png" -nt "$site/icon-$size.png" ]]; then
    convert "$repo/assets/icon.png" -resize "${size}x${size}" "$site/icon-$size.tmp.png"
    zopflipng -y "$site/icon-$size.tmp.png" "$site/icon-$size.png" >/dev/null
    rm "$site/icon-$size.tmp.png"
  fi
done
# Binaryen's size pass over what emcc linked at -O2: smaller both raw and compressed (a link
# at -Os or -Oz instead made the gzip copy larger).
stamp="$(dirname "$site")/quiz-wasm-optimised.stamp"
if [[ ! -f "$stamp" || "$site/quiz.wasm" -nt "$stamp" ]]; then
  # The features emcc's own output uses: any more and browsers may refuse the module.
  wasm-opt -Oz --enable-sign-ext --enable-mutable-globals --enable-bulk-memory \
    "$site/quiz.wasm" -o "$site/quiz.wasm.opt"
  mv "$site/quiz.wasm.opt" "$site/quiz.wasm"
  touch "$stamp"
fi
build=$({ cat "$site/index.html" "$site/quiz.js" "$site/quiz.wasm" "$site/quiz.data"
  find "$site/lazy" -type f ! -name '*.gz' ! -name '*.br' | LC_ALL=C sort | xargs cat; } |
  sha256sum | cut -c1-16)
pages=$(cd "$site" && ls terms.html terms.*.html | paste -sd' ' | sed "s/ /', '/g")
sed -e "s/@BUILD@/$build/" -e "s/@PAGES@/$pages/" "$web/sw.js" >"$site/sw.js"
compress() {
  local f
  for f in "$@"; do
    if [[ -f "$f" ]]; then
      gzip -9 -k -f -n "$f"
      brotli -q 11 -k -f "$f"
    fi
  done
}
compress "$site"/quiz.js "$site"/quiz.wasm "$site"/quiz.data "$site"/index.html "$site"/sw.js \
  "$site"/icon.svg \
  "$site"/terms.html "$site"/terms.*.html \
  "$site"/lazy/files.txt "$site"/lazy/fonts/*.ttf "$site"/lazy/sounds/*.wav

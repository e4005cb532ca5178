#!/usr/bin/env bash
# stage_assets.sh ASSETS STAGE SITE: splits ASSETS for the page. What the first frames need
# goes to STAGE/assets for the preloaded data; everything else to SITE/lazy/, fetched when
# first asked for, the portrait pack as one file per portrait (SITE/lazy/pg/100.webp). The
# list of lazy assets is written once, to SITE/lazy/files.txt and, for the game, into the
# preloaded data as /web/lazy.txt; the service worker reads the site's copy. The pages a new
# tab shows go to SITE. Fonts are cut to the characters the game can show (subset_fonts.py).
set -euo pipefail
assets=$1 stage=$2 site=$3
here="$(cd "$(dirname "$0")" && pwd)"
# The splash's, menu's and loading overlay's pictures, the layouts, the settings, the
# record, the faces the splash and the menu draw with, and English's table (every other
# text falls back to it); another language's table is fetched as the game starts in it.
# Paths under ASSETS, as shell patterns.
preloaded=(settings.json default_record.json translations/languages.json translations/en.json
  'layouts/*' pics/background.webp pics/splash.webp pics/logo.webp pics/lock.webp
  pics/mark_solved.webp pics/sound_on.webp pics/sound_off.webp
  fonts/BebasNeue-Regular.ttf fonts/OpenSans-Regular.ttf)
# Of the rest, fetched at low priority right after the first frame (listed in the
# preloaded data as /web/soon.txt), so that the next screens need not wait for them: the
# sounds, the face the levels and the letter board draw with, those screens' pictures.
soon=('sounds/*' fonts/arial.ttf pics/back.webp pics/check.webp pics/coin.webp pics/pause.webp
  pics/thumb_up.webp pics/thumb_down.webp pics/mark_missed.webp)
# Packs, laid out as plain files: "pg.zip:100.webp" is lazy/pg/100.webp.
packs=(pg.zip)

rm -rf "$stage/assets" "$stage/web" "$site/lazy"
mkdir -p "$stage/assets" "$stage/web" "$site/lazy"
is_preloaded() {
  local f=$1 p
  for p in "${preloaded[@]}"; do [[ $f == $p ]] && return 0; done
  return 1
}
is_soon() {
  local f=$1 p
  for p in "${soon[@]}"; do [[ $f == $p ]] && return 0; done
  return 1
}
is_pack() {
  local f=$1 p
  for p in "${packs[@]}"; do [[ $f == "$p" ]] && return 0; done
  return 1
}
: >"$site/lazy/files.txt"
: >"$stage/web/soon.txt"
while IFS= read -r f; do
  if is_preloaded "$f"; then
    mkdir -p "$stage/assets/$(dirname "$f")"
    cp "$assets/$f" "$stage/assets/$f"
  elif is_pack "$f"; then
    dir="$site/lazy/${f%.*}"
    mkdir -p "$dir"
    unzip -q -o "$assets/$f" -d "$dir"
    (cd "$dir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | sed "s|^|$f:|") >>"$site/lazy/files.txt"
  elif [[ $f != terms.html && $f != terms.*.html ]]; then
    mkdir -p "$site/lazy/$(dirname "$f")"
    cp "$assets/$f" "$site/lazy/$f"
    echo "assets/$f" >>"$site/lazy/files.txt"
    if is_soon "$f"; then echo "assets/$f" >>"$stage/web/soon.txt"; fi
  fi
done < <(cd "$assets" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
# Every face cut to what the game shows, in the preloaded data and in lazy/ alike.
# fontTools is Debian's: the system interpreter where the python3 on PATH lacks it.
py=python3
"$py" -c 'import fontTools' 2>/dev/null || py=/usr/bin/python3
"$py" "$here/subset_fonts.py" "$assets" "$stage/assets/fonts" "$site/lazy/fonts"
cp "$site/lazy/files.txt" "$stage/web/lazy.txt"
# The game's own pages, which a new tab shows from the site: the terms in every language.
cp "$assets"/terms.html "$assets"/terms.*.html "$site/"
(cd "$assets" && ls terms.html terms.*.html | sed 's|^|assets/|') >"$stage/web/pages.txt"
touch "$stage/stamp"

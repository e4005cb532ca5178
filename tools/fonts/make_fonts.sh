#!/usr/bin/env bash
# Regenerates assets/fonts/ (the seven faces and their licence texts).
#
# Needs Debian's python3-fonttools, python3-brotli, fonts-noto-core,
# fonts-bebas-neue and fonts-open-sans, and npm for three @fontsource
# packages, fetched into a temporary directory and checked against the
# digests below so that a rebuild always starts from the same bytes.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/assets/fonts"

noto_dir=/usr/share/fonts/truetype/noto
bebas=/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf
open_sans=/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf

# name version sha256-of-tarball
packages=(
  "kosugi-maru 5.3.0 ce8295c0e9c13b50b25867e47f3a78cdb4464a27a82eb5a6f89b7eff484a15ab"
  "zcool-kuaile 5.3.0 1e708b9f87a9e933e11c9137b4aa891c3e3105beee047ddfe75d23466c887dc1"
  "hind-siliguri 5.3.0 2f6c8969371e586a0dddafa7122170b15d30c7d4c217cee06610915497d7baaa"
)

die() {
  echo "make_fonts: $*" >&2
  exit 1
}

# fontTools comes from Debian, so prefer the system interpreter when the
# python3 on PATH (a pyenv or venv one) cannot import it.
py=""
for cand in python3 /usr/bin/python3; do
  if command -v "$cand" >/dev/null 2>&1 && "$cand" -c 'import fontTools, brotli' 2>/dev/null; then
    py="$cand"
    break
  fi
done
[ -n "$py" ] || die "no python3 with fontTools and brotli (apt-get install python3-fonttools python3-brotli)"
command -v npm >/dev/null || die "npm not found"
for f in "$noto_dir/NotoSans-Regular.ttf" "$noto_dir/NotoSansArabic-Regular.ttf" \
  "$noto_dir/NotoSansDevanagari-Regular.ttf" "$bebas" "$open_sans" \
  /usr/share/doc/fonts-noto-core/copyright /usr/share/doc/fonts-bebas-neue/copyright \
  /usr/share/doc/fonts-open-sans/copyright /usr/share/common-licenses/Apache-2.0; do
  [ -f "$f" ] || die "missing $f (apt-get install fonts-noto-core fonts-bebas-neue fonts-open-sans)"
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for entry in "${packages[@]}"; do
  read -r name version digest <<<"$entry"
  (cd "$work" && npm pack --silent "@fontsource/$name@$version" >/dev/null)
  tarball="$work/fontsource-$name-$version.tgz"
  [ -f "$tarball" ] || die "npm pack gave no $tarball"
  echo "$digest  $tarball" | sha256sum --check --quiet - || die "@fontsource/$name@$version does not match its recorded digest"
  mkdir -p "$work/fontsource/$name"
  tar -xzf "$tarball" -C "$work/fontsource/$name" --strip-components=1
done

mkdir -p "$out/LICENSES"
"$py" "$here/build_fonts.py" --out "$out" --noto "$noto_dir" --bebas "$bebas" \
  --fontsource "$work/fontsource"

# Open Sans ships as TrueType already: the genuine file, byte for byte.
cp "$open_sans" "$out/OpenSans-Regular.ttf"

# Licence texts, one per family, as the packages ship them.
"$py" "$here/dep5_licence.py" /usr/share/doc/fonts-noto-core/copyright OFL-1.1 \
  >"$out/LICENSES/NotoSans-OFL.txt"
"$py" "$here/dep5_licence.py" /usr/share/doc/fonts-bebas-neue/copyright OFL-1.1 \
  >"$out/LICENSES/BebasNeue-OFL.txt"
{
  echo "Open Sans"
  echo "Digitized data copyright (c) 2010-2011, Google Corporation."
  echo "Licensed under the Apache License, Version 2.0 (text below)."
  echo
  cat /usr/share/common-licenses/Apache-2.0
} >"$out/LICENSES/OpenSans-Apache-2.0.txt"
{
  echo "Kosugi Maru"
  echo "Copyright 2010 The Kosugi Maru Project Authors (https://github.com/googlefonts/kosugi-maru)"
  echo "Licensed under the Apache License, Version 2.0 (text below)."
  echo
  cat "$work/fontsource/kosugi-maru/LICENSE"
} >"$out/LICENSES/KosugiMaru-Apache-2.0.txt"
cp "$work/fontsource/zcool-kuaile/LICENSE" "$out/LICENSES/ZCOOLKuaiLe-OFL.txt"
cp "$work/fontsource/hind-siliguri/LICENSE" "$out/LICENSES/HindSiliguri-OFL.txt"

(cd "$out" && ls -l ./*.ttf)

#!/usr/bin/env bash
# tools/web/build_qrencode.sh: builds libqrencode (static, no tools, no PNG) for wasm32 from
# Debian's qrencode source package into
# ${SURNAME_QUIZ_WEB_DEPS:-$HOME/.cache/surname-quiz/web-deps}/qrencode-<hash>, reused once
# built. Prints the prefix on its last line. Kept apart from build_deps.sh so the other
# libraries' cache stands.
set -euo pipefail
version=4.1.1-1
upstream=${version%-*}
source "$(dirname "$0")/small_dep.sh"
small_dep_begin qrencode "$version"
src="$root/src"
dsc="$src/qrencode_${version}.dsc"
orig="$src/qrencode_${upstream}.orig.tar.bz2"
if [[ ! -f "$dsc" || ! -f "$orig" ]]; then
  # The archive has lost this version's debian.tar.xz; the .dsc and the upstream tarball
  # still download, so a failure here is only fatal when one of those two is missing.
  (cd "$src" && apt-get source --download-only -qq "qrencode=$version" >/dev/null 2>&1) || true
fi
[[ -f "$dsc" && -f "$orig" ]] ||
  { echo "build_qrencode: apt-get source qrencode=$version failed (is deb-src listed?)" >&2; exit 1; }
# The tarball must be the one the signed .dsc names.
want=$(awk '/^Checksums-Sha256:/{f=1;next} /^[^ ]/{f=0} f && $3 ~ /orig\.tar/ {print $1}' "$dsc")
echo "$want  $orig" | sha256sum -c --quiet ||
  { echo "build_qrencode: $orig does not match $dsc" >&2; exit 1; }
if [[ -f "$src/qrencode_${version}.debian.tar.xz" ]]; then
  (cd "$work" && dpkg-source --no-check -x "$dsc" qrencode >/dev/null)
else
  mkdir -p "$work/qrencode"
  tar xjf "$orig" -C "$work/qrencode" --strip-components=1
fi
emcmake cmake -S "$work/qrencode" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS=-O2 -DBUILD_SHARED_LIBS=OFF \
  -DWITH_TOOLS=NO -DWITH_TESTS=NO -DWITHOUT_PNG=YES >"$work/configure.log" 2>&1 ||
  { tail -30 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j "${WEB_DEPS_JOBS:-$(nproc)}" >"$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"

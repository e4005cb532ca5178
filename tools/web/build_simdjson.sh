#!/usr/bin/env bash
# tools/web/build_simdjson.sh: builds simdjson for wasm32 from Debian's source package (its
# single-file form) into ${SURNAME_QUIZ_WEB_DEPS:-$HOME/.cache/surname-quiz/web-deps}/
# simdjson-<hash>, reused once built. Prints the prefix on its last line. Kept apart from
# build_deps.sh so the other libraries' cache stands.
set -euo pipefail
version=3.0.1-1
source "$(dirname "$0")/small_dep.sh"
small_dep_begin simdjson "$version"
mkdir -p "$prefix/include" "$prefix/lib"
dsc="$root/src/simdjson_${version}.dsc"
if [[ ! -f "$dsc" ]]; then
  (cd "$root/src" && apt-get source --download-only -qq "simdjson=$version" >/dev/null 2>&1) ||
    { echo "build_simdjson: apt-get source simdjson=$version failed (is deb-src listed?)" >&2; exit 1; }
fi
(cd "$work" && dpkg-source --no-check -x "$dsc" simdjson >/dev/null)
em++ -O2 -std=c++17 -fexceptions -c "$work/simdjson/singleheader/simdjson.cpp" -o "$work/simdjson.o"
emar rcs "$prefix/lib/libsimdjson.a" "$work/simdjson.o"
cp "$work/simdjson/singleheader/simdjson.h" "$prefix/include/"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"

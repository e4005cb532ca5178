#!/usr/bin/env bash
# tools/web/build_deps.sh [--print-prefix]: builds the web build's libraries for wasm32 from
# Debian's source packages, pinned to the versions below, into a prefix outside the clone:
#   ${SURNAME_QUIZ_WEB_DEPS:-$HOME/.cache/surname-quiz/web-deps}/<hash of versions and script>
# A prefix that finished building is reused as it is. Prints the prefix on its last line.
# Emscripten's own -sUSE_* ports download at build time, so none is used. Nothing is loaded
# at run time (wasm has no dlopen here): every *_DEPS_SHARED is off.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

versions=(
  zlib=1:1.2.13.dfsg-1
  libwebp=1.2.4-0.2+deb12u1
  freetype=2.12.1+dfsg-5+deb12u4
  harfbuzz=6.0.0+dfsg-3
  libsdl2=2.26.5+dfsg-1
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2
  libsodium=1.0.18-1+deb12u1
)

root="${SURNAME_QUIZ_WEB_DEPS:-$HOME/.cache/surname-quiz/web-deps}"
hash=$({ printf '%s\n' "${versions[@]}"; emcc --version 2>/dev/null | sed -n 1p; cat "$0"; } | sha256sum | cut -c1-16)
prefix="$root/$hash"
if [[ "${1:-}" == "--print-prefix" ]]; then
  echo "$prefix"
  exit 0
fi
if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi

# One build at a time per cache (a configure and play-web side by side); the second waits
# and then finds the prefix done.
if [[ "${1:-}" != "--step" && -z "${QUIZ_WEB_DEPS_LOCKED:-}" ]]; then
  mkdir -p "$root"
  exec 9>"$root/.lock"
  flock 9
  export QUIZ_WEB_DEPS_LOCKED=1
  if [[ -f "$prefix/.complete" ]]; then
    echo "$prefix"
    exit 0
  fi
fi

command -v emcc >/dev/null || { echo "build_deps: emcc is missing (scripts/setup installs it)" >&2; exit 1; }
jobs="${WEB_DEPS_JOBS:-$(nproc)}"
src="$root/src"
work="$root/$hash.work"
logs="$work/logs"
if [[ "${1:-}" != "--step" ]]; then
  rm -rf "$work" "$prefix"
  mkdir -p "$src" "$work" "$logs" "$prefix"
fi

# Node 20 cannot run this emcc's output with its own fetch on, so configure checks would fail.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export CFLAGS="-O2" CXXFLAGS="-O2"

fetch_sources() {
for v in "${versions[@]}"; do
  name=${v%%=*}
  version=${v#*=}
  upstream=${version#*:}
  dsc="$src/${name}_${upstream}.dsc"
  if [[ ! -f "$dsc" ]]; then
    (cd "$src" && apt-get source --download-only -qq "$name=$version" >/dev/null 2>&1) ||
      { echo "build_deps: apt-get source $name=$version failed (is deb-src listed?)" >&2; exit 1; }
  fi
  (cd "$work" && dpkg-source --no-check -x "$dsc" "$name" >/dev/null)
done
}

cmake_build() {  # $1: source folder name, rest: its options
  local name=$1
  shift
  emcmake cmake -S "$work/$name" -B "$work/$name/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$work/$name/_build" -j "$jobs"
  cmake --install "$work/$name/_build"
}

step() {  # $1: name; runs build_$1 in a process of its own (so a failing command stops it)
  local name=$1
  local start=$SECONDS
  if "$0" --step "$name" >"$logs/$name.log" 2>&1; then
    echo "   $name: $((SECONDS - start)) s" >&2
  else
    echo "build_deps: $name failed; the end of its log:" >&2
    tail -40 "$logs/$name.log" >&2
    return 1
  fi
}

build_zlib() {
  # zlib's CMake file insists on a shared library, which wasm has not: its few sources are
  # compiled as they stand.
  local z="$work/zlib" objs=() c
  mkdir -p "$z/_obj" "$prefix/include/minizip" "$prefix/lib/pkgconfig"
  # What zlib's configure does on a system with unistd.h, so every user sees one z_off_t.
  sed -i '/^#ifdef HAVE_UNISTD_H.* may be/s/def HAVE_UNISTD_H\(.*\) may be/ 1\1 was/' "$z/zconf.h"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc -O2 -c "$z/$c.c" -o "$z/_obj/$c.o"
    objs+=("$z/_obj/$c.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objs[@]}"
  cp "$z/zlib.h" "$z/zconf.h" "$prefix/include/"
  printf 'prefix=%s\nName: zlib\nDescription: zlib\nVersion: 1.2.13\nLibs: -L%s/lib -lz\nCflags: -I%s/include\n' \
    "$prefix" "$prefix" "$prefix" >"$prefix/lib/pkgconfig/zlib.pc"
  # minizip reads the portrait pack, as PhysicsFS does on the desktop.
  local mz="$z/contrib/minizip"
  emcc -O2 -c "$mz/ioapi.c" -o "$z/_obj/ioapi.o" -I"$prefix/include"
  emcc -O2 -c "$mz/unzip.c" -o "$z/_obj/unzip.o" -I"$prefix/include"
  emar rcs "$prefix/lib/libminizip.a" "$z/_obj/ioapi.o" "$z/_obj/unzip.o"
  cp "$mz/ioapi.h" "$mz/unzip.h" "$prefix/include/minizip/"
}

build_webp() {
  cmake_build libwebp -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
    -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF \
    -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_ENABLE_SIMD=OFF
}

build_freetype() {
  # Only the modules a game of TrueType faces calls: ftinit.c registers what this header
  # lists, so the other drivers (CFF, Type 1, PCF, BDF, the monochrome rasteriser, SDF, ...)
  # are never linked in (217 KB of code).
  # No glyph names either (psnames and the Adobe glyph list, 60 KB of tables): they map
  # names to characters for faces without a Unicode character map, and every face of the
  # game has one.
  cat >"$work/freetype/include/freetype/config/ftmodule.h" <<'EOF2'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF2
  # No gzip support either (it serves only gzip-packed PCF fonts, which the game has none
  # of): without this line FreeType would build its own copy of zlib.
  sed -i -e 's|^#define FT_CONFIG_OPTION_USE_ZLIB|/* #undef FT_CONFIG_OPTION_USE_ZLIB */|' \
    -e 's|^#define FT_CONFIG_OPTION_POSTSCRIPT_NAMES|/* #undef FT_CONFIG_OPTION_POSTSCRIPT_NAMES */|' \
    -e 's|^#define FT_CONFIG_OPTION_ADOBE_GLYPH_LIST|/* #undef FT_CONFIG_OPTION_ADOBE_GLYPH_LIST */|' \
    -e 's|^#define TT_CONFIG_OPTION_POSTSCRIPT_NAMES|/* #undef TT_CONFIG_OPTION_POSTSCRIPT_NAMES */|' \
    "$work/freetype/include/freetype/config/ftoption.h"
  cmake_build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_harfbuzz() {
  # HarfBuzz's size-lean configuration: no colour, drawing, variations, CFF, AAT or
  # subsetting, nor Apple's AAT tables (no face of the game has them); shaping (Arabic,
  # Indic, the legacy kern table) stays.
  CXXFLAGS="$CXXFLAGS -DHB_LEAN -DHB_NO_MT -DHB_NO_AAT" cmake_build harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF
  # Its installed CMake package names Threads and a wrong include path: SDL2_ttf's own
  # find module is used instead.
  rm -rf "$prefix/lib/cmake/harfbuzz"
}

build_sdl2() {
  # Without the subsystems the game never opens (joysticks, haptics, sensors, power), and
  # lean (SDL_LEAN_AND_MEAN): no software renderer, YUV, RLE or specialised blitters, which
  # the game's WebGL renderer never calls; a blit between formats takes SDL's generic one.
  # SDL's own iconv (UTF-8, UTF-16, UTF-32, UCS, ASCII, Latin-1) instead of libc's, whose
  # tables of CJK and legacy code pages were 104 KB of the brotli download.
  CFLAGS="$CFLAGS -DSDL_LEAN_AND_MEAN=1" cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF \
    -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SYSTEM_ICONV=OFF
}

build_sodium() {
  cd "$work/libsodium"
  autoreconf -fi
  emconfigure ./configure --prefix="$prefix" --disable-shared --enable-static --without-pthreads \
    --disable-ssp --disable-asm --disable-pie
  emmake make -j "$jobs"
  emmake make install
}

build_sdl2_image() {
  cmake_build libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_WEBP=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

build_sdl2_ttf() {
  cmake_build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
    -DCMAKE_MODULE_PATH="$work/libsdl2-ttf/cmake"
}

build_sdl2_mixer() {
  cmake_build libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
}

if [[ "${1:-}" == "--step" ]]; then
  "build_$2"
  exit 0
fi

echo "== web dependencies: sources" >&2
fetch_sources
start=$SECONDS
echo "== web dependencies: building into $prefix ($jobs jobs)" >&2
# SDL2's configure alone takes minutes, so the rest builds beside it.
step sdl2 &
sdl_pid=$!
step sodium &
sodium_pid=$!
(step zlib && step webp && step freetype &&
  step harfbuzz) &
chain_pid=$!
failed=0
wait "$sdl_pid" || failed=1
wait "$chain_pid" || failed=1
if [[ $failed -eq 0 ]]; then
  step sdl2_image &
  p1=$!
  step sdl2_ttf &
  p2=$!
  step sdl2_mixer &
  p3=$!
  wait "$p1" || failed=1
  wait "$p2" || failed=1
  wait "$p3" || failed=1
fi
wait "$sodium_pid" || failed=1
if [[ $failed -ne 0 ]]; then
  echo "build_deps: failed; logs in $logs" >&2
  exit 1
fi

rm -rf "$work"
printf '%s\n' "${versions[@]}" >"$prefix/.complete"
echo "== web dependencies built in $((SECONDS - start)) s" >&2
echo "$prefix"

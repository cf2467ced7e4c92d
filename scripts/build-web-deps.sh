#!/usr/bin/env bash
# Cross-compiles the third-party libraries of the browser build with Debian's emscripten, into
# build/web-deps/{include,lib}. Idempotent: each library is skipped once its stamp file exists
# (delete build/web-deps, or its stamps/, to rebuild).
#   mbedTLS    from Debian's source package (apt-get source, with a private deb-src list), crypto only
#   GoogleTest from /usr/src/googletest (package googletest)
#   {fmt}      headers copied from /usr/include/fmt, library from Debian's source package (fmtlib)
#   nlohmann-json: a copy of the installed headers
#   CLI11      a copy of the installed headers (header-only)
#   SDL2, SDL2_ttf (freetype, no harfbuzz), SDL2_image (PNG: libpng, zlib), SDL2_mixer (WAV, and OGG
#              through its bundled stb_vorbis): Debian's source packages; only the front end links them
# Source packages are fetched at the installed -dev package's version when the archive has it, else
# at the newest version whose files can still be fetched.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${RUNEHOLD_WEB_DEPS:-$root/build/web-deps}"
jobs="${JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

log() { echo "build-web-deps: $*"; }
# A stamp holds the flags a library was built with, so changing them here rebuilds it.
built() { [ -f "$out/stamps/$1" ] && [ "$(cat "$out/stamps/$1")" = "$2" ]; }
stamp() { echo "$2" >"$out/stamps/$1"; }
die() { echo "build-web-deps: $*" >&2; exit 1; }

command -v emcc >/dev/null || die "emcc not found (scripts/install-deps.sh web)"
[ -f "$toolchain" ] || die "missing $toolchain (package emscripten)"
mkdir -p "$out/include" "$out/lib" "$out/src" "$out/stamps"

# Same flags as the game's web build (cmake/WebDependencies.cmake): C++ exceptions on, no threads.
cflags="-O2"
cxxflags="-O2 -fexceptions"

# --- headers -------------------------------------------------------------------------------------
copy_headers() {  # name source-dir
  local name="$1" src="$2"
  [ -f "$out/stamps/$name" ] && return
  [ -d "$src" ] || die "missing $src (scripts/install-deps.sh web)"
  rm -rf "$out/include/$name"
  cp -r "$src" "$out/include/$name"
  touch "$out/stamps/$name"
  log "copied $src"
}
copy_headers fmt /usr/include/fmt
copy_headers nlohmann /usr/include/nlohmann
copy_headers CLI /usr/include/CLI

# --- mbedTLS -------------------------------------------------------------------------------------
# A private apt state under build/: the machine's own Debian sources, turned into deb-src entries.
apt_private() {
  local apt="$out/apt"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  : >"$apt/sources.list"
  # Debian's own archive only: third-party repositories rarely publish sources.
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      >"$apt/sources.list.d/debian.sources"
  elif [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
  fi
  [ -n "$(cat "$apt/sources.list" "$apt"/sources.list.d/* 2>/dev/null)" ] ||
    die "no Debian sources in /etc/apt (debian.sources or sources.list) to derive a deb-src list from"
  apt_opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
            -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1")
  # As root apt downloads as _apt, which cannot write into the build tree.
  [ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")
  if [ ! -f "$out/stamps/apt-update" ]; then
    log "apt-get update (private deb-src list)"
    apt-get "${apt_opts[@]}" update -qq
    touch "$out/stamps/apt-update"
  fi
}

# fetch_source SRCPKG DEVPKG GLOB PROBE: unpacks Debian's source package SRCPKG into src/ (at the
# version of the installed DEVPKG when the archive still has it) and sets srcdir to the folder
# matching GLOB; PROBE is a file inside it that shows the unpacking finished.
fetch_source() {
  local pkg="$1" dev="$2" glob="$3" probe="$4" ver v
  srcdir="$(find "$out/src" -maxdepth 1 -type d -name "$glob" | head -n 1)"
  if [ -n "$srcdir" ] && [ ! -f "$srcdir/$probe" ]; then
    rm -rf "$srcdir"  # a half-finished extraction
    srcdir=""
  fi
  [ -n "$srcdir" ] && return
  command -v dpkg-source >/dev/null || die "dpkg-source not found (package dpkg-dev)"
  apt_private
  ver="$(dpkg-query -W -f='${Version}' "$dev" 2>/dev/null || true)"
  log "apt-get source $pkg${ver:+ $ver}"
  if ! try_source "$pkg" "$ver"; then
    rm -f "$out/stamps/apt-update"  # the lists may be stale: refresh once and retry
    apt_private
    try_source "$pkg" "$ver" || die "apt-get source $pkg failed"
  fi
  srcdir="$(find "$out/src" -maxdepth 1 -type d -name "$glob" | head -n 1)"
  if [ -z "$srcdir" ] || [ ! -f "$srcdir/$probe" ]; then die "apt-get source $pkg gave no $glob folder"; fi
}

# try_source SRCPKG VERSION: the given version first, then every version the lists name, newest
# first (a security update's files can be gone from the archive while its lists still name it).
try_source() {
  local pkg="$1" ver="$2" v
  for v in $ver $(apt-cache "${apt_opts[@]}" showsrc "$pkg" 2>/dev/null |
                  sed -nE 's/^Version: //p' | sort -rV | uniq); do
    (cd "$out/src" && apt-get "${apt_opts[@]}" source -qq "$pkg=$v" >/dev/null 2>&1) && return 0
    log "apt-get source $pkg=$v failed, trying an older version"
  done
  return 1
}

build_mbedtls() {
  built mbedtls "$cflags" && return
  local srcdir
  fetch_source mbedtls libmbedtls-dev 'mbedtls-2.*' library/aes.c  # this build needs 2.28
  log "building libmbedcrypto.a from $(basename "$srcdir")"
  # Upstream's default configuration (Debian's own switches, threading among them, are set by its
  # build rules, not in the source): single-threaded, which suits the browser.
  local b="$out/src/mbedtls-build"
  rm -rf "$b"
  cmake -S "$srcdir" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$cflags" \
    -DENABLE_TESTING=OFF -DENABLE_PROGRAMS=OFF -DUSE_SHARED_MBEDTLS_LIBRARY=OFF \
    -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DMBEDTLS_FATAL_WARNINGS=OFF -DLINK_WITH_PTHREAD=OFF >/dev/null
  cmake --build "$b" --target mbedcrypto -j "$jobs" >/dev/null
  rm -rf "$out/include/mbedtls" "$out/include/psa"
  cp -r "$srcdir/include/mbedtls" "$out/include/mbedtls"
  [ -d "$srcdir/include/psa" ] && cp -r "$srcdir/include/psa" "$out/include/psa"
  cp "$b/library/libmbedcrypto.a" "$out/lib/"
  stamp mbedtls "$cflags"
}
build_mbedtls

# --- {fmt} ---------------------------------------------------------------------------------------
# Compiled once rather than header-only: with emcc the header-only form costs every file that
# includes <fmt/format.h> about three seconds more. Headers stay the copy of /usr/include/fmt.
build_fmt() {
  built fmt "$cxxflags" && return
  local srcdir
  fetch_source fmtlib libfmt-dev 'fmtlib-*' src/format.cc
  local have want
  have="$(sed -nE 's/^#define FMT_VERSION ([0-9]+).*/\1/p' "$out/include/fmt/core.h")"
  want="$(sed -nE 's/^#define FMT_VERSION ([0-9]+).*/\1/p' "$srcdir/include/fmt/core.h")"
  [ "$have" = "$want" ] || die "fmt source $want differs from installed headers $have"
  log "building libfmt.a from $(basename "$srcdir")"
  local b="$out/src/fmt-build"
  rm -rf "$b" && mkdir -p "$b"
  # shellcheck disable=SC2086  # flags are words
  em++ -std=c++20 $cxxflags -I"$out/include" -c "$srcdir/src/format.cc" -o "$b/format.o"
  # shellcheck disable=SC2086
  em++ -std=c++20 $cxxflags -I"$out/include" -c "$srcdir/src/os.cc" -o "$b/os.o"
  rm -f "$out/lib/libfmt.a"
  emar rcs "$out/lib/libfmt.a" "$b/format.o" "$b/os.o"
  stamp fmt "$cxxflags"
}
build_fmt

# --- GoogleTest / GoogleMock ---------------------------------------------------------------------
build_gtest() {
  built gtest "$cxxflags" && return
  local src=/usr/src/googletest
  [ -f "$src/CMakeLists.txt" ] || die "missing $src (package googletest)"
  log "building GoogleTest and GoogleMock from $src"
  local b="$out/src/gtest-build"
  rm -rf "$b"
  cmake -S "$src" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$cxxflags -DGTEST_HAS_PTHREAD=0" -DBUILD_GMOCK=ON -DINSTALL_GTEST=OFF \
    -Dgtest_disable_pthreads=ON >/dev/null
  cmake --build "$b" -j "$jobs" >/dev/null
  for lib in gtest gtest_main gmock gmock_main; do
    cp "$(find "$b" -name "lib$lib.a" | head -n 1)" "$out/lib/"
  done
  rm -rf "$out/include/gtest" "$out/include/gmock"
  cp -r "$src/googletest/include/gtest" "$out/include/gtest"
  cp -r "$src/googlemock/include/gmock" "$out/include/gmock"
  stamp gtest "$cxxflags"
}
build_gtest

# --- SDL2 and its libraries (the front end) ------------------------------------------------------
# compile_c LIB FLAGS FILE...: compiles C files with emcc, $jobs at a time, into lib/LIB.
compile_c() {
  local lib="$1" flags="$2" b="$out/src/${1%.a}-build"
  shift 2
  rm -rf "$b" && mkdir -p "$b"
  # shellcheck disable=SC2016  # expanded by the inner shell
  printf '%s\n' "$@" | CFLAGS_="$flags" xargs -P "$jobs" -I{} sh -c \
    'o="$1/$(basename "$2" .c).o"; emcc $CFLAGS_ -c "$2" -o "$o" || exit 255' _ "$b" {}
  rm -f "$out/lib/$lib"
  emar rcs "$out/lib/$lib" "$b"/*.o
}

build_zlib() {
  built zlib "$cflags" && return
  local srcdir f=()
  fetch_source zlib zlib1g-dev 'zlib-*' inflate.c
  log "building libz.a from $(basename "$srcdir")"
  for n in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
           inftrees trees uncompr zutil; do f+=("$srcdir/$n.c"); done
  compile_c libz.a "$cflags -DHAVE_UNISTD_H -DHAVE_STDARG_H" "${f[@]}"
  cp "$srcdir/zlib.h" "$srcdir/zconf.h" "$out/include/"
  stamp zlib "$cflags"
}

build_png() {
  built png "$cflags" && return
  local srcdir f=()
  fetch_source libpng1.6 libpng-dev 'libpng1.6-*' png.c
  log "building libpng.a from $(basename "$srcdir")"
  cp "$srcdir/scripts/pnglibconf.h.prebuilt" "$srcdir/pnglibconf.h"
  for n in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans \
           pngwio pngwrite pngwtran pngwutil; do f+=("$srcdir/$n.c"); done
  compile_c libpng.a "$cflags -I$out/include" "${f[@]}"
  cp "$srcdir/png.h" "$srcdir/pngconf.h" "$srcdir/pnglibconf.h" "$out/include/"
  stamp png "$cflags"
}

build_freetype() {
  # zlib: ours (FreeType's own copy would clash with it at link time); no bzip2, png, harfbuzz, brotli.
  local flags="$cflags zlib no-bzip2 no-png no-harfbuzz no-brotli"
  built freetype "$flags" && return
  local srcdir
  fetch_source freetype libfreetype-dev 'freetype-2.*' src/base/ftinit.c
  log "building libfreetype.a from $(basename "$srcdir")"
  local b="$out/src/freetype-build"
  rm -rf "$b"
  cmake -S "$srcdir" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$cflags" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$out/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$out/include" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DCMAKE_INSTALL_PREFIX="$b/install" >/dev/null
  cmake --build "$b" -j "$jobs" >/dev/null
  cmake --install "$b" >/dev/null
  rm -rf "$out/include/freetype2"
  cp -r "$b/install/include/freetype2" "$out/include/freetype2"
  cp "$b/install/lib/libfreetype.a" "$out/lib/"
  stamp freetype "$flags"
}

build_sdl2() {
  built sdl2 "$cflags" && return
  local srcdir
  fetch_source libsdl2 libsdl2-dev 'libsdl2-2.*' src/SDL.c
  log "building libSDL2.a from $(basename "$srcdir")"
  local b="$out/src/sdl2-build"
  rm -rf "$b"
  # No threads: the game runs on the browser's main thread.
  cmake -S "$srcdir" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$cflags" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DCMAKE_INSTALL_PREFIX="$b/install" >/dev/null
  cmake --build "$b" -j "$jobs" >/dev/null
  cmake --install "$b" >/dev/null
  rm -rf "$out/include/SDL2"
  cp -r "$b/install/include/SDL2" "$out/include/SDL2"
  cp "$b/install/lib/libSDL2.a" "$out/lib/"
  stamp sdl2 "$cflags"
}

build_sdl2_ttf() {
  built sdl2_ttf "$cflags" && return
  local srcdir
  fetch_source libsdl2-ttf libsdl2-ttf-dev 'libsdl2-ttf-2.*' SDL_ttf.c
  log "building libSDL2_ttf.a from $(basename "$srcdir")"
  # Harfbuzz only shapes complex scripts; the game's languages render without it.
  compile_c libSDL2_ttf.a "$cflags -DTTF_USE_HARFBUZZ=0 -I$out/include/SDL2 -I$out/include/freetype2" \
    "$srcdir/SDL_ttf.c"
  cp "$srcdir/SDL_ttf.h" "$out/include/SDL2/"
  stamp sdl2_ttf "$cflags"
}

build_sdl2_image() {
  built sdl2_image "$cflags png" && return
  local srcdir f=()
  fetch_source libsdl2-image libsdl2-image-dev 'libsdl2-image-2.*' IMG_png.c
  log "building libSDL2_image.a (PNG) from $(basename "$srcdir")"
  # Every IMG_<format>.c is compiled: those of formats left off compile to "not supported" stubs.
  for c in "$srcdir"/IMG*.c; do
    case "$(basename "$c")" in IMG_WIC.c|IMG_xxx.c) ;; *) f+=("$c") ;; esac
  done
  compile_c libSDL2_image.a "$cflags -DLOAD_PNG -DSDL_IMAGE_SAVE_PNG=0 -I$out/include -I$out/include/SDL2" \
    "${f[@]}"
  cp "$srcdir/SDL_image.h" "$out/include/SDL2/"
  stamp sdl2_image "$cflags png"
}

build_sdl2_mixer() {
  built sdl2_mixer "$cflags wav ogg-stb" && return
  local srcdir f=()
  fetch_source libsdl2-mixer libsdl2-mixer-dev 'libsdl2-mixer-2.*' src/codecs/stb_vorbis/stb_vorbis.h
  log "building libSDL2_mixer.a (WAV, OGG) from $(basename "$srcdir")"
  # OGG through the stb_vorbis decoder the source carries, so no libogg/libvorbis.
  # The codecs left off compile to nothing.
  f=("$srcdir"/src/*.c "$srcdir"/src/codecs/*.c)
  compile_c libSDL2_mixer.a "$cflags -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB -I$srcdir/include \
    -I$srcdir/src -I$srcdir/src/codecs -I$out/include/SDL2" "${f[@]}"
  cp "$srcdir/include/SDL_mixer.h" "$out/include/SDL2/"
  stamp sdl2_mixer "$cflags wav ogg-stb"
}

build_zlib
build_png
build_freetype
build_sdl2
build_sdl2_ttf
build_sdl2_image
build_sdl2_mixer

log "ready in $out"

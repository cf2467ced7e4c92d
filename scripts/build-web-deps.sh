#!/usr/bin/env bash
# Cross-compiles the third-party libraries of the browser build with Debian's emscripten, into
# build/web-deps/{include,lib}. Idempotent: each library is skipped once its stamp file exists
# (delete build/web-deps, or its stamps/, to rebuild).
#   mbedTLS    from Debian's source package (apt-get source, with a private deb-src list), crypto only
#   GoogleTest from /usr/src/googletest (package googletest)
#   {fmt}, nlohmann-json: header copies of the installed -dev packages ({fmt} is used header-only)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${RUNEHOLD_WEB_DEPS:-$root/build/web-deps}"
jobs="${JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

log() { echo "build-web-deps: $*"; }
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

# --- mbedTLS -------------------------------------------------------------------------------------
# A private apt state under build/: the machine's own Debian sources, turned into deb-src entries.
apt_private() {
  local apt="$out/apt"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  : >"$apt/sources.list"
  local found=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
    found=1
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
    [ -s "$apt/sources.list" ] && found=1
  fi
  [ "$found" = 1 ] || die "no Debian sources found in /etc/apt to derive a deb-src list from"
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

build_mbedtls() {
  [ -f "$out/stamps/mbedtls" ] && return
  command -v dpkg-source >/dev/null || die "dpkg-source not found (package dpkg-dev)"
  local srcdir
  srcdir="$(find "$out/src" -maxdepth 1 -type d -name 'mbedtls-2.*' | head -n 1)"
  if [ -z "$srcdir" ]; then
    apt_private
    log "apt-get source mbedtls"
    (cd "$out/src" && apt-get "${apt_opts[@]}" source -qq mbedtls)
    srcdir="$(find "$out/src" -maxdepth 1 -type d -name 'mbedtls-2.*' | head -n 1)"
    [ -n "$srcdir" ] || die "apt-get source mbedtls gave no mbedtls-2.* folder"
  fi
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
  touch "$out/stamps/mbedtls"
}
build_mbedtls

# --- GoogleTest / GoogleMock ---------------------------------------------------------------------
build_gtest() {
  [ -f "$out/stamps/gtest" ] && return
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
  touch "$out/stamps/gtest"
}
build_gtest

log "ready in $out"

#!/usr/bin/env bash
# Installs the Debian packages the build needs. Idempotent: does nothing when all are present.
# Usage: scripts/install-deps.sh [native|asan|web|fuzz|sounds|all]
set -euo pipefail
what="${1:-native}"
native=(build-essential cmake ninja-build pkg-config git
        libgtest-dev libgmock-dev googletest libbenchmark-dev
        nlohmann-json3-dev libfmt-dev libmbedtls-dev
        libssl-dev openssl libicu-dev libcli11-dev clang-format
        librsvg2-bin python3-pil
        libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core fonts-noto-cjk
        xvfb xauth)
# chromium: the browser test (playwright-core drives Debian's chromium); fonttools subsets the
# CJK fonts of the page, librsvg2-bin rasterises its icons.
web=(emscripten nodejs python3 dpkg-dev chromium fonttools librsvg2-bin fonts-dejavu-core fonts-noto-cjk)
# clang builds the sanitizer configuration (a third faster to compile than g++ there) and the fuzzers.
clang=(clang libclang-rt-14-dev)
# Making the sound files again (scripts/make-sounds.py) and reading their levels in the sound check.
sounds=(sox libsox-fmt-base python3)
pkgs=()
case "$what" in
  native) pkgs=("${native[@]}") ;;
  web) pkgs=("${native[@]}" "${web[@]}") ;;
  asan|fuzz) pkgs=("${native[@]}" "${clang[@]}") ;;
  sounds) pkgs=("${native[@]}" "${sounds[@]}") ;;
  all) pkgs=("${native[@]}" "${web[@]}" "${clang[@]}" "${sounds[@]}") ;;
  *) echo "install-deps: unknown set '$what' (native, asan, web, fuzz, sounds, all)" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The browser test's npm packages, at the versions of its lock file, in the build tree.
web_npm() {
  local root lock dir
  root="$(cd "$(dirname "$0")/.." && pwd)"
  lock="$root/tests/web/page/package-lock.json"
  dir="$root/build/web-npm"
  cmp -s "$lock" "$dir/package-lock.json" && [ -d "$dir/node_modules/playwright-core" ] && return
  command -v npm >/dev/null || { echo "install-deps: npm not found (Debian: package npm, or the nodejs that bundles it)" >&2; exit 1; }
  echo "install-deps: npm ci (tests/web/page) into $dir"
  mkdir -p "$dir"
  cp "$root/tests/web/page/package.json" "$lock" "$dir/"
  (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
}
if [ ${#missing[@]} -eq 0 ]; then
  case "$what" in web|all) web_npm ;; esac
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
case "$what" in web|all) web_npm ;; esac

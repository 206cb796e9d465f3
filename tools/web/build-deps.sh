#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, Box2D) from Debian's source packages
# with Emscripten, once; the result is cached in build/web-deps/prefix. Emscripten's own
# ports would download sources at build time, which we cannot rely on.
#   tools/web/build-deps.sh        build what is missing
#   tools/web/build-deps.sh --env  print the environment (EM_CONFIG, NODE_PATH) for a caller to eval
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
DEPS="$ROOT/build/web-deps"
PREFIX="$DEPS/prefix"
SDL_SRC=libsdl2
BOX2D_SRC=box2d

# Debian's Emscripten keeps its cache read-only; ours is writable, under build/.
write_config() {
  mkdir -p "$DEPS/emcache"
  local base
  base="$(cat /usr/share/emscripten/.emscripten 2>/dev/null || true)"
  {
    echo "$base" | grep -v -e '^CACHE' -e '^FROZEN_CACHE' || true
    echo "CACHE = '$DEPS/emcache'"
    echo "FROZEN_CACHE = False"
  } >"$DEPS/emscripten.config"
  # Start from the packaged cache (the prebuilt system libraries) so nothing is rebuilt needlessly.
  if [ ! -e "$DEPS/emcache/.seeded" ] && [ -d /usr/share/emscripten/cache ]; then
    cp -a /usr/share/emscripten/cache/. "$DEPS/emcache/" 2>/dev/null || true
    chmod -R u+w "$DEPS/emcache"
    touch "$DEPS/emcache/.seeded"
  fi
}

print_env() {
  echo "export EM_CONFIG='$DEPS/emscripten.config'"
  echo "export NODE_PATH=/usr/share/nodejs"
}

if [ "${1:-}" = "--env" ]; then
  write_config
  print_env
  exit 0
fi

ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "build-deps: missing Debian packages; install them with: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# apt-get source needs deb-src entries: add them beside the binary ones when there are none.
ensure_sources() {
  if apt-get source --print-uris -qq "$SDL_SRC" >/dev/null 2>&1; then return 0; fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "build-deps: enable Debian's source packages (deb-src) and run apt-get update, as root" >&2
    exit 1
  fi
  local list=/etc/apt/sources.list.d/debian.sources
  if [ -f "$list" ] && ! grep -q '^Types:.*deb-src' "$list"; then
    sed -i 's/^Types: deb$/Types: deb deb-src/' "$list"
  elif [ ! -f "$list" ]; then
    echo "deb-src http://deb.debian.org/debian bookworm main" >/etc/apt/sources.list.d/quads-deb-src.list
  fi
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

fetch() {  # fetch SOURCE-PACKAGE → prints the unpacked directory
  local pkg="$1" dir
  mkdir -p "$DEPS/src"
  dir="$(find "$DEPS/src" -maxdepth 1 -mindepth 1 -type d -name "${2}-*" | head -n1)"
  if [ -z "$dir" ]; then
    (cd "$DEPS/src" && apt-get source -qq "$pkg" >/dev/null 2>&1)
    dir="$(find "$DEPS/src" -maxdepth 1 -mindepth 1 -type d -name "${2}-*" | head -n1)"
  fi
  [ -n "$dir" ] || { echo "build-deps: apt-get source $pkg gave no source tree" >&2; exit 1; }
  echo "$dir"
}

jobs() { nproc 2>/dev/null || echo 2; }

build_sdl() {
  [ -f "$PREFIX/lib/libSDL2.a" ] && return 0
  local src
  src="$(fetch "$SDL_SRC" libsdl2)"
  echo "build-deps: SDL2 from $(basename "$src")" >&2
  emcmake cmake -S "$src" -B "$DEPS/sdl2-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >"$DEPS/sdl2.log" 2>&1
  cmake --build "$DEPS/sdl2-build" -j "$(jobs)" >>"$DEPS/sdl2.log" 2>&1
  cmake --install "$DEPS/sdl2-build" >>"$DEPS/sdl2.log" 2>&1
}

build_box2d() {
  [ -f "$PREFIX/lib/libbox2d.a" ] && return 0
  local src
  src="$(fetch "$BOX2D_SRC" box2d)"
  echo "build-deps: Box2D from $(basename "$src")" >&2
  emcmake cmake -S "$src" -B "$DEPS/box2d-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF -DBUILD_SHARED_LIBS=OFF >"$DEPS/box2d.log" 2>&1
  cmake --build "$DEPS/box2d-build" -j "$(jobs)" >>"$DEPS/box2d.log" 2>&1
  cmake --install "$DEPS/box2d-build" >>"$DEPS/box2d.log" 2>&1
}

ensure_packages emscripten dpkg-dev cmake libstb-dev fonts-dejavu-core nlohmann-json3-dev
ensure_sources
write_config
eval "$(print_env)"
build_sdl || { echo "build-deps: SDL2 failed; see $DEPS/sdl2.log" >&2; tail -20 "$DEPS/sdl2.log" >&2; exit 1; }
build_box2d || { echo "build-deps: Box2D failed; see $DEPS/box2d.log" >&2; tail -20 "$DEPS/box2d.log" >&2; exit 1; }
# Header-only libraries from their Debian packages, seen by the browser build without the
# whole of the host's include folder.
mkdir -p "$PREFIX/include"
ln -sfn /usr/include/nlohmann "$PREFIX/include/nlohmann"
ln -sfn /usr/include/stb "$PREFIX/include/stb"
echo "build-deps: ready in build/web-deps/prefix" >&2

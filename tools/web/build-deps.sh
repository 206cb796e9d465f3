#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, Box2D) from Debian's source packages
# with Emscripten, once per source version; the result is cached outside the clone, in
# ${QUADS_DEPS_CACHE:-~/.cache/quad-rescue/deps}/web-<versions>/prefix (tools/deps.sh), with
# Emscripten's own cache beside it. Emscripten's own ports would download sources at build
# time, which we cannot rely on.
#   tools/web/build-deps.sh        build what is missing
#   tools/web/build-deps.sh --env  print the environment (EM_CONFIG, NODE_PATH) for a caller to eval
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=tools/deps.sh
. "$ROOT/tools/deps.sh"

# Debian's Emscripten keeps its cache read-only; ours is writable, in the dependency cache.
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
  echo "export QUADS_WEB_PREFIX='$PREFIX'"
}

deps_ensure_packages emscripten dpkg-dev cmake libstb-dev fonts-dejavu-core nlohmann-json3-dev
deps_ensure_sources
DEPS="$(deps_cache_dir web)"
PREFIX="$DEPS/prefix"

if [ "${1:-}" = "--env" ]; then
  write_config
  print_env
  exit 0
fi

build_sdl() {
  [ -f "$PREFIX/lib/libSDL2.a" ] && return 0
  local src
  src="$(deps_fetch libsdl2 libsdl2 "$DEPS/src")"
  echo "build-deps: SDL2 from $(basename "$src")" >&2
  emcmake cmake -S "$src" -B "$DEPS/sdl2-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >"$DEPS/sdl2.log" 2>&1
  cmake --build "$DEPS/sdl2-build" -j "$(deps_jobs)" >>"$DEPS/sdl2.log" 2>&1
  cmake --install "$DEPS/sdl2-build" >>"$DEPS/sdl2.log" 2>&1
}

build_box2d() {
  [ -f "$PREFIX/lib/libbox2d.a" ] && return 0
  local src
  src="$(deps_fetch box2d box2d "$DEPS/src")"
  echo "build-deps: Box2D from $(basename "$src")" >&2
  emcmake cmake -S "$src" -B "$DEPS/box2d-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF -DBUILD_SHARED_LIBS=OFF >"$DEPS/box2d.log" 2>&1
  cmake --build "$DEPS/box2d-build" -j "$(deps_jobs)" >>"$DEPS/box2d.log" 2>&1
  cmake --install "$DEPS/box2d-build" >>"$DEPS/box2d.log" 2>&1
}

write_config
eval "$(print_env)"
build_sdl || { echo "build-deps: SDL2 failed; see $DEPS/sdl2.log" >&2; tail -20 "$DEPS/sdl2.log" >&2; exit 1; }
build_box2d || { echo "build-deps: Box2D failed; see $DEPS/box2d.log" >&2; tail -20 "$DEPS/box2d.log" >&2; exit 1; }
# Header-only libraries from their Debian packages, seen by the browser build without the
# whole of the host's include folder.
mkdir -p "$PREFIX/include"
ln -sfn /usr/include/nlohmann "$PREFIX/include/nlohmann"
ln -sfn /usr/include/stb "$PREFIX/include/stb"
echo "build-deps: ready in $PREFIX" >&2

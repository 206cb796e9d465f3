#!/usr/bin/env bash
# Builds the libraries the Windows build links (SDL2, Box2D) from Debian's source packages with
# the MinGW-w64 cross compiler, once per source version, into a cache outside the clone:
# ${QUADS_DEPS_CACHE:-~/.cache/quad-rescue/deps}/windows-<sdl version>-<box2d version>.
#   tools/windows/build-deps.sh           build what is missing, print the prefix on the last line
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=tools/deps.sh
. "$ROOT/tools/deps.sh"

deps_ensure_packages g++-mingw-w64-x86-64-posix dpkg-dev cmake nlohmann-json3-dev libstb-dev fonts-dejavu-core
deps_ensure_sources
PREFIX="$(deps_cache_dir windows)/prefix"
WORK="$(dirname "$PREFIX")"
TOOLCHAIN="$ROOT/tools/windows/mingw64.cmake"

build_one() {  # name source-package dir-prefix marker cmake-args...
  local name="$1" pkg="$2" stem="$3" marker="$4"; shift 4
  [ -f "$PREFIX/$marker" ] && return 0
  local src
  src="$(deps_fetch "$pkg" "$stem" "$WORK/src")"
  echo "windows-deps: $name from $(basename "$src")" >&2
  cmake -S "$src" -B "$WORK/$name-build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@" >"$WORK/$name.log" 2>&1 &&
    cmake --build "$WORK/$name-build" -j "$(deps_jobs)" >>"$WORK/$name.log" 2>&1 &&
    cmake --install "$WORK/$name-build" >>"$WORK/$name.log" 2>&1 ||
    { echo "windows-deps: $name failed; see $WORK/$name.log" >&2; tail -20 "$WORK/$name.log" >&2; exit 1; }
}

build_one sdl2 libsdl2 libsdl2 lib/libSDL2.a -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_one box2d box2d box2d lib/libbox2d.a -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF -DBUILD_SHARED_LIBS=OFF
# Header-only libraries from their Debian packages, without the whole of the host's include folder.
mkdir -p "$PREFIX/include"
ln -sfn /usr/include/nlohmann "$PREFIX/include/nlohmann"
ln -sfn /usr/include/stb "$PREFIX/include/stb"
echo "$PREFIX"

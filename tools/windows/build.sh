#!/usr/bin/env bash
# The game for 64-bit Windows, cross-built here: SDL2 and Box2D from Debian's sources with
# MinGW-w64 (cached outside the clone), the game linked statically, then the zip
# build/windows/quad-rescue-VERSION-win64.zip: the two executables, levels/, assets/ (the font
# included), the licences and a README for players.
#   tools/windows/build.sh           build the zip
#   tools/windows/build.sh --check   build, then play it under Wine, headless (tools/windows/check.sh)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$ROOT"

PREFIX="$("$ROOT/tools/windows/build-deps.sh" | tail -n1)"
WORK="$ROOT/build/windows-cmake"
mkdir -p "$ROOT/build"
OUT="$ROOT/build/windows"
jobs() { echo "${QUADS_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# The sounds are made by our synthesiser, a host tool of the desktop build.
if [ ! -f assets/sounds/music.wav ]; then
  cmake --preset release >/dev/null && cmake --build --preset release -j "$(jobs)" --target synth >/dev/null
  build/release/synth assets/sounds >/dev/null
fi

cmake -S "$ROOT/windows" -B "$WORK" -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/windows/mingw64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DQUADS_WINDOWS_DEPS="$PREFIX" >"$ROOT/build/windows-configure.log" 2>&1 ||
  { cat "$ROOT/build/windows-configure.log" >&2; exit 1; }
cmake --build "$WORK" -j "$(jobs)" >"$ROOT/build/windows-build.log" 2>&1 ||
  { grep -E "error|Error" "$ROOT/build/windows-build.log" | head -40 >&2; exit 1; }

VERSION="$(sed -n 's/^project(QuadRescue VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
NAME="quad-rescue-$VERSION-win64"
STAGE="$OUT/$NAME"
rm -rf "$STAGE" "$OUT/$NAME.zip"
mkdir -p "$STAGE/assets/fonts" "$STAGE/licences"
cp "$WORK/QuadRescue.exe" "$WORK/quads.exe" "$STAGE/"
x86_64-w64-mingw32-strip "$STAGE/QuadRescue.exe" "$STAGE/quads.exe"
cp -r levels "$STAGE/levels"
cp -r assets/. "$STAGE/assets/"
[ -f "$STAGE/assets/fonts/game.ttf" ] || cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$STAGE/assets/fonts/game.ttf"
cp windows/README.txt "$STAGE/README.txt"
cp packaging/copyright "$STAGE/licences/quad-rescue.txt"
SRC="$(dirname "$PREFIX")/src"
cp "$(find "$SRC" -maxdepth 2 -name LICENSE.txt -path '*libsdl2*' | head -n1)" "$STAGE/licences/SDL2.txt"
cp "$(find "$SRC" -maxdepth 2 -name LICENSE -path '*box2d*' | head -n1)" "$STAGE/licences/Box2D.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$STAGE/licences/DejaVu-fonts.txt"
cp /usr/share/doc/nlohmann-json3-dev/copyright "$STAGE/licences/nlohmann-json.txt"
cp /usr/share/doc/libstb-dev/copyright "$STAGE/licences/stb.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$STAGE/licences/mingw-w64-runtime.txt" 2>/dev/null || true
(cd "$OUT" && python3 -m zipfile -c "$NAME.zip" "$NAME")
echo "windows: build/windows/$NAME.zip ($(du -h "$OUT/$NAME.zip" | cut -f1))"

if [ "${1:-}" = "--check" ]; then exec "$ROOT/tools/windows/check.sh" "$STAGE"; fi

#!/usr/bin/env bash
# The game for the browser: builds the libraries once, then the game with Emscripten into
# build/web/ (our page, the script, the WebAssembly module and the packed levels and assets),
# a folder any static web server can serve.
#   tools/web/build.sh            build
#   tools/web/build.sh --serve    build, then serve build/web on the loopback address
#   tools/web/build.sh --test     build, then play it in headless Chromium (tests/web/browser_test.py)
#   tools/web/build.sh --bench    build, then time a frame of level 1 and weigh the download
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$ROOT"

"$ROOT/tools/web/build-deps.sh"
eval "$("$ROOT/tools/web/build-deps.sh" --env)"

OUT="$ROOT/build/web"
WORK="$ROOT/build/web-cmake"
# QUADS_JOBS caps the parallel compiles, as for the other builds.
jobs() { echo "${QUADS_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }
if [ ! -f "$WORK/CMakeCache.txt" ] || ! grep -q "QUADS_WEB_DEPS:PATH=$QUADS_WEB_PREFIX\$" "$WORK/CMakeCache.txt"; then
  emcmake cmake -S "$ROOT/web" -B "$WORK" -DCMAKE_BUILD_TYPE=Release -DQUADS_WEB_DEPS="$QUADS_WEB_PREFIX" >"$ROOT/build/web-configure.log" 2>&1 ||
    { cat "$ROOT/build/web-configure.log" >&2; exit 1; }
fi
cmake --build "$WORK" -j "$(jobs)" >"$ROOT/build/web-build.log" 2>&1 || { grep -E "error|Error" "$ROOT/build/web-build.log" >&2; exit 1; }
mkdir -p "$OUT/icons"
cp "$WORK/quads.js" "$WORK/quads.wasm" "$WORK/quads.data" "$OUT/"
cp "$ROOT/web/index.html" "$ROOT/web/manifest.webmanifest" "$OUT/"
# The installed app's icons, drawn by the game's own icon tool (a native build).
cmake --preset release >/dev/null
cmake --build --preset release --target quad_icon >/dev/null
ICONS="$ROOT/build/web-icons"
"$ROOT/build/release/quad_icon" "$ICONS" 192 512 >/dev/null
for size in 192 512; do cp "$ICONS/$size/quad-rescue.png" "$OUT/icons/$size.png"; done
# The offline cache is named for what it holds: a new build fills a new one.
version=$(cat "$OUT/index.html" "$OUT/quads.js" "$OUT/quads.wasm" "$OUT/quads.data" "$OUT/manifest.webmanifest" | sha256sum | cut -c1-16)
sed "s/__VERSION__/$version/" "$ROOT/web/sw.js" >"$OUT/sw.js"
echo "web: build/web is ready ($(du -sh "$OUT" | cut -f1))"

ensure_chromium() {
  command -v chromium >/dev/null && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "web: headless Chromium is missing; install it with: sudo apt-get install -y chromium" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq chromium >/dev/null
}

case "${1:-}" in
  "") ;;
  --serve)
    PORT="${PORT:-8080}"
    echo "web: open http://127.0.0.1:$PORT/ (Ctrl-C stops)"
    exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$OUT" ;;
  --test)
    ensure_chromium
    exec python3 "$ROOT/tests/web/browser_test.py" ;;
  --bench)
    ensure_chromium
    exec python3 "$ROOT/tools/web/bench.py" "${@:2}" ;;
  *)
    echo "web: unknown option '$1' (--serve, --test or --bench)" >&2
    exit 2 ;;
esac

#!/usr/bin/env bash
# The Windows build under Wine, headless (no display, no sound device): level 1's solution and
# the first levels' solutions in one scene-plan run play to their ends, and a frame drawn by
# `shot` is compared with the Linux build's (same size, close in colour). Dumps are compared with
# the Linux build's line by line; a difference is reported, not failed (the C library's maths).
#   tools/windows/check.sh STAGE-FOLDER
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
STAGE="$(cd "$1" && pwd)"
cd "$ROOT"
. "$ROOT/tools/deps.sh"
deps_ensure_packages wine wine64 imagemagick

export WINEPREFIX="$ROOT/build/windows-wine"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
[ -d "$WINEPREFIX" ] || wineboot --init >/dev/null 2>&1 || true
win() { (cd "$STAGE" && wine ./quads.exe "$@"); }

cmake --preset release >/dev/null && cmake --build --preset release -j "$(deps_jobs)" --target quads >/dev/null
LINUX="$ROOT/build/release/quads"
OUT="$ROOT/build/windows-check"
rm -rf "$OUT"; mkdir -p "$OUT"
fails=0

# Every level whose solution is recorded: played to its end on both builds.
shopt -s nullglob
solutions=(levels/solutions/level*.json)
[ ${#solutions[@]} -gt 0 ] || { echo "windows-check: no recorded solutions in levels/solutions/" >&2; exit 1; }
for sol in "${solutions[@]}"; do
  case "$sol" in *.fail-*) continue ;; esac
  stem="$(basename "$sol" .json)"
  scene="$(python3 -c "import json,sys; p=json.load(open('levels/project.json'))['scenes']; print(next(k for k,v in p.items() if v=='$stem.json'))")"
  seconds="$(python3 -c "import json; print(json.load(open('$sol'))[0]['expect']['seconds'])")"
  win sim "$scene" --seconds "$seconds" --script "$ROOT/$sol" | tr -d '\r' >"$OUT/$stem.windows.jsonl"
  "$LINUX" sim "$scene" --seconds "$seconds" --script "$sol" >"$OUT/$stem.linux.jsonl"
  last="$(tail -n1 "$OUT/$stem.windows.jsonl")"
  if ! python3 - "$last" "$scene" <<'PY'
import json, sys
d = json.loads(sys.argv[1])
scene = int(sys.argv[2])
o = d["objects"]
done = o.get("Canvas/LvCompleted", {}).get("shown") or d.get("scene") != scene
sys.exit(0 if done else 1)
PY
  then echo "windows-check: $stem: the solution did not reach the level's end" >&2; fails=$((fails + 1)); fi
  if cmp -s "$OUT/$stem.windows.jsonl" "$OUT/$stem.linux.jsonl"; then echo "windows-check: $stem: dumps identical to Linux"
  else echo "windows-check: $stem: dumps differ from Linux from line $(cmp "$OUT/$stem.windows.jsonl" "$OUT/$stem.linux.jsonl" | awk '{print $NF}')"; fi
done

# A frame of level 1, drawn by both builds.
win shot 4 --at 3 --out "$OUT/level1.windows.png" --size 640x360 >/dev/null
"$LINUX" shot 4 --at 3 --out "$OUT/level1.linux.png" --size 640x360
# compare exits 1 when the pictures differ at all; its measure is what counts.
diff="$({ /usr/bin/compare -metric RMSE "$OUT/level1.windows.png" "$OUT/level1.linux.png" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p')"
size_w="$(/usr/bin/identify -format '%wx%h' "$OUT/level1.windows.png")"
echo "windows-check: level 1 frame $size_w, RMSE against Linux $diff"
python3 -c "import sys; sys.exit(0 if '$size_w' == '640x360' and float('${diff:-1}') < 0.05 else 1)" ||
  { echo "windows-check: the Windows frame is not the Linux one" >&2; fails=$((fails + 1)); }

[ "$fails" -eq 0 ] && echo "windows-check: passed" || { echo "windows-check: $fails failures" >&2; exit 1; }

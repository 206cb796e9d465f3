#!/usr/bin/env bash
# The engine's edges, kept by the build: the engine never reaches into the game, its core never
# into SDL (only its front-ends, runtime/sdl and runtime/web, do), and the game reaches neither SDL
# nor Box2D: it sees only the engine. Within the game, the quads lean on the flow (the HUD, the swap
# state, the assists) and never the other way round. Prints each include that breaks a rule.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
broken=0
rule() {  # rule WHAT PATTERN FILES...
    local what=$1 pattern=$2
    shift 2
    local hits
    hits=$(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$@" 2>/dev/null)
    if [ -n "$hits" ]; then
        echo "$what:"
        echo "$hits" | sed 's/^/  /'
        broken=1
    fi
}
sources() { find "$@" -name '*.h' -o -name '*.cpp' | sort; }
mapfile -t runtime < <(sources runtime)
mapfile -t core < <(sources runtime -path runtime/sdl -prune -o -path runtime/web -prune -o -print | grep -E '\.(h|cpp)$')
mapfile -t game < <(sources game)
mapfile -t flow < <(sources game/flow)
rule "the engine includes the game" 'game/' "${runtime[@]}"
rule "the engine's core includes SDL" 'SDL' "${core[@]}"
rule "the game includes SDL or Box2D" 'SDL|box2d/' "${game[@]}"
rule "the game's flow includes its quads" 'game/quads/' "${flow[@]}"
if [ "$broken" = 0 ]; then echo "include rules: ${#runtime[@]} engine and ${#game[@]} game files keep their edges"; fi
exit $broken

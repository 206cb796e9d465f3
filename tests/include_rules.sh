#!/usr/bin/env bash
# The engine's edges, kept by the build: the engine never reaches into the game, its core never
# into SDL (only its front-ends, runtime/sdl and runtime/web, do), Box2D stays inside the engine's
# sources (no engine header includes it or hands out its types), and the game reaches neither SDL,
# Box2D nor the window's code: it sees only the engine's core. Within the game, the quads lean on
# the flow (the HUD, the swap state, the assists) and never the other way round. Prints each line
# that breaks a rule.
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
# rule_public WHAT PATTERN FILES...: declarations matching PATTERN where a class or struct is public.
rule_public() {
    local what=$1 pattern=$2
    shift 2
    local hits
    hits=$(awk -v pat="$pattern" '
        FNR == 1 { access = "public" }
        /^[[:space:]]*(class|struct)[[:space:]]+[A-Za-z_]+[^;]*$/ { access = ($1 == "class") ? "private" : "public" }
        /^[[:space:]]*(public|protected|private)[[:space:]]*:/ { sub(/^[[:space:]]*/, ""); access = substr($0, 1, index($0, ":") - 1) }
        access == "public" && $0 ~ pat { print FILENAME ":" FNR ":" $0 }' "$@")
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
mapfile -t headers < <(sources runtime | grep -E '\.h$')
rule "an engine header includes Box2D" 'box2d/' "${headers[@]}"
rule_public "an engine header hands out a Box2D type" '(^|[^A-Za-z_])b2[A-Z][A-Za-z]*[[:space:]]*[*&][[:space:]]*[A-Za-z_][A-Za-z_0-9]*[[:space:]]*\\(' "${headers[@]}"
rule "the game includes SDL or Box2D" 'SDL|box2d/' "${game[@]}"
rule "the game includes the window's code" 'runtime/(sdl|web)/' "${game[@]}"
rule "the game's flow includes its quads" 'game/quads/' "${flow[@]}"
if [ "$broken" = 0 ]; then echo "include rules: ${#runtime[@]} engine and ${#game[@]} game files keep their edges"; fi
exit $broken

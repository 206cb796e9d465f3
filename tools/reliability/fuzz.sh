#!/usr/bin/env bash
# Builds the fuzz targets (clang++, address and undefined-behaviour sanitizers) and runs them.
#   tools/reliability/fuzz.sh [TARGET...] [--seconds N] [--runs N] [--workers N]
# Each target runs for N seconds (default 60), or until N executions with --runs. Seeds are
# every scene file under levels/, the hand-made seeds in tools/reliability/seeds/, the recorded
# solutions, the tests' fixtures and the kept regression inputs; the
# growing corpus stays in build/fuzz/corpus/TARGET. A crash or leak is written to
# build/fuzz/artifacts/TARGET/ and the command fails: fix it, then keep the input under
# tests/regressions/TARGET/ so the normal test suite replays it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$ROOT"

ALL=(scene draw prefs timeline settings)
targets=() seconds=60 runs="" workers=1
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="${2:?--seconds needs a number}"; shift 2 ;;
    --runs) runs="${2:?--runs needs a number}"; shift 2 ;;
    --workers) workers="${2:?--workers needs a number}"; shift 2 ;;
    scene|draw|prefs|timeline|settings) targets+=("$1"); shift ;;
    *) echo "quads fuzz: unknown target or option '$1' (targets: ${ALL[*]})" >&2; exit 2 ;;
  esac
done
[ ${#targets[@]} -eq 0 ] && targets=("${ALL[@]}")

[ -f build/fuzz/CMakeCache.txt ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${QUADS_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target "${targets[@]/#/fuzz_}" >/dev/null

# Seeds for one target, gathered fresh so that new scenes and fixtures join as they arrive.
seed_dir() {
  local t="$1" dir="build/fuzz/seeds/$t"
  rm -rf "$dir" && mkdir -p "$dir"
  case "$t" in
    scene) find levels -name '*.json' ! -name project.json ! -path 'levels/solutions/*' -exec cp -t "$dir" {} + 2>/dev/null || true
           cp tools/reliability/seeds/scene/* "$dir"
           [ -d tests/fixtures ] && find tests/fixtures -name '*.json' -exec cp --backup=numbered -t "$dir" {} + ;;
    draw) # The shipped scenes and the scene seeds, each at a size of its own: "WxH" on a first line.
          local sizes=(1280x720 1x1 16x9000 8192x16 333x1000 640x360) i=0 f
          for f in $(find levels -name '*.json' ! -name project.json ! -path 'levels/solutions/*' | sort) tools/reliability/seeds/scene/*; do
            { echo "${sizes[i % ${#sizes[@]}]}"; cat "$f"; } >"$dir/$i-$(basename "$f")"
            i=$((i + 1))
          done ;;
    prefs) cp tools/reliability/seeds/prefs/* "$dir" ;;
    timeline) cp tools/reliability/seeds/timeline/* "$dir"
              [ -d levels/solutions ] && find levels/solutions -name '*.json' -exec cp -t "$dir" {} +
              [ -d tests/fixtures ] && find tests/fixtures -name '*.json' -exec cp --backup=numbered -t "$dir" {} + ;;
    settings) cp levels/project.json "$dir" ;;
  esac
  [ -d "tests/regressions/$t" ] && cp --backup=numbered tests/regressions/"$t"/* "$dir" 2>/dev/null || true
  echo "$dir"
}

# The drawing target renders offscreen; nothing opens a window or a sound device.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
failed=0
for t in "${targets[@]}"; do
  corpus="$ROOT/build/fuzz/corpus/$t" artifacts="$ROOT/build/fuzz/artifacts/$t" log="$ROOT/build/fuzz/$t.log"
  mkdir -p "$corpus" "$artifacts"
  seeds="$ROOT/$(seed_dir "$t")"
  limit=(-max_total_time="$seconds")
  [ -n "$runs" ] && limit=(-runs="$runs")
  # Scenes get room for deep nesting and long strings; the other readers' inputs are small.
  max_len=8192
  case "$t" in scene|draw) max_len=262144 ;; esac
  opts=(-dict="$ROOT/tools/reliability/fuzz/json.dict" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len"
        -print_final_stats=1 -artifact_prefix="$artifacts/" "${limit[@]}")
  echo "quads fuzz: $t (${runs:+$runs runs}${runs:-$seconds s}, $workers worker(s))"
  rc=0
  if [ "$workers" -gt 1 ]; then
    # Workers share the corpus; their logs are fuzz-N.log beside it.
    rm -rf "build/fuzz/workers/$t" && mkdir -p "build/fuzz/workers/$t"
    (cd "build/fuzz/workers/$t" && "$ROOT/build/fuzz/tools/reliability/fuzz_$t" "${opts[@]}" \
       -jobs="$workers" -workers="$workers" "$corpus" "$seeds" >"$log" 2>&1) || rc=$?
    execs=$(cat build/fuzz/workers/"$t"/fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{n += $1} END {print n}')
  else
    "build/fuzz/tools/reliability/fuzz_$t" "${opts[@]}" "$corpus" "$seeds" >"$log" 2>&1 || rc=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  fi
  found=$(find "$artifacts" -type f | wc -l)
  echo "quads fuzz: $t: ${execs:-0} executions, $found finding(s), corpus $(find "$corpus" -type f | wc -l) inputs"
  if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    grep -hE "^(==[0-9]+==ERROR|SUMMARY)" "$log" build/fuzz/workers/"$t"/fuzz-*.log 2>/dev/null | head -5 >&2 || true
    echo "quads fuzz: $t: see $log and $artifacts/; keep the input under tests/regressions/$t/ once fixed" >&2
  fi
done
exit "$failed"

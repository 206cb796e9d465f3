#!/usr/bin/env bash
# Plays a session script in the release build's window N times (default 20) on the display in
# DISPLAY, each under a time limit and with preferences of its own, and counts how the sessions
# ended. A session that quits through the game's own menu exits 0; a crash shows as a signal (exit
# 128+N), a hang as 124. A session counts as finished only if it also saved level 1 ("SavedScene" 4).
#   DISPLAY=:17 tools/sessions/run.sh [N] [SCRIPT]
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
N="${1:-20}"
SCRIPT="${2:-$ROOT/tools/sessions/pause-and-level1.json}"
LIMIT="${QUADS_SESSION_LIMIT:-60}"
[ -n "${DISPLAY:-}" ] || { echo "run.sh: set DISPLAY to a (virtual) display" >&2; exit 2; }
[ -x "$ROOT/build/release/quads" ] || { echo "run.sh: build the release first (cmake --preset release && cmake --build --preset release)" >&2; exit 2; }
declare -A codes=()
errs="$(mktemp -d)"  # each failed session's standard error, kept for a look
for i in $(seq 1 "$N"); do
  data="$(mktemp -d)"
  XDG_DATA_HOME="$data" timeout "$LIMIT" "$ROOT/build/release/quads" play 4 --script "$SCRIPT" >/dev/null 2>"$errs/session-$i.err"
  rc=$?
  if [ "$rc" -eq 0 ] && ! grep -q '"SavedScene": 4' "$data"/QuadRescue/QuadRescue/prefs 2>/dev/null; then rc=unsaved; fi
  rm -rf "$data"
  codes[$rc]=$(( ${codes[$rc]:-0} + 1 ))
  [ "$rc" -eq 0 ] && rm -f "$errs/session-$i.err" || echo "session $i: exit $rc (stderr in $errs/session-$i.err)"
done
for rc in "${!codes[@]}"; do echo "exit $rc: ${codes[$rc]} of $N"; done
[ "${codes[0]:-0}" -eq "$N" ]

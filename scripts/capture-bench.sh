#!/usr/bin/env bash
# The live capture benchmark (not a test: CI does not run it): builds the win64 tree and, in a Wine
# session of its own with a 1920 x 1080 screen, runs vexora_capture_bench pinned with taskset to
# two cores, quiet and then beside a busy process pinned to each of them. It records a scrolling
# window over the whole screen at 15 frames a second for 20 s with the screen codec's worker pool
# and with one thread, twice each, and prints the frames dropped.
# Usage: scripts/capture-bench.sh [two cores, e.g. 0,1]
set -euo pipefail
pair=${1:-0,1}
export KOVA_SCREEN=1920x1080x24
# shellcheck source=scripts/wine-bench-session.sh
. "$(dirname "$0")/wine-bench-session.sh"
program=$build/vexora/capture/bench/vexora_capture_bench.exe

echo "== capture bench: cores $pair, quiet; load: $(uptime)"
taskset -c "$pair" "$here/tools/wine/wine-run" "$session_base" "$program"

busy=()
stop_busy() {
  [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null || true
  "$here/tools/wine/wine-session" stop "$session_base"
}
trap stop_busy EXIT
for c in ${pair//,/ }; do
  taskset -c "$c" bash -c 'while :; do :; done' &
  busy+=($!)
done
echo "== capture bench: cores $pair beside ${#busy[@]} busy processes on them; load: $(uptime)"
taskset -c "$pair" "$here/tools/wine/wine-run" "$session_base" "$program"

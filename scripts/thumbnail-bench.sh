#!/usr/bin/env bash
# The toolkit's thumbnail benchmark (not a test: CI does not run it): builds the win64 tree and
# runs vexora_thumbnail_bench in a Wine session of its own, on all cores and pinned to one core
# with taskset. It prints milliseconds per 100 x 75 picture of a 1920 x 1080 KSCR recording.
# Usage: scripts/thumbnail-bench.sh [core for the one-core run]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
core=${1:-0}
build=$here/build/win64

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
"$here/scripts/build.sh" win64
base=$build/wine-session
export KOVA_WINE_SESSION=$base/bench-$$
"$here/tools/wine/wine-session" start "$base" "$build/tools/wine/kova_session_keeper.exe"
trap '"$here/tools/wine/wine-session" stop "$base"' EXIT
bench=$build/vexora/convert/bench/vexora_thumbnail_bench.exe

echo "== thumbnail bench: all cores ($(nproc)); load: $(uptime)"
"$here/tools/wine/wine-run" "$base" "$bench"
echo "== thumbnail bench: one core (taskset -c $core); load: $(uptime)"
taskset -c "$core" "$here/tools/wine/wine-run" "$base" "$bench"

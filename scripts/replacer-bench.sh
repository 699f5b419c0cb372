#!/usr/bin/env bash
# The audio replacer's benchmark (not a test: CI does not run it): builds the win64 tree and runs
# keldra_replacer_bench in a Wine session of its own, pinned to one core with taskset. It writes
# the toolkit benchmark's one-minute 1920 x 1080 recordings and narration, then prints the merge
# of the narration into a recording through the toolkit's bare objects and through the replacer's
# progress prompt as multiples of real time.
# KOVA_CONVERT_BENCH_SECONDS sets another length for the fixtures.
# Usage: scripts/replacer-bench.sh [core for the one-core run]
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
bench=$build/keldra/tools/replacer/bench/keldra_replacer_bench.exe

echo "== replacer bench: one core (taskset -c $core); load: $(uptime)"
taskset -c "$core" "$here/tools/wine/wine-run" "$base" "$bench"

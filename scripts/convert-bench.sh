#!/usr/bin/env bash
# The toolkit's conversion benchmark (not a test: CI does not run it): builds the win64 tree and
# runs vexora_convert_bench in a Wine session of its own, pinned to one core with taskset (the
# figures the targets name), and on all cores as well when asked. It writes two one-minute
# 1920 x 1080 KSCR recordings with IMA ADPCM sound and a one-minute narration, then prints the
# pass-through join, the join coded again with KSCR and the merge as multiples of real time.
# KOVA_CONVERT_BENCH_SECONDS sets another length for the fixtures.
# Usage: scripts/convert-bench.sh [core for the one-core run] [all]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
core=${1:-0}
cores=${2:-}
build=$here/build/win64

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
"$here/scripts/build.sh" win64
base=$build/wine-session
export KOVA_WINE_SESSION=$base/bench-$$
"$here/tools/wine/wine-session" start "$base" "$build/tools/wine/kova_session_keeper.exe"
trap '"$here/tools/wine/wine-session" stop "$base"' EXIT
bench=$build/vexora/convert/bench/vexora_convert_bench.exe

echo "== convert bench: one core (taskset -c $core); load: $(uptime)"
taskset -c "$core" "$here/tools/wine/wine-run" "$base" "$bench"
if [ "$cores" = all ]; then
  echo "== convert bench: all cores ($(nproc)); load: $(uptime)"
  "$here/tools/wine/wine-run" "$base" "$bench"
fi

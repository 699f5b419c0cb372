#!/usr/bin/env bash
# The toolkit's ASF mux benchmark (not a test: CI does not run it): builds the win64 tree and runs
# vexora_asf_bench in a Wine session of its own, pinned to one core with taskset (the figures the
# targets name), and on all cores as well when asked. It codes a minute of 1920 x 1080, 30 fps
# KSCR typing with IMA ADPCM sound, pushes it through the ASF mux and the AVI mux (time per frame,
# multiple of real time, file sizes) and reads both files back through the toolkit's sources;
# then it records the whole screen live at 15 fps into AVI and into ASF (frames dropped).
# KOVA_ASF_BENCH_SECONDS sets another length for the fixture.
# Usage: scripts/asf-bench.sh [core for the one-core run] [all]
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
bench=$build/vexora/source/bench/vexora_asf_bench.exe

echo "== asf bench: one core (taskset -c $core); load: $(uptime)"
taskset -c "$core" "$here/tools/wine/wine-run" "$base" "$bench"
if [ "$cores" = all ]; then
  echo "== asf bench: all cores ($(nproc)); load: $(uptime)"
  "$here/tools/wine/wine-run" "$base" "$bench"
fi

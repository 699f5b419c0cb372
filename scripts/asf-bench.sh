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
core=${1:-0}
cores=${2:-}
# shellcheck source=scripts/wine-bench-session.sh
. "$(dirname "$0")/wine-bench-session.sh"

bench_run asf vexora/source/bench/vexora_asf_bench.exe "$core"
if [ "$cores" = all ]; then
  bench_run asf vexora/source/bench/vexora_asf_bench.exe
fi

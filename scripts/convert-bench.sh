#!/usr/bin/env bash
# The toolkit's conversion benchmark (not a test: CI does not run it): builds the win64 tree and
# runs vexora_convert_bench in a Wine session of its own, pinned to one core with taskset (the
# figures the targets name), and on all cores as well when asked. It writes two one-minute
# 1920 x 1080 KSCR recordings with IMA ADPCM sound and a one-minute narration, then prints the
# pass-through join, the join coded again with KSCR and the merge as multiples of real time.
# KOVA_CONVERT_BENCH_SECONDS sets another length for the fixtures.
# Usage: scripts/convert-bench.sh [core for the one-core run] [all]
set -euo pipefail
core=${1:-0}
cores=${2:-}
# shellcheck source=scripts/wine-bench-session.sh
. "$(dirname "$0")/wine-bench-session.sh"

bench_run convert vexora/convert/bench/vexora_convert_bench.exe "$core"
if [ "$cores" = all ]; then
  bench_run convert vexora/convert/bench/vexora_convert_bench.exe
fi

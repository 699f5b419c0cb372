#!/usr/bin/env bash
# The main frame's large-input benchmark (not a test: CI does not run it): builds the win64 tree and
# runs keldra_large_input_bench in a Wine session of its own, pinned to one core with taskset. It
# prints the seconds a worklist of 100,000 items takes to be imported and listed (target below
# 10 s) and File Information on an AVI with 5,000 sound streams takes to show (target below 2 s).
# Usage: scripts/large-input-bench.sh [core for the one-core run]
set -euo pipefail
core=${1:-0}
# shellcheck source=scripts/wine-bench-session.sh
. "$(dirname "$0")/wine-bench-session.sh"

bench_run large-input keldra/shell/bench/keldra_large_input_bench.exe "$core"

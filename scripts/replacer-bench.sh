#!/usr/bin/env bash
# The audio replacer's benchmark (not a test: CI does not run it): builds the win64 tree and runs
# keldra_replacer_bench in a Wine session of its own, pinned to one core with taskset. It writes
# the toolkit benchmark's one-minute 1920 x 1080 recordings and narration, then prints the merge
# of the narration into a recording through the toolkit's bare objects and through the replacer's
# progress prompt as multiples of real time.
# KOVA_CONVERT_BENCH_SECONDS sets another length for the fixtures.
# Usage: scripts/replacer-bench.sh [core for the one-core run]
set -euo pipefail
core=${1:-0}
# shellcheck source=scripts/wine-bench-session.sh
. "$(dirname "$0")/wine-bench-session.sh"

bench_run replacer keldra/tools/replacer/bench/keldra_replacer_bench.exe "$core"

#!/usr/bin/env bash
# The Join Files tool's benchmark (not a test: CI does not run it): builds the win64 tree and runs
# keldra_join_bench in a Wine session of its own, pinned to one core with taskset. It writes the
# toolkit benchmark's two one-minute 1920 x 1080 recordings, then prints the pass-through join
# through the toolkit's bare objects and through the progress dialog as multiples of real time.
# KOVA_CONVERT_BENCH_SECONDS sets another length for the fixtures.
# Usage: scripts/join-bench.sh [core for the one-core run]
set -euo pipefail
core=${1:-0}
# shellcheck source=scripts/wine-bench-session.sh
. "$(dirname "$0")/wine-bench-session.sh"

bench_run join keldra/tools/join/bench/keldra_join_bench.exe "$core"

#!/usr/bin/env bash
# The toolkit's thumbnail benchmark (not a test: CI does not run it): builds the win64 tree and
# runs vexora_thumbnail_bench in a Wine session of its own, on all cores and pinned to one core
# with taskset. It prints milliseconds per 100 x 75 picture of a 1920 x 1080 KSCR recording.
# Usage: scripts/thumbnail-bench.sh [core for the one-core run]
set -euo pipefail
core=${1:-0}
# shellcheck source=scripts/wine-bench-session.sh
. "$(dirname "$0")/wine-bench-session.sh"

bench_run thumbnail vexora/convert/bench/vexora_thumbnail_bench.exe
bench_run thumbnail vexora/convert/bench/vexora_thumbnail_bench.exe "$core"

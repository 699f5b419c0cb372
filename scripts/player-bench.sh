#!/usr/bin/env bash
# The player's benchmark (not a test: CI does not run it): builds the win64 tree and runs
# keldra_player_layout_bench in a Wine session of its own, pinned to one core with taskset. It
# plays a 1920 x 1200 screen-codec video to its end, drags the window's corner, and prints the
# longest the window kept a message waiting, the time of a layout step and when the picture showed
# whole in the last layout; then the same drag while the video plays. Target: the ended video's
# drag keeps no message waiting more than twice as long as the drag while it plays.
# Usage: scripts/player-bench.sh [core for the one-core run]
set -euo pipefail
core=${1:-0}
# shellcheck source=scripts/wine-bench-session.sh
. "$(dirname "$0")/wine-bench-session.sh"

bench_run player keldra/player/bench/keldra_player_layout_bench.exe "$core"

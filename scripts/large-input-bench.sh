#!/usr/bin/env bash
# The main frame's large-input benchmark (not a test: CI does not run it): builds the win64 tree and
# runs keldra_large_input_bench in a Wine session of its own, pinned to one core with taskset. It
# prints the seconds a worklist of 100,000 items takes to be imported and listed (target below
# 10 s) and the longest the window keeps a message waiting meanwhile and just after (target below
# 1 s), with the items' folder missing, holding 2,000 other files but none of the items, and
# holding every item's file (empty files made here); then the seconds File Information on an AVI
# with 5,000 sound streams takes to show (target below 2 s).
# Usage: scripts/large-input-bench.sh [core for the one-core run]
set -euo pipefail
core=${1:-0}
# shellcheck source=scripts/wine-bench-session.sh
. "$(dirname "$0")/wine-bench-session.sh"

# The folder that holds every item's file is made here, outside Wine, where a new name does not
# cost a scan of the folder; the bench finds it through KOVA_LARGE_INPUT_FILES.
files=$(mktemp -d /tmp/kova-large-input.XXXXXX)
trap '"$here/tools/wine/wine-session" stop "$session_base"; rm -rf "$files"' EXIT
(cd "$files" && seq -f 'Take %06g.avi' 0 99999 | xargs -d '\n' touch)
export KOVA_LARGE_INPUT_FILES="Z:${files//\//\\}"

bench_run large-input keldra/shell/bench/keldra_large_input_bench.exe "$core"

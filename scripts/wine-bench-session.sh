# shellcheck shell=bash
# Sourced by the benchmarks that run under Wine (asf-bench.sh, convert-bench.sh, join-bench.sh,
# large-input-bench.sh, player-bench.sh, replacer-bench.sh, thumbnail-bench.sh): builds the win64 tree, starts a Wine session of the caller's own, stopped
# when the caller exits, and gives bench_run to run a benchmark program in it. A session of its
# own keeps a benchmark from sharing a display, prefix or wineserver with a test run.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$here/build/win64

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
"$here/scripts/build.sh" win64
session_base=$build/wine-session
export KOVA_WINE_SESSION=$session_base/bench-$$
"$here/tools/wine/wine-session" start "$session_base" "$build/tools/wine/kova_session_keeper.exe"
trap '"$here/tools/wine/wine-session" stop "$session_base"' EXIT

# bench_run <name> <program under build/win64> [core]: runs the program in the session, pinned to
# the core with taskset when one is given (the figures the targets name), on all cores otherwise.
bench_run() {
  local name=$1 program=$build/$2 core=${3:-}
  if [ -n "$core" ]; then
    echo "== $name bench: one core (taskset -c $core); load: $(uptime)"
    taskset -c "$core" "$here/tools/wine/wine-run" "$session_base" "$program"
  else
    echo "== $name bench: all cores ($(nproc)); load: $(uptime)"
    "$here/tools/wine/wine-run" "$session_base" "$program"
  fi
}

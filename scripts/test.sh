#!/usr/bin/env bash
# Sets the machine up, builds all three trees with warnings as errors in our own code and runs
# every test (host natively, Windows tests under wine64 with Xvfb). Extra arguments go to ctest.
# Says how long each stage took as it ends, and all of them again at the end of the run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
log=$here/build/ctest.log

stages=()
current=
current_start=0
took() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

# timed <stage> <command...>: runs the command and notes how long it took, failing or not.
timed() {
  local status=0
  current=$1 current_start=$SECONDS
  shift
  "$@" || status=$?
  stages+=("$current $(took $((SECONDS - current_start)))")
  echo "== time: $current took $(took $((SECONDS - current_start)))$([ "$status" = 0 ] || echo ", failed ($status)")"
  current=
  return "$status"
}

# The end of the log: every stage's time (one that a time limit cut short too), then CTest's own
# result line again, so both close it.
summary() {
  [ -z "$current" ] || stages+=("$current $(took $((SECONDS - current_start))) (cut short)")
  echo "== times: $(printf '%s, ' "${stages[@]}")total $(took "$SECONDS")"
  [ ! -f "$log" ] || grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true
}
trap summary EXIT

# Compiler cache entries keyed by paths inside the checkout, so a clone in another folder reuses them.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}

timed setup "$here/scripts/setup.sh"
timed "path check" "$here/scripts/check-case-paths.sh"
export KOVA_CMAKE_ARGS="-DKOVA_WERROR=ON ${KOVA_CMAKE_ARGS:-}"
for tree in host win32 win64; do
  timed "build $tree" "$here/scripts/build.sh" "$tree"
done
rm -f "$log"
cd "$here/build"
timed tests bash -c 'set -o pipefail; ctest --output-on-failure -j "$(nproc)" "${@:2}" 2>&1 | tee "$1"' _ "$log" "$@"

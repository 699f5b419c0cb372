#!/usr/bin/env bash
# Sets the machine up, builds all three trees with warnings as errors in our own code and runs
# every test (host natively, Windows tests under wine64 with Xvfb; the win32 tree is built beside
# them), then the shipped 32-bit build's tests that can show a 32-bit fault (scripts/test32.sh, in
# a 32-bit session whose root is made beside the builds). Extra arguments go to the 64-bit run's ctest.
# Says how long each stage took as it ends, and all of them again at the end of the run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
log=$here/build/ctest.log
log32=$here/build/ctest32.log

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
  for f in "$log" "$log32"; do
    [ ! -f "$f" ] || echo "$(basename "$f"): $(grep -E '^[0-9]+% tests passed' "$f" | tail -1)"
  done
}
trap summary EXIT

# Compiler cache entries keyed by paths inside the checkout, so a clone in another folder reuses them.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}

timed setup "$here/scripts/setup.sh"
timed "path check" "$here/scripts/check-case-paths.sh"
# The 32-bit root is mostly download and unpacking: it is made (or found made) beside the builds.
mkdir -p "$here/build"
root_log=$here/build/test32-root.log
root_start=$SECONDS
"$here/scripts/test32.sh" --root-only >"$root_log" 2>&1 &
root_pid=$!
export KOVA_CMAKE_ARGS="-DKOVA_WERROR=ON ${KOVA_CMAKE_ARGS:-}"
for tree in host win64; do
  timed "build $tree" "$here/scripts/build.sh" "$tree"
done
# The win32 tree is built beside the tests, at a lower priority: the Windows test programs run one
# at a time and mostly wait, so on two cores the build takes the time they leave and the tests keep
# the processor they ask for.
win32_log=$here/build/build-win32.log
win32_start=$SECONDS
nice -n 10 "$here/scripts/build.sh" win32 >"$win32_log" 2>&1 &
win32_pid=$!
rm -f "$log" "$log32"
cd "$here/build"
status=0
timed tests bash -c 'set -o pipefail; ctest --output-on-failure -j "$(nproc)" "${@:2}" 2>&1 | tee "$1"' _ "$log" "$@" || status=$?
"$here/scripts/slowest-tests" "$log"
win32_status=0
timed "build win32 (waited for)" wait "$win32_pid" || win32_status=$?
cat "$win32_log"
echo "== time: the win32 tree was built $(took $((SECONDS - win32_start))) after its start$([ "$win32_status" = 0 ] || echo ", failed ($win32_status)")"
# The shipped build's tests that can show a 32-bit fault, in the 32-bit session.
root_status=0
timed "32-bit root (waited for)" wait "$root_pid" || root_status=$?
cat "$root_log"
echo "== time: the 32-bit root was ready $(took $((SECONDS - root_start))) after its start"
if [ "$win32_status" != 0 ]; then
  status=$win32_status
elif [ "$root_status" = 0 ]; then
  timed "32-bit tests" "$here/scripts/test32.sh" || status=$?
else
  status=$root_status
fi
exit "$status"

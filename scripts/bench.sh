#!/usr/bin/env bash
# The screen codec's scene benchmark (not a test: CI does not run it). Installs Debian's
# libavcodec-dev for the peer encoders when it is missing, builds the host tree and runs
# scr_scene_bench twice: on all cores, and pinned to one core with taskset. Then the frame times
# of the scenes the worker pool is for (median and worst, one thread and the pool) on two cores,
# quiet and beside a busy process pinned to each of the same cores.
# Usage: scripts/bench.sh [frames per scene] [core for the one-core run] [two cores, e.g. 0,1]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:-30}
core=${2:-0}
pair=${3:-0,1}

if ! pkg-config --exists libavcodec libavutil; then
  echo "== bench: installing libavcodec-dev for the peer encoders"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libavcodec-dev
fi

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
# A tree configured before the install looks for libavcodec again.
if [ -f "$here/build/host/build.ninja" ]; then
  cmake -S "$here" -B "$here/build/host" > /dev/null
fi
"$here/scripts/build.sh" host
bench=$here/build/host/screen-codec/bench/scr_scene_bench

echo "== bench: all cores ($(nproc)); load: $(uptime)"
"$bench" "$frames"
echo "== bench: one core (taskset -c $core); load: $(uptime)"
taskset -c "$core" "$bench" "$frames"

# Frame times: at least 100 frames a scene, so the worst frame means something.
frame_times=$((frames > 100 ? frames : 100))
echo "== bench: frame times on cores $pair, quiet; load: $(uptime)"
taskset -c "$pair" "$bench" "$frame_times" --frame-times
busy=()
stop_busy() {
  [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null || true
}
trap stop_busy EXIT
for c in ${pair//,/ }; do
  taskset -c "$c" bash -c 'while :; do :; done' &
  busy+=($!)
done
echo "== bench: frame times on cores $pair beside ${#busy[@]} busy processes on them; load: $(uptime)"
taskset -c "$pair" "$bench" "$frame_times" --frame-times

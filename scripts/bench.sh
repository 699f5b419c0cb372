#!/usr/bin/env bash
# The screen codec's scene benchmark (not a test: CI does not run it). Installs Debian's
# libavcodec-dev for the peer encoders when it is missing, builds the host tree and runs
# scr_scene_bench twice: on all cores, and pinned to one core with taskset.
# Usage: scripts/bench.sh [frames per scene] [core for the one-core run]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:-30}
core=${2:-0}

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

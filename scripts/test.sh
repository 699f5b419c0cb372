#!/usr/bin/env bash
# Sets the machine up, builds all three trees and runs every test (host natively, Windows
# tests under wine64 with Xvfb). Extra arguments go to ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
jobs=$(nproc)
cd "$here/build"
exec ctest --output-on-failure -j "$jobs" "$@"

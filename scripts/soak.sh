#!/usr/bin/env bash
# The program's soak (not a test: CI does not run it): builds the soak program in the win64 tree
# and, in a Wine session of its own, records the whole 1280 x 1024 screen at 10 frames a second
# from the frame for 30 minutes while the screen changes, printing the process's memory, GDI and
# user objects and handles every minute and their growth over the last 20 minutes (under 5 %
# passes; the program's exit code says which).
# Usage: scripts/soak.sh [minutes]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build/win64
export KOVA_SOAK_MINUTES=${1:-30}
export KOVA_UNATTENDED=1
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}

[ -f "$build/build.ninja" ] || "$here/scripts/build.sh" win64
cmake --build "$build" --target keldra_soak kova_session_keeper
session_base=$build/wine-session
export KOVA_WINE_SESSION=$session_base/soak-$$
"$here/tools/wine/wine-session" start "$session_base" "$build/tools/wine/kova_session_keeper.exe"
trap '"$here/tools/wine/wine-session" stop "$session_base"' EXIT

echo "== soak: $KOVA_SOAK_MINUTES minutes; load: $(uptime)"
"$here/tools/wine/wine-run" "$session_base" "$build/keldra/shell/soak/keldra_soak.exe"

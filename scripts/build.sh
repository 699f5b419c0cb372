#!/usr/bin/env bash
# Configures and builds the three trees: build/host, build/win32, build/win64.
# Usage: scripts/build.sh [host|win32|win64 ...]   (all three by default)
# KOVA_BUILD_TARGETS names the targets to build in each tree (all of them when empty).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
trees=("$@"); [ ${#trees[@]} -gt 0 ] || trees=(host win32 win64)
for tree in "${trees[@]}"; do
  case "$tree" in
    host)  tc=() ;;
    win32) tc=(-DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-i686-w64-mingw32.cmake") ;;
    win64) tc=(-DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-x86_64-w64-mingw32.cmake") ;;
    *) echo "build: unknown tree '$tree'" >&2; exit 2 ;;
  esac
  echo "== build: $tree"
  # KOVA_CMAKE_ARGS (e.g. -DKOVA_WERROR=ON) configures a new tree and is applied to an existing one.
  if [ ! -f "$here/build/$tree/build.ninja" ]; then
    cmake -S "$here" -B "$here/build/$tree" -G Ninja "${tc[@]}" ${KOVA_CMAKE_ARGS:-}
  elif [ -n "${KOVA_CMAKE_ARGS:-}" ]; then
    cmake -S "$here" -B "$here/build/$tree" ${KOVA_CMAKE_ARGS}
  fi
  # shellcheck disable=SC2086
  cmake --build "$here/build/$tree" ${KOVA_BUILD_TARGETS:+--target $KOVA_BUILD_TARGETS}
done
# One CTest entry point over the trees that run tests.
# Written whole and then put in place: a build beside a test run (scripts/test.sh) must never let
# CTest read half of it.
cat > "$here/build/CTestTestfile.cmake.$$" <<'CT'
subdirs("host" "win64")
CT
mv -f "$here/build/CTestTestfile.cmake.$$" "$here/build/CTestTestfile.cmake"

#!/usr/bin/env bash
# The main job. Sets the machine up and builds every deliverable in the shipped 32-bit tree and
# in the 64-bit tree, then lists what was built and where.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh" win32 win64
echo
echo "Deliverables built:"
for tree in win32 win64; do
  find "$here/build/$tree" \( -name '*.dll' -o -name '*.exe' \) -not -path '*/_googletest/*' \
       -not -name '*_test.exe' -not -name '*_tests.exe' -not -path '*/tests/*' -not -path '*/wine-session/*' \
       -not -path '*/CMakeFiles/*' | sort | sed "s|^|  |"
done
echo
echo "The main program Keldra is not built yet; the list above is every module that is."

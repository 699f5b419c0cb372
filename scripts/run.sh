#!/usr/bin/env bash
# The main job: sets the machine up, builds every deliverable in the shipped 32-bit tree and in the
# 64-bit tree, then starts the main program Keldra. The 32-bit build cannot run here, so the
# win64 Keldra.exe runs, under Wine, in a prefix of its own (build/keldra-prefix) into which the
# toolkit and the filters it loads are registered first. It shows on the caller's display, or on
# a private Xvfb display when there is none.
#   scripts/run.sh              set up, build, start Keldra
#   scripts/run.sh --no-build   start the program built already
#   scripts/run.sh -- <args>    pass arguments to Keldra.exe (a worklist file, say)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=1
if [ "${1:-}" = --no-build ]; then
  build=0
  shift
fi
[ "${1:-}" = -- ] && shift

if [ "$build" = 1 ]; then
  "$here/scripts/setup.sh"
  "$here/scripts/build.sh" win32 win64
fi

tree=$here/build/win64
program=$tree/keldra/program/Keldra.exe
[ -f "$program" ] || { echo "run: $program is not built (scripts/build.sh win64)" >&2; exit 1; }
wine_bin=/usr/lib/wine
export WINEPREFIX=${KOVA_KELDRA_PREFIX:-$here/build/keldra-prefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

# A private display when the caller has none; stopped when the program ends.
xvfb_pid=
cleanup() {
  "$wine_bin/wineserver" -w 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  display_file=$(mktemp)
  exec 3>"$display_file"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 300); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  [ -s "$display_file" ] || { echo "run: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(head -1 "$display_file")
  rm -f "$display_file"
  echo "run: private display $DISPLAY"
fi

if [ ! -d "$WINEPREFIX/drive_c/windows/system32" ]; then
  echo "run: making the Wine prefix $WINEPREFIX"
  "$wine_bin/wine64" wineboot -i >/dev/null 2>&1 </dev/null
fi

# On the private display no window manager runs. Wine leaves maximising, minimising and restoring
# a captioned window to the manager, so without this setting the main window's picture kept its
# first size while the program laid it out maximised (status bar, worklist tool bar and preview
# text off the picture, clicks landing beside the menu bar, all again after a recording restored
# the window). Unmanaged, Wine sizes, places and frames the windows itself, as the test session
# has it; on the caller's display the caller's manager does.
if [ -n "$xvfb_pid" ]; then managed=N; else managed=Y; fi
"$wine_bin/wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f >/dev/null 2>&1 </dev/null \
  || { echo "run: cannot set the X11 driver options" >&2; exit 1; }

# The toolkit, the screen capture filter, the screen codec (filters and driver) and the speech
# codec, registered from this build.
for module in vexora/module/Vexora dshowflt/Torvex/TorvexE screen-codec/Pallox/Pallox screen-codec/Quenby/Quenby \
              screen-codec/Ressik/RessikE dshowflt/Qel/Ulvade/Ulvade dshowflt/Qel/Tamrin/Tamrin; do
  path=$tree/$module.dll
  [ -f "$path" ] || { echo "run: $path is not built" >&2; exit 1; }
  windows_path="Z:${path//\//\\}"
  "$wine_bin/wine64" regsvr32 /s "$windows_path" </dev/null \
    || { echo "run: registering $module failed" >&2; exit 1; }
done

echo "run: starting $program"
"$wine_bin/wine64" "$program" "$@"

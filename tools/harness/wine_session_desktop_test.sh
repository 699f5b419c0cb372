#!/usr/bin/env bash
# wine_session_desktop_test.sh <tools/wine/wine-session> <base-dir> <kova_session_keeper.exe> <harness_wine_run_probe.exe>
# The session's desktop belongs to the session, never to a test program. The start returns only
# once the keeper's window exists and the desktop runs as the session's own process. Then the race
# a busy machine lost is made certain: with the desktop and the keeper gone, the first program
# through wine-run shows a window, so Wine starts the desktop from that program, and the keeper
# comes up on that desktop while the program still runs. When the program ends, the runner leaves
# the desktop running, and a second windowed program runs clean; the runner names the session's
# desktop that had ended.
set -euo pipefail
session=${1:?path of tools/wine/wine-session}
base=${2:?base folder}
keeper=${3:?kova_session_keeper.exe}
probe=${4:?harness_wine_run_probe.exe}
wine_run=$(dirname "$session")/wine-run
# shellcheck disable=SC1091
. "$(dirname "$session")/wine-processes"
failed=0
check() { # check <what> <command...>
  local what=$1
  shift
  if "$@" >/dev/null; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}
running() { [ -r "/proc/$1/stat" ] && [[ "$(cat "/proc/$1/stat" 2>/dev/null)" != *") Z "* ]]; }
# wait_until <seconds> <command...>: runs the command until it succeeds, for at most that long.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
contains() { case "$1" in *"$2"*) return 0 ;; esac; return 1; }
lacks() { ! contains "$@"; }
winpath() { printf 'Z:%s' "${1//\//\\}"; }

rm -rf "$base"
mkdir -p "$base"
state=$base/run-$$
export KOVA_WINE_SESSION=$state
trap '"$session" stop "$base" >/dev/null 2>&1 || true; rm -rf "$base"' EXIT

"$session" start "$base" "$keeper"
# shellcheck disable=SC1091
. "$state/env"
mark="KOVA_SESSION_MARK=$state"
desktop=$(session_desktop "$mark" || true)
check "the start returns once the keeper's window exists" test -e "$state/keeper.ready"
check "the start returns once the session's desktop runs" test -n "$desktop"
check "the start recorded its desktop" test "$(cat "$state/desktop.pid" 2>/dev/null)" = "$desktop"
check "the desktop carries the session's mark alone" eval "[ -n '$desktop' ] && ! has_entry_named '$desktop' KOVA_WINE_RUN"

# The desktop and the keeper end, as before the keeper came up on a busy machine.
kill -KILL "$(cat "$state/keeper.pid")" ${desktop:+"$desktop"} 2>/dev/null || true
no_desktop() { ! session_desktop "$mark" >/dev/null; }
wait_until 30 no_desktop || echo "the desktop still runs"

# The first program shows a window: Wine starts the desktop from it.
rm -f "$state"/probe.*
"$wine_run" "$base" "$probe" window-hold "$(winpath "$state/probe.ready")" "$(winpath "$state/probe.release")" \
  >"$state/probe.first" 2>&1 &
first=$!
check "the first program shows its window" wait_until 120 test -e "$state/probe.ready"
started=$(session_desktop "$mark" || true)
check "the desktop the first program started runs" test -n "$started"
# The keeper comes up on that desktop, as the session's start starts it.
rm -f "$state/keeper.ready"
setsid "$KOVA_WINELOADER" "$keeper" "$(winpath "$state/keeper.ready")" >>"$state/keeper.log" 2>&1 </dev/null &
echo $! >"$state/keeper.pid"
check "the keeper shows its window on it" wait_until 120 test -e "$state/keeper.ready"
touch "$state/probe.release"
status=0
wait "$first" || status=$?
output=$(cat "$state/probe.first")
echo "first program: status $status: $output"
check "the first program passes" test "$status" = 0
check "the runner said the session's desktop had ended" contains "$output" "the session's desktop (explorer.exe, $desktop) no longer runs"
check "the runner did not end the desktop" lacks "$output" "explorer.exe ("
check "the runner ended nothing of the session" lacks "$output" "left running"
check "the desktop still runs after the first program" running "${started:-0}"

status=0
output=$(timeout 120 "$wine_run" "$base" "$probe" window 2>&1) || status=$?
echo "second program: status $status: $output"
check "a second windowed program passes" test "$status" = 0
check "a second windowed program meets no X error" lacks "$output" "X Error"
check "the desktop still runs after the second program" running "${started:-0}"

[ "$failed" = 0 ] && echo "wine session desktop: all checks pass"
exit "$failed"

#!/usr/bin/env bash
# wine_session_test.sh <tools/wine/wine-session> <base-dir>
# Starts and stops a whole test session in a folder deep enough that a socket inside it would pass
# the 108-byte limit of a unix socket path, next to the remains of a run that never stopped.
# Checks that the session comes up there with a reachable sound server, that the start clears the
# stale run (its processes and its private folder), and that the stop leaves nothing behind.
set -euo pipefail
session=${1:?path of tools/wine/wine-session}
base=${2:?base folder}$(printf '/deep-folder-%s' 1 2 3 4 5 6 7 8)
failed=0
check() { # check <what> <command...>
  local what=$1
  shift
  if "$@" >/dev/null; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}
# gone <pid>: the process has ended (a zombie waiting for its parent has ended too).
gone() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  [ "${stat%% *}" = Z ] && return 0
  echo "process $1 is still there: $(tr '\0' ' ' 2>/dev/null <"/proc/$1/cmdline")state ${stat%% *}" >&2
  return 1
}

rm -rf "$base"
mkdir -p "$base"
state=$base/run-$$
export KOVA_WINE_SESSION=$state
trap '"$session" stop "$base" >/dev/null 2>&1 || true; rm -rf "$base" ${stale_private:+"$stale_private"}' EXIT

# The remains of a run that ended without its stop: its run folder names a process that is gone,
# it still has a server process, and its private folder is still there.
( exit 0 ) &
dead=$!
wait "$dead"
stale=$base/run-$dead
stale_private=$(mktemp -d /tmp/kova-session.XXXXXX)
mkdir -p "$stale"
echo "$stale_private" >"$stale/private"
setsid tail -f /dev/null </dev/null >/dev/null 2>&1 &
stale_server=$!
echo "$stale_server" >"$stale/server.pid"

"$session" start "$base"

check "the stale run's folder is gone" test ! -e "$stale"
check "the stale run's private folder is gone" test ! -e "$stale_private"
check "the stale run's server has ended" gone "$stale_server"

# shellcheck disable=SC1091
. "$state/env"
socket=$XDG_RUNTIME_DIR/pulse/native
check "the session lies deeper than a socket path may (${#state} bytes)" test "${#state}" -gt 108
check "the sound server's socket path fits a unix socket (${#socket} bytes)" test "${#socket}" -lt 108
check "the sound server answers on its socket" pactl info
check "the null sink is the default sink" sh -c "pactl info | grep -q '^Default Sink: nul$'"
check "the display answers" xdpyinfo -display "$DISPLAY"
check "the prefix is made" test -d "$WINEPREFIX/drive_c/windows/system32"

private=$(cat "$state/private")
servers=$(cat "$state"/*.pid)
"$session" stop "$base"
check "the stop removes the private folder" test ! -e "$private"
for pid in $servers; do
  check "the stop ends server $pid" gone "$pid"
done
check "the stop unmounts the small disk" sh -c "! mountpoint -q '$state/small-disk'"

[ "$failed" = 0 ] && echo "wine session: all checks pass"
exit "$failed"
